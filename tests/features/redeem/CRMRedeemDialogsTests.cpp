// The redeem dialogs through the popup queue, tapped frame by frame: the gift item dialog lists the
// items whose ids name an object, grants the gift exactly once per showing however it closes and
// reports every id; the code entry dialog takes one code per showing and shows its outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ICRMService.h"
#include "core/TermTable.h"
#include "features/redeem/ui/CRMRedeemDialogs.h"
#include "features/redeem/ui/Modal_CRMCodeRedeemPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

constexpr const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}],
  "terms": {"Script/SuccessExclamation": {"en": "Success!"},
            "Script/Dialog_Purchase_Fail_Title": {"en": "Something went wrong"},
            "Script/Button_Okay": {"en": "Okay"}}})json";

// A CRM service whose codes succeed or fail as the test says, at once.
class AnsweringCrm final : public ICRMService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) override {
    codes.push_back(code);
    // Only "GOOD" succeeds; another string, the empty one included, fails. The callback runs
    // before this call returns, so the dialog has its answer without waiting a frame.
    if (code == "GOOD") {
      onSuccess();
    } else {
      onError();
    }
  }
  void RedeemGift(SuccessAction, ErrorAction) override {}
  void ValidateRedeemGift(const std::vector<std::string>&) override {}
  void GetServerUserAttributes(AttributesAction, ErrorAction) override {}
  void SetUserAttributesEnabled(bool) override {}
  bool IsUserAttributesEnabled() const override { return false; }
  std::vector<std::string> codes;
};

