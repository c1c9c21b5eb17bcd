// The settings dialog through the popup queue on its template, its controls clicked as the player
// clicks them: the build and id lines, the data-sharing, reset-tutorial, child-mode and logout
// flows, the settings record written on every close, the rows stacked from the top inside the
// window, and the id copier's clipboard text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/IBXIDService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/Clipboard.h"
#include "core/TermTable.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/settings/Modal_Battery.h"
#include "game/settings/Modal_Settings.h"
#include "game/settings/QVIdClipboardCopier.h"
#include "game/settings/SettingsServices.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/support/AndroidClipboard.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "services/Track.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/childmode/Modal_NoPurchaseModeEntry.h"
#include "ui/childmode/NoPurchaseModeServices.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// An id service that answers only when told to.
class LateBxidService final : public AbstractService, public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // The failure callback is dropped, so a request made here either succeeds through Answer or
  // stays open.
  void GetBXID(SuccessCallback onSuccess, FailCallback) override { pending.push_back(std::move(onSuccess)); }
  void Answer(const std::string& id) {
    // The list is moved out before the calls, so a callback that asks again adds to the emptied
    // member and not to the vector being walked. Each waiting callback is called once.
    auto callbacks = std::move(pending);
    pending.clear();
    for (auto& callback : callbacks) callback(id);
  }
  std::vector<SuccessCallback> pending;
};

class SettingsDialogTest : public testing::Test {
 protected:
  // The clipboard of the test's own, empty at first.
  platform::AndroidClipboard::Own clipboard;
  // Declared ahead of the engine and the scene, so it is destroyed after them and their labels can
  // use the terms to the end.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // Each term reads as its own key, which lets the tests compare dialog texts with keys and stay
    // independent of any translation.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Label_Metrics", "Script/Setting_DataBody", "Script/Setting_YourCurrent", "Script/OnCaps",
         "Script/OffCaps", "Script/KeepOn", "Script/TurnOn", "Script/TurnOff", "Script/KeepOff",
         "Script/Setting_Changed", "Script/Setting_Data_NowOn_Part1", "Script/Setting_Data_NowOn_Part2",
         "Script/Setting_Data_NowOff_Part1", "Script/Setting_Data_NowOff_Part2",
         "Script/Button_ResetTutorialQuestion", "Script/Dialog_ResetTutorial_Body", "Script/Button_Cancel",
         "Script/Button_ResetTutorial", "Script/SuccessExclamation", "Script/Dialog_ResetTutorialSuccess_Body",
         "Script/Dialog_Purchase_Fail_Title", "Dialogs/Friends_Connection_Error", "Script/Button_Okay"}));
    platform::LocalizationRuntime::MarkInitialized();
    scene = std::make_unique<testing_support::DialogScene>(engine);
    // The questions and notices that the settings dialog opens are plain dialogs, so their
    // templates must be registered along with its own.
    PlainDialogTemplates::Register(engine);
    SettingsServices given;
    // The callbacks only count their calls, so a test can tell both that an action was asked for
    // and how often.
    given.saveSettings = [this] { ++saves; };
    given.clearTutorialData = [this] { ++tutorialClears; };
    // Supported login together with a vendor name of \"partner\" is what makes the logout button
    // show; the logout test depends on it.
    given.inGameLoginSupported = [] { return true; };
    given.loginVendorName = [] { return std::string("partner"); };
    given.doLogout = [this] { ++logouts; };
    // The finished set is shared between the template and the fixture, so a switch that a test
    // sets through services is the one the dialog reads.
    services = SettingsServices::Make(std::move(given));
    Modal_Settings::RegisterTemplates(engine, services);
    Modal_Battery::RegisterTemplates(engine);
    // The no-purchase mode's entry dialog the data row's toggle opens (purchases allowed).
    auto noPurchase = std::make_shared<NoPurchaseModeServices>();
    noPurchase->noPurchaseModeOn = [] { return false; };
    noPurchase->canMakePurchase = [] { return true; };
    // Always picking the lower bound takes chance out of the entry dialog.
    noPurchase->randomInt = [](std::int32_t min, std::int32_t) { return min; };
    Modal_NoPurchaseModeEntry::RegisterTemplate(engine, std::move(noPurchase));
    // Tracking is global state. It is switched on here so that the data toggle starts on, and
    // again in TearDown because a test may leave it off.
    Track::Enable();
  }
  void TearDown() override {
    // The scene goes first, so its dialogs end while the service locator still holds what they may
    // ask for.
    scene.reset();
    ServiceLocator::Instance().Destroy();
    Track::Enable();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Opens the dialog through the queue and lets 12 frames, a fifth of a second, pass before
  // looking for it. The result is null if some other dialog is on screen.
  Modal_Settings* Open() {
    auto definition = ModalDialogDefinition::Create(Modal_Settings::kPrefabName);
    definition->SetExternalTapClose(false);
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Frames(12);
    return testing_support::ShownDialog<Modal_Settings>();
  }
  // A click on the object at the path below the dialog, as the toolkit delivers it.
  static void Click(platform::Component& dialog, const std::string& path) {
    platform::Transform* child = dialog.transform().Find(path);
    // A wrong path fails the test but returns only from this helper, so the caller still runs on.
    ASSERT_NE(child, nullptr) << path;
    child->gameObject().GetComponent<platform::UIButton>()->onClick().Invoke();
  }
  // The plain dialog on screen after the queue's next steps, and its texts.
  Component_NGUI_ModalDialog1ButtonPlain* Plain() {
    Frames(12);
    return testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  }
  static std::string Text(const platform::Handle<platform::UILabel>& label) {
    return label.Get() ? label.Get()->text() : "(none)";
  }
  // The settings dialog on screen again once the dialog over it has gone.
  Modal_Settings* Settings() {
    // Half a second of frames covers the upper dialog's leaving and the settings' return. If
    // another dialog has come up instead the result is null, which is how a test notices an
    // unexpected notice.
    Frames(30);
    return testing_support::ShownDialog<Modal_Settings>();
  }
  template <class D>
  static std::shared_ptr<D> ShownDefinition() {
    // Null when the current definition is of another type, so callers check it before reading its
    // texts.
    return std::dynamic_pointer_cast<D>(PopupManager::CurrentDefinition());
  }

  // Gives the test its own tip manager, so the list of shown tips that a test fills or empties is
  // not shared with others.
  testing_support::OwnSlot<TomeTipManager> tips;
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  // The set the fixture's settings dialogs are made with.
  std::shared_ptr<const SettingsServices> services;
  // The callbacks reach these counters through the fixture, and a dialog may save while it closes;
  // TearDown therefore drops the scene while the fixture is still whole.
  int saves = 0;
  int tutorialClears = 0;
  int logouts = 0;
};

