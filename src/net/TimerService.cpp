/*
 * Keeps a stored set of countdown timers and an offset between the server's clock and the
 * device's. Timer changes go through Save, which only marks them pending; a posted callback, a
 * closing batch or Destroy then has SaveNow write the JSON list that Restore reads back. Remaining
 * time has two sources: the device clock, when a timer is queried or gains a listener, and the
 * one-second steps of TickRoutine while listeners exist. A time request ends in success, which
 * sets the offset, or in an error, which attaches RetryRoutine to ask again. Awake must run before
 * Start, because it empties the map that Start fills.
 */
#include "net/TimerService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "core/QVDate.h"
#include "core/QVJson.h"
#include "core/RoutineController.h"
#include "core/SceneAttachment.h"
#include "net/Logger.h"
#include "net/WWWHttpAdapter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Durations are taken in whole seconds and held far beyond any real timer, so tick arithmetic on a
// damaged stored value cannot overflow.
constexpr double kDurationLimitSeconds = 1.0e11;

// At the limit, 1e11 seconds times 1e7 ticks is 1e18, which fits in 64 bits. NaN is handled first
// because clamp would pass it through, and converting it to an integer is undefined.
double WholeSecondsTowardZero(double seconds) {
  if (std::isnan(seconds)) return 0.0;
  return std::trunc(std::clamp(seconds, -kDurationLimitSeconds, kDurationLimitSeconds));
}

// (ActivationTime - now) in seconds plus the duration: the time left by the clock.
double SecondsLeftByClock(const TimerData& timer, UtcDateTime now) {
  // The fraction is kept, unlike in UpdateRemainingTime: a 60 s timer activated 12.5 s ago gives
  // -12.5 + 60 = 47.5. The result turns negative once the timer is overdue.
  return DateTimeUtils::ToSeconds(timer.ActivationTime - now) + timer.Duration;
}

// Whether a timer's stored text still describes it.
bool SameRecord(const TimerData& a, const TimerData& b) {
  // SaveNow reuses the old JSON text when this returns true, so a stored field missing from the
  // comparison would keep its outdated value on disk.
  return a.ID == b.ID && a.ActivationTime == b.ActivationTime && a.RemainingTime == b.RemainingTime &&
         a.Duration == b.Duration && a.Status == b.Status && a.RemoteSyncFlag == b.RemoteSyncFlag;
}

std::string ExceptionText(const std::exception& error) {
  return platform::ExceptionTypeName(error) + ": " + error.what();
}

// The server's seconds from a time answer, or none when the body is not the expected object.
std::optional<std::int32_t> ReadResponseTimestamp(const std::string& body) {
  const auto json = platform::ParseJson<nlohmann::json>(body, /*allowExceptions=*/false);
  // Only an integer number is accepted: 1700000000 is read, while the same digits in quotes or
  // written as 1.7e9 give none.
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find("responseTimestamp");
  if (it == json.end() || !it->is_number_integer()) return std::nullopt;
  return JsonIntegerOf<std::int32_t>(*it);
}

}  // namespace

TimerService::TimerService(TimerServiceSettings settings, HttpAdapterFactory httpAdapterFactory)
    : m_settings(std::move(settings)),
      m_httpAdapterFactory(std::move(httpAdapterFactory)),
      m_logger(Logger::Factory::Create<TimerService>()),
      m_alive(std::make_shared<TimerService*>(this)) {
  // Applies only when the caller passed no factory; RequestTime relies on having one to call.
  if (!m_httpAdapterFactory) {
    m_httpAdapterFactory = [](float timeoutSeconds) -> std::unique_ptr<IHttpAdapter> {
      auto http = std::make_unique<WWWHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
      http->SetMaxResponseBytes(kMaxTimeAnswerBytes);
      return http;
    };
  }
}

// Stores nothing: pending changes are written by Destroy, which has to run first if they are to be
// kept. Stopping and detaching are repeated here for a service that goes away without Destroy.
TimerService::~TimerService() {
  StopRoutines();
  QVDate::DetachTimerService(this);
}

void TimerService::Awake() {
  _timerMap.Clear();
  _timerListenerList.clear();
  m_storedTimers.clear();
  m_destroyed = false;
  QVDate::AttachTimerService(this);
}

void TimerService::Start() {
  Restore();
}

void TimerService::Destroy() {
  // Comes before the teardown, and does nothing while a change batch is open. The destroyed flag
  // set next makes a late time answer end without attaching a new retry.
  StorePendingChanges();
  m_destroyed = true;
  StopRoutines();
  QVDate::DetachTimerService(this);
}

