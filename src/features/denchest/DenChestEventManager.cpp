/*
 * Follows a den chest event from its loaded configuration to the player's claimable chest.
 * OnConfigLoaded starts timers that compare the clock with the start and end dates; the end clears
 * the configuration, and a retry routine can ask for the next one. Separately, parsed end notices
 * pass through HandleEndNotices, which works out the chest from the results and stores it before
 * the notices are consumed. Init has to run first, as it installs the handler that the config
 * manager calls after each fetch.
 */
#include "features/denchest/DenChestEventManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventsDataModels.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Keys = AVConsts::DenChestEventKeys;

// A handle is empty while its wait is not pending, and also when no timer service is installed.
struct EventState {
  std::optional<int> startCheck;
  std::optional<int> endCheck;
  // The retry routine's pending wait; `retryRunning` holds from its start until it is stopped.
  std::optional<int> retryWait;
  bool retryRunning = false;
  // One below the first index, so the first RetryStep lands on entry 0 of RETRY_TIMES.
  std::int32_t retryCount = -1;
  std::int32_t eventCompleteCommunicationCount = 0;
  std::string lastPlayedEventID;
  std::optional<DenChestEventManager::ScoreSource> scores;
  // Not owned: the bus has to outlive the subscription, which Dispose ends.
  DenChestEventManager::Bus* bus = nullptr;
};

// The event's state of the den chest in use.
EventState& S() { return DenChestContextState::Current().Locals().Get<EventState>(); }

const DenChestServices& Services() { return DenChestConfigManager::Services(); }

bool LeaveBlocked() { return Services().isLeaveBlocked && Services().isLeaveBlocked(); }

IPersistencyService* Prefs() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

double Now() { return Services().utcNow ? Services().utcNow() : 0.0; }

// Without a timer service nothing is scheduled and the callback does not run.
std::optional<int> After(double seconds, std::function<void()> then) {
  if (!Services().after) return std::nullopt;
  return Services().after(seconds, std::move(then));
}

// Empties the handle through the reference, so cancelling a second time does nothing.
void Cancel(std::optional<int>& handle) {
  if (handle && Services().cancel) Services().cancel(*handle);
  handle.reset();
}

// Subscribe and Unsubscribe both build the listener here, so that the removal matches the
// registration.
DenChestEventManager::Bus::SystemEventListener NoticeListener() {
  return DenChestEventManager::Bus::SystemEventListener::FromFunction(&DenChestEventManager::HandleParsedPersistentNotifications);
}

void Consume(const std::string& requestKey) {
  if (Services().consumeNotices) Services().consumeNotices({requestKey});
}

}  // namespace

void DenChestEventManager::SetScoreSource(std::optional<ScoreSource> source) { S().scores = std::move(source); }

void DenChestEventManager::Init(Bus* bus) {
  // Comes before the bus pointer is replaced; otherwise the listener would stay on the earlier bus
  // with no way to reach it.
  Dispose();
  // The routines of an earlier start in this process went with its routine host.
  S().startCheck.reset();
  S().endCheck.reset();
  S().retryWait.reset();
  S().retryRunning = false;
  S().retryCount = -1;
  S().bus = bus;
  if (bus) bus->Subscribe(SystemEventType::OnPersistentNotificationParsed, NoticeListener());
  // In place before the config manager starts, so no fetch of this start can finish without it.
  DenChestConfigManager::SetConfigLoadedHandler(&DenChestEventManager::OnConfigLoaded);
  DenChestConfigManager::Init();
  InitCachedData();
}

void DenChestEventManager::Dispose() {
  if (S().bus) S().bus->Unsubscribe(SystemEventType::OnPersistentNotificationParsed, NoticeListener());
  S().bus = nullptr;
}

void DenChestEventManager::InitCachedData() {
  IPersistencyService* prefs = Prefs();
  // Without preferences the count starts at 0 and no last event is known, so the first loaded
  // event is treated as new.
  S().eventCompleteCommunicationCount = prefs ? prefs->GetInt(Keys::EVENT_COMPLETE_COMMUNICATION_COUNT_KEY, 0) : 0;
  S().lastPlayedEventID = prefs ? prefs->GetString(Keys::EVENT_COMPLETE_COMMUNICATION_LAST_EVENT_ID_KEY, "") : "";
}