TEST_F(SettingsDialogTest, TheVersionLineAndTheIdsWithoutServicesShowDashesAndALateIdUpdatesOnlyTheLabel) {
  testing_support::LogCapture log;
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The pattern must cover the whole label: a version, a build number, then one of four letters
  // with a number. \"v1.0 b12 L_3\" would match, and either number may be negative.
  EXPECT_TRUE(std::regex_match(Text(dialog->m_versionLabel), std::regex(R"(v\S+ b-?\d+ [LRCO]_-?\d+)")))
      << Text(dialog->m_versionLabel);
  EXPECT_EQ(Text(dialog->m_NakamaId), "--");
  EXPECT_EQ(Text(dialog->m_Bxid), "--");
  EXPECT_EQ(Text(dialog->m_abtest_key), "");

  // The copier: four lines, the missing ids as "--", on the clipboard only.
  Click(*dialog, "m_ContentPanel/IdsRow");
  const std::optional<std::string> copied = Clipboard::GetText();
  ASSERT_TRUE(copied);
  // The whole text has to match, so an extra line or a missing final newline would fail. The user
  // id line ends right after its colon and a space, whereas the other two ids show dashes.
  EXPECT_TRUE(std::regex_match(*copied, std::regex("Ashvale v\\S+\\(-?\\d+\\) [LRCO]_-?\\d+\nuId: \nnId: --\nbxId: --\n")))
      << *copied;
  EXPECT_FALSE(log.Contains("uId:"));

  // An id service that answers later: the label waits, the copier does not.
  auto late = std::make_shared<LateBxidService>();
  ServiceBatch batch;
  batch.Add<IBXIDService>(late);
  // The dialog opened before this service existed and already shows dashes, so loading it alone
  // changes nothing on screen.
  ServiceLocator::Instance().LoadServices(batch);
  // Switching the object off and on makes the dialog ask for the id again. This time a service
  // takes the request, so the label is blank while it waits and no longer shows dashes.
  dialog->gameObject().SetActive(false);
  dialog->gameObject().SetActive(true);
  EXPECT_EQ(Text(dialog->m_Bxid), "");
  Click(*dialog, "m_ContentPanel/IdsRow");
  EXPECT_NE(Clipboard::GetText()->find("bxId: --\n"), std::string::npos) << "a late answer is not waited for";
  // Answer runs the callbacks directly, so the label can be checked without advancing a frame.
  late->Answer("BX-77");
  EXPECT_EQ(Text(dialog->m_Bxid), "BX-77");
  // The text copied earlier stays as it was: the answer reaches the label but does not rewrite the
  // clipboard.
  EXPECT_NE(Clipboard::GetText()->find("bxId: --\n"), std::string::npos);
  EXPECT_FALSE(log.Contains("BX-77"));
}