void TimerService::StopRoutines() {
  if (_timerRoutine.IsRunning()) SceneAttachment::KillRoutine(_timerRoutine);
  _timerRoutine = {};
  if (_retryTask.IsRunning()) SceneAttachment::KillRoutine(_retryTask);
  _retryTask = {};
}

// ---- Timers ----

void TimerService::AddTimer(TimerData data, TimerStart start) {
  // The first timer under an id wins; a later one with the same id is dropped without a report.
  if (data.ID.empty() || _timerMap.ContainsKey(data.ID)) return;
  // Copied first because the move into the map empties data, ID included.
  const std::string id = data.ID;
  _timerMap.Add(id, std::move(data));
  if (start == TimerStart::Yes) {
    StartTimer(id);
  } else {
    Save();
  }
}

void TimerService::UpdateRemainingTime(TimerData& timer) {
  // A timer with this flag keeps the remaining time and status it already has.
  if (timer.RemoteSyncFlag) return;
  const UtcDateTime now = DateTimeUtils::DeviceUtcNow();
  const auto wholeDuration = static_cast<std::int64_t>(WholeSecondsTowardZero(timer.Duration));
  const std::int64_t ticksLeft = (timer.ActivationTime - now).count() + wholeDuration * kTicksPerSecond;
  // With 49.6 s left, 496,000,000 ticks give 49; with 0.9 s left the result is 0, so the timer
  // expires during its last partial second.
  const std::int64_t secondsLeft = ticksLeft / kTicksPerSecond;  // cut towards zero
  if (secondsLeft < 1) {
    timer.RemainingTime = 0.0;
    timer.Status = EnumTimerStatus::EXPIRED;
  } else {
    timer.RemainingTime = static_cast<double>(secondsLeft);
  }
}

std::optional<TimerData> TimerService::GetTimer(const std::string& id) {
  TimerData* timer = _timerMap.Find(id);
  if (!timer) return std::nullopt;
  // The refreshed values go into the map as well as the returned copy, without asking for a store.
  // For a listened timer this also resets the countdown to the clock, and one found expired here
  // gets its last call on the next tick step.
  UpdateRemainingTime(*timer);
  return *timer;
}

void TimerService::RemoveTimer(const std::string& id) {
  if (!_timerMap.ContainsKey(id)) return;
  platform::EngineLog::Log("Timer removed: " + id);
  _timerMap.Remove(id);
  // Drops the cached text with the timer, so the cache does not keep entries for removed ids.
  // Listeners are left alone here; TickListeners discards them when it finds no timer.
  m_storedTimers.erase(id);
  Save();
}

std::optional<std::vector<std::string>> TimerService::GetTimerIDList() const {
  // No timers is reported as none, not as an empty list.
  if (_timerMap.Count() == 0) return std::nullopt;
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(_timerMap.Count()));
  for (const auto& [id, timer] : _timerMap) ids.push_back(id);
  return ids;
}

void TimerService::StartTimer(const std::string& id) {
  if (id.empty()) return;
  TimerData* timer = _timerMap.Find(id);
  if (!timer) return;
  // Starting a running timer again restarts its full duration. RemainingTime is not touched;
  // GetTimer or AddListener works it out from the new activation time.
  timer->ActivationTime = DateTimeUtils::DeviceUtcNow();
  timer->Status = EnumTimerStatus::STARTED;
  Save();
}

void TimerService::StopTimer(const std::string& id) {
  if (id.empty() || !_timerMap.ContainsKey(id)) return;
  RemoveListener(id);
  RemoveTimer(id);
}

// ---- Persistence ----

void TimerService::BeginChanges() {
  ++m_changeBatchDepth;
}

void TimerService::EndChanges() {
  // An unmatched call at depth 0 returns before the decrement, so the depth cannot go negative.
  // With two nested batches the inner close goes from 2 to 1 and returns; the outer one reaches 0
  // and goes on to store.
  if (m_changeBatchDepth == 0 || --m_changeBatchDepth > 0) return;
  // What waits is stored now, with any change made before the batch that no frame has stored yet.
  if (!m_saveHeldBack && !m_storePending) return;
  m_saveHeldBack = false;
  SaveNow();
}

void TimerService::StorePendingChanges() {
  if (m_storePending && m_changeBatchDepth == 0) SaveNow();
}