bool DenChestEventManager::IsConfigLoaded() { return DenChestConfigManager::IsConfigLoaded(); }
std::string DenChestEventManager::GetCurrentEventId() { return DenChestConfigManager::GetCurrentEventId(); }

bool DenChestEventManager::IsDenChestEventStarted() {
  // The start is exclusive and the end inclusive. For an event from 1000 to 2000, time 1000 is not
  // yet started, 1001 is ongoing and 2000 is ended.
  return IsConfigLoaded() && Now() > static_cast<double>(DenChestConfigManager::GetDenChestEventStartDateTime());
}

bool DenChestEventManager::IsDenChestEventEnded() {
  return IsConfigLoaded() && Now() >= static_cast<double>(DenChestConfigManager::GetDenChestEventEndDateTime());
}

bool DenChestEventManager::IsDenChestEventOnGoing() {
  return DenChestConfigManager::GetCurrentEventData() != nullptr && IsDenChestEventStarted() && !IsDenChestEventEnded();
}

bool DenChestEventManager::DidUserPassEligibility() {
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  // Only the held event's thresholds count here; the cached ones, which GetEligibilityThreshold
  // can fall back on, are not consulted.
  if (!data || !data->Config.ChestLevelThresholds || data->Config.ChestLevelThresholds->empty()) return false;
  if (!S().scores || !S().scores->myScore) {
    DenChestConfigManager::_log().Error("[DEN CHEST] Point system is null. We cannot know if user is eligible.");
    return false;
  }
  // Reaching the first threshold exactly is enough: with thresholds 100 and 250, a score of 100
  // passes and 99 does not.
  return S().scores->myScore() >= data->Config.ChestLevelThresholds->front();
}

bool DenChestEventManager::DidDenCompleteEvent() {
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  std::int64_t sum = 0;
  if (data && data->Config.ChestLevelThresholds)
    for (std::int32_t threshold : *data->Config.ChestLevelThresholds) sum += threshold;
  const std::int64_t total = S().scores && S().scores->total ? S().scores->total() : 0;
  return total >= sum;
}

bool DenChestEventManager::ShouldCommunicateEventComplete() {
  return S().eventCompleteCommunicationCount < MAX_EVENT_COMPLETE_COMMUNICATIONS;
}

void DenChestEventManager::IncrementEventCompleteCommunication() {
  ++S().eventCompleteCommunicationCount;
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetInt(Keys::EVENT_COMPLETE_COMMUNICATION_COUNT_KEY, S().eventCompleteCommunicationCount, PreferenceFlush::Later);
    prefs->PersistData();
  }
}

std::int32_t DenChestEventManager::EventCompleteCommunicationCount() { return S().eventCompleteCommunicationCount; }

void DenChestEventManager::OnConfigLoaded() {
  // The handler runs after every finished fetch, failed ones included, and only a loaded
  // configuration has anything to schedule.
  if (DenChestConfigManager::GetStatus() != DenChestConfigStatus::ConfigLoaded) return;
  const std::string eventId = GetCurrentEventId();
  // The saved id tells a new event from one loaded again, even after a restart. Only a new event
  // resets the communication count and the leave state and is announced on the bus.
  if (eventId != S().lastPlayedEventID) {
    S().eventCompleteCommunicationCount = 0;
    S().lastPlayedEventID = eventId;
    if (IPersistencyService* prefs = Prefs()) {
      prefs->SetInt(Keys::EVENT_COMPLETE_COMMUNICATION_COUNT_KEY, 0, PreferenceFlush::Later);
      prefs->SetString(Keys::EVENT_COMPLETE_COMMUNICATION_LAST_EVENT_ID_KEY, eventId, PreferenceFlush::Later);
      prefs->PersistData();
    }
    if (Bus* bus = Services().eventBus ? Services().eventBus() : nullptr)
      bus->RaiseEvent(SystemEventType::DenChestOnReceiveNewChestEvent, true);
    QVDenUtils::ResetDenLeaveState();
    QVDenUtils::ResetChestAnalyticsEligibilityState();
  }
  if (!IsDenChestEventEnded()) {
    // Loading the same event again would otherwise leave two end checks running side by side.
    StopEndCheck();
    StartEndCheck();
  }
  if (IsDenChestEventStarted()) {
    // An event that is already over arrives here as well, since its start has passed;
    // DoStartDenChestEvent then ends it instead.
    DoStartDenChestEvent(eventId);
  } else {
    StopStartCheck();
    StartStartCheck();
  }
}

