// Founding and editing a den on the dens UI's own templates: the form's checks in their order, the
// minimum-power steps a founder's camp reaches, the profanity filter's two refusals, the coins taken
// before the den is asked for and given back when the server refuses it, and the emblem editor's
// lists, preview, tabs and cancel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <optional>

#include "app/AVConsts.h"
#include "app/Context.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/Globals.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "features/dens/DensPlaceholders.h"
#include "features/dens/DensScreens.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewCreate.h"
#include "features/dens/DensViewEmblemEditor.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/friends/ProfanityFilter.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/OwnSlot.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Panel = DensUI::DensPanelType;
using Popup = DensUI::DensPopupType;
using Api = QVNakamaGroupApi;
// The opening balance covers one founding four times over: 1000 less the cost of 250 leaves 750,
// the figure the coin test looks for while a den is being asked for.
constexpr Currencies::Amount kCoins = 1000;
constexpr int kCost = 250;

// The list lengths set which indices an emblem may use in these tests: four base colours, three
// patterns in three colours, two frames in two colours, four symbols in three colours. A test
// emblem such as {2, 1, 2, 0, 1, 3, 2} fits only because its symbol, 3, is the last of four.
// Shortening a list here breaks the emblems written out below.
DensEmblemDefinitionObject Sample() {
  DensEmblemDefinitionObject d;
  // One white serves for every colour, since the tests compare emblems by index and not by how
  // they look.
  const platform::Color c{1, 1, 1, 1};
  d.BaseColors = {c, c, c, c};
  d.PatternColors = {c, c, c};
  d.FrameColors = {c, c};
  d.SymbolColors = {c, c, c};
  d.PatternSprites = {"P0", "P1", "P2"};
  d.FrameSprites = {"F0", "F1"};
  d.SymbolSprites = {"S0", "S1", "S2", "S3"};
  return d;
}