void TimerService::Save() {
  // Set before the batch check so that the change stays marked whichever path stores it.
  m_storePending = true;
  if (m_changeBatchDepth > 0) {
    m_saveHeldBack = true;
    return;
  }
  ScheduleStore();
}

void TimerService::ScheduleStore() {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine the change stays pending, and a later Save or StorePendingChanges can still
  // pick it up.
  if (!engine) return;
  // A store queued on an engine that has since been replaced never runs: queue it again.
  if (m_storeScheduled && m_storeEngine == engine) return;
  m_storeScheduled = true;
  m_storeEngine = engine;
  // The posted callback can outlive the service. It holds a weak reference, which expires with
  // m_alive, instead of a bare this.
  std::weak_ptr<TimerService*> alive = m_alive;
  engine->PostToMainThread([alive] {
    const auto self = alive.lock();
    if (!self) return;
    TimerService& service = **self;
    // Cleared even when there is nothing to store; otherwise the next Save on this engine would
    // take a store for queued and never post one.
    service.m_storeScheduled = false;
    // A batch still open stores when it closes; a store since then left nothing to do.
    if (service.m_storePending && service.m_changeBatchDepth == 0) service.SaveNow();
  });
}

void TimerService::SaveNow() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  m_storePending = false;
  // Stays empty when the map is empty, which replaces the earlier list; Restore treats empty text
  // as no timers.
  std::string text;
  if (_timerMap.Count() > 0) {
    const UtcDateTime now = DateTimeUtils::DeviceUtcNow();
    // The array as the JSON library writes it: its elements' texts joined by commas, no blanks.
    text.push_back('[');
    bool first = true;
    for (const auto& [id, timer] : _timerMap) {
      // Timers whose id contains the marker are left out of the stored list once the clock says
      // they are over, whatever their Status. They remain in the map, so they vanish only after a
      // restart.
      const bool expiredDupe =
          id.find(kProgressionDupeMarker) != std::string::npos && SecondsLeftByClock(timer, now) <= 0.0;
      if (expiredDupe) continue;
      StoredTimer& stored = m_storedTimers[id];
      // Empty text means the lookup above has just created the entry, so there is nothing to reuse
      // yet.
      if (stored.text.empty() || !SameRecord(stored.data, timer)) {
        std::optional<std::string> json = QVJson::Serialize(timer);
        // A list that cannot be written leaves the stored timers as they were (the wrapper
        // reported it).
        if (!json) {
          // Removes the entry so that no empty or outdated text stays cached for this timer.
          m_storedTimers.erase(id);
          return;
        }
        stored.data = timer;
        stored.text = std::move(*json);
      }
      // Tracks what was written, not the position in the map: if the first of three timers is
      // skipped, the result is still [B,C] with no leading comma.
      if (!first) text.push_back(',');
      first = false;
      text += stored.text;
    }
    text.push_back(']');
  }
  platform::Preferences& preferences = engine->preferences();
  preferences.SetString(kPreferenceKey, std::move(text));
  if (!preferences.Save()) {
    platform::EngineLog::LogError("Timers could not be written to the preference store");
  }
}

void TimerService::Restore() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  const platform::Preferences& preferences = engine->preferences();
  if (!preferences.HasKey(kPreferenceKey)) return;
  const std::string text = preferences.GetString(kPreferenceKey);
  if (text.empty()) return;
  m_logger.Info("Persisted timer management data restored from disk.");
  // A text that is not a timer list leaves the map unchanged (the wrapper reports the error).
  const auto stored = QVJson::Deserialize<std::optional<std::vector<TimerData>>>(text);
  if (!stored) {
    platform::EngineLog::LogError(std::string("The stored timers could not be read (") + kPreferenceKey +
                                  "); the timers stay as they are");
    return;
  }
  for (const TimerData& timer : *stored) {
    // Timers already in the map win over stored ones, and of two stored with the same id the first
    // is kept. Status and remaining time come back as stored, with no check against the clock
    // here.
    if (timer.ID.empty() || _timerMap.ContainsKey(timer.ID)) continue;
    _timerMap.Add(timer.ID, timer);
  }
}

// ---- Listeners and ticking ----

bool TimerService::AddListener(const std::string& id, TimerCallback callback) {
  if (!callback || id.empty()) return false;
  TimerData* timer = _timerMap.Find(id);
  // Only a started timer can be listened to, so an expired one has to go through StartTimer first.
  if (!timer || timer->Status != EnumTimerStatus::STARTED) return false;
  _timerListenerList.push_back(TimerListener{id, std::move(callback)});
  // Gives the tick steps a current starting value. It may already be zero or less, in which case
  // the next step expires the timer and makes the last call.
  timer->RemainingTime = SecondsLeftByClock(*timer, DateTimeUtils::DeviceUtcNow());
  if (!_timerRoutine.IsRunning()) _timerRoutine = SceneAttachment::AttachRoutine(TickRoutine());
  return true;
}