// Repeats by scheduling a new single wait from the callback of the last. The chain ends once the
// event has started or the configuration is no longer loaded.
void DenChestEventManager::StartStartCheck() {
  S().startCheck = After(START_CHECK_SECONDS, [] {
    // This wait has fired, so its handle is dropped before anything below could cancel it or store
    // a new one.
    S().startCheck.reset();
    if (IsDenChestEventStarted()) {
      DoStartDenChestEvent(GetCurrentEventId());
    } else if (IsConfigLoaded()) {
      StartStartCheck();
    }
  });
}

void DenChestEventManager::StartEndCheck() {
  S().endCheck = After(END_CHECK_SECONDS, [] {
    S().endCheck.reset();
    if (IsDenChestEventEnded()) {
      DoEndDenChestEvent(GetCurrentEventId());
    } else if (IsConfigLoaded()) {
      StartEndCheck();
    }
  });
}

void DenChestEventManager::StopStartCheck() { Cancel(S().startCheck); }
void DenChestEventManager::StopEndCheck() { Cancel(S().endCheck); }

void DenChestEventManager::DoStartDenChestEvent(const std::string& eventId) {
  if (IsDenChestEventEnded()) {
    DoEndDenChestEvent(eventId);
    return;
  }
  // Sent after every load of a running event, not only the first, so listeners have to cope with
  // hearing the same id again.
  OnDenChestEventStarted().Invoke(eventId);
}

void DenChestEventManager::DoEndDenChestEvent(const std::string& eventId) {
  // Either check can lead here, so both are stopped; the other one could otherwise fire for an
  // event that has been dealt with.
  StopEndCheck();
  StopStartCheck();
  DenChestConfigManager::_log().Info("[DEN CHEST] The event {0} has ended", eventId);
  const bool chatConnected = Services().chatConnected && Services().chatConnected();
  // Without a chat connection the stored end notices are asked for; a missing chat service counts
  // as not connected.
  if (!chatConnected && Services().fetchStoredEndNotices) Services().fetchStoredEndNotices();
  OnDenChestEventEnded().Invoke(eventId);
  // Comes last, so the listeners of the end can still read the ended event's data.
  DenChestConfigManager::ClearConfig();
}

// Restarts the routine from its first step. After one second an ordinary retry begins at once,
// while an end check first waits a random pause, which spreads the requests of players whose event
// ends at the same moment.
void DenChestEventManager::WaitAndFetchDenChestEventConfig(bool isEndCheck) {
  StopWaitAndFetch();
  S().retryRunning = true;
  S().retryCount = -1;
  S().retryWait = After(1.0, [isEndCheck] {
    S().retryWait.reset();
    if (!isEndCheck) {
      RetryStep();
      return;
    }
    const double pause = Services().randomSeconds ? Services().randomSeconds(1.0, 120.0) : 1.0;
    S().retryWait = After(pause, [] {
      S().retryWait.reset();
      RetryStep();
    });
  });
}

void DenChestEventManager::RetryStep() {
  if (!S().retryRunning) return;
  DenChestConfigManager::ReFetchDenChestConfig();
  // The re-fetch may have stopped the routine (a status it reports at once).
  if (!S().retryRunning) return;
  // Moves one entry further each time and then stays on the last. With three entries the index
  // runs 0, 1, 2, 2. The next wait is set even if the re-fetch was refused for coming too soon.
  S().retryCount = std::max<std::int32_t>(0, std::min<std::int32_t>(S().retryCount + 1, RETRY_TIMES.size() - 1));
  S().retryWait = After(RETRY_TIMES[static_cast<std::size_t>(S().retryCount)], [] {
    S().retryWait.reset();
    RetryStep();
  });
}