// The form runs on a real engine, den UI and wallet, while the filter, the server and the wallet's
// save are replaced by lambdas that record what they are given. The answers are read from the
// fixture's fields at the moment of the call, so a test can change them between two presses of the
// same form.
class DensCreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real English terms are loaded, and tests look their expected messages up through Term,
    // so rewording a message in the content does not break a test.
    std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json");
    std::stringstream text;
    text << in.rdbuf();
    TermTable::LoadFromJson(text.str(), "content");
    TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    // The settings context has to exist before the two values below are put into it: the feature
    // switch and the cost of 250.
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_FEATURE_ENABLED, true,
                                         IfExists::Update);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_CREATION_COIN_COST, kCost,
                                         IfExists::Update);
    QVDenUtils::IsDensFeatureUnlocked(true);
    QVDenUtils::Services utils;
    // Reads campPower when asked, so the founder's camp is 800 strong unless a test sets the field
    // to something else.
    utils.campDragonPower = [this] { return campPower; };
    QVDenUtils::SetServices(utils);
    DensEmblemDefinition::SetDefinition(Sample());
    // The storage for emblems is set far above the 1000 coins given below, and before they are
    // given, so that storage does not bear on the balance.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Emblems, 100000);
    // The wallet comes before Currencies::Init and the opening balance, so that both act on this
    // test's wallet.
    ownWallet = std::make_unique<wallet_test::OwnWallet>();
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Emblems, kCoins, true);

    DensUI::Services ui;
    ui.hasCampProfile = [] { return true; };
    ui.canAccessDensUI = [] { return true; };
    ui.nowSeconds = [] { return 1000.0; };
    ui.notchOffset = [] { return 0; };
    DensUI::SetServices(std::move(ui));
    DensViewCreate::Services form;
    // Answers before it returns, so whatever the form does on the filter's answer happens within
    // the button press. The text is recorded first, which lets a test see exactly what was sent to
    // be judged.
    form.isProfaneId = [this](const std::string& text, std::function<void(const ProfaneIdResult&)> answer) {
      filtered.push_back(text);
      answer(filterAnswer);
    };
    // Notes the balance at the moment the den is asked for, which is how the coin test proves that
    // the charge came first. The task it returns is already finished with serverAnswer.
    form.createGroup = [this](Api::CreateGroupRequest request) {
      created.push_back(request);
      coinsWhenAsked = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
      return platform::Task<RpcResponseCode>::FromResult(serverAnswer);
    };
    form.updateGroup = [this](Api::UpdateGroupProfileRequest request) {
      updated.push_back(request);
      return platform::Task<RpcResponseCode>::FromResult(serverAnswer);
    };
    // Records the balance at each save and not just a count, so the list tells the order of
    // events: {750, 1000} is a charge saved, then a refund saved.
    form.saveWallet = [this] { saves.push_back(Currencies::GetCurrencyAmount(CurrencyID::Emblems)); };
    DensViewCreate::SetServices(std::move(form));
    // The chest panel belongs to the den chest's screens; a stand-in of its template serves here.
    DensPlaceholders::RegisterPanelTemplate(engine, "Dens-Panel-DenChest");
    // The plus signs turn the lambdas into plain function pointers, which is possible because they
    // capture nothing. Current() is looked up on each call and not at registration, so a service
    // put in place later is the one found.
    DensScreens::RegisterTemplates(
        engine, +[]() -> QVNakamaGroupService& { return QVNakamaGroupService::Current(); },
        +[]() -> ProfanityFilterConnection& { return ProfanityFilterConnection::Current(); });
    // The filter lets texts through unless a test says otherwise; without this, a test about coins
    // would depend on the default value of the result.
    filterAnswer.Success = true;
  }
  // The form's and the UI's lambdas belong to this fixture, and several hold its address, so the
  // defaults go back before the fixture is destroyed. The wallet is released before the context.
  void TearDown() override {
    DensViewCreate::SetServices(DensViewCreate::DefaultServices());
    DensUI::SetServices(DensUI::DefaultServices());
    DensEmblemDefinition::SetDefinition(std::nullopt);
    ownWallet.reset();
    Context::Destroy();
  }

  // The dens UI loaded without a den, open on the create form.
  DensViewCreate& Form() {
    // The UI's instance is looked up after a frame has run on the new template, and the form after
    // two more once its tab is chosen.
    engine.InstantiateTemplate(DensUI::kTemplateName);
    engine.RunFrames(1, 0.1);
    DensUI* ui = DensUI::Instance();
    EXPECT_NE(ui, nullptr);
    // The load event is raised by hand, with no server behind it; the null second argument is what
    // tells the UI that the player has no den.
    QVNakamaGroupService::Current().Event_LoadedService.Invoke(RpcResponseCode::Success, nullptr);
    ui->OpenMainPanel();
    ui->Event_Button_Tab_Create();
    engine.RunFrames(2, 0.1);
    auto* form = dynamic_cast<DensViewCreate*>(ui->View(Panel::Create));
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this helper
    // must return a reference.
    EXPECT_NE(form, nullptr);
    return *form;
  }
  // Empties both fields before typing, since the tests call this again and again on one form and
  // text from the previous case must not remain. The new text goes in as keyboard input and not
  // through SetText.
  static void Type(DensViewCreate& form, const std::string& name, const std::string& description) {
    form._createInputName.Get()->SetText("");
    form._createInputName.Get()->TypeFromKeyboard(name);
    form._createInputDesc.Get()->SetText("");
    form._createInputDesc.Get()->TypeFromKeyboard(description);
  }
  // The error popup's message, or empty when none shows.
  static std::string ErrorShown() {
    // The cast gives null for a missing popup as well as for one of another type. The active check
    // matters because a closed popup can still hold the message of an earlier case.
    const auto* error = dynamic_cast<DensViewError*>(DensUI::Instance()->Popup(Popup::Error));
    if (!error || !error->gameObject().activeInHierarchy()) return {};
    return error->_textMessage.Get()->text();
  }
  static std::string Term(const char* term) { return ScriptLocalization::Get(term); }
  static Currencies::Amount Coins() { return Currencies::GetCurrencyAmount(CurrencyID::Emblems); }
  // The test's own wallet.
  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  // The test's own den utilities: services, switch and listeners go with it.
  testing_support::OwnSlot<QVDenUtils> denUtils;
  // Held by pointer so that it can be built midway through SetUp and released in TearDown before
  // the context, instead of living as long as the fixture.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
  // Opens the editor through the form's own button, so it starts from the emblem the form shows at
  // that moment. Its changes reach the form on saving.
  DensViewEmblemEditor& Editor(DensViewCreate& form) {
    form.Event_Button_EditEmblem();
    engine.RunFrames(1, 0.1);
    auto* editor = dynamic_cast<DensViewEmblemEditor*>(DensUI::Instance()->View(Panel::EmblemEditor));
    EXPECT_NE(editor, nullptr);
    return *editor;
  }
  static DensEmblemConfig Shown(const platform::Handle<DensEmblemContainer>& container) {
    return container.Get()->Emblem()->EmblemConfig();
  }

  testing_support::OwnSlot<FullscreenController> fullscreen;
  // Members are destroyed in reverse order, so the engine and the UI objects in it go before the
  // fullscreen controller, the den utilities and the group service declared above. Moving it up
  // would let those objects outlive what they use.
  platform::Engine engine;
  std::int32_t campPower = 800;
  ProfaneIdResult filterAnswer;
  RpcResponseCode serverAnswer = RpcResponseCode::Success;
  std::vector<std::string> filtered;
  std::vector<Api::CreateGroupRequest> created;
  std::vector<Api::UpdateGroupProfileRequest> updated;
  std::vector<Currencies::Amount> saves;
  // Starts at -1, a balance no case expects, so a den that was never asked for cannot pass for one
  // asked for with the right coins.
  Currencies::Amount coinsWhenAsked = -1;
};

