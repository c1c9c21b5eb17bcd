// The in-level HUD controller over faked services, stepped frame by frame: the once-a-second camp
// check and the boutique's wait, the live-event check routine (event over, competition time-out,
// offline blocker, gacha unlock), the app's resume, the end of a won level with the purchase-limit
// answer, the hype rule, premium land and the late boon banner.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IPurchaseLimitService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Hud = InLevel_UIEventHandler;

// A timer service whose one piece of state is the dirty flag; timers and listeners are accepted
// and forgotten. Tests set the flag to imitate an unsynced clock, and read it to see whether the
// HUD marked the clock dirty.
class FakeTimerService final : public AbstractService, public ITimerService {
 public:
  bool dirty = false;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return dirty; }
  void AddTimer(TimerData, TimerStart) override {}
  std::optional<TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return 0.0; }
  // This is the device's real clock, so stepping the engine does not move it. Waits in these tests
  // run on engine time instead.
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow(); }
};

// Answers the counter request as told: at once, never (busy), or later.
class FakePurchaseLimits final : public AbstractService, public IPurchaseLimitService {
 public:
  // Changes only what IsBusy reports. GetPurchaseCount would still answer, so the request counter
  // shows whether the HUD asked while the service was busy.
  bool busy = false;
  int count = 0, limit = 0;
  std::string status = "ok";
  int requests = 0;
  std::string lastKey;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsBusy() const override { return busy; }
  // The callback runs inside the call, so a menu that depends on the answer is already open when
  // the HUD's own call returns.
  void GetPurchaseCount(const std::string&, const std::string& key, PurchaseCountCallback callback) override {
    ++requests;
    lastKey = key;
    callback(count, limit, status);
  }
};