void DenChestEventManager::StopWaitAndFetch() {
  // Cancelling the wait is not enough: a RetryStep that is stopped from within its own re-fetch
  // has no wait pending and goes by this flag.
  S().retryRunning = false;
  Cancel(S().retryWait);
}

bool DenChestEventManager::IsWaitAndFetchRunning() { return S().retryRunning; }

void DenChestEventManager::OnGameConfigStatusChanged(DenChestConfigStatus status) {
  switch (status) {
    case DenChestConfigStatus::Error:
      // A routine already running is left alone, since restarting it at each error would keep it
      // on the shortest wait.
      if (!IsWaitAndFetchRunning()) WaitAndFetchDenChestEventConfig(false);
      return;
    case DenChestConfigStatus::FetchingConfig:
    // The routine's own re-fetch reports these two on its way, so stopping on them would end it
    // before an answer is known.
    case DenChestConfigStatus::Cleared:
      return;
    default:
      // Every other status ends the retries, NoEvent and NoGroup as well as ConfigLoaded.
      StopWaitAndFetch();
      return;
  }
}

void DenChestEventManager::OnGameEventEnded(const std::string& /*eventId*/) {
  if (!IsWaitAndFetchRunning()) WaitAndFetchDenChestEventConfig(true);
}

void DenChestEventManager::StoreCalculatedClaimableChest(std::int32_t level) {
  QVDenUtils::StoreClaimableDenChestLevel(level, true);
}

void DenChestEventManager::StoreClaimableChestLeaderboardID(const std::string& leaderboardId) {
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetString(Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID, leaderboardId, PreferenceFlush::Later);
    prefs->PersistData();
  }
}

void DenChestEventManager::ResetExpectedEndNotificationID() {
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, "", PreferenceFlush::Later);
    prefs->PersistData();
  }
}

// Polls up to 100 times with a pause of 100 ms, about ten seconds in all, and then returns without
// saying whether the service came up. Callers that depend on it have to check again. Without a
// wait service it returns at once.
platform::Task<void> DenChestEventManager::WaitForDenService() {
  for (int tries = 0; tries < 100; ++tries) {
    if (Services().denServiceInitialized && Services().denServiceInitialized()) co_return;
    if (!Services().wait) co_return;
    co_await Services().wait(std::chrono::milliseconds(100));
  }
}

// The answer says whether the notice has been dealt with, not whether there is a chest. It is also
// true when the player is not in the results, scored too low or is blocked; only an unknown user
// id gives false. The results are taken by value because the coroutine goes on after suspending.
platform::Task<bool> DenChestEventManager::CalculateClaimableChest(Results results) {
  co_await WaitForDenService();
  const std::string me = Services().myUserId ? Services().myUserId() : std::string();
  if (me.empty()) co_return false;
  // A notice without results names no chest: it has been dealt with.
  if (results.empty()) co_return true;
  const auto mine = std::find_if(results.begin(), results.end(),
                                 [&me](const QVNakamaCompetitionApi::DenChestResults& r) { return r.OwnerId == me; });
  // The threshold can come from the cache, so this still works after the end of the event has
  // cleared the configuration. A score equal to the threshold qualifies.
  if (mine != results.end() && mine->Score >= DenChestConfigManager::GetEligibilityThreshold() &&
      !LeaveBlocked()) {
    const std::int32_t level = QVDenUtils::CalculateDenChestLevel(results);
    DenChestConfigManager::_log().Info("[DEN CHEST] The claimable chest of {0} is level {1}",
                                       results.front().LeaderboardId, level);
    StoreCalculatedClaimableChest(level);
    StoreClaimableChestLeaderboardID(results.front().LeaderboardId);
    ResetExpectedEndNotificationID();
    // The player's file holds the claim before the notice is consumed: the next start loads the
    // claim from that file, and the server would not send the notice again.
    if (const auto& save = Services().saveClaimableChest) co_await save();
  }
  co_return true;
}