// The order is proved by cases that break two rules at once: with name and description both empty
// the missing name is reported, and "Ab" without a description is reported as too short. "Abc"
// passes the length check, so three characters are enough, and blanks alone count as empty.
TEST_F(DensCreateTest, TheFormIsCheckedInOrderAndAFailedCheckSendsNothing) {
  DensViewCreate& form = Form();
  struct Case {
    const char* name;
    const char* description;
    int minDpSteps;  // toggles of the minimum from "no minimum"
    const char* custom;
    const char* term;
  };
  const Case cases[] = {
      {"", "", 0, "", "Script/Den_Error_Profile_NoName"},
      {"   ", "A fine den", 0, "", "Script/Den_Error_Profile_NoName"},
      {"Ab", "", 0, "", "Script/Den_Error_Profile_NameTooShort"},
      {"Abc", "  ", 0, "", "Script/Den_Error_Profile_NoDesc"},
      {"Abc", "A fine den", 3, "900", "Script/Den_Error_Profile_MinDp"},  // the custom minimum over 800
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Type(form, c.name, c.description);
    // The form is shared by the cases, so the choice goes back to "no minimum" first. Three
    // toggles then lead from index 1 through 2 and 3 to 0, the custom option, where 900 is over
    // the camp's 800.
    form.SetCreateMinDpIndex(1);
    for (int i = 0; i < c.minDpSteps; ++i) form.Event_Button_Toggle_MinDp();
    form._createInputMinDp.Get()->SetText(c.custom);
    form.Event_Button_Create();
    EXPECT_EQ(ErrorShown(), Term(c.term));
    EXPECT_EQ(form.CurrentButtonState(), DensViewCreate::ButtonState::Create);
    // Closed so that the next case reads its own message and not this one.
    DensUI::Instance()->CloseActivePopup();
  }
  // An empty list here shows that the form's own checks come before the filter is asked, not just
  // before the den is requested.
  EXPECT_TRUE(filtered.empty());
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(Coins(), kCoins);
}

TEST_F(DensCreateTest, TheMinimumStepsOnlyThroughTiersTheFoundersCampReachesAndACustomValueBelowZeroIsZero) {
  DensViewCreate& form = Form();
  std::vector<int> steps;
  // The first step gives 2, so the form opens on index 1. Index 2 is 100 and 3 is 500; with a camp
  // of 800 the next step is the custom option at 0. The fifth step ends on 2 again, hence the
  // "100" read below.
  for (int i = 0; i < 5; ++i) {
    form.Event_Button_Toggle_MinDp();
    steps.push_back(form.CreateMinDpIndex());
  }
  // No minimum, 100 and 500, then the custom option and back round.
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 0, 1, 2}));
  EXPECT_EQ(form._textOptionMinDp.Get()->text(), "100");
  form.SetCreateMinDpIndex(0);
  EXPECT_TRUE(form._createInputMinDp.Get()->gameObject().activeSelf());
  // A number below zero and a text that is no number both have to arrive as 0; neither is refused
  // with a popup.
  for (const char* custom : {"-5", "letters"}) {
    SCOPED_TRACE(custom);
    Type(form, "Embers", "A fine den");
    form._createInputMinDp.Get()->SetText(custom);
    form.Event_Button_Create();
    engine.RunFrames(1, 0.1);
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.back().Metadata.MinDP, 0);
  }
}