// Holds one engine with the dialog templates registered and records what the dialogs hand to their
// services. The service callbacks capture this and write to granted and reports, so tests read
// those after a tap or a hide. WaitFor finds the dialog, Tap presses it, and Frames gives its
// moves time to run.
class CRMRedeemDialogsTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // The terms and the saved language are set before LanguageManager::Initialize. A failed ASSERT
    // in SetUp makes gtest skip the test body, so a broken table doesn't show up later as wrong
    // label texts.
    ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test"));
    LocalizationRuntime::SetSavedLanguage(engine, "English");
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    auto services = std::make_shared<CRMRedeemDialogServices>();
    // Three ids name an object and any other gives nullopt, which is how Unknown_Thing ends up
    // without a row. The two long names lie on either side of the font size limit: 22 characters
    // and 21.
    services->objectName = [](const std::string& id) -> std::optional<std::string> {
      if (id == "Flower_1") return std::string("Flower");
      if (id == "Long_Named") return std::string("Twenty-two characters!");
      if (id == "Just_Named") return std::string("Twenty-one characters");
      return std::nullopt;
    };
    // One level has a label. A payload for Level_Start_1 is shown as "x1 -> The first meadow",
    // while one with an empty level shows the count alone, as in "x3".
    services->levelLabel = [](const std::string& level) -> std::optional<std::string> {
      if (level == "Level_Start_1") return std::string("The first meadow");
      return std::nullopt;
    };
    services->grantItems = [this](const RedeemGiftData& gift) { granted.push_back(gift.id); };
    services->report = [this](const std::string&, const std::vector<std::pair<std::string, std::int32_t>>& amounts) {
      reports.push_back(amounts);
    };
    CRMRedeemItemModal::RegisterTemplate(engine, services);
    // teaser is read when the dialog asks, not when the templates are registered, so a test can
    // change the picture between showings.
    services->purchaseTeaserImage = [this] { return teaser; };
    CRMRedeemItemModal_UGUI::RegisterTemplate(engine, services);
    CRMRedeemGoldPassModal::RegisterTemplate(engine, services);
    CRMRedeemPremiumLandModal::RegisterTemplates(engine, services);
    Modal_CRMCodeRedeemPopup::RegisterTemplate(engine, [this]() -> ICRMService* { return &crm; });
  }
  void TearDown() override {
    // The scene goes while crm, granted, teaser and reports still exist. They are declared after
    // scene, so plain member destruction would take them first and leave the scene alive with
    // callbacks into dead members.
    scene.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Steps one frame at a time until a dialog of type T shows, up to 60 frames or one second, and
  // stops at once if one already does. The result is null when the time runs out, so callers check
  // it before use.
  template <class T>
  T* WaitFor() {
    for (int i = 0; i < 60 && !testing_support::ShownDialog<T>(); ++i) Frames(1);
    return testing_support::ShownDialog<T>();
  }
  // Presses the middle of the child's screen rectangle: one at x 100 with width 40 is pressed at x
  // 120. The press goes through the engine's input rather than straight to a handler. A failed
  // ASSERT here returns from Tap alone, and the calling test goes on.
  void Tap(const platform::Component& dialog, const char* path) {
    platform::Transform* child = dialog.transform().Find(path);
    ASSERT_NE(child, nullptr) << path;
    const auto rect = platform::UIDump::ScreenRectOf(child->gameObject());
    ASSERT_TRUE(rect.has_value()) << path;
    engine.input().PressAt(0, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    Frames(1);
    engine.input().Release(0);
    Frames(3);
  }
  static std::string LabelText(const platform::Component& dialog, const char* path) {
    const platform::Transform* child = dialog.transform().Find(path);
    const platform::UILabel* label = child ? child->gameObject().GetComponent<platform::UILabel>() : nullptr;
    return label ? label->text() : std::string("<no label ") + path + ">";
  }
  // A child that is not found counts as inactive, the same as one switched off. activeSelf is the
  // object's own flag.
  static bool Active(const platform::Component& dialog, const char* path) {
    const platform::Transform* child = dialog.transform().Find(path);
    return child && child->gameObject().activeSelf();
  }
  // Queues one gift and waits for its dialog. Definition has to be the one that opens Dialog, or
  // WaitFor times out and returns null. The default payloads cover an id given twice, an id
  // without an object and a payload with a level.
  template <class Dialog, class Definition>
  Dialog* ShowGift(std::vector<CRMRedeemPayloadData> payloads = {
                       {"Flower_1", 3, ""}, {"Unknown_Thing", 2, ""}, {"Flower_1", 1, "Level_Start_1"}}) {
    RedeemGiftData gift;
    gift.id = "gift-1";
    gift.product = "ashvale_item";
    gift.status = "WAITING";
    gift.payloads = std::move(payloads);
    PopupManager::Show(std::make_shared<Definition>(gift), PopupAdditionMode::ENQUEUE);
    return WaitFor<Dialog>();
  }
  // The rows' name and count texts as shown, in order.
  using Rows = std::vector<std::pair<std::string, std::string>>;
  static Rows RowsOf(const CRMRedeemItemModal& dialog) {
    Rows rows;
    const platform::GameObject* grid = dialog._elements.grid.Get();
    for (const platform::Transform* child : grid ? grid->transform().children() : std::vector<platform::Transform*>()) {
      const auto* row = child->gameObject().GetComponent<CRMRedeemItemModalElement>();
      const auto text = [](const platform::Handle<platform::UILabel>& label) {
        return label.Get() ? label.Get()->text() : std::string("<none>");
      };
      if (row) rows.emplace_back(text(row->ItemName), text(row->ItemCount));
    }
    return rows;
  }
  // Which of the older dialog's rows show, in order.
  static std::vector<bool> Showing(const CRMRedeemItemModal& dialog) {
    std::vector<bool> showing;
    // An empty handle counts as not showing and still takes its place, so index i of the result
    // stays row i.
    for (const auto& row : dialog.NGUI_MenuItems) showing.push_back(row.Get() && row.Get()->gameObject().activeSelf());
    return showing;
  }
  static Rows RowsOf(const CRMRedeemItemModal_UGUI& dialog) {
    Rows rows;
    const platform::GameObject* grid = dialog._grid.Get();
    for (const platform::Transform* child : grid ? grid->transform().children() : std::vector<platform::Transform*>()) {
      const auto* row = child->gameObject().GetComponent<CRMRedeemItemModalElement_UGUI>();
      const auto text = [](const platform::Handle<platform::TextLabel>& label) {
        return label.Get() ? label.Get()->text() : std::string("<none>");
      };
      if (row) rows.emplace_back(text(row->_itemName), text(row->_itemCount));
    }
    return rows;
  }
  // One gift through a dialog generation: its rows, the button's grant and report, and a showing
  // closed from elsewhere granting once as well.
  template <class Dialog, class Definition>
  void PlayItemDialog(const char* redeemButton) {
    // One test plays both generations in the same fixture, so the records of the first run are
    // emptied before the second is counted.
    granted.clear();
    reports.clear();
    Dialog* dialog = ShowGift<Dialog, Definition>();
    ASSERT_NE(dialog, nullptr);
    // An unknown id gets no row.
    EXPECT_EQ(RowsOf(*dialog), (Rows{{"Flower", "x3"}, {"Flower", "x1 -> The first meadow"}}));
    Tap(*dialog, redeemButton);
    // The button hides the dialog, and the hide grants nothing more.
    EXPECT_EQ(granted, std::vector<std::string>{"gift-1"});
    ASSERT_EQ(reports.size(), 1u);
    // The report sums amounts per id: Flower_1 came as 3 and 1, so it is 4. Unknown_Thing is
    // reported with its 2 even though it had no row.
    EXPECT_EQ(reports[0], (std::vector<std::pair<std::string, std::int32_t>>{{"Flower_1", 4}, {"Unknown_Thing", 2}}));
    // The hide gets some frames before the dialog must stop counting as shown. The second showing
    // relies on that, as WaitFor would otherwise hand back the old dialog.
    Frames(10);
    EXPECT_EQ(testing_support::ShownDialog<Dialog>(), nullptr);

    // Shown again: the rows of the last showing are gone, and a hide from elsewhere grants that
    // showing once too, a second hide nothing.
    dialog = ShowGift<Dialog, Definition>();
    ASSERT_NE(dialog, nullptr);
    Frames(2);
    EXPECT_EQ(RowsOf(*dialog).size(), 2u);
    dialog->Hide();
    dialog->Hide();
    Frames(10);
    EXPECT_EQ(granted, (std::vector<std::string>{"gift-1", "gift-1"}));
    EXPECT_EQ(reports.size(), 2u);
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  AnsweringCrm crm;
  std::vector<std::string> granted;
  // The season's purchase picture the gold pass dialog is given.
  std::optional<std::string> teaser;
  std::vector<std::vector<std::pair<std::string, std::int32_t>>> reports;
};

TEST_F(CRMRedeemDialogsTest, TheItemDialogListsKnownItemsAndGrantsOnceWhicheverWayItCloses) {
  {
    SCOPED_TRACE("engine UI");
    PlayItemDialog<CRMRedeemItemModal_UGUI, CRMRedeemModalDefintion_UGUI>("RedeemButton");
  }
  {
    SCOPED_TRACE("older toolkit");
    PlayItemDialog<CRMRedeemItemModal, CRMRedeemModalDefintion>("Window/RedeemButton");
  }
}

// The older dialog shows three rows a page: the arrows page while rows lie beyond (six rows page
// right twice, the last page empty; four once), never past the first page, and not while a move
// runs; only the page in view shows.
TEST_F(CRMRedeemDialogsTest, TheOlderItemDialogPagesThreeRowsAtATimeShowingOnlyThePageInView) {
  struct Case {
    int rows;
    int pagesRight;
    std::vector<bool> lastPage;
  };
  // The expected moves equal rows divided by 3, rounded down: 6 gives 2, 4 gives 1 and 2 gives 0.
  // With 4 rows the second page holds the fourth row alone; with 2 the first page is also the
  // last.
  for (const Case& c : std::vector<Case>{{6, 2, {false, false, false, false, false, false}},
                                         {4, 1, {false, false, false, true}},
                                         {2, 0, {true, true}}}) {
    SCOPED_TRACE(c.rows);
    CRMRedeemItemModal* dialog =
        ShowGift<CRMRedeemItemModal, CRMRedeemModalDefintion>(std::vector<CRMRedeemPayloadData>(c.rows, {"Flower_1", 1, ""}));
    ASSERT_NE(dialog, nullptr);
    Frames(1);
    std::vector<bool> first(static_cast<std::size_t>(c.rows), false);
    for (int i = 0; i < std::min(c.rows, 3); ++i) first[static_cast<std::size_t>(i)] = true;
    EXPECT_EQ(Showing(*dialog), first);
    Tap(*dialog, "Window/LeftButton");
    EXPECT_EQ(dialog->PageIndex(), 0) << "no page before the first";
    int paged = 0;
    // Presses until one leaves the page as it was. Four tries exceed the largest expected count of
    // 2, so an extra page would show up in paged and the loop still ends.
    for (int press = 0; press < 4; ++press) {
      const int before = dialog->PageIndex();
      dialog->NavigateItem(CRMRedeemItemModal::Direction::Right);
      if (dialog->PageIndex() == before) break;
      ++paged;
      // A second press while the rows move is refused.
      dialog->NavigateItem(CRMRedeemItemModal::Direction::Right);
      EXPECT_EQ(dialog->PageIndex(), before + 1);
      // The move must be over before the next press, which would be refused otherwise and end the
      // count early.
      Frames(40);
      EXPECT_FALSE(dialog->IsTweening());
    }
    EXPECT_EQ(paged, c.pagesRight);
    EXPECT_EQ(Showing(*dialog), c.lastPage);
    if (paged > 0) {
      Tap(*dialog, "Window/LeftButton");
      Frames(40);
      EXPECT_EQ(dialog->PageIndex(), c.pagesRight - 1);
    }
    // Hidden before the next case, since WaitFor would return this dialog with its old rows if it
    // were still shown.
    dialog->Hide();
    Frames(10);
  }
}

// A name longer than 21 characters is set smaller in the older row.
TEST_F(CRMRedeemDialogsTest, TheOlderRowSetsANameOfMoreThanTwentyOneCharactersSmaller) {
  CRMRedeemItemModal* dialog = ShowGift<CRMRedeemItemModal, CRMRedeemModalDefintion>(
      {{"Long_Named", 1, ""}, {"Just_Named", 1, ""}});
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->NGUI_MenuItems.size(), 2u);
  const platform::UILabel* longName = dialog->NGUI_MenuItems[0].Get()->ItemName.Get();
  const platform::UILabel* shortName = dialog->NGUI_MenuItems[1].Get()->ItemName.Get();
  EXPECT_EQ(longName->fontSize(), CRMRedeemItemModalElement::kLongNameFontSize);
  // 21 characters is the longest name that keeps the usual size; this checks that it isn't given
  // the small one, without fixing what the usual size is.
  EXPECT_NE(shortName->fontSize(), CRMRedeemItemModalElement::kLongNameFontSize);
}

// The gold pass dialog shows the season's purchase picture when its template exists, and its button
// hides it and reports the pass.
TEST_F(CRMRedeemDialogsTest, TheGoldPassDialogShowsTheSeasonsPictureWhenThereIsOneAndReportsThePass) {
  engine.RegisterTemplate("SeasonPurchaseTeaser_Test", [](platform::GameObject&) {});
  // A registered template, no picture at all, and a name without a template. The last two must
  // both leave the container empty, and the dialog must still open and report.
  for (const std::optional<std::string>& picture :
       std::vector<std::optional<std::string>>{"SeasonPurchaseTeaser_Test", std::nullopt, "No_Such_Template"}) {
    SCOPED_TRACE(picture.value_or("none"));
    teaser = picture;
    reports.clear();
    PopupManager::Show(std::make_shared<CRMRedeemModalGoldPassDefinition>(), PopupAdditionMode::ENQUEUE);
    CRMRedeemGoldPassModal* dialog = WaitFor<CRMRedeemGoldPassModal>();
    ASSERT_NE(dialog, nullptr);
    const int pictures = dialog->ContainerSeasonPurchaseImage.Get()->transform().childCount();
    EXPECT_EQ(pictures, picture == std::optional<std::string>("SeasonPurchaseTeaser_Test") ? 1 : 0);
    Tap(*dialog, "RedeemButton");
    Frames(10);
    EXPECT_EQ(testing_support::ShownDialog<CRMRedeemGoldPassModal>(), nullptr);
    EXPECT_EQ(reports, (std::vector<std::vector<std::pair<std::string, std::int32_t>>>{{{"ashvale_gold_pass", 1}}}));
  }
}

// Each premium land dialog shows only its land's picture and reports the redeemed item; a definition
// of another kind shows none and reports nothing.
TEST_F(CRMRedeemDialogsTest, APremiumLandDialogShowsOnlyItsLandsPictureAndReportsTheRedeemedItem) {
  for (int land = 0; land <= 3; ++land) {
    SCOPED_TRACE(land);
    reports.clear();
    // A new capture per round, so a line logged for an earlier land can't satisfy the check of
    // this one.
    testing_support::LogCapture log;
    const std::string item = "ashvale_premium_land_" + std::to_string(land);
    // For land 0 a plain definition takes the prefab name of land 2. The premium land dialog
    // opens, but the definition carries no land or item for it to show or report.
    std::shared_ptr<ModalDialogDefinition> definition =
        land == 0 ? ModalDialogDefinition::Create(CRMRedeemModalPremiumLandDefinition::PrefabNameOf(2))
                  : std::make_shared<CRMRedeemModalPremiumLandDefinition>(land, item);
    PopupManager::Show(definition, PopupAdditionMode::ENQUEUE);
    CRMRedeemPremiumLandModal* dialog = WaitFor<CRMRedeemPremiumLandModal>();
    ASSERT_NE(dialog, nullptr);
    const std::vector<bool> shown{dialog->premiumLand1Icon.Get()->activeSelf(), dialog->premiumLand2Icon.Get()->activeSelf(),
                                  dialog->premiumLand3Icon.Get()->activeSelf()};
    EXPECT_EQ(shown, (std::vector<bool>{land == 1, land == 2, land == 3}));
    EXPECT_EQ(log.Contains("Premium Land Redeem Modal is processing " + item), land != 0);
    Tap(*dialog, "Window/RedeemButton");
    Frames(10);
    EXPECT_EQ(testing_support::ShownDialog<CRMRedeemPremiumLandModal>(), nullptr);
    const std::vector<std::vector<std::pair<std::string, std::int32_t>>> expected =
        land == 0 ? std::vector<std::vector<std::pair<std::string, std::int32_t>>>{}
                  : std::vector<std::vector<std::pair<std::string, std::int32_t>>>{{{item, 1}}};
    EXPECT_EQ(reports, expected);
  }
}

// A definition of another kind leaves the dialog empty, and closing it grants and reports nothing.
TEST_F(CRMRedeemDialogsTest, TheEngineUIItemDialogOfAnotherDefinitionIsEmptyAndGrantsNothing) {
  // The prefab name alone opens the dialog; the definition carries no gift to list or grant.
  PopupManager::Show(ModalDialogDefinition::Create(CRMRedeemModalDefintion_UGUI::kPrefabName), PopupAdditionMode::ENQUEUE);
  CRMRedeemItemModal_UGUI* dialog = WaitFor<CRMRedeemItemModal_UGUI>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(RowsOf(*dialog).empty());
  Tap(*dialog, "CloseButton");
  Frames(10);
  EXPECT_EQ(testing_support::ShownDialog<CRMRedeemItemModal_UGUI>(), nullptr);
  EXPECT_TRUE(granted.empty());
  EXPECT_TRUE(reports.empty());
}

// Takes the code popup through a refused and then an accepted code. The refused one comes first,
// so the second round also checks that a new showing starts without the old outcome.
TEST_F(CRMRedeemDialogsTest, TheCodeDialogSendsOneCodePerShowingAndShowsItsOutcome) {
  for (const auto& [code, status] :
       std::vector<std::pair<std::string, std::string>>{{"BAD", "Something went wrong"}, {"GOOD", "Success!"}}) {
    SCOPED_TRACE(code);
    PopupManager::Show(ModalDialogDefinition::Create(Modal_CRMCodeRedeemPopup::kPrefabName), PopupAdditionMode::STACK);
    Modal_CRMCodeRedeemPopup* dialog = WaitFor<Modal_CRMCodeRedeemPopup>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Active(*dialog, "Window/StatusLabel"));
    EXPECT_FALSE(Active(*dialog, "Window/CloseButton"));
    dialog->transform().Find("Window/CodeInputField")->gameObject().GetComponent<platform::UIInput>()->SetValue(code);
    Tap(*dialog, "Window/OKButton");
    EXPECT_EQ(LabelText(*dialog, "Window/StatusLabel"), status);
    EXPECT_TRUE(Active(*dialog, "Window/StatusLabel"));
    EXPECT_FALSE(Active(*dialog, "Window/OKButton")) << "one code per showing";
    // Calls the handler past the hidden button, so the handler itself has to refuse a second send.
    // The list of sent codes after the loop shows whether it did.
    dialog->OnClick_OKButton();
    EXPECT_EQ(crm.codes.back(), code);
    Tap(*dialog, "Window/CloseButton");
    Frames(10);
  }
  EXPECT_EQ(crm.codes, (std::vector<std::string>{"BAD", "GOOD"}));
}

}  // namespace
}  // namespace ashvale
