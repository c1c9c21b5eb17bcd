// The friend hub and its HUD button: the gate in front of the hub, when the button shows, the
// out-of-gifts pip, the tabs, the offline face, the invite report and closing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendHub.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/friends/Component_NGUI_InboxTab.h"
#include "features/friends/Component_NGUI_SocialDragonProgress.h"
#include "features/social/ModerationDialogDefinitions.h"
#include "features/social/PictovellReportManager.h"
#include "platform/android/AndroidIntent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "support/PictovellServiceDouble.h"
#include "support/PreferenceStoreDouble.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Hub = Component_NGUI_FriendHub;
using HubButton = Component_NGUI_FriendHubButton;

// Plays the friend hub and its HUD button in an engine and dialog scene, with doubles for the
// friend service, preferences, reports and server clock. A test sets public fields on the doubles,
// builds a button, calls its click handlers, steps frames and reads widgets, the popup queue, or
// the sounds and events the fixture records. Popups, sound hooks, the report manager, dragon power
// and the service locator are shared statics, so SetUp fills them and TearDown puts them back.
// This double counts calls and keeps the invite callback until a test answers it.
class HubFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  // The callback is dropped, so a sign-in is counted but never completes.
  void Authenticate(BoolCallback) override { ++signIns; }
  bool IsSocialModuleEnabled() override { return moduleOn; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  bool CanSetCampProfile() override { return canSetProfile; }
  bool HasCampProfileBeenSet() override { return profileSet; }
  std::int32_t GetNumberOfGiftsLeftToSend() override { return giftsLeft; }
  // Neither callback runs: the test learns that the list was asked for, and with which code, but
  // no list ever arrives.
  void GetRequestsList(std::int32_t code, RequestsCallback, Callback) override { requestLists.push_back(code); }
  // Holding the callback leaves the report unanswered until a test runs pendingInvite, which is
  // how the wait between report and answer is tested.
  void SocialInviteSent(BoolCallback callback) override {
    ++invites;
    pendingInvite = callback;
  }

  // The tag reaches the invite text: the {0} of the email term becomes ASH42.
  std::shared_ptr<QVUserModel::Player> me = [] {
    auto player = std::make_shared<QVUserModel::Player>();
    player->Tag = "ASH42";
    return player;
  }();
  // These defaults let the player straight into the hub with the pip hidden; a test flips just the
  // one it is about.
  bool moduleOn = true, canSetProfile = true, profileSet = true;
  int giftsLeft = 5, signIns = 0, invites = 0;
  std::vector<std::int32_t> requestLists;
  BoolCallback pendingInvite;
};

class KeptBools final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // Only the last value and flush for a key are kept, so a test can check how a key was written as
  // well as what was written.
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override {
    bools[std::string(key)] = value;
    flushes[std::string(key)] = flush;
  }
  // A key that was never written gives the caller's fallback, so clearing the map is the same as a
  // first run.
  bool GetBool(std::string_view key, bool fallback) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? fallback : it->second;
  }
  std::map<std::string, bool> bools;
  std::map<std::string, PreferenceFlush> flushes;
};