TEST_F(SettingsDialogTest, DataSharingRedTurnsItOffWithTheNowOffNoticeAndGreenWhileOnChangesNothing) {
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The flow below rests on sharing being on at the start; with it off, the question would not
  // carry these labels.
  ASSERT_TRUE(dialog->m_dataToggle.Get()->isOn());

  // Green while on: nothing changes and nothing shows; the settings come back.
  Click(*dialog, "m_ContentPanel/DataRow/DataToggle");
  Component_NGUI_ModalDialog1ButtonPlain* question = Plain();
  ASSERT_NE(question, nullptr);
  auto definition = ShownDefinition<ModalGeneric2ButtonDefinition>();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->HeaderText, "Script/Label_Metrics");
  // The body joins the explanation, a line break and the current state, so the player sees \"on\"
  // before choosing.
  EXPECT_EQ(definition->BodyText, "Script/Setting_DataBody\nScript/Setting_YourCurrent Script/OnCaps");
  // Both labels are worded for the current state: while sharing is on, the green button keeps it
  // and the red one turns it off.
  EXPECT_EQ(definition->ConfirmButtonLabel, "Script/KeepOn");
  EXPECT_EQ(definition->DeclineButtonLabel, "Script/TurnOff");
  EXPECT_FALSE(definition->ObscureScreen);
  Click(*question, "ConfirmButton");
  EXPECT_TRUE(Track::Enabled());
  // The dialog is fetched anew after each question, since the pointer from before need not be the
  // dialog now on screen.
  dialog = Settings();
  ASSERT_NE(dialog, nullptr) << "no notice in between";
  EXPECT_TRUE(dialog->m_dataToggle.Get()->isOn());

  // Red while on: off, and the notice.
  Click(*dialog, "m_ContentPanel/DataRow/DataToggle");
  question = Plain();
  ASSERT_NE(question, nullptr);
  Click(*question, "RedButton");
  // Tracking is already off when the click returns. The notice follows only over the next frames,
  // through the queue.
  EXPECT_FALSE(Track::Enabled());
  Component_NGUI_ModalDialog1ButtonPlain* notice = Plain();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(Text(notice->Header), "Script/Setting_Changed");
  EXPECT_EQ(Text(notice->Body), "Script/Setting_Data_NowOff_Part1\nScript/Setting_Data_NowOff_Part2");
  Click(*notice, "ConfirmButton");
  dialog = Settings();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->m_dataToggle.Get()->isOn());
}

TEST_F(SettingsDialogTest, ResetTutorialTurnsTutorialsOnAndForgetsTheShownTips) {
  // Both the switch and the tip list are set up before opening, so that the reset has something to
  // undo and the toggle first shows off.
  SettingsServices::Set(services->tutorial, false);
  TomeTipManager::TipsShownBefore() = {"Tip_A", "Tip_B"};
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->m_tutorialToggle.Get()->isOn());
  Click(*dialog, "m_ContentPanel/ResetTutorialRow/ResetTutorialButton");
  Component_NGUI_ModalDialog1ButtonPlain* question = Plain();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Text(question->Header), "Script/Button_ResetTutorialQuestion");
  // In this question the red button is the one that goes ahead with the reset, and all three
  // effects below are in place before another frame runs.
  Click(*question, "RedButton");
  EXPECT_TRUE(SettingsServices::Get(services->tutorial, false));
  EXPECT_TRUE(TomeTipManager::TipsShownBefore().empty());
  EXPECT_EQ(tutorialClears, 1);
  Component_NGUI_ModalDialog1ButtonPlain* success = Plain();
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(Text(success->Header), "Script/SuccessExclamation");
  Click(*success, "ConfirmButton");
  dialog = Settings();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->m_tutorialToggle.Get()->isOn());
}