// Holds one engine, a pair of fake services and the Fakes record that the handler's service
// functions read and write. A test fills the record, calls Make, steps frames, and then checks the
// record and the popups.
class InLevelHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every one of these names gets the same generic dialog, so the tests tell dialogs apart by
    // prefab name and close them through one confirm handler.
    for (const char* name : {Hud::k_challengeIntroDialog, Hud::k_challengeCountdownDialog,
                             Hud::k_challengeVictoryDialog, Hud::k_hypeDialog, Hud::k_gachaShopDialog,
                             Hud::k_eventOfferDialog, Hud::k_eventDoubleOfferDialog, Hud::k_competitionTimeoutDialog,
                             Hud::k_offlineBlockerDialog, Hud::k_eggBankDialog, "ModalDialogGeneric1Button"})
      NGUI_GenericPopupDialog::RegisterTemplate(engine, name);
    timer = std::make_shared<FakeTimerService>();
    limits = std::make_shared<FakePurchaseLimits>();
    ServiceBatch batch;
    batch.Add<ITimerService>(timer);
    batch.Add<IPurchaseLimitService>(limits);
    ServiceLocator::Instance().LoadServices(batch);
  }
  void TearDown() override { ServiceLocator::Instance().Destroy(); }

  // A handler for a level of that kind; its services count what they were asked.
  Hud* Make(HudLevelInfo level) {
    // The object stays inactive until the button and the service functions are set, so activation
    // at the end finds them in place. Tests that loop destroy the old object before calling Make
    // again.
    platform::GameObject* object = engine.CreateGameObject("InLevel_UI");
    object->SetActive(false);
    hud = object->AddComponent<Hud>();
    // A child of the handler's object that starts hidden, so finding it active later means the
    // handler switched it on.
    gacha = engine.CreateGameObject("GachaButton", &object->transform());
    gacha->SetActive(false);
    hud->GachaButton = gacha;
    // The functions refer to the fixture's record itself, not to a copy. A test can change a field
    // at any time and the handler sees it on its next question; assigning an empty record resets
    // the values without breaking the link. That reset has to come before Make, which stores the
    // level in the record.
    Fakes& s = services;
    s.level = level;
    InLevelHudServices& h = hud->Services;
    h.currentLevel = [&s] { return s.level; };
    h.inHomeAreaWithData = [&s] { return s.level && s.level->HasData && s.level->IsHomeArea; };
    h.currentEvent = [&s] { return s.event; };
    h.eventSave = [&s] { return s.save; };
    h.eventPlayableHere = [&s] { return s.playable; };
    h.competitionTimedOut = [&s] { return s.timedOut; };
    h.healedCellCount = [&s] { return s.healed; };
    h.loadWorldMap = [&s] { ++s.mapLoads; };
    // The frame number goes into the entry so that a test can check when the report was made, not
    // just that it was.
    h.reportLevelLeave = [&s] { s.calls.push_back("leave@" + std::to_string(s.frame)); };
    h.removeEventPopupsFromQueue = [&s] { s.calls.push_back("removeEventPopups"); };
    h.sendEventFunnel = [&s](const std::string& name, const std::string& step) {
      s.calls.push_back("funnel " + name + " " + step);
    };
    // Keyed by event name, so a second send replaces the fields of the first.
    h.sendEndEventPopupInfo = [&s](const std::map<std::string, std::string>& fields) {
      s.events["DEBUG_END_EVENT_POPUP_INFO"] = fields;
    };
    h.bringHomeMenuDone = [&s] { s.calls.push_back("done"); };
    h.openBringHomeMenu = [&s](int count, int limit) {
      s.calls.push_back("menu " + std::to_string(count) + "/" + std::to_string(limit));
    };
    h.shouldShowBringHomeMenu = [&s] { return s.rewards; };
    object->SetActive(true);
    return hud;
  }
  void Frame(double dt = 0.25) {
    // Counted before the engine advances, so code running in that step sees its own frame number
    // and the first frame is 1.
    ++services.frame;
    engine.Advance(dt);
  }
  void Seconds(double seconds) {
    // Four frames make a second, and the added half rounds to the nearest frame: 1.25 s gives 5.5,
    // cut to 5 frames, and 62.5 s gives 250.
    for (int i = 0; i < static_cast<int>(seconds * 4.0 + 0.5); ++i) Frame();
  }
  // Reads the shared popup queue, which can still list the dialog that is on screen, as the
  // competition time-out test shows.
  static std::vector<std::string> Queued() {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }

  // The defaults describe a HUD with no level, no event and no save, which is the state each loop
  // returns to by assigning an empty record.
  struct Fakes {
    std::optional<HudLevelInfo> level;
    std::optional<HudEventInfo> event;
    std::optional<HudEventSave> save;
    bool playable = false;
    bool timedOut = false;
    bool rewards = false;
    std::int32_t healed = 0;
    int mapLoads = 0;
    int frame = 0;
    std::vector<std::string> calls;
    std::map<std::string, std::map<std::string, std::string>> events;
  };

  // The level loot button's count of the test's own: none, no listeners.
  testing_support::OwnSlot<LevelLootCount> lootCount;
  // Comes before the scene because the scene is constructed from it, and members are destroyed in
  // reverse order.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::shared_ptr<FakeTimerService> timer;
  std::shared_ptr<FakePurchaseLimits> limits;
  // Borrowed from the engine's object tree. It is stale once the object is destroyed, until Make
  // sets it again.
  Hud* hud = nullptr;
  platform::GameObject* gacha = nullptr;
  Fakes services;
};

// Sets both the home-area and the camp flag, so a test can clear IsCamp alone and still have a
// home area.
HudLevelInfo Camp() {
  HudLevelInfo camp;
  camp.Id = "Level_Home";
  camp.HasData = camp.IsHomeArea = camp.IsCamp = true;
  return camp;
}

// Leaves the home and camp flags at their defaults. The id is the one most tests give their event,
// so level and event belong together.
HudLevelInfo ResourceLevel() {
  HudLevelInfo level;
  level.Id = "Level_Event_1";
  level.HasData = true;
  level.EventType = HudLevelEventType::ResourceCollection;
  return level;
}

// Builds the common part only. Competition, gacha and threshold are switched on by the tests that
// need them.
HudEventInfo Event(HudEventState state, std::string levelId) {
  HudEventInfo event;
  event.EventId = "evt_7";
  event.EventName = "Harvest";
  event.LevelId = std::move(levelId);
  event.State = state;
  return event;
}