// The hooks installed here capture this fixture or replace static functions, so whatever SetUp
// installs needs its counterpart in TearDown.
class FriendHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    batch.Add<IPersistencyService>(preferences);
    batch.Add<IPictovellService>(reports);
    batch.Add<ITimerService>(serverClock);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    // The report manager is a singleton that outlives the fixture; without the reset a ban held by
    // one test could reach the next.
    PictovellReportManager::Instance().ResetForTests();
    PictovellReportManager::Instance().SetEnabledForTests(true);
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Friend_Email_Body": {"en": "Join me with {0} at {1}"}}})",
                                        "hub terms"));
    platform::LocalizationRuntime::MarkInitialized();
    HubButton::RegisterTemplates(engine, PlayedBoard());
    // Hub sounds are logged as their numeric id and page flips as the word "page", so one list
    // shows both kinds in the order they were played.
    Hub::PlaySound = [this](SoundClipId id) { sounds.push_back(std::to_string(static_cast<int>(id))); };
    Hub::PlayPageFlip = [this] { sounds.push_back("page"); };
    // The tabs, rows and progress bar get silent hooks, which keeps the sounds list to what the
    // hub itself plays.
    Component_NGUI_FriendsTab::PlaySound = [](SoundClipId) {};
    Component_NGUI_FindFriendsTab::PlaySound = [](SoundClipId) {};
    Component_NGUI_InboxTab::PlaySound = [](SoundClipId) {};
    Component_NGUI_FriendScrollItem::PlaySound = [](SoundClipId) {};
    Component_NGUI_SocialDragonProgress::PlaySound = [](SoundClipId) {};
    // The lambdas read the fixture's fields at each call, so a test can load the level or leave
    // the camp between two frames.
    HubButton::LevelLoaded = [this] { return levelLoaded; };
    HubButton::InHomeCamp = [this] { return inHomeCamp; };
    // 8 is the lowest power that shows the button; at 7 it stays hidden.
    BoardContext::Defaults().Registries().TotalDragonPower = 8;
    // Each event becomes its name, a space and its "type" value, for example "ui Friends". An
    // event without a type keeps the trailing space.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      const AnalyticsEventData::Value* type = event.data.Find("type");
      events.push_back(event.name + " " + (type && *type ? **type : std::string()));
    });
    // Started activities are kept statically, so earlier shares would otherwise add to the count
    // in the invite test.
    platform::AndroidActivity::ClearStartedActivities();
  }
  void TearDown() override {
    // The hub hooks capture this fixture and must not outlive it.
    Hub::PlaySound = nullptr;
    Hub::PlayPageFlip = nullptr;
    Component_NGUI_FriendsTab::PlaySound = nullptr;
    Component_NGUI_FindFriendsTab::PlaySound = nullptr;
    Component_NGUI_InboxTab::PlaySound = nullptr;
    Component_NGUI_FriendScrollItem::PlaySound = nullptr;
    Component_NGUI_SocialDragonProgress::PlaySound = nullptr;
    HubButton::LevelLoaded = nullptr;
    HubButton::InHomeCamp = nullptr;
    BoardContext::Defaults().Registries().TotalDragonPower = 0;
    PictovellReportManager::Instance().ResetForTests();
    AnalyticsRecorder::Listen(nullptr);
    BouncingArrow::SceneExitCleanup();
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }
  // The button hangs under the NGUI root like other HUD parts. A test that builds one for each
  // table row destroys it before building the next.
  HubButton* MakeButton() {
    platform::GameObject* hud = &UIPanelManager::GetNGUIRoot()->gameObject();
    return engine.InstantiateTemplate(HubButton::kPrefabName, &hud->transform())->GetComponent<HubButton>();
  }
  // With the default step 60 frames make one second; passing 1.0 covers long waits in few frames.
  void Step(int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine.Advance(dt);
  }
  // The hub through its button, settled on screen.
  Hub* OpenHub(HubButton& button) {
    button.OnFriendButtonClicked();
    // A press only queues the dialog; the frames bring it on screen. ShownDialog gives nullptr
    // when no hub is up, so callers assert on the result.
    Step(2);
    return testing_support::ShownDialog<Hub>();
  }
  // The newest queued dialog wins over the one already on screen, and an empty string means there
  // is neither.
  std::string QueuedName() const {
    const auto& queue = PopupManager::Queue();
    if (!queue.empty()) return queue.back()->PrefabName;
    const auto& current = PopupManager::CurrentDefinition();
    return current ? current->PrefabName : std::string();
  }

  // The engine is declared before the scene because members are built in declaration order and the
  // scene's constructor takes the engine; destruction runs the other way round.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<HubFriends> service = std::make_shared<HubFriends>();
  std::shared_ptr<KeptBools> preferences = std::make_shared<KeptBools>();
  std::shared_ptr<testing_support::PictovellServiceDouble> reports =
      std::make_shared<testing_support::PictovellServiceDouble>();
  std::shared_ptr<testing_support::ServerClockDouble> serverClock =
      std::make_shared<testing_support::ServerClockDouble>();
  bool levelLoaded = true, inHomeCamp = true;
  std::vector<std::string> sounds, events;
};