TEST_F(SettingsDialogTest, EveryCloseSavesTheSettingsAndTheChildModeToggleOnlyOpensItsDialog) {
  testing_support::LogCapture log;
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Click(*dialog, "m_ContentPanel/TutorialRow/TapConfirmToggle");
  EXPECT_TRUE(SettingsServices::Get(services->tapConfirm, false)) << "written back at once";
  // The switch has its new value at once, but the settings record is not saved while the dialog
  // stays open.
  EXPECT_EQ(saves, 0);
  Click(*dialog, "DoneButton");
  Frames(30);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  EXPECT_EQ(saves, 1);

  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The toggle shows the opposite of the no-purchase mode: the fixture reports that mode as off,
  // so the toggle is on.
  EXPECT_TRUE(dialog->m_noPurchaseModeToggle.Get()->isOn()) << "purchases allowed";
  Click(*dialog, "m_ContentPanel/DataRow/ChildModeToggle");
  // The toggle must not flip on the click, because the mode has not changed yet; the queued dialog
  // is where that is decided.
  EXPECT_TRUE(dialog->m_noPurchaseModeToggle.Get()->isOn());
  EXPECT_TRUE(PopupManager::IsInQueue(Modal_Settings::kChildModeDialog));
  Frames(30);
  EXPECT_EQ(testing_support::ShownDialogName(), Modal_Settings::kChildModeDialog);
  // One save came from Done and the second from being covered, so hiding the dialog counts as a
  // close even though the player did not dismiss it.
  EXPECT_EQ(saves, 2) << "hidden under the child-mode dialog";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// Each dialog answers through the set its template was registered with; the next registration (a
// new game root's) replaces the template, and a dialog made without a set names what it asked.
TEST_F(SettingsDialogTest, ADialogSavesThroughTheSetOfTheLatestRegistrationAndOneWithoutASetOnlyLogs) {
  struct Case {
    const char* name;
    bool withASet;
  };
  for (const Case& c : {Case{"a second root's set", true}, Case{"no set", false}}) {
    SCOPED_TRACE(c.name);
    // The second set's callback refers to this local counter, so the dialog has to be opened and
    // closed within the same pass of the loop.
    int secondSaves = 0;
    std::shared_ptr<const SettingsServices> second;
    if (c.withASet) {
      SettingsServices given;
      given.saveSettings = [&secondSaves] { ++secondSaves; };
      second = SettingsServices::Make(std::move(given));
    }
    // Replaces the template registered in SetUp. With no set, second is still null here, and the
    // dialog must open and close all the same.
    Modal_Settings::RegisterTemplates(engine, second);
    testing_support::LogCapture log;
    // The fixture's counter runs on across passes, so each pass compares it with its own starting
    // value.
    const int savesBefore = saves;
    Modal_Settings* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Click(*dialog, "DoneButton");
    Frames(30);
    EXPECT_EQ(saves, savesBefore) << "the first set is not the one made with";
    EXPECT_EQ(secondSaves, c.withASet ? 1 : 0);
    const char* const unsetSave = "Settings: a settings screen made without the game's services asked for the settings save";
    // The save is asked for once per close, so its message is counted exactly. The tutorial switch
    // may be read several times, so for that message it only matters whether it appears.
    EXPECT_EQ(log.Count(unsetSave), c.withASet ? 0 : 1);
    EXPECT_EQ(log.Count("Settings: a settings screen made without the game's services asked for the tutorial switch") > 0,
              !c.withASet);
    if (c.withASet) EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  }
}

TEST_F(SettingsDialogTest, LogoutWithoutANetworkShowsTheConnectionErrorAndWithOneLogsOutAtOnce) {
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->LogoutButton.Get()->activeSelf()) << "a partner login that is not the local one";
  // The network is cut after the dialog has opened, which shows that reachability is looked up at
  // the click.
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  Click(*dialog, "m_ContentPanel/LogoutRow/LogoutButton");
  EXPECT_EQ(logouts, 0);
  Component_NGUI_ModalDialog1ButtonPlain* error = Plain();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(Text(error->Header), "Script/Dialog_Purchase_Fail_Title");
  EXPECT_EQ(Text(error->Body), "Dialogs/Friends_Connection_Error");
  Click(*error, "ConfirmButton");
  dialog = Settings();
  ASSERT_NE(dialog, nullptr);
  // Carrier data is enough of a connection; Wi-Fi is not required.
  engine.application().internetReachability = platform::NetworkReachability::ReachableViaCarrierDataNetwork;
  Click(*dialog, "m_ContentPanel/LogoutRow/LogoutButton");
  // No frame runs between the click and this check, so the logout happens without a question
  // first.
  EXPECT_EQ(logouts, 1);
}

