// The dens UI shell frame by frame on its own template: the tab row by den state and chosen panel,
// opening on the default panel and closing through the clips' events, re-selection, one popup at a
// time, the 15 s member refetch gate, a full-screen dialog closing the open dens, the moderation
// order, the HUD tab's icon order, the pip's counts and the unlock dialog's texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <optional>

#include "app/AVConsts.h"
#include "app/Context.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/ChatMessage.h"
#include "features/dens/DensHUDButton.h"
#include "features/dens/DensNotificationPip.h"
#include "features/dens/DensPlaceholders.h"
#include "features/dens/DensScreens.h"
#include "features/dens/DensUI.h"
#include "features/dens/Modal_UnlockDens.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/OwnSlot.h"
#include "support/PictovellServiceDouble.h"
#include "support/OwnSlot.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {
namespace {

using Panel = DensUI::DensPanelType;
using Popup = DensUI::DensPopupType;

// Fixture that builds the dens UI from its template on an engine of its own, with small callbacks
// standing for the services the UI asks. The counters, `stacked` and `now` are the shared state:
// the callbacks write or read them and the tests assert on them. Loaded() runs the start sequence,
// after which a test drives the UI by its button handlers and steps time with engine.RunFrames.
class DensUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    PictovellReportManager::Instance().ResetForTests();
    PictovellReportManager::Instance().SetEnabledForTests(true);
    ServiceBatch batch;
    batch.Add<IPictovellService>(reports);
    batch.Add<ITimerService>(serverClock);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_FEATURE_ENABLED, true,
                                         IfExists::Update);
    QVDenUtils::IsDensFeatureUnlocked(true);
    // These callbacks capture the fixture itself, and DensUI keeps them statically, so TearDown
    // has to put the default services back before the fixture is gone.
    DensUI::Services services;
    services.initializeGroupService = [this] { ++initializes; };
    services.retrieveMyGroup = [this] { ++fetches; };
    services.refreshMembers = [this](const std::string&) { ++refreshes; };
    services.hasCampProfile = [] { return true; };
    services.canAccessDensUI = [] { return true; };
    // Only the prefab name is kept, so a test can check which dialogs were asked for, and in which
    // order, without any being shown.
    services.stackDialog = [this](std::shared_ptr<ModalDialogDefinition> definition) {
      stacked.push_back(definition->PrefabName);
    };
    // The UI's clock is the `now` member: engine frames do not move it, only a test that raises it
    // does.
    services.nowSeconds = [this] { return now; };
    services.notchOffset = [] { return 0; };
    DensUI::SetServices(std::move(services));
    // The chest panel belongs to the den chest's screens; a stand-in of its template serves here.
    DensPlaceholders::RegisterPanelTemplate(engine, "Dens-Panel-DenChest");
    // The unary plus turns each lambda into a plain function pointer. Both look up Current() when
    // called, so after groupService.emplace() they reach the new service and not the one from
    // set-up.
    DensScreens::RegisterTemplates(
        engine, +[]() -> QVNakamaGroupService& { return QVNakamaGroupService::Current(); },
        +[]() -> ProfanityFilterConnection& { return ProfanityFilterConnection::Current(); });
    // The root comes first, because Load reads the emblem asset from the engine's resources.
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    DensEmblemDefinition::Load();
  }
  // Clears the static state that outlives a test. The engine is a member and is destroyed only
  // after this has run, so a UI still alive then finds the default services.
  void TearDown() override {
    DensEmblemDefinition::SetDefinition(std::nullopt);
    DensUI::SetServices(DensUI::DefaultServices());
    PictovellReportManager::Instance().ResetForTests();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
  }

  // The player's state as the report service holds it ("WARNED", "BANNED", "CLEAR"), fetched by the
  // next query.
  void HoldPlayerState(const char* state) {
    reports->held = Pictovell::UserStateData({"t"}, false, std::nullopt, state, std::nullopt);
    // The state changes inside a test, as from WARNED to BANNED; without this request the manager
    // could still answer with the one it fetched before.
    PictovellReportManager::Instance().RequestStateRefresh();
  }

  // The service batch shares this double, so a test can change what it holds after the services
  // have been loaded.
  std::shared_ptr<testing_support::PictovellServiceDouble> reports =
      std::make_shared<testing_support::PictovellServiceDouble>();
  std::shared_ptr<testing_support::ServerClockDouble> serverClock =
      std::make_shared<testing_support::ServerClockDouble>();

  // The dens UI made and loaded: the den service answers with the den (none: no den).
  DensUI& Loaded(const std::string& denId = {}) {
    // The den has to be connected before the load event below, which hands MyGroup() to the
    // listeners. With an empty id nothing is connected.
    if (!denId.empty()) {
      auto den = std::make_shared<QVNakamaGroupApi::Group>();
      den->Id = denId;
      den->Name = "Ember Watch";
      QVNakamaGroupService::ConnectToGroup(den);
    }
    engine.InstantiateTemplate(DensUI::kTemplateName);
    engine.RunFrames(1, 0.1);
    DensUI* ui = DensUI::Instance();
    EXPECT_NE(ui, nullptr);
    // The initialize callback only counts, so no load would ever finish by itself. This event
    // plays the service's successful answer, and the frame after it lets the UI react.
    QVNakamaGroupService::Current().Event_LoadedService.Invoke(RpcResponseCode::Success, QVNakamaGroupService::MyGroup());
    engine.RunFrames(1, 0.1);
    return *ui;
  }
  // An unset handle counts as not shown. activeInHierarchy also sees a hidden parent, which
  // activeSelf would miss.
  static bool On(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
  }
  // The tab row as a player sees it: each visible tab, with "*" when selected.
  static std::string Tabs(const DensUI& ui) {
    std::string row;
    const auto tab = [&](const char* name, const DensUI::Tab& t) {
      if (!On(t.parent)) return;
      row += std::string(row.empty() ? "" : " ") + name + (On(t.on) ? "*" : "");
    };
    tab("search", ui._tabSearch);
    // Create and edit share one parent, that of the create tab. Either edit object being visible
    // makes the word "edit", and the star comes from whichever "on" object shows, so a den member
    // on that panel reads "edit*".
    if (On(ui._tabCreate.parent)) {
      const bool edit = On(ui._tabEdit.on) || On(ui._tabEdit.off);
      row += std::string(row.empty() ? "" : " ") + (edit ? "edit" : "create") +
             ((On(ui._tabCreate.on) || On(ui._tabEdit.on)) ? "*" : "");
    }
    tab("members", ui._tabMembers);
    tab("chat", ui._tabChat);
    tab("events", ui._tabEvents);
    tab("chest", ui._tabChest);
    return row;
  }
  // A missing HUD button reads as no tab.
  static bool TabShown() {
    DensHUDButton* button = DensHUDButton::Instance();
    return button && On(button->_mainTabParent);
  }

  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  // The test's own den utilities: services, switch and listeners go with it.
  testing_support::OwnSlot<QVDenUtils> denUtils;
  testing_support::OwnSlot<FullscreenController> fullscreen;
  testing_support::OwnSlot<DensUI::NotchCache> notch;  // the notch answer, asked afresh by the test's UI
  // Declared after the service slots, so it is destroyed before them: a UI still alive in it can
  // leave its den service while that service exists. Keep this order.
  platform::Engine engine;
  int initializes = 0;
  int fetches = 0;
  int refreshes = 0;
  // In seconds. The refetch test moves it by hand across the 15 s gate.
  double now = 1000.0;
  std::vector<std::string> stacked;
};