// Each row is stopped at a different point, and the last one reaches the hub. The tip counts as
// seen once the ban and the warning are passed, so the row without a camp name stores it although
// the profile editor opens instead of the hub.
TEST_F(FriendHubTest, TheFirstPressPassesTheBanThenTheWarningThenTheProfileEditorBeforeTheHub) {
  struct Case {
    const char* name;
    const char* state;
    bool profileSet;
    const char* opened;
    bool tipStored;
  };
  const Case cases[] = {
      {"banned", "BANNED", true, ModalBanReceivedDefinition::kPrefabName, false},
      {"warned", "WARNED", true, ModalReportReceivedDefinition::kPrefabName, false},
      {"no camp name", "CLEAR", false, "ModalEditCamp", true},
      {"ready", "CLEAR", true, Hub::kPrefabName, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgetting the stored tip makes every row a first visit, which the arrow check below depends
    // on.
    preferences->bools.clear();
    events.clear();
    PictovellReportManager::Instance().ResetForTests();
    PictovellReportManager::Instance().SetEnabledForTests(true);
    // The last argument is the end of the ban in seconds; without a value the ban has no end and
    // holds whatever the clock says.
    reports->held = Pictovell::UserStateData({"tag"}, false, std::nullopt, c.state, std::nullopt);
    service->profileSet = c.profileSet;
    HubButton* button = MakeButton();
    Step(1);
    ASSERT_TRUE(BouncingArrow::IsShown(HelpArrowTypeID::Friends)) << "the first-time arrow";
    button->OnFriendButtonClicked();
    // No frame is stepped after the press, so the dialog is still in the queue, where its
    // definition can be read.
    EXPECT_EQ(QueuedName(), c.opened);
    EXPECT_EQ(PopupManager::Queue().size(), 1u) << "one dialog only";
    // This tests whether the key was written at all; a stored false would count too.
    EXPECT_EQ(preferences->bools.contains(HubButton::FriendTipShownKey), c.tipStored);
    if (c.tipStored) {
      EXPECT_EQ(preferences->flushes[HubButton::FriendTipShownKey], PreferenceFlush::Now);
      EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::Friends));
    }
    // The press is reported once in every row, including those where a ban or a warning takes the
    // hub's place.
    EXPECT_THAT(events, ElementsAre("ui Friends"));
    if (std::string(c.opened) == Hub::kPrefabName) {
      const auto& definition = PopupManager::Queue().back();
      // Persist is what lets a later opening return the same hub object, as the tabs test expects.
      EXPECT_TRUE(definition->Persist);
      EXPECT_FALSE(definition->CloseWithExternalTap);
    }
    // Popup and arrow state is static and would leak into the next row, so both are cleared along
    // with the button.
    PopupManager::CloseAll();
    engine.Destroy(&button->gameObject());
    BouncingArrow::SceneExitCleanup();
    Step(1);
  }
}