TEST_F(SettingsDialogTest, RowsStackFromTheTopOfTheContentPanelEightApartSkippingHiddenOnes) {
  Modal_Settings* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  platform::UIPanel* panel = dialog->m_ContentPanel.Get();
  ASSERT_NE(panel, nullptr);
  // The half heights cancel out, leaving the clip offset plus 8. With a view 600 high and an
  // offset of -20 this is 300 + (-20 - 300) + 8 = -12.
  const float top = panel->viewSize().y * 0.5f + (panel->clipOffset().y - panel->viewSize().y * 0.5f) + 8.0f;
  float expected = top;
  int placed = 0;
  for (int i = 0; i < panel->transform().childCount(); ++i) {
    const platform::GameObject& row = panel->transform().GetChild(i)->gameObject();
    // A hidden row takes up neither its height nor a gap, so the next shown row moves up into its
    // place.
    if (!row.activeSelf()) continue;
    const float height = static_cast<float>(row.GetComponent<platform::UIWidget>()->height());
    SCOPED_TRACE(row.Name());
    // A row's position is its centre, half its height below the running top edge. From a top of
    // -12, a row 40 high sits at -32 and the next one starts at -60.
    EXPECT_FLOAT_EQ(row.transform().localPosition().y, expected - height * 0.5f);
    expected -= height + 8.0f;
    ++placed;
  }
  // Without a lower bound the loop would also pass on a panel with no visible rows.
  EXPECT_GT(placed, 10);
  EXPECT_FALSE(dialog->dragonHouseConfigsContainer.Get()->activeSelf()) << "no dragon house loaded";
  EXPECT_FALSE(dialog->notificationsToggleContainer.Get()->activeSelf()) << "notifications feature off";
  EXPECT_TRUE(dialog->dataToggleContainer.Get()->activeSelf());
}

