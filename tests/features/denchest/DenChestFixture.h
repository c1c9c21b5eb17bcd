/*
 * Gives each den chest test a complete set of service callbacks whose answers come from plain
 * members. SetUp fills the callback table, creates the den chest on it and attaches recorders for
 * bus events and status changes. The callbacks read the members on each call, so a test can change
 * an answer halfway through. Start or StartWithPoints then begins the life cycle, Advance runs the
 * waits the den chest asked for, and Deliver hands out its queued events. TearDown undoes the
 * shared registrations, so a test may also run the pair again to get a fresh den chest.
 */
#pragma once

// The den chest over a fake clock whose waits run when the test moves time on, a preference store in
// memory, an event queue, and a server side the test answers: the registration's code, the score
// writes (recorded, answered at once or held), the experiment re-fetch and the stored notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "core/AbstractService.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::denchest_test {

using Keys = AVConsts::DenChestEventKeys;
using Status = DenChestConfigStatus;
using Bus = SystemEventManager<SystemEventType>;

// Event times are stored as 32-bit integers, so this value and the offsets tests add to it have to
// stay below 2147483647.
constexpr double kNow = 1'800'000'000;

// Keeps one map for each value type, and tests read and write these maps directly. The flush
// argument is ignored, so only PersistData raises the persisted count.
class MemoryStore final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void SetInt(std::string_view key, int value, PreferenceFlush) override { ints[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    strings[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { bools[std::string(key)] = value; }
  void PersistData() override { ++persisted; }
  // A key counts as present whichever type it was stored under.
  bool HasKey(std::string_view key) const override {
    const std::string k(key);
    return ints.contains(k) || strings.contains(k) || bools.contains(k);
  }
  int GetInt(std::string_view key, int d) const override {
    const auto it = ints.find(std::string(key));
    // Looks the key up without adding it, so HasKey stays false for a key that was only read.
    // Indexing the map directly in a test does add the key, with a zero value.
    return it == ints.end() ? d : it->second;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = strings.find(std::string(key));
    return it == strings.end() ? std::string(d) : it->second;
  }
  bool GetBool(std::string_view key, bool d) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? d : it->second;
  }
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
  int persisted = 0;
};

// An event "E1" running from 100 s ago for an hour, thresholds 100/200/300, factor 2.
inline DenChestExperimentData Event(const std::string& id = "E1", double start = kNow - 100, double end = kNow + 3600) {
  DenChestExperimentData data;
  data.Config.IsEventActive = true;
  data.Config.DenChestEventID = id;
  // The cast drops fractions of a second, so an event's bounds fall on whole seconds even when the
  // clock does not.
  data.Config.StartDate = static_cast<std::int32_t>(start);
  data.Config.EndDate = static_cast<std::int32_t>(end);
  data.Config.ChestLevelThresholds = std::vector<std::int32_t>{100, 200, 300};
  data.Config.DragonPowerDivideFactor = 2.0f;
  return data;
}

class DenChestFixture : public ::testing::Test {
 protected:
  // One pending wait. due is the absolute time at which Advance runs it, and seconds is the length
  // that was asked for.
  struct Wait {
    int handle;
    double due;
    double seconds;
    std::function<void()> then;
  };
  // Keeps both callbacks beside the score, so a test that holds the submits can answer or fail
  // each of them later.
  struct Submit {
    std::int32_t score;
    std::function<void(RpcResponseCode)> answered;
    std::function<void(const std::string&, const std::string&)> failed;
  };