TEST_F(InLevelHudTest, TheCampCheckRunsOnTheFirstFrameThenOnceASecondAndTheBoutiqueWaitsTwoSeconds) {
  // Engine time counts from the app's start; the level comes later.
  for (int i = 0; i < 8; ++i) engine.Advance(0.25);
  // Two seconds of engine time have passed by now without touching services.frame. A boutique wait
  // measured from the app's start would already be over, so the checks below can tell it from one
  // measured from this handler.
  Make(Camp());
  std::vector<int> checks;
  int boutiqueOpened = 0;
  bool boutiqueAsked = false;
  // Returning false means nothing was queued, so the pass goes on to the checks after it.
  hud->Services.tryEnqueueEndEventUpsell = [&] {
    checks.push_back(services.frame);
    return false;
  };
  // Hands the request over once and clears it, so repeated passes cannot open the shop again.
  hud->Services.takeBoutiqueOpenRequest = [&] {
    if (!boutiqueAsked) return false;
    boutiqueAsked = false;
    return true;
  };
  hud->Services.openBoutiqueShop = [&] { ++boutiqueOpened; };
  boutiqueAsked = true;
  Seconds(1.0);  // frames 1-4
  EXPECT_EQ(checks, std::vector<int>{1}) << "the last check time starts at 0: the first frame runs the check";
  EXPECT_EQ(boutiqueOpened, 0) << "the boutique waits 2 s after the handler was made";
  Seconds(2.0);
  EXPECT_EQ(checks.size(), 3u);
  EXPECT_EQ(boutiqueOpened, 1);
  EXPECT_FALSE(boutiqueAsked) << "the request is taken once";

  // The first check that queues a dialog stops the rest of the pass; a dialog on screen stops it all.
  int teasers = 0;
  // Queues a real dialog and returns true. The end-event upsell is asked before it, so checks
  // grows by one in that pass, while the teaser comes after it and is not reached.
  hud->Services.tryEnqueueEndEventDoubler = [] {
    PopupManager::Show(Hud::k_eventOfferDialog, PopupAdditionMode::ENQUEUE);
    return true;
  };
  hud->Services.tryEnqueueEventTeaser = [&] { return ++teasers > 0; };
  const std::size_t before = checks.size();
  Seconds(3.0);
  EXPECT_EQ(checks.size(), before + 1) << "no pass runs while the dialog shows";
  EXPECT_EQ(teasers, 0);

  // Away from home nothing is asked.
  PopupManager::CloseAll();
  // The handler asks for the level anew each time, so changing the record is enough to leave home.
  services.level = ResourceLevel();
  Frame();
  Seconds(3.0);
  EXPECT_EQ(checks.size(), before + 1);
}