// Runs the whole cycle twice, without a den (Search is the default panel) and with one (Chest).
// The tap goes through the HUD button, the closing through the UI's own toggle.
TEST_F(DensUITest, TheLoadedServiceShowsTheTabAndItsTapOpensTheDefaultPanelThenTheClipsCloseIt) {
  struct Case {
    const char* den;
    Panel opened;
    const char* visibleView;
  };
  for (const Case& c : {Case{"", Panel::Search, "Dens-Panel-Search(Clone)"}, Case{"den-1", Panel::Chest, "Dens-Panel-DenChest(Clone)"}}) {
    SCOPED_TRACE(std::string("den '") + c.den + "'");
    DensUI& ui = Loaded(c.den);
    EXPECT_EQ(initializes, 1) << "the first frame starts the den service";
    EXPECT_TRUE(ui.IsInitialized());
    EXPECT_TRUE(TabShown());
    DensHUDButton::Instance()->OnClick_TogglePanel();
    EXPECT_TRUE(ui.IsVisible());
    EXPECT_EQ(ui.CurrentPanel(), c.opened);
    EXPECT_FALSE(TabShown()) << "the tab hides while the dens are open";
    // IsVisible and CurrentPanel answer straight after the tap, but the view is looked at only
    // after these 0.4 s.
    engine.RunFrames(4, 0.1);
    ASSERT_NE(ui.View(c.opened), nullptr);
    EXPECT_EQ(ui.View(c.opened)->gameObject().Name(), c.visibleView);
    EXPECT_TRUE(ui.View(c.opened)->gameObject().activeInHierarchy());
    ui.Event_Button_TogglePanel();
    EXPECT_FALSE(ui.IsVisible());
    // Closing has two stages: IsVisible turns false at once, while the view's object stays active
    // until the clip's end event hides it and brings the tab back.
    EXPECT_TRUE(ui.View(c.opened)->gameObject().activeInHierarchy()) << "until the closing clip ends";
    engine.RunFrames(4, 0.1);
    EXPECT_FALSE(ui.View(c.opened)->gameObject().activeInHierarchy());
    EXPECT_TRUE(TabShown()) << "the closing clip's end brings the tab back";
    EXPECT_EQ(ui.CurrentPanel(), c.opened) << "kept for the next opening";
    // The UI goes, and a frame passes, before the den service is replaced, so it can still remove
    // its listeners from the service it was made with.
    engine.Destroy(&ui.gameObject());
    engine.RunFrames(1, 0.1);
    groupService.emplace();
    // The next round expects exactly one initialize again.
    initializes = 0;
  }
}