  void SetUp() override {
    ReflectionUtils::Register<DenChestPointSystem, GameSystem>();
    // Drops whatever services are still loaded, so the memory store is the one the den chest
    // finds.
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(store);
    ServiceLocator::Instance().LoadServices(batch);

    // The table has to be filled before StartDenChest passes it on.
    DenChestServices& s = denChestServices;
    s.utcNow = [this] { return now; };
    s.servicesReady = [] { return true; };
    s.experimentData = [this] { return experiment; };
    // Calls done before returning, so a re-fetch completes inside the call that asked for it. The
    // time is noted first, even if done leads to another request.
    s.refetchAssignments = [this](std::function<void()> done) {
      refetchTimes.push_back(now);
      done();
    };
    s.registerEvent = [this](const DenChestConfig& config, std::function<void(RpcResponseCode)> answered,
                             std::function<void(const std::string&)> failed) {
      registered.push_back(config.DenChestEventID);
      // Covers the two ways a registration can go wrong: a transport failure through failed, or a
      // refusal that arrives as a code through answered.
      if (registerThrows) {
        failed("the socket closed");
      } else {
        answered(registerAnswer);
      }
    };
    s.submitScore = [this](std::int32_t score, std::function<void(RpcResponseCode)> answered,
                           std::function<void(const std::string&, const std::string&)> failed) {
      submits.push_back({score, answered, failed});
      // Answers through the parameter and not through the stored entry: if the answer leads to
      // another submit, the vector may grow and move its entries.
      if (!holdSubmits) answered(submitAnswer);
    };
    s.after = [this](double seconds, std::function<void()> then) {
      // Handles start at 1, so 0 never names a wait.
      const int handle = ++nextHandle;
      waits.push_back({handle, now + seconds, seconds, std::move(then)});
      // Remembers each length asked for even after the wait has run or been cancelled, while waits
      // holds only those still pending.
      requested.push_back(seconds);
      return handle;
    };
    s.cancel = [this](int handle) {
      // A handle that has already run matches nothing, and the call then changes nothing.
      waits.erase(std::remove_if(waits.begin(), waits.end(), [handle](const Wait& w) { return w.handle == handle; }),
                  waits.end());
    };
    s.randomSeconds = [this](double low, double high) {
      randomBounds = {low, high};
      // A fixed value keeps the expected pauses exact, and the bounds are recorded so that a test
      // can check the range.
      return 42.0;
    };
    s.hasInternetConnection = [this] { return online; };
    s.eventBus = [this] { return &bus; };
    s.canAccessDens = [] { return true; };
    s.denServiceInitialized = [this] { return denReady; };
    s.myDenId = [this] { return den; };
    s.myUserId = [this] { return me; };
    s.chatConnected = [this] { return chatConnected; };
    s.isLeaveBlocked = [this] {
      // Blocked once progress was made in a den other than the present one. If no first den is
      // stored, the default is the present den, so nothing is blocked.
      return store->GetBool(Keys::HAS_MADE_PROGRESS, false) && store->GetString(Keys::FIRST_PROGRESS_DEN_ID, den) != den;
    };
    s.fetchStoredEndNotices = [this] { ++storedNoticeFetches; };
    // The argument is ignored, so tests describe end notices directly instead of building server
    // notifications.
    s.endNoticesOf = [this](const std::vector<platform::nakama::Notification>&) { return storedNotices; };
    s.cachedEndNoticeKeys = [this] { return cachedKeys; };
    s.consumeNotices = [this](std::vector<std::string> keys) {
      consumed.insert(consumed.end(), keys.begin(), keys.end());
    };
    s.sendEndNoticeReceived = [this](std::int32_t source) { endReceivedSources.push_back(source); };
    s.currentLevelId = [this] { return level; };
    s.floatPoints = [this](std::int32_t points, const std::string& templateName, DrawnObject*) {
      floated.push_back({points, templateName});
    };
    StartDenChest();

    // The den utilities see the den chest's answers, as the game's install gives them.
    QVDenUtils::Services utils;
    // Falls back to the cached thresholds when no event is held. The next callback reads only the
    // held event and gives no value without one.
    utils.chestThresholds = [] { return DenChestConfigManager::GetDenChestThresholds().value_or(std::vector<std::int32_t>{}); };
    utils.loadedEventThresholds = []() -> std::optional<std::vector<std::int32_t>> {
      const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
      if (!data) return std::nullopt;
      return data->Config.ChestLevelThresholds;
    };
    // The point system exists only once the game systems are up, so a test without them reads a
    // score of 0.
    utils.myChestScore = [this]() -> std::int64_t { return Points() ? Points()->GetMyChestScore() : 0; };
    utils.chestScoreTotal = [this]() -> std::int64_t { return Points() ? Points()->GetChestScoreTotal() : 0; };
    QVDenUtils::SetServices(utils);

    for (SystemEventType type : {SystemEventType::DenChestOnReceiveNewChestEvent, SystemEventType::DenChestOnChestProgress,
                                 SystemEventType::DenChestOnBecomeEligible})
      bus.Subscribe(type, Bus::SystemEventListener::Bind<&DenChestFixture::Heard>(this));
    // Attached before Init or any fetch has run, so the recorder also hears the first status
    // change.
    DenChestConfigManager::OnConfigStatusChanged().Add(
        DenChestConfigManager::StatusEvent::Handler::Bind<&DenChestFixture::HeardStatus>(this));
  }

  // The bus is a member and lives on when a test runs SetUp again, so the listeners must come off
  // or each event would be recorded twice. The game systems go next, and the services they may use
  // go last.
  void TearDown() override {
    for (SystemEventType type : {SystemEventType::DenChestOnReceiveNewChestEvent, SystemEventType::DenChestOnChestProgress,
                                 SystemEventType::DenChestOnBecomeEligible})
      bus.Unsubscribe(type, Bus::SystemEventListener::Bind<&DenChestFixture::Heard>(this));
    QuorHandler::Destroy();
    DenChestEventManager::Dispose();
    ServiceLocator::Instance().Destroy();
  }