// One case is a filter that could not answer, the other a filter that answered and found the text
// profane. They differ in message but both put the button back to Create, so the player can try
// again.
TEST_F(DensCreateTest, TheFilterRefusalsShowTheirPopupsAndSendNothing) {
  DensViewCreate& form = Form();
  struct Case {
    bool success;
    bool profane;
    const char* message;
  };
  for (const Case& c : {Case{false, false, "Script/Friend_Generic_Error"},
                        Case{true, true, "Script/Den_Create_Text_NotAllowed_Body"}}) {
    SCOPED_TRACE(c.message);
    filterAnswer.Success = c.success;
    filterAnswer.IsProfane = c.profane;
    // The blanks around the description are deliberate: had they been kept, the filtered text
    // would have two spaces after the name and one at the end.
    Type(form, "Embers", " A fine den ");
    form.Event_Button_Create();
    engine.RunFrames(1, 0.1);
    ASSERT_FALSE(filtered.empty());
    EXPECT_EQ(filtered.back(), "Embers A fine den") << "the name and the trimmed description, one space between";
    EXPECT_EQ(ErrorShown(), Term(c.message));
    EXPECT_EQ(form.CurrentButtonState(), DensViewCreate::ButtonState::Create);
    DensUI::Instance()->CloseActivePopup();
  }
  // With no save and the full 1000 coins, the charge is shown to wait for the filter's approval; a
  // charge paid back at once would have left entries in saves.
  EXPECT_TRUE(created.empty());
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(Coins(), kCoins);
}

TEST_F(DensCreateTest, TheCoinsGoBeforeTheDenIsAskedForAndComeBackWhenTheServerRefusesIt) {
  DensViewCreate& form = Form();
  EXPECT_THAT(form._textCreateCost.Get()->text(), testing::HasSubstr("<color=#ffdd15>250</color>"));
  struct Case {
    RpcResponseCode answer;
    Currencies::Amount coinsAfter;
    std::vector<Currencies::Amount> saves;
  };
  // Success has to come last: it alone keeps the 250 coins, and the earlier cases each start from
  // a full 1000 because the refusal before them paid back.
  const Case cases[] = {
      {RpcResponseCode::DenNameNotUnique, kCoins, {kCoins - kCost, kCoins}},
      {RpcResponseCode::UnknownError, kCoins, {kCoins - kCost, kCoins}},
      {RpcResponseCode::Success, kCoins - kCost, {kCoins - kCost}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RpcResponseCodeName(c.answer));
    serverAnswer = c.answer;
    saves.clear();
    Type(form, "Embers", "A fine den");
    form.Event_Button_Create();
    // Checked before a frame runs: the filter answers at once, so the charge and the request both
    // happen inside the button press. The refund is looked for after the next frame.
    EXPECT_EQ(coinsWhenAsked, kCoins - kCost) << "charged and saved before the server is asked";
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(saves, c.saves);
    // After a success the button stays on Loading, while a refusal returns it to Create for
    // another try.
    EXPECT_EQ(form.CurrentButtonState(), c.answer == RpcResponseCode::Success ? DensViewCreate::ButtonState::Loading
                                                                              : DensViewCreate::ButtonState::Create);
  }
  // The last request is the one the server accepted. The reference stays valid because nothing is
  // added to the list after this point.
  const Api::CreateGroupRequest& request = created.back();
  EXPECT_EQ(request.Name, "Embers");
  EXPECT_EQ(request.Desc, "A fine den");
  EXPECT_EQ(request.Metadata.MotD, Term("Script/Button_Awesome"));
  EXPECT_EQ(request.Metadata.MinDP, 0);
  EXPECT_EQ(request.Metadata.Emblem, DensEmblemDefinition::ConvertConfigToString(Shown(form._emblem)));

  // Short of coins, the create button does nothing and its cost is red.
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, kCost - 1, true);
  form.UpdateCostText();
  EXPECT_THAT(form._textCreateCost.Get()->text(), testing::HasSubstr("<color=#ff2222>250</color>"));
  // Being asked to judge the text is the first outside sign of a press that went through, so an
  // unchanged count shows it stopped before that.
  const std::size_t asked = filtered.size();
  form.Event_Button_Create();
  EXPECT_EQ(filtered.size(), asked);
}