TEST_F(DensUITest, TheTabRowFollowsTheDenStateAndTheChosenPanel) {
  struct Case {
    bool inDen;
    Panel panel;
    const char* row;
  };
  // Without a den the events tab appears only while its panel is chosen: the first two rows lack
  // it, the third has it. In a den the search tab is gone, and the edit tab appears only with the
  // Create panel.
  const Case cases[] = {
      {false, Panel::Search, "search* create"},
      {false, Panel::Create, "search create*"},
      {false, Panel::Events, "search create events*"},
      {true, Panel::Chest, "members chat events chest*"},
      {true, Panel::Create, "edit* members chat events chest"},
      {true, Panel::Members, "members* chat events chest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row));
    DensUI& ui = Loaded(c.inDen ? "den-1" : "");
    // Opening picks the default panel first, so the cases with another panel also check the switch
    // away from it.
    ui.OpenMainPanel();
    ui.ShowMainPanel(c.panel);
    EXPECT_EQ(Tabs(ui), c.row);
    EXPECT_EQ(ui.CurrentPanel(), c.panel);
    // A panel that has not been made yet gives null and is skipped. Of those that exist, only the
    // chosen one may be active, which catches a previous panel left showing.
    for (Panel other : {Panel::Search, Panel::Create, Panel::Members, Panel::Events, Panel::Chest})
      if (DensViewPanel* view = ui.View(other)) EXPECT_EQ(view->gameObject().activeSelf(), other == c.panel);
    engine.Destroy(&ui.gameObject());
    engine.RunFrames(1, 0.1);
    groupService.emplace();
  }
}

TEST_F(DensUITest, MembersWithoutADenShowSearchAndReselectionKeepsTheEmblemEditorOpen) {
  DensUI& ui = Loaded();
  ui.OpenMainPanel();
  // The members panel needs a den, so the tap falls back to Search.
  ui.Event_Button_Tab_Members();
  EXPECT_EQ(ui.CurrentPanel(), Panel::Search);
  ui.ShowEmblemEditor(DensEmblemConfig{}, nullptr);
  EXPECT_TRUE(ui.IsSubOpen());
  // Search is already the current panel, so this tap is a re-selection.
  ui.Event_Button_Tab_Search();
  EXPECT_TRUE(ui.IsSubOpen()) << "re-selecting the current tab leaves the editor";
  engine.RunFrames(3, 0.1);
  ASSERT_NE(ui.View(Panel::EmblemEditor), nullptr);
  EXPECT_TRUE(ui.View(Panel::EmblemEditor)->gameObject().activeSelf());
  ui.Event_Button_Tab_Create();
  EXPECT_FALSE(ui.IsSubOpen()) << "another tab closes it";
  // IsSubOpen is false straight after the tap; the editor's object is checked only after these
  // frames.
  engine.RunFrames(4, 0.1);
  EXPECT_FALSE(ui.View(Panel::EmblemEditor)->gameObject().activeSelf());
}

// The dens UI and its pips hear the den service of the game they were made in, also while another
// game's den service is in use, and leave that one when they go.
TEST_F(DensUITest, TheDensUIFollowsTheDenServiceItWasMadeWithAndLeavesItWhenItGoes) {
  // The first star opens the optional, the second the slot. The reference stays valid because this
  // test never emplaces the slot again.
  QVNakamaGroupService& made = **groupService;
  // Counts from before the UI exists, so that the end of the test can demand exactly the same
  // numbers back.
  const std::size_t leftBefore = made.Event_LeftGroup.Count();
  const std::size_t kickedBefore = made.Event_UserKicked.Count();
  DensUI& ui = Loaded("den-1");
  ui.OpenMainPanel();
  // At least two listeners must have been added, so the UI alone would not be enough.
  EXPECT_GT(made.Event_LeftGroup.Count(), leftBefore + 1) << "the dens UI and its pips";
  {
    testing_support::OwnSlot<QVNakamaGroupService> other;
    // The same event with the same arguments goes first to the other service and then to the UI's
    // own; only the second may raise the error popup.
    other->Event_UserKicked.Invoke(RpcResponseCode::NetworkNotReachable, "den-1", "m-1");
    EXPECT_EQ(ui.Popup(Popup::Error), nullptr) << "another game's den service";
    made.Event_UserKicked.Invoke(RpcResponseCode::NetworkNotReachable, "den-1", "m-1");
    ASSERT_NE(ui.Popup(Popup::Error), nullptr);
    EXPECT_TRUE(ui.Popup(Popup::Error)->gameObject().activeSelf());
    // The UI is destroyed while the other service is the one in use. Removing its listeners
    // through Current() would miss `made`, and the counts below would stay too high.
    engine.Destroy(&ui.gameObject());
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(other->Event_LeftGroup.Count(), 0u);
  }
  EXPECT_EQ(made.Event_LeftGroup.Count(), leftBefore);
  EXPECT_EQ(made.Event_UserKicked.Count(), kickedBefore);
  // Nothing gone is told (a stale listener would be reached here).
  made.Event_LeftGroup.Invoke(RpcResponseCode::Success, "den-1");
  made.Event_UserKicked.Invoke(RpcResponseCode::NetworkNotReachable, "den-1", "m-1");
}

TEST_F(DensUITest, AtMostOnePopupIsOpenAndClosingTheRootClosesIt) {
  DensUI& ui = Loaded("den-1");
  ui.OpenMainPanel();
  ui.ShowErrorPopup("Title", "Message");
  ASSERT_NE(ui.Popup(Popup::Error), nullptr);
  EXPECT_TRUE(ui.Popup(Popup::Error)->gameObject().activeSelf());
  // The error popup is not closed by the test; showing another one has to do that.
  ui.ShowPopup(Popup::OnJoin);
  EXPECT_FALSE(ui.Popup(Popup::Error)->gameObject().activeSelf());
  EXPECT_TRUE(ui.Popup(Popup::OnJoin)->gameObject().activeSelf());
  // Checked without running a frame: a popup goes at once, whereas the panel's view waits for its
  // closing clip.
  ui.CloseMainPanel();
  EXPECT_FALSE(ui.Popup(Popup::OnJoin)->gameObject().activeSelf());
}

TEST_F(DensUITest, AReloadFromTheSaveHidesTheDensForgetsTheDenAndStartsTheServiceAgain) {
  DensUI& ui = Loaded("den-1");
  ui.OpenMainPanel();
  // Everything below is checked without a frame in between, so the reload must reset the whole
  // state within this call.
  ui.ReloadFromSave();
  EXPECT_FALSE(ui.IsInitialized());
  EXPECT_FALSE(ui.IsVisible());
  EXPECT_FALSE(ui.IsActive());
  EXPECT_FALSE(TabShown());
  EXPECT_EQ(ui.CurrentPanel(), Panel::Undefined);
  EXPECT_EQ(QVNakamaGroupService::MyGroup(), nullptr);
  // One from the first frame in Loaded(), one from the reload.
  EXPECT_EQ(initializes, 2);
  ui.Event_Button_TogglePanel();
  EXPECT_FALSE(ui.IsVisible()) << "nothing opens until the service has loaded again";
}

TEST_F(DensUITest, TwoMemberRefreshesWithinFifteenSecondsMakeOneRequest) {
  DensUI& ui = Loaded("den-1");
  ui.TryFetchingMembers();
  // Exactly 15 s after 1000 still falls within the gate, so at 1015 no second request is made.
  now += 15.0;
  ui.TryFetchingMembers();
  EXPECT_EQ(fetches, 1);
  // At 1015.5 the last request is 15.5 s old and the gate opens. The refused call at 1015 did not
  // restart the wait, or only 0.5 s would have passed.
  now += 0.5;
  ui.TryFetchingMembers();
  EXPECT_EQ(fetches, 2);
}

TEST_F(DensUITest, AFullScreenDialogClosesTheOpenDensAndTheyStayClosedWhenItGoes) {
  DensUI& ui = Loaded("den-1");
  ui.OpenMainPanel();
  engine.RunFrames(4, 0.1);
  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  // Adding the component is enough to close the dens; no frame runs before the check.
  dialog->AddComponent<RequireFullScreen>();
  EXPECT_FALSE(ui.IsVisible());
  // Long enough for the closing clip to end, which would otherwise bring the tab back.
  engine.RunFrames(4, 0.1);
  EXPECT_FALSE(TabShown()) << "no tab under a full-screen dialog";
  ui.OpenMainPanel();
  EXPECT_FALSE(ui.IsVisible()) << "the dens cannot open under it";
  // The tab returns at once when the dialog goes, but the dens have to be opened again by the
  // player.
  engine.DestroyImmediate(dialog);
  EXPECT_TRUE(TabShown());
  EXPECT_FALSE(ui.IsVisible());
}

TEST_F(DensUITest, ModerationWarnsThePlayerFirstThenBansAndTheDensDoNotOpen) {
  DensUI& ui = Loaded("den-1");
  // The state is set before the toggle, which then stacks a dialog instead of opening the dens.
  // ElementsAre below pins both the order and the number of dialogs.
  HoldPlayerState("WARNED");
  ui.Event_Button_TogglePanel();
  HoldPlayerState("BANNED");
  ui.Event_Button_TogglePanel();
  EXPECT_THAT(stacked, ::testing::ElementsAre("Modal_ReportReceived", "Modal_BanReceived"));
  EXPECT_FALSE(ui.IsVisible());
  // The tab shows the ban icon.
  DensHUDButton::Refresh(false);
  // The player is in den-1, so the ban icon must win over the den's emblem.
  EXPECT_TRUE(On(DensHUDButton::Instance()->_mainTabBannedIcon));
  EXPECT_FALSE(On(DensHUDButton::Instance()->_mainTabEmblem));
}

TEST_F(DensUITest, TheHudTabShowsOneIconInTheOrderOpenBannedEmblemNoDen) {
  struct Case {
    bool open;
    bool banned;
    bool inDen;
    const char* icon;
  };
  // Each row drops the condition that won in the row above, so the next icon in the order has to
  // take over. The first row has all three set and still shows only the close icon.
  const Case cases[] = {{true, true, true, "CloseIcon"},
                        {false, true, true, "BannedIcon"},
                        {false, false, true, "Emblem"},
                        {false, false, false, "NoEmblem"}};
  Loaded();
  DensHUDButton* button = DensHUDButton::Instance();
  ASSERT_NE(button, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    HoldPlayerState(c.banned ? "BANNED" : "CLEAR");
    // Starts every row without a den; otherwise the one connected for the third row would still be
    // there in the fourth.
    QVNakamaGroupService::DisconnectFromGroup();
    if (c.inDen) {
      auto den = std::make_shared<QVNakamaGroupApi::Group>();
      den->Id = "den-1";
      QVNakamaGroupService::ConnectToGroup(den);
    }
    // The open state is passed in, so the dens themselves stay closed throughout.
    button->RefreshMainTabEmblem(c.open);
    std::vector<std::string> shown;
    for (const auto* icon : {&button->_mainTabCloseIcon, &button->_mainTabBannedIcon, &button->_mainTabEmblem,
                             &button->_mainTabNoEmblem})
      if (On(*icon)) shown.push_back(icon->Get()->Name());
    // Every active icon was collected, so a second one left on fails the case too.
    EXPECT_THAT(shown, ::testing::ElementsAre(c.icon));
  }
}

TEST_F(DensUITest, ThePipCountsUnreadItemsShowsNinePlusFromTenAndIgnoresTheChestNotices) {
  Loaded("den-1");
  DensNotificationPip* pip = DensHUDButton::Instance()->gameObject().GetComponent<DensNotificationPip>();
  ASSERT_NE(pip, nullptr);
  // Both lambdas read the widgets afresh at each call, so they show the pip as it is after the
  // latest step.
  const auto text = [&] { return pip->textMainCount.front().Get()->text(); };
  const auto dot = [&] { return pip->mainPips.front().Get()->activeSelf(); };
  ChatMessage message = ChatMessage::Create();
  message.type = ChatMessage::Type::Message;
  for (int i = 0; i < 9; ++i) pip->HandleMessage("room", message);
  EXPECT_EQ(text(), "9");
  EXPECT_TRUE(dot());
  platform::nakama::Notification notice;
  for (std::int32_t code : {DensNotificationPip::kDenChestEndNotice, DensNotificationPip::kDenChestScoreNotice}) {
    notice.Code = code;
    pip->HandleNotification("room", notice);
  }
  EXPECT_EQ(pip->count, 9);
  // Not one of the two chest codes, so it counts: 9 becomes 10 and the text turns to "9+", while
  // `count` keeps the real number.
  notice.Code = 1001;
  pip->HandleNotification("room", notice);
  EXPECT_EQ(text(), "9+");
  // A message of a kind that does not count changes nothing.
  message.type = ChatMessage::Type::NotificationJoin;
  pip->HandleMessage("room", message);
  EXPECT_EQ(pip->count, 10);
  // The open chat zeroes the count and hides the dots; what arrives meanwhile only moves the cursor.
  pip->HandleOpenChat();
  EXPECT_EQ(pip->count, 0);
  EXPECT_FALSE(dot());
  message.type = ChatMessage::Type::Message;
  // The id is what the pip stores as its cursor, so it can be recognised in the preferences below.
  message.id = "m-7";
  pip->HandleMessage("room", message);
  EXPECT_EQ(pip->count, 0);
  EXPECT_EQ(engine.preferences().GetString(DensNotificationPip::kDefaultCursorKey), "m-7");
}

TEST_F(DensUITest, TheHistoryCountsTheItemsNewerThanTheCursorAndAStaleCursorResets) {
  Loaded("den-1");
  DensNotificationPip* pip = DensHUDButton::Instance()->gameObject().GetComponent<DensNotificationPip>();
  ASSERT_NE(pip, nullptr);
  ChatMessageHistory history;
  // Makes m-0 to m-3 at seconds 100 to 103, so the history runs from oldest to newest.
  for (int i = 0; i < 4; ++i) {
    ChatMessage message = ChatMessage::Create();
    message.id = "m-" + std::to_string(i);
    message.createTime = UtcDateTime{std::chrono::seconds(100 + i)};
    history.Messages.push_back(message);
  }
  pip->RefreshNotifications("m-1", history);
  EXPECT_EQ(pip->count, 2) << "m-3 and m-2 are newer";
  // No message has this id, so nothing can be counted from it: the count becomes 0 and the newest
  // message, m-3, is stored as the cursor.
  pip->RefreshNotifications("gone", history);
  EXPECT_EQ(pip->count, 0);
  EXPECT_EQ(engine.preferences().GetString(DensNotificationPip::kDefaultCursorKey), "m-3");
}

TEST(ModalUnlockDensTest, TheTextsShowThePowerAgainstTheThresholdAndAZeroThresholdIsFull) {
  struct Case {
    int power;
    int threshold;
    float fill;
    const char* progressPart;
  };
  // The fill is power over threshold and is not capped: 5/10 gives 0.5 and 12/10 gives 1.2. With
  // threshold 0 there is no division and the fill is 1.
  for (const Case& c : {Case{5, 10, 0.5f, "5/10"}, Case{12, 10, 1.2f, "12/10"}, Case{3, 0, 1.0f, "3/0"}}) {
    SCOPED_TRACE(c.progressPart);
    const Modal_UnlockDens::Texts texts =
        Modal_UnlockDens::TextsFor(c.power, c.threshold, "{0} Dragon Power", "Reach {0} to unlock; {0} it is");
    EXPECT_EQ(texts.progress, std::string(c.progressPart) + " Dragon Power");
    const std::string colored = "<color=#ffdd15>" + std::to_string(c.threshold) + "</color>";
    // The template names {0} twice, so replacing only the first would fail. The colour tag belongs
    // to the description; the progress text stays plain.
    EXPECT_EQ(texts.description, "Reach " + colored + " to unlock; " + colored + " it is") << "every {0}";
    EXPECT_FLOAT_EQ(texts.fill, c.fill);
  }
}

}  // namespace
}  // namespace ashvale