void DenChestEventManager::HandleParsedPersistentNotifications(Bus::SystemEvent event) {
  const auto* data = event.Data.As<SystemEventsDataModels::OnPersistentNotificationsParsedData>();
  if (!data) {
    DenChestConfigManager::_log().Error("[DEN CHEST] Incorrect event data for HandleParsedPersistentNotifications");
    return;
  }
  if (!data->IsParsedSuccessfully) return;
  std::vector<DenChestEndNotice> notices;
  if (data->ParsedNotifications && Services().endNoticesOf) notices = Services().endNoticesOf(*data->ParsedNotifications);
  // The notices are moved into the task, which may still be running when this call has returned
  // and the event is gone.
  QVTaskExtensions::DoNotAwait(HandleEndNotices(std::move(notices)));
}

// Sorts the notices into three groups: those to consume at once, those left for a later pass and
// those kept for the chest calculation.
platform::Task<void> DenChestEventManager::HandleEndNotices(std::vector<DenChestEndNotice> notices) {
  std::vector<std::string> processed;
  if (IPersistencyService* prefs = Prefs()) {
    const std::string text = prefs->GetString(Keys::PROCESSED_END_NOTIFICATION_IDS, "");
    if (!text.empty()) {
      try {
        // If this throws, the list stays empty and the notices are handled as though none had been
        // processed before.
        processed = nlohmann::json::parse(text).get<std::vector<std::string>>();
      } catch (const std::exception& error) {
        DenChestConfigManager::_log().Error("[DEN CHEST] The processed end notices do not read: {0}", JsonFailureText(error));
      }
    }
  }
  const bool resetLeaveState = !notices.empty();
  // Which den is the player's is known once the den service is up: until then a notice of the
  // player's own den would read as another den's and be consumed with its chest.
  if (!notices.empty()) co_await WaitForDenService();
  // Asked again after the wait, which can run out before the service is ready.
  const bool denKnown = Services().denServiceInitialized && Services().denServiceInitialized();
  std::vector<DenChestEndNotice> kept;
  const std::string myDen = Services().myDenId ? Services().myDenId() : std::string();
  for (DenChestEndNotice& notice : notices) {
    const std::string leaderboard = notice.results.empty() ? std::string() : notice.results.front().LeaderboardId;
    const bool handled = std::find(processed.begin(), processed.end(), leaderboard) != processed.end();
    // A notice that names no den is treated as the player's own.
    const bool otherDen = !notice.denId.empty() && notice.denId != myDen;
    if (notice.results.empty())
      DenChestConfigManager::_log().Error("[DEN CHEST] A stored end notice of den '{0}' has no results", notice.denId);
    // Has to come before the consuming branch: while the player's den is unknown, the notice is
    // neither consumed nor used, so it can be judged later.
    if (otherDen && !denKnown) continue;
    // For a player in den A, a notice of den B is consumed, as is one of den A whose leaderboard
    // is already listed. One of den A with results and an unlisted leaderboard is kept.
    if (handled || otherDen || notice.results.empty()) {
      Consume(notice.requestKey);
      continue;
    }
    kept.push_back(std::move(notice));
  }
  if (!kept.empty()) {
    // Of several kept notices only the last one yields a chest. If it could not be dealt with, the
    // kept notices are not consumed and the processed list stays as it was.
    const bool dealtWith = co_await CalculateClaimableChest(kept.back().results);
    if (dealtWith) {
      if (Services().cachedEndNoticeKeys && Services().consumeNotices) {
        std::vector<std::string> keys = Services().cachedEndNoticeKeys();
        if (!keys.empty()) Services().consumeNotices(std::move(keys));
      }
      if (IPersistencyService* prefs = Prefs()) {
        prefs->SetString(Keys::PROCESSED_END_NOTIFICATION_IDS, "", PreferenceFlush::Later);
        prefs->PersistData();
      }
      if (Services().sendEndNoticeReceived) Services().sendEndNoticeReceived(0);
    }
  }
  // Applies to any batch that had notices, even if none was kept; an empty batch leaves the state
  // untouched.
  if (resetLeaveState) QVDenUtils::ResetDenLeaveState();
}

}  // namespace ashvale