// The stacked rows stay inside the window, with the fewest rows the dialog shows and with every row
// it can show (the notifications, the dragon house's merge switch, the profile editor and the
// partner's logout): no part of the dialog but its backdrop over the screen reaches out of it.
TEST_F(SettingsDialogTest, EveryPartLiesInsideTheWindowWithTheFewestRowsAndWithEveryRowItCanShow) {
  const struct {
    const char* name;
    bool every;
    // Four optional objects appear in the second case, yet the count rises only from 12 to 14. It
    // covers the panel's direct children, and an optional object may sit deeper, as the logout
    // button does inside its row.
    int rows;  // shown, with the ids
  } cases[] = {{"the fewest rows", false, 12}, {"every row", true, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsServices given;
    // Copied into a local so that the lambdas can hold the value itself and do not refer to the
    // loop's case.
    const bool every = c.every;
    given.notificationsFeatureEnabled = [every] { return every; };
    given.dragonHouseLoaded = [every] { return every; };
    given.socialModuleEnabled = [every] { return every; };
    given.inGameLoginSupported = [every] { return every; };
    given.loginVendorName = [] { return std::string("partner"); };
    Modal_Settings::RegisterDialogTemplate(engine, SettingsServices::Make(std::move(given)));
    Modal_Settings* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (const platform::Handle<platform::GameObject>& optional :
         {dialog->notificationsToggleContainer, dialog->dragonHouseConfigsContainer, dialog->EditProfileContainer,
          dialog->LogoutButton})
      EXPECT_EQ(optional.Get()->activeSelf(), c.every) << optional.Get()->Name();
    int rows = 0;
    platform::Transform& content = dialog->m_ContentPanel.Get()->transform();
    for (int i = 0; i < content.childCount(); ++i) rows += content.GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(rows, c.rows);

    platform::Transform* windowObject = dialog->transform().Find("Window");
    ASSERT_NE(windowObject, nullptr);
    const std::optional<platform::Rect> window = platform::UIDump::ScreenRectOf(windowObject->gameObject());
    ASSERT_TRUE(window.has_value());
    int parts = 0;
    // A std::function is used because the walk calls itself by name, which a lambda held in an
    // auto variable cannot do.
    const std::function<void(platform::GameObject&)> check = [&](platform::GameObject& object) {
      for (platform::Transform* child : object.transform().children()) {
        platform::GameObject& part = child->gameObject();
        if (!part.activeInHierarchy()) continue;
        // The descent comes before the two skips below, so the children of the backdrop, and of
        // parts that have no rectangle of their own, are still checked.
        check(part);
        if (part.Name() == "Backdrop") continue;
        const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(part);
        if (!rect) continue;
        ++parts;
        // Half a unit of slack absorbs rounding: with the window's edge at 100, a part at 99.5
        // passes and one at 99.4 fails.
        EXPECT_GE(rect->x, window->x - 0.5f) << part.Name();
        EXPECT_GE(rect->y, window->y - 0.5f) << part.Name();
        EXPECT_LE(rect->x + rect->width, window->x + window->width + 0.5f) << part.Name();
        EXPECT_LE(rect->y + rect->height, window->y + window->height + 0.5f) << part.Name();
      }
    };
    check(dialog->gameObject());
    // Guards against a walk that found next to nothing: more than 36 parts are needed with the
    // fewest rows and more than 42 with all of them.
    EXPECT_GT(parts, 3 * c.rows);
    Click(*dialog, "DoneButton");
    Frames(30);
    // The dialog must be gone before the next pass registers a new template, or the next opening
    // could find the old one.
    ASSERT_EQ(testing_support::ShownDialog<Modal_Settings>(), nullptr);
  }
}

// The notifications row shows only while the feature is on, the data-sharing row always; the
// toggle flips the switch through the notifications and follows it when it changes elsewhere.
TEST_F(SettingsDialogTest, TheNotificationsRowFollowsTheFeatureBesideTheDataRowAndItsToggleFlipsTheSwitch) {
  for (const bool feature : {false, true}) {
    SCOPED_TRACE(feature ? "feature on" : "feature off");
    // The callbacks refer to these locals, so the dialog is closed at the end of each pass, before
    // they go out of scope.
    bool switchOn = true;
    int toggles = 0;
    SettingsServices given;
    given.notificationsFeatureEnabled = [feature] { return feature; };
    given.localNotificationsOn = [&switchOn] { return switchOn; };
    given.toggleLocalNotifications = [&switchOn, &toggles] {
      switchOn = !switchOn;
      ++toggles;
    };
    Modal_Settings::RegisterDialogTemplate(engine, SettingsServices::Make(std::move(given)));
    Modal_Settings* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->notificationsToggleContainer.Get()->activeSelf(), feature);
    EXPECT_TRUE(dialog->dataToggleContainer.Get()->activeSelf());
    // The toggle is readable and follows the switch even while its row is hidden.
    EXPECT_TRUE(dialog->m_notificationsToggle.Get()->isOn());
    if (feature) {
      Click(*dialog, "m_ContentPanel/NotificationsRow/NotificationsToggle");
      Frames(2);
      // Exactly one call: when the toggle then moves to show the new state, that does not count as
      // another flip.
      EXPECT_EQ(toggles, 1);
      EXPECT_FALSE(dialog->m_notificationsToggle.Get()->isOn()) << "the toggle shows the switch now off";
      switchOn = true;  // turned on again outside the dialog
      Frames(2);
      // No click and no reopening took place, so the open dialog must look at the switch again
      // within two frames.
      EXPECT_TRUE(dialog->m_notificationsToggle.Get()->isOn());
    }
    Click(*dialog, "DoneButton");
    Frames(30);
    ASSERT_EQ(testing_support::ShownDialog<Modal_Settings>(), nullptr);
  }
}

}  // namespace
}  // namespace ashvale