// Runs the same ending twice, since the dialog is identical but confirming it loads the map only
// from the resource level.
TEST_F(InLevelHudTest, AnEventThatIsOverShowsItsDialogAndSendsAResourceLevelBackToTheMap) {
  for (const bool eventLevel : {true, false}) {
    SCOPED_TRACE(eventLevel ? "resource-collection level" : "camp with its event shown");
    PopupManager::CloseAll();
    services = {};
    Make(eventLevel ? ResourceLevel() : Camp());
    services.event = Event(HudEventState::Live, services.level->Id);
    services.playable = true;
    // Puts the HUD into its event state while the event is still live and playable. The ending is
    // then a change seen by a running HUD, not a state found at start.
    hud->UpdateEventUIState(true);
    ASSERT_TRUE(hud->IsEvent());
    services.playable = false;
    services.event->State = HudEventState::Finished;
    // The 12 comes back as m_eventProgress, the number as the text of m_timeOfEventEnd, and the
    // first true as "True".
    services.save = HudEventSave{12, 1767225600, true, false, false};
    // Starts the checking routine; the frames stepped afterwards drive its passes.
    hud->EventStatusChecker();
    Seconds(1.25);
    EXPECT_EQ(testing_support::SettledDialogName(), "ModalDialogGeneric1Button");
    EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "funnel Harvest over"), services.calls.end());
    EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "removeEventPopups"), services.calls.end());
    const auto& debug = services.events["DEBUG_END_EVENT_POPUP_INFO"];
    // The whole map is compared, so an extra field fails as surely as a missing one. Booleans must
    // be spelled with a capital letter.
    EXPECT_EQ(debug, (std::map<std::string, std::string>{
                         {"event_id", "evt_7"},
                         {"step", "EventStatusChecker:QVEventDefinition.EventState.Finished"},
                         {"m_timeOfEventEnd", "1767225600"},
                         {"m_hasUserSeenEventUpSellPopup", "True"},
                         {"m_hasUserSeenDoubleOffer", "False"},
                         {"m_eventProgress", "12"}}));
    // The next passes do not pile up more of them.
    Seconds(2.0);
    // More than three seconds have run by now, enough for several passes over the same finished
    // event.
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "funnel Harvest over"), 1);
    auto* dialog = testing_support::ShownDialog<NGUI_GenericPopupDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->OnClick_Confirm();
    Frame();
    EXPECT_EQ(services.mapLoads, eventLevel ? 1 : 0);
    // Removes this handler before the next round builds its own, so two never run their checks
    // side by side.
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, TheOfflineBlockerWaitsForMoreThanSixtySecondsOfUnsyncedTimeAndNeverBlocksACompetition) {
  struct Case {
    const char* name;
    // Engine time to step, 1.5 s more than the unsynced time in the case's name: after 60.5 s
    // nothing may block yet, after 62.5 s the blocker must show.
    double seconds;
    bool competition;
    bool blocked;
  } cases[] = {{"59 s unsynced", 60.5, false, false},
               {"61 s unsynced", 62.5, false, true},
               {"61 s unsynced, playable competition", 62.5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupManager::CloseAll();
    services = {};
    Make(ResourceLevel());
    services.event = Event(HudEventState::Live, "Level_Event_1");
    services.event->HasCompetition = c.competition;
    // Only the competition case is playable, so it differs from the blocked case in these two
    // flags and not in the time stepped.
    services.playable = c.competition;
    // Set before the routine starts, so the whole stepped time runs with an unsynced clock.
    timer->dirty = true;
    hud->EventStatusChecker();
    Seconds(c.seconds);
    const std::vector<std::string> shown = {testing_support::SettledDialogName()};
    EXPECT_EQ(shown[0] == Hud::k_offlineBlockerDialog, c.blocked) << shown[0];
    if (c.blocked) {
      // Its button takes the player to the map.
      testing_support::ShownDialog<NGUI_GenericPopupDialog>()->OnClick_Confirm();
      Frame();
      EXPECT_EQ(services.mapLoads, 1);
    }
    // The clock in sync again starts the count over.
    timer->dirty = false;
    // Read with no frame in between, so clearing the flag must be enough to bring the count back
    // to zero.
    EXPECT_EQ(hud->IsTimerDirtyFor(), 0.0f);
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, ACompetitionTimeOutWaitsForTheDialogOnScreen) {
  Make(ResourceLevel());
  services.event = Event(HudEventState::Live, "Level_Event_1");
  services.event->HasCompetition = true;
  services.playable = true;
  services.timedOut = true;
  // Puts an unrelated offer on screen before the first check finds the competition timed out.
  PopupManager::Show(Hud::k_eventOfferDialog, PopupAdditionMode::ENQUEUE);
  hud->EventStatusChecker();
  Seconds(2.25);
  EXPECT_EQ(testing_support::SettledDialogName(), Hud::k_eventOfferDialog);
  // The time-out dialog is not even waiting in line behind the offer: the routine holds it back
  // until the screen is free.
  EXPECT_EQ(Queued(), std::vector<std::string>{Hud::k_eventOfferDialog});
  PopupManager::CloseAll();
  // With the offer gone, the condition still holds and one of the next passes shows the dialog.
  Seconds(1.25);
  EXPECT_EQ(testing_support::SettledDialogName(), Hud::k_competitionTimeoutDialog);
}

// The button follows the unlock in both rounds, but the shop opens only when the unlock happens
// while the routine is watching.
TEST_F(InLevelHudTest, AGachaUnlockedDuringPlayOpensItsShopOnceButNotOneUnlockedAtLoad) {
  for (const bool unlockedAtLoad : {true, false}) {
    SCOPED_TRACE(unlockedAtLoad ? "unlocked at load" : "unlocked in play");
    PopupManager::CloseAll();
    services = {};
    Make(ResourceLevel());
    services.event = Event(HudEventState::Live, "Level_Event_1");
    services.event->HasGacha = true;
    services.event->GachaUnlockThreshold = 10;
    services.playable = true;
    // Against a threshold of 10, the 11 is past it before the first pass and the 3 is short of it.
    services.healed = unlockedAtLoad ? 11 : 3;
    hud->EventStatusChecker();
    Seconds(1.25);
    EXPECT_EQ(gacha->activeSelf(), unlockedAtLoad);
    // Holds for both rounds: an unlock already there at load brings the button but no shop.
    EXPECT_TRUE(PopupManager::Queue().empty() && testing_support::ShownDialogName().empty());
    // Crosses the threshold in the second round, 3 to 11. In the first round the value was 11
    // already, so nothing changes.
    services.healed = 11;
    Seconds(1.0);
    EXPECT_TRUE(gacha->activeSelf());
    EXPECT_EQ(testing_support::SettledDialogName(), unlockedAtLoad ? "" : Hud::k_gachaShopDialog);
    PopupManager::CloseAll();
    Seconds(2.0);
    EXPECT_TRUE(testing_support::SettledDialogName().empty()) << "the shop opens once";
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, TheEventOfferOpensAtItsHealedCellThresholdUntilItWasShown) {
  struct Case {
    int offers;
    const char* dialog;
  };
  // The number of offers picks the dialog: one opens the single offer, two the double one.
  for (const Case c : {Case{1, Hud::k_eventOfferDialog}, Case{2, Hud::k_eventDoubleOfferDialog}}) {
    SCOPED_TRACE(c.dialog);
    PopupManager::CloseAll();
    services = {};
    Make(ResourceLevel());
    services.event = Event(HudEventState::Live, "Level_Event_1");
    services.playable = true;
    services.healed = 5;
    bool shown = false;
    std::vector<std::int32_t> asked;
    // The baseline the HUD subtracts. With 5 at the start, 34 healed cells count as 29 and 35 as
    // 30.
    hud->Services.initialHealedCellCount = [] { return 5; };
    hud->Services.eventOfferCount = [&c] { return c.offers; };
    hud->Services.currentEventOfferShown = [&shown] { return shown; };
    // Records each question, so the test can check the number the HUD worked out as well as the
    // dialog that follows from it.
    hud->Services.eventOfferThresholdReached = [&asked](std::int32_t gained) {
      asked.push_back(gained);
      return gained >= 30;
    };
    hud->EventStatusChecker();
    services.healed = 34;
    Seconds(1.25);
    EXPECT_TRUE(testing_support::SettledDialogName().empty()) << "29 cells healed in this level";
    services.healed = 35;
    Seconds(1.0);
    EXPECT_EQ(testing_support::SettledDialogName(), c.dialog);
    EXPECT_EQ(asked.back(), 30) << "counted from the cells healed when the level started";
    // The dialog marks the offer shown; it does not open again.
    shown = true;
    PopupManager::CloseAll();
    Seconds(2.0);
    EXPECT_TRUE(testing_support::SettledDialogName().empty());
    // The service functions set in this round refer to its local variables, so the handler has to
    // go before they do.
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, ResumingInAnEventLevelReportsLeaveOneFrameLaterAndMarksTheClockDirty) {
  Make(ResourceLevel());
  int fetches = 0;
  hud->Services.waitAndFetchEventData = [&] { ++fetches; };
  Frame();
  // Pausing already marks the clock dirty, but the event data is fetched only on resuming.
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(timer->dirty);
  EXPECT_EQ(fetches, 0);
  // Cleared by hand so that the check after the resume proves a second marking, not the one left
  // over from the pause.
  timer->dirty = false;
  engine.SetApplicationPaused(false);
  EXPECT_TRUE(timer->dirty);
  EXPECT_EQ(fetches, 1);
  const int resumedAt = services.frame;
  Frame();
  Frame();
  // The resume happens after frame 1, so the entry must read leave@2. The second frame stepped
  // would expose a repeated report, because the whole list is compared.
  EXPECT_EQ(services.calls, std::vector<std::string>{"leave@" + std::to_string(resumedAt + 1)});
}

TEST_F(InLevelHudTest, AfterTheTallyTheWinOpensTheVictoryTheMenuWithTheLimitAnswerOrEndsAtOnce) {
  struct Case {
    const char* name;
    // Challenge is decided first: that case has rewards too and still gets the victory dialog with
    // no menu. Without a challenge or rewards the win ends straight away.
    bool challenge, rewards, busy;
    std::string status;
    std::vector<std::string> calls;
  } cases[] = {
      {"challenge", true, true, false, "ok", {}},
      {"no rewards", false, false, false, "ok", {"done"}},
      {"limit answered", false, true, false, "ok", {"menu 2/5"}},
      {"limit failed", false, true, false, "error 500", {"menu 0/0"}},
      {"service busy", false, true, true, "ok", {"menu 0/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupManager::CloseAll();
    services = {};
    HudLevelInfo level;
    level.Id = "Level_Start_1";
    level.HasData = true;
    level.IsChallenge = c.challenge;
    Make(level);
    // Starts the level as the game would. The CloseAll after it removes any dialog this put up, so
    // that only the end of the win is examined.
    hud->CurrentLevelReady();
    PopupManager::CloseAll();
    services.rewards = c.rewards;
    limits->busy = c.busy;
    limits->status = c.status;
    limits->count = 2;
    limits->limit = 5;
    // The fake service lives through all cases, so its counter has to be cleared for each one.
    limits->requests = 0;
    // An offer is on screen when the win ends, which shows that none of the outcomes waits for it
    // to close.
    PopupManager::Show(Hud::k_eventOfferDialog, PopupAdditionMode::ENQUEUE);
    Frame();
    // Called on the class, not on hud: the step finds the current handler itself. No frame follows
    // before the checks, so the menu or the end has to come within the call.
    Hud::SetUpBringHomeMenuState();
    EXPECT_EQ(services.calls, c.calls);
    // One request, and only if the menu is due and the service is free. A busy service is not
    // asked at all, and the menu opens with 0/0 although the fake holds 2/5. A failed status also
    // gives 0/0, but after a request.
    EXPECT_EQ(limits->requests, c.rewards && !c.challenge && !c.busy ? 1 : 0);
    if (limits->requests) EXPECT_EQ(limits->lastKey, "VictoryChests");
    if (c.challenge) {
      // The victory replaces the dialog on screen; the dialog itself grants and ends the win, so
      // its close asks nothing more of the HUD.
      EXPECT_EQ(testing_support::SettledDialogName(), Hud::k_challengeVictoryDialog);
      testing_support::ShownDialog<NGUI_GenericPopupDialog>()->OnClick_Confirm();
      Frame();
      EXPECT_EQ(services.calls, std::vector<std::string>{});
    }
    // A second call of the step opens nothing again.
    if (c.rewards && !c.challenge) {
      // The step must remember that the menu was opened, so the single entry stays single.
      Hud::SetUpBringHomeMenuState();
      EXPECT_EQ(services.calls.size(), 1u);
    }
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, DoneSavesTheChosenRewardsAndTheLootCountOrMinusOneWithoutAChoice) {
  Make(Camp());
  std::vector<std::string> order;
  hud->Services.sendUIEvent = [&](const std::string& screen, const std::string& type) {
    order.push_back(screen + "/" + type);
  };
  hud->Services.finishBringHomeMenu = [&] { order.push_back("finish"); };
  hud->Services.bringHomeMenuDone = [&] { order.push_back("done"); };
  // No save function is set yet, which stands for a win without a choice. The loot count becomes
  // -1 and the order below has no save step for this click.
  hud->DoneWithBringHomeMenuClicked();
  EXPECT_EQ(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount(), -1);
  // Returning 3 makes that the loot count. The saving comes before finish and done.
  hud->Services.saveBringHomeSelection = [&]() -> std::optional<int> {
    order.push_back("save");
    return 3;
  };
  hud->DoneWithBringHomeMenuClicked();
  EXPECT_EQ(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount(), 3);
  // Both clicks are compared as one sequence: the UI event comes first each time, and done last.
  EXPECT_EQ(order, (std::vector<std::string>{"BringHomeMenu/DoneWithBringHomeMenu", "finish", "done",
                                             "BringHomeMenu/DoneWithBringHomeMenu", "save", "finish", "done"}));
}

TEST_F(InLevelHudTest, TheHypeDialogNeedsTheCampAShowingLeftAndTheSegment) {
  struct Case {
    const char* name;
    bool camp;
    // Absent and zero are different cases here: an absent value leaves its key out of the
    // preferences. With both absent the dialog stays closed, while 0 shown of 1 allowed opens it
    // and 2 of 2 does not.
    std::optional<int> shown, max;
    std::vector<std::string> segments;
    bool opens;
  } cases[] = {
      {"all three", true, 0, 1, {"A", "VOROD_USER"}, true},
      {"preferences absent", true, std::nullopt, std::nullopt, {"VOROD_USER"}, false},
      {"shown as often as allowed", true, 2, 2, {"VOROD_USER"}, false},
      {"other segments", true, 0, 3, {"A"}, false},
      {"not the camp", false, 0, 3, {"VOROD_USER"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupManager::CloseAll();
    services = {};
    // The preferences belong to the engine, which outlives each case, so resetting the record
    // would leave the last case's counts behind.
    engine.preferences().DeleteAll();
    if (c.shown) engine.preferences().SetInt(Hud::k_hypeShownPref, *c.shown);
    if (c.max) engine.preferences().SetInt(Hud::k_hypeMaxShowCountPref, *c.max);
    HudLevelInfo level = Camp();
    if (!c.camp) level.IsCamp = false;
    Make(level);
    // Set before CurrentLevelReady, where the rule is applied. One matching segment among several
    // is enough, as the first case shows.
    hud->Services.userSegments = [&c] { return c.segments; };
    hud->CurrentLevelReady();
    // Taken before a frame is stepped, so the decision shows in the queue at once; the dump after
    // the frame confirms that the dialog really reached the screen.
    const std::vector<std::string> queued = Queued();
    EXPECT_EQ(std::find(queued.begin(), queued.end(), Hud::k_hypeDialog) != queued.end(), c.opens);
    Frame();
    const std::string dump = platform::UIDump::Text(engine);
    EXPECT_EQ(dump.find("ModalDialog_HypePopup(Clone)") != std::string::npos, c.opens) << dump;
    engine.DestroyImmediate(&hud->gameObject());
  }
}

TEST_F(InLevelHudTest, PremiumLandSendsTheStoreIdAsSkuButTheSaveIdForTheSecondArea) {
  Make(Camp());
  std::vector<std::string> claims;
  hud->Services.unfogPremiumArea = [](int area) { return area != 4; };
  // The first of the pair is the store id and the second the save id. They differ in every area,
  // so a mix-up shows in the claim.
  hud->Services.premiumLandPack = [](int area) -> std::optional<std::pair<std::string, std::string>> {
    return std::pair<std::string, std::string>{"store_land_" + std::to_string(area), "save_land_" + std::to_string(area)};
  };
  hud->Services.sendIapClaim = [&](const std::string& payload, const std::string& sku) {
    claims.push_back(payload + " " + sku);
  };
  hud->CompletePremiumLandPurchase();
  hud->CompletePremiumLandPurchase2();
  hud->CompletePremiumLandPurchase3();
  // The payload carries the store id in all three claims. Only area 2 has another sku: rewards
  // store_land_2 with sku save_land_2.
  EXPECT_EQ(claims, (std::vector<std::string>{"{\"rewards\":\"store_land_1\"} store_land_1",
                                              "{\"rewards\":\"store_land_2\"} save_land_2",
                                              "{\"rewards\":\"store_land_3\"} store_land_3"}));
  // Away from home nothing is unfogged or claimed.
  services.level = ResourceLevel();
  hud->CompletePremiumLandPurchase();
  EXPECT_EQ(claims.size(), 3u);
}

TEST_F(InLevelHudTest, ABoonBannerThatArrivesAfterTheHandlerIsGoneIsDropped) {
  int made = 0;
  // The template does nothing but count how often a banner is made from it.
  engine.RegisterTemplate(Hud::k_boonPointsBannerTemplate, [&made](platform::GameObject&) { ++made; });
  Make(Camp());
  hud->ShowBoonPointsBanner(40);
  Frame();
  EXPECT_EQ(made, 1);
  // The handler is destroyed before the next frame can deliver this banner, so the count must stay
  // at 1.
  hud->ShowBoonPointsBanner(40);
  engine.DestroyImmediate(&hud->gameObject());
  Frame();
  EXPECT_EQ(made, 1);
}

// A closed tip's follow-ups: the all-asleep tip asks for notifications a second later (never once the
// handler is gone), the dust-bunny tip shows the dragon house's inventory button, others do nothing.
TEST_F(InLevelHudTest, AClosedTipRunsItsFollowUpOnTheHandler) {
  Make(Camp());
  // Hidden at first and a child of the handler, so the test sees which tip reveals it.
  platform::GameObject* inventory = engine.CreateGameObject("InventoryButton", &hud->transform());
  inventory->SetActive(false);
  hud->DragonHouseInventoryButton = inventory;
  std::vector<std::string> asked;
  hud->Services.askNotificationPermission = [&asked](const std::string& trigger) { asked.push_back(trigger); };

  Hud::TomeTipFinishedShowing("Tip_Merge");
  Hud::TomeTipFinishedShowing("Tip_AllAsleep");
  // Three frames are 0.75 s, still short of the second; the two after the check bring it to 1.25
  // s.
  Frame();
  Frame();
  Frame();
  EXPECT_TRUE(asked.empty()) << "the permission waits a second";
  Frame();
  Frame();
  EXPECT_EQ(asked, std::vector<std::string>{"AllDragonsAsleep"});
  // The all-asleep tip has run its follow-up by now, and neither it nor Tip_Merge may reveal the
  // button.
  EXPECT_FALSE(inventory->activeSelf());
  Hud::TomeTipFinishedShowing("SD_HomeDustBunnies");
  EXPECT_TRUE(inventory->activeSelf());

  Hud::TomeTipFinishedShowing("Tip_AllAsleep");
  // Destroyed while the wait is pending. The two seconds after it would be more than enough for
  // the question to arrive.
  engine.DestroyImmediate(&hud->gameObject());
  Seconds(2.0);
  EXPECT_EQ(asked.size(), 1u) << "leaving the scene abandons the wait";
  Hud::TomeTipFinishedShowing("SD_HomeDustBunnies");  // no handler: nothing
}


AVCRMOffer OfferWithId(const char* id) {
  AVCRMOffer offer;
  offer.Id = id;
  return offer;
}

// The personalised-offer button shows one offer at a time and hides on request.
TEST_F(InLevelHudTest, TheOfferButtonShowsOneOfferAtATime) {
  Hud* handler = Make(Camp());
  platform::GameObject* object = engine.CreateGameObject("CRMOfferButton");
  // Hidden before it is handed over, so the active state checked below is the handler's doing.
  object->SetActive(false);
  handler->crmOfferButton = object->AddComponent<Component_NGUI_CRMOfferButton>();
  handler->ShowCRMOfferButton(OfferWithId("spring_bundle"));
  // The button is already up, so this offer is neither shown nor kept for later; after hiding, it
  // has to be passed in again.
  handler->ShowCRMOfferButton(OfferWithId("gem_sale"));
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(handler->crmOfferButton->Offer().Id, "spring_bundle") << "a shown button keeps its offer";
  handler->HideCRMOfferButton();
  EXPECT_FALSE(object->activeSelf());
  handler->ShowCRMOfferButton(OfferWithId("gem_sale"));
  EXPECT_EQ(handler->crmOfferButton->Offer().Id, "gem_sale");
}

}  // namespace
}  // namespace ashvale