TEST_F(DensCreateTest, TheEditorsListsShowTheirLayerAloneOrWithPreviewTheWholeEmblem) {
  DensViewCreate& form = Form();
  // The numbers are base colour, pattern, pattern colour, frame, frame colour, symbol and symbol
  // colour. In the list items below, -1 marks a layer left out: {2, 0, 2, -1, 0, -1, 0} is pattern
  // 0 in colour 2 on base 2, with no frame or symbol.
  form.OnSaveEmblem({2, 1, 2, 0, 1, 3, 2});
  DensViewEmblemEditor& editor = Editor(form);
  EXPECT_EQ(editor.MainEmblemConfig(), (DensEmblemConfig{2, 1, 2, 0, 1, 3, 2}));
  ASSERT_EQ(editor.PatternItems().size(), 3u);
  ASSERT_EQ(editor.PatternColorItems().size(), 3u);
  // Without preview: each pattern over the edited base colour, in the edited pattern colour.
  EXPECT_EQ(Shown(editor.PatternItems()[0]), (DensEmblemConfig{2, 0, 2, -1, 0, -1, 0}));
  EXPECT_TRUE(editor.PatternItems()[1].Get()->_parentSelected.Get()->activeSelf());
  EXPECT_FALSE(editor.PatternItems()[0].Get()->_parentSelected.Get()->activeSelf());
  // The pattern-colour list is not refreshed until its tab is chosen; then each colour on the pattern.
  editor.Event_Tab_PatternColor();
  EXPECT_EQ(Shown(editor.PatternColorItems()[0]), (DensEmblemConfig{-1, 1, 0, -1, 0, -1, 0}));
  EXPECT_TRUE(editor._tabPatternColor.on.Get()->activeSelf());
  EXPECT_TRUE(editor._tabPatternColor.scroll.Get()->activeSelf());
  EXPECT_FALSE(editor._tabPattern.scroll.Get()->activeSelf());
  editor.Event_Button_TogglePreview();
  // The same item as above, now on the whole emblem: everything is as edited except the pattern
  // colour, where the item's own 0 replaces 2.
  EXPECT_EQ(Shown(editor.PatternColorItems()[0]), (DensEmblemConfig{2, 1, 0, 0, 1, 3, 2}));
  editor.Event_Tab_Pattern();
  EXPECT_EQ(Shown(editor.PatternItems()[2]), (DensEmblemConfig{2, 2, 2, 0, 1, 3, 2}));
  // A choice changes the edited emblem and the main emblem.
  editor.PatternItems()[2].Get()->Event_Select();
  EXPECT_EQ(editor.MainEmblemConfig().pattern, 2);
  EXPECT_EQ(Shown(editor._mainEmblemContainer).pattern, 2);
  // Leaves the editor on a tab other than the pattern tabs used so far, so the reopened editor
  // shows whether the choice was kept.
  editor.Event_Tab_SymbolColor();
  editor.Event_Button_SaveAndClose();
  EXPECT_EQ(Shown(form._emblem), (DensEmblemConfig{2, 2, 2, 0, 1, 3, 2}));
  // The preview and the tabs stay as they were left for the next opening.
  engine.RunFrames(4, 0.1);
  DensViewEmblemEditor& again = Editor(form);
  EXPECT_TRUE(again.PreviewEnabled());
  EXPECT_TRUE(again._tabSymbolColor.on.Get()->activeSelf());
}

TEST_F(DensCreateTest, CancelAfterRandomizeLeavesTheFormsEmblemAsItWas) {
  DensViewCreate& form = Form();
  // A copy taken before the editor opens, so nothing done there can change what the form is
  // compared with.
  const DensEmblemConfig before = Shown(form._emblem);
  DensViewEmblemEditor& editor = Editor(form);
  for (int i = 0; i < 5; ++i) editor.Event_Button_Randomize();
  // The random result is not known in advance, so the test asks that the drawn emblem and the
  // edited configuration agree, whatever they are.
  EXPECT_EQ(Shown(editor._mainEmblemContainer), editor.MainEmblemConfig());
  editor.Event_Button_Cancel();
  EXPECT_FALSE(DensUI::Instance()->IsSubOpen());
  EXPECT_EQ(Shown(form._emblem), before);
}

}  // namespace
}  // namespace ashvale