// The same ban is read twice, first with a clean server clock and then with a dirty one.
TEST_F(FriendHubTest, AnExpiredBanNoLongerGatesAndTheBanIconOnlyOpensTheBanNotice) {
  // The clock stands at 2,000 and the ban ends at 1,000, so it ran out 1,000 seconds ago.
  engine.clock().SetUtcNowSeconds(2'000.0);
  reports->held = Pictovell::UserStateData({"tag"}, false, std::nullopt, "BANNED", 1'000);
  EXPECT_FALSE(PictovellReportManager::Instance().IsBanned());
  HubButton* button = MakeButton();
  button->OnBanIconClicked();
  EXPECT_TRUE(PopupManager::Queue().empty());
  serverClock->dirty = true;  // an untrusted clock keeps the ban
  button->OnBanIconClicked();
  EXPECT_EQ(QueuedName(), ModalBanReceivedDefinition::kPrefabName);
}

// The first row meets every condition and each other row breaks exactly one, so a failure points
// at the condition that was missed.
TEST_F(FriendHubTest, TheButtonShowsOnlyInTheHomeCampWithTheModuleOnAndDragonPowerAboveSeven) {
  struct Case {
    const char* name;
    bool home, moduleOn;
    int power;
    bool shown;
  };
  const Case cases[] = {
      {"home camp, power 8", true, true, 8, true},
      {"power 7", true, true, 7, false},
      {"outside the camp", false, true, 8, false},
      {"module off", true, false, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inHomeCamp = c.home;
    service->moduleOn = c.moduleOn;
    BoardContext::Defaults().Registries().TotalDragonPower = c.power;
    // The level must count as not loaded before the button exists, or the first frame would
    // already decide.
    levelLoaded = false;
    HubButton* button = MakeButton();
    Step(3);
    // Three frames without a level leave the button undecided and hidden, even in the row that
    // will show it.
    EXPECT_FALSE(button->DidLoadLevel()) << "nothing before a level";
    EXPECT_FALSE(button->FriendHubButton->activeSelf());
    levelLoaded = true;
    Step(1);
    // A refused button switches off its whole object as well as the visible part, so both are
    // checked.
    EXPECT_EQ(button->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(button->FriendHubButton->activeSelf(), c.shown);
    EXPECT_EQ(platform::UIDump::Text(engine).find("FriendHubButton") != std::string::npos, c.shown);
    // Decided once for the scene.
    BoardContext::Defaults().Registries().TotalDragonPower = c.shown ? 0 : 100;
    // Power has now crossed the limit, from 8 to 0 or from 7 to 100, and nothing may change. The
    // camp and module rows would stay hidden anyway, so the two power rows carry this check.
    Step(2);
    EXPECT_EQ(button->FriendHubButton->activeSelf(), c.shown);
    engine.Destroy(&button->gameObject());
    Step(1);
  }
  // One request with code 0 for each of the four buttons, so the list is loaded even when the
  // button ends up hidden.
  EXPECT_THAT(service->requestLists, ElementsAre(0, 0, 0, 0)) << "each button loads the requests early";
}

// The pip is polled, so a change in gifts may take up to a second to show, in both directions.
TEST_F(FriendHubTest, TheOutOfGiftsPipFollowsTheGiftsLeftOnceASecond) {
  HubButton* button = MakeButton();
  Step(1);
  EXPECT_FALSE(button->FriendNoGiftCooldownPipContainer->activeSelf());
  service->giftsLeft = 0;
  Step(30);
  EXPECT_FALSE(button->FriendNoGiftCooldownPipContainer->activeSelf()) << "tested once a second";
  // 30 + 31 frames make 61 since the gifts ran out, just over a second, so one poll must have
  // fallen in between.
  Step(31);
  EXPECT_TRUE(button->FriendNoGiftCooldownPipContainer->activeSelf());
  service->giftsLeft = 1;
  Step(61);
  EXPECT_FALSE(button->FriendNoGiftCooldownPipContainer->activeSelf());
}

TEST_F(FriendHubTest, TheTabsSwitchAsTheTableSaysAndTheSelectedTabIgnoresItsButton) {
  HubButton* button = MakeButton();
  Step(1);
  Hub* hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->TabIndex(), 0);
  EXPECT_TRUE(hub->OnlineMode->activeSelf());
  EXPECT_FALSE(hub->OfflineMode->activeSelf());

  struct Case {
    const char* name;
    // A pointer to the click handler lets one loop press a different tab in each row.
    void (Hub::*press)();
    int index;
    bool friends, inbox, find, lower;
  };
  // The order matters: the hub opens on tab 0, so friends comes last. As the first row its press
  // would hit the selected tab and no page would turn.
  const Case cases[] = {
      {"inbox", &Hub::OnInboxTabClicked, 1, false, true, false, false},
      {"find friends", &Hub::OnFindFriendsTabClicked, 2, false, false, true, false},
      {"friends", &Hub::OnFriendsTabClicked, 0, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.clear();
    (hub->*c.press)();
    EXPECT_EQ(hub->TabIndex(), c.index);
    EXPECT_EQ(hub->FriendsTab->gameObject().activeSelf(), c.friends);
    EXPECT_EQ(hub->InboxTab->gameObject().activeSelf(), c.inbox);
    EXPECT_EQ(hub->FindFriendsTab->gameObject().activeSelf(), c.find);
    EXPECT_EQ(hub->LowerPanelContainer->activeSelf(), c.lower);
    EXPECT_EQ(hub->FriendTabSelected->activeSelf(), c.index == 0);
    EXPECT_EQ(hub->InboxTabSelected->activeSelf(), c.index == 1);
    EXPECT_EQ(hub->FindFriendsSelected->activeSelf(), c.index == 2);
    (hub->*c.press)();
    // Two presses but a single "page": the first switched the tab and the second found it selected
    // already.
    EXPECT_THAT(sounds, ElementsAre("page")) << "the selected tab plays nothing";
  }

  // Closed on the inbox and opened again: back on the friends tab.
  hub->OnInboxTabClicked();
  hub->OnCloseClicked();
  Step(60);
  Hub* again = OpenHub(*button);
  ASSERT_EQ(again, hub) << "the hub persists";
  EXPECT_EQ(hub->TabIndex(), 0);
  EXPECT_TRUE(hub->FriendsTab->gameObject().activeSelf());
}

// Both causes show the same offline face, and the sign-in count tells them apart.
TEST_F(FriendHubTest, TheOfflineFaceShowsWithoutTheServiceOrTheNetworkAndOnlyTheServiceCauseSignsIn) {
  HubButton* button = MakeButton();
  Step(1);
  // Set before the hub is opened, since the face is checked as it stands after opening.
  service->canSetProfile = false;
  Hub* hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->OfflineMode->activeSelf());
  EXPECT_FALSE(hub->OnlineMode->activeSelf());
  EXPECT_EQ(service->signIns, 1);
  hub->OnCloseClicked();
  Step(60);

  // With the service ready again, the network is the only cause left, and the count has to stay at
  // the 1 from the first opening.
  service->canSetProfile = true;
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->OfflineMode->activeSelf());
  EXPECT_EQ(service->signIns, 1);
  engine.application().internetReachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
}

TEST_F(FriendHubTest, AnInviteIsSharedAndReportedFiveSecondsLaterOnceEvenWhenPressedTwice) {
  HubButton* button = MakeButton();
  Step(1);
  Hub* hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  // Opening the hub reported its own press; dropping that leaves only the invite's event for the
  // check below.
  events.clear();
  hub->OnSendInviteClicked();
  // Ignored because an invite is already pending, so only one share is started.
  hub->OnSendInviteClicked();
  const std::vector<platform::AndroidIntent> shared = platform::AndroidActivity::StartedActivities();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].type, "text/plain");
  // Only the text up to the link is compared, which proves that the tag was filled in without
  // fixing the address.
  EXPECT_THAT(shared[0].extras.at("android.intent.extra.TEXT"), HasSubstr("Join me with ASH42 at "));
  // 4 seconds and 50 frames make about 4.83 seconds, still short of 5; the 20 frames after the
  // check bring it to about 5.17.
  Step(4, 1.0);
  Step(50);
  EXPECT_EQ(service->invites, 0);
  Step(20);
  EXPECT_EQ(service->invites, 1);
  EXPECT_THAT(events, ElementsAre("friends_invite native_message"));
  // The report has gone out but its callback has not run, so the invite is still pending and this
  // press starts no share.
  hub->OnSendInviteClicked();
  EXPECT_EQ(platform::AndroidActivity::StartedActivities().size(), 1u) << "the first report is unanswered";
  // The model changes before the answer because the bar is refreshed by the answer: one invite
  // sent fills a quarter of it.
  service->me->InvitesSent = 1;
  service->pendingInvite(true);
  EXPECT_FLOAT_EQ(hub->SocialDragonProgress->ProgressFill->fillAmount(), 0.25f);
  EXPECT_FALSE(hub->InvitePending());

  // Closed before the 5 seconds: neither counted nor reported.
  hub->OnSendInviteClicked();
  hub->OnCloseClicked();
  Step(60);
  // Ten more seconds go well past the delay, so a timer that survived the closing would have
  // raised the count to 2.
  Step(10, 1.0);
  EXPECT_EQ(service->invites, 1);
  EXPECT_FALSE(hub->InvitePending());
}

TEST_F(FriendHubTest, ClosingLeavesEditModeAndACollectedGiftClosesTheHub) {
  HubButton* button = MakeButton();
  Step(1);
  Hub* hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  hub->FriendsTab->OnEditClicked();
  ASSERT_TRUE(hub->FriendsTab->InEditMode());
  hub->OnCloseClicked();
  // Edit mode ends within the close call itself, before any frame of the closing has run.
  EXPECT_FALSE(hub->FriendsTab->InEditMode());
  Step(60);
  EXPECT_EQ(testing_support::ShownDialog<Hub>(), nullptr);

  hub = OpenHub(*button);
  ASSERT_NE(hub, nullptr);
  hub->OnInboxTabClicked();
  // The handler is called directly with a null argument, so the hub must close without reading the
  // gift.
  hub->OnInboxTabGiftCollected(nullptr);
  Step(60);
  EXPECT_EQ(testing_support::ShownDialog<Hub>(), nullptr);
}

}  // namespace
}  // namespace ashvale