  // A den chest of the test's own at a process start, on the test's services.
  void StartDenChest() { denChest.emplace(denChestServices); }

  // The load step, then an experiment update.
  void Start(bool update = true) {
    // Init has to come first. With update false the den chest is left waiting for its first fetch.
    DenChestEventManager::Init(&bus);
    if (update) DenChestConfigManager::OnVireqUpdated();
  }
  // Brings the game systems up first, so the point system is already there when the configuration
  // loads.
  void StartWithPoints() {
    QuorHandler::Init();
    Start();
  }
  DenChestPointSystem* Points() { return QuorHandler::GetSystem<DenChestPointSystem>(); }

  // Moves the clock on, running every wait that falls due on the way, in order.
  void Advance(double seconds) {
    // The end point is fixed once, since now moves as waits run. With waits of 1 s and then 42 s,
    // Advance(50) runs the first at 1 s, and the second, asked for by the first, at 43 s.
    const double until = now + seconds;
    for (;;) {
      auto next = std::min_element(waits.begin(), waits.end(), [](const Wait& a, const Wait& b) { return a.due < b.due; });
      // A wait due exactly at the end point still runs. Among equal times the one asked for first
      // goes first.
      if (next == waits.end() || next->due > until) break;
      // Keeps the clock from moving back when a wait is already overdue.
      now = std::max(now, next->due);
      // The wait is taken out before it runs, because its callback may add or cancel waits. That
      // would make the iterator invalid, and an entry left in the list would be found again.
      Wait due = std::move(*next);
      waits.erase(next);
      due.then();
    }
    // The clock ends at the full distance even if no wait was pending.
    now = until;
  }

  void Deliver() {
    bus.ProcessSystemEvents();
    // The second pass is for events that a listener raises while the first one is handing out its
    // own.
    bus.ProcessSystemEvents();
  }

  void Heard(Bus::SystemEvent event) { events.push_back(event); }
  void HeardStatus(DenChestConfigStatus status) { statuses.push_back(status); }

  // Covers the events recorded since the list was last cleared, in order of delivery. A payload
  // that is not a bool is left out.
  std::vector<bool> NewEventFlags() const {
    std::vector<bool> flags;
    for (const auto& event : events)
      if (event.EventType == SystemEventType::DenChestOnReceiveNewChestEvent)
        if (const bool* flag = event.Data.As<bool>()) flags.push_back(*flag);
    return flags;
  }

  std::vector<std::int32_t> SubmittedScores() const {
    std::vector<std::int32_t> scores;
    for (const Submit& s : submits) scores.push_back(s.score);
    return scores;
  }

  // The test's own den utilities: services, switch and listeners go with it.
  testing_support::OwnSlot<QVDenUtils> denUtils;
  platform::Engine engine;
  testing_support::LogCapture log;
  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
  Bus bus;
  double now = kNow;
  std::optional<DenChestExperimentData> experiment = Event();
  RpcResponseCode registerAnswer = RpcResponseCode::Success;
  bool registerThrows = false;
  RpcResponseCode submitAnswer = RpcResponseCode::Success;
  // When true, a submit stays unanswered until the test calls one of the callbacks kept in
  // submits.
  bool holdSubmits = false;
  bool online = true;
  bool chatConnected = false;
  bool denReady = true;
  std::string den = "den1";
  std::string me = "me";
  std::string level = "Level_Home";
  std::vector<std::string> registered;
  std::vector<Submit> submits;
  std::vector<double> refetchTimes;
  std::vector<Wait> waits;
  std::vector<double> requested;
  int nextHandle = 0;
  std::pair<double, double> randomBounds{0, 0};
  int storedNoticeFetches = 0;
  std::vector<DenChestEndNotice> storedNotices;
  std::vector<std::string> cachedKeys;
  std::vector<std::string> consumed;
  std::vector<std::int32_t> endReceivedSources;
  std::vector<std::pair<std::int32_t, std::string>> floated;
  std::vector<Bus::SystemEvent> events;
  std::vector<DenChestConfigStatus> statuses;
  DenChestServices denChestServices;
  // Members are destroyed in reverse order, so as the last one the den chest goes first, while the
  // store, the bus and the members its callbacks read still exist.
  std::optional<testing_support::OwnSlot<DenChestContextState>> denChest;  // the den chest, the test's
};

}  // namespace ashvale::denchest_test