void TimerService::RemoveListener(const std::string& id) {
  // Removes every listener of the timer. The id must not refer to an element of this list, since
  // erasing moves the elements while they are being compared.
  std::erase_if(_timerListenerList, [&](const TimerListener& listener) { return listener.TimerID == id; });
}

void TimerService::RemoveAllListeners() {
  _timerListenerList.clear();
}

bool TimerService::HasListener(const std::string& id) const {
  return std::any_of(_timerListenerList.begin(), _timerListenerList.end(),
                     [&](const TimerListener& listener) { return listener.TimerID == id; });
}

platform::Routine TimerService::TickRoutine() {
  double accumulator = 0.0;
  for (;;) {
    co_await platform::NextFrame{};
    const platform::Engine* engine = platform::Engine::Current();
    if (!engine) co_return;
    accumulator += engine->clock().unscaledDeltaTime();
    // A step needs more than one full second. A 2.5 s frame runs one step and leaves 1.5, so the
    // next frame runs another.
    if (accumulator <= 1.0) continue;
    TickListeners();
    // The rest carries over: a long frame is made up one step per frame.
    accumulator -= 1.0;
    if (_timerListenerList.empty()) {
      // Clearing the handle lets the next AddListener attach a new routine. After
      // RemoveAllListeners the routine runs on until a step finds the list empty.
      _timerRoutine = {};
      co_return;
    }
    NotifyListeners();
  }
}

void TimerService::TickListeners() {
  // Each listened timer is lowered once per step, however many listeners it has, in the order of
  // its first listener; every listener of a timer that runs out gets the last call. The timers that
  // run out in one step are stored together at its end.
  const ChangeBatch batch(*this);
  // The ids are copied because the loop below removes listeners and runs callbacks, both of which
  // can change the list.
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const TimerListener& listener : _timerListenerList) {
    if (seen.insert(listener.TimerID).second) ids.push_back(listener.TimerID);
  }
  for (const std::string& id : ids) {
    TimerData* timer = _timerMap.Find(id);
    if (!timer) {
      RemoveListener(id);
      continue;
    }
    // Starting at 2.5, the steps give 1.5, then 0.5, and the third step expires the timer.
    if (timer->RemainingTime >= 1.0) {
      timer->RemainingTime -= 1.0;
      continue;
    }
    timer->RemainingTime = 0.0;
    timer->Status = EnumTimerStatus::EXPIRED;
    // Read before any callback runs, since a callback may remove the timer and leave the pointer
    // dangling.
    const double duration = timer->Duration;
    Save();
    std::vector<TimerCallback> lastCalls;
    for (const TimerListener& listener : _timerListenerList) {
      if (listener.TimerID == id) lastCalls.push_back(listener.Callback);
    }
    // Removal comes before the calls, so a callback that restarts the timer and listens again
    // keeps its new listener.
    RemoveListener(id);
    for (const TimerCallback& callback : lastCalls) {
      CallListener(callback, id, duration, 0.0, EnumTimerStatus::EXPIRED);
    }
  }
}

void TimerService::NotifyListeners() {
  // A copy: callbacks may add or remove listeners and timers.
  const std::vector<TimerListener> listeners = _timerListenerList;
  for (const TimerListener& listener : listeners) {
    const TimerData* timer = _timerMap.Find(listener.TimerID);
    // An earlier callback in this pass may have removed the timer. A listener removed in the same
    // pass is still called as long as its timer exists.
    if (!timer) continue;
    // Copied out of the map so the values passed on do not depend on the entry surviving the
    // callback.
    const double duration = timer->Duration;
    const double remaining = timer->RemainingTime;
    const EnumTimerStatus status = timer->Status;
    CallListener(listener.Callback, listener.TimerID, duration, remaining, status);
  }
}

void TimerService::CallListener(const TimerCallback& callback, const std::string& id, double duration, double remaining,
                                EnumTimerStatus status) {
  // One failing screen must not stop the ticking of every other timer.
  try {
    callback(id, duration, remaining, status);
  } catch (const std::exception& error) {
    platform::EngineLog::LogException(error);
  }
}

// ---- Server time ----

UtcDateTime TimerService::UtcNow() const {
  // The offset is 0 until the first successful answer, so this equals device time until then.
  return DateTimeUtils::DeviceUtcNow() + DateTimeUtils::FromSeconds(m_remoteLocalTimeDelta);
}

void TimerService::UpdateRemoteTime() {
  // An explicit request replaces the waiting retry and restarts the delays from the first. If a
  // request is already in flight, RequestTime leaves it to finish.
  if (_retryTask.IsRunning()) SceneAttachment::KillRoutine(_retryTask);
  _retryTask = {};
  _retryCount = 0;
  RequestTime();
}

void TimerService::RequestTime() {
  if (_isMakingRequest) return;
  if (m_settings.timeEndpointUrl.empty()) {
    // A missing address takes the same path as a failed request, so it marks the time dirty and
    // schedules a retry.
    OnTimeError("no time endpoint is set");
    return;
  }
  // Set before the transport is used, so that an answer delivered from within Get could clear it
  // and not be overwritten afterwards.
  _isMakingRequest = true;
  try {
    m_httpAdapter = m_httpAdapterFactory(kRequestTimeoutSeconds);
    std::weak_ptr<TimerService*> alive = m_alive;
    m_httpAdapter->Get(
        m_settings.timeEndpointUrl,
        [alive](const ResponseData& response) {
          if (const auto self = alive.lock()) (*self)->OnTimeAnswer(response);
        },
        ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore, std::nullopt);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    // Has to be cleared before the retry is scheduled: RetryRoutine gives up when it sees a
    // request in flight.
    _isMakingRequest = false;
    OnTimeError(ExceptionText(error));
  }
}

void TimerService::OnTimeAnswer(const ResponseData& response) {
  // Cleared ahead of the destroyed check, so a service that is woken again can send requests.
  _isMakingRequest = false;
  if (m_destroyed) return;
  if (response.ErrorType != HttpError::None) {
    if (platform::IsBodyTooLargeError(response.ErrorMessage))
      m_logger.Warn("The server time answer was refused: {0}", response.ErrorMessage);
    OnTimeError("not 200");
    return;
  }
  const std::optional<std::int32_t> serverSeconds = ReadResponseTimestamp(response.Body);
  if (!serverSeconds) {
    // The body is never logged.
    m_logger.Warn("The server time answer has no readable responseTimestamp");
    OnTimeError("unreadable time answer");
    return;
  }
  OnTimeSuccess(*serverSeconds);
}

void TimerService::OnTimeSuccess(std::int32_t serverSeconds) {
  _retryCount = 0;
  m_remoteLastUpdatedTime = serverSeconds;
  m_remoteLastUpdatedLocalTime = DateTimeUtils::DeviceUtcNow();
  // Server 1700000060 against device 1700000000 gives +60, which UtcNow then adds to the device
  // clock. A device running ahead gives a negative offset.
  m_remoteLocalTimeDelta = static_cast<double>(static_cast<std::int64_t>(serverSeconds) -
                                               DateTimeExtensions::ToEpochSeconds(m_remoteLastUpdatedLocalTime));
  _remoteTimerDityFlag = false;
}

void TimerService::OnTimeError(const std::string& error) {
  m_logger.Info("--------------------->>> UpdateRemoteTime.Error {0}", error);
  _remoteTimerDityFlag = true;
  if (m_destroyed) return;
  // Keeps at most one retry waiting, however many errors arrive.
  if (_retryTask.IsRunning()) SceneAttachment::KillRoutine(_retryTask);
  _retryTask = SceneAttachment::AttachRoutine(RetryRoutine());
}

platform::Routine TimerService::RetryRoutine() {
  // Counts 0 to 7 index the eight delays, so these bounds must follow the size of _retryTimes. The
  // count rises after the wait: the first two failures each wait 1 s, the third 2 s, and from the
  // eighth on 30 s.
  const std::size_t index = static_cast<std::size_t>(std::clamp<std::int32_t>(_retryCount, 0, 7));
  co_await platform::WaitForSecondsRealtime{static_cast<double>(_retryTimes[index])};
  // Another request began during the wait; its own answer decides whether a further retry is
  // needed.
  if (_isMakingRequest) co_return;
  _retryCount = std::clamp<std::int32_t>(_retryCount + 1, 0, 7);
  try {
    RequestTime();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    // An exception that escapes RequestTime would otherwise end the chain; the next attempt waits
    // with the count already raised.
    _retryTask = SceneAttachment::AttachRoutine(RetryRoutine());
  }
}

}  // namespace ashvale
