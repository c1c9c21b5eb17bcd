#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/AbstractService.h"
#include "core/ITimerService.h"
#include "core/JsonRecord.h"
#include "core/UberDictionary.h"
#include "net/IHttpAdapter.h"
#include "net/TimerServiceSettings.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class Logger;

// The server's answer to a time request.
struct TimeResponse {
  std::string status;
  std::int32_t responseTimestamp = 0;  // Unix seconds

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"status", &TimeResponse::status},
                      JsonField{"responseTimestamp", &TimeResponse::responseTimestamp}};
  }
};

// The framework service behind ITimerService.
//
// Timers: kept by id in map order and stored as a JSON array under the preference
// "av__timermanager" (flushed at once); restored when the service starts. Changes are stored
// together at the start of the next frame, so any number of changes in one frame write the list
// once, and a process killed mid-frame loses at most the changes of that frame. Changes made inside
// a ChangeBatch are stored when the outermost batch closes. A store serialises only the timers that
// changed since the last one; the others reuse their stored text. Destroy stores what is pending.
// While any
// timer has a listener, a routine on the scene host lowers each listened timer by one second per
// second of unscaled frame time and tells its listeners; a timer that runs out is marked EXPIRED,
// saved, and its listeners get one last call and are removed.
//
// Server time: a GET of the time endpoint (3 s time-out) answers the server's Unix seconds; the
// offset server minus device is kept until the next success. A failure marks it dirty and retries
// after 1, 1, 2, 3, 5, 10, 15 and then 30 seconds of unscaled time; one success resets the
// schedule. At most one request is in flight.
//
// Main thread only. The service attaches itself to QVDate when it wakes, so the synchronised clock
// adds its offset.
class TimerService final : public AbstractService, public ITimerService {
 public:
  using HttpAdapterFactory = std::function<std::unique_ptr<IHttpAdapter>(float timeoutSeconds)>;

  static constexpr const char* kPreferenceKey = "av__timermanager";
  static constexpr const char* kProgressionDupeMarker = "ProgressionDupe_Case";
  static constexpr float kRequestTimeoutSeconds = 3.0f;
  // The time answer is one small JSON object; a longer one is refused while it downloads.
  static constexpr std::size_t kMaxTimeAnswerBytes = 64 * 1024;
  static constexpr std::array<std::int32_t, 8> _retryTimes = {1, 1, 2, 3, 5, 10, 15, 30};

  // The factory builds the transport of each time request; by default the engine's older request
  // object over the scene host's routines, capped at kMaxTimeAnswerBytes.
  explicit TimerService(TimerServiceSettings settings = {}, HttpAdapterFactory httpAdapterFactory = {});
  ~TimerService() override;

  // Holds back the storing of timer changes until it (and every batch around it) closes; the list is
  // then stored at once if anything changed. Batches nest.
  using ChangeBatch = TimerChangeBatch;
  void BeginChanges() override;
  void EndChanges() override;
  void StorePendingChanges() override;

  // IService: Awake creates the empty map and listener list and attaches to QVDate; Start restores
  // the stored timers; Destroy stops the ticking and retry routines and detaches from QVDate.
  void Awake() override;
  void Start() override;
  void Destroy() override;

  bool isDirty() const override { return _remoteTimerDityFlag; }

  void AddTimer(TimerData data, TimerStart start) override;
  std::optional<TimerData> GetTimer(const std::string& id) override;
  void RemoveTimer(const std::string& id) override;
  std::optional<std::vector<std::string>> GetTimerIDList() const override;

  bool AddListener(const std::string& id, TimerCallback callback) override;
  void RemoveListener(const std::string& id) override;
  void RemoveAllListeners() override;
  bool HasListener(const std::string& id) const override;

  void StartTimer(const std::string& id) override;
  void StopTimer(const std::string& id) override;

  void UpdateRemoteTime() override;
  bool IsRemoteTimeDirty() const override { return _remoteTimerDityFlag; }
  void MarkRemoteTimeDirty() override { _remoteTimerDityFlag = true; }
  void MarkRemoteTimeClear() override { _remoteTimerDityFlag = false; }

  double RemoteLastUpdatedTime() const override { return m_remoteLastUpdatedTime; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return m_remoteLastUpdatedLocalTime; }
  double RemoteLocalTimeDelta() const override { return m_remoteLocalTimeDelta; }
  UtcDateTime UtcNow() const override;

  // Observation for diagnostics and tests.
  bool IsMakingRequest() const { return _isMakingRequest; }
  std::int32_t RetryCount() const { return _retryCount; }
  bool IsTicking() const { return _timerRoutine.IsRunning(); }
  bool IsRetryPending() const { return _retryTask.IsRunning(); }
  std::size_t ListenerCount() const { return _timerListenerList.size(); }

 private:
  // Stores the timers at the start of the next frame, or at the end of the open change batch.
  void Save();
  void SaveNow();
  // Runs the store asked for by Save, once per frame.
  void ScheduleStore();
  void Restore();
  // Remaining time from the clock (GetTimer); nothing is saved.
  static void UpdateRemainingTime(TimerData& timer);

  platform::Routine TickRoutine();
  void TickListeners();
  void NotifyListeners();
  void CallListener(const TimerCallback& callback, const std::string& id, double duration, double remaining,
                    EnumTimerStatus status);

  void RequestTime();
  void OnTimeAnswer(const ResponseData& response);
  void OnTimeSuccess(std::int32_t serverSeconds);
  void OnTimeError(const std::string& error);
  platform::Routine RetryRoutine();
  void StopRoutines();

  TimerServiceSettings m_settings;
  HttpAdapterFactory m_httpAdapterFactory;
  Logger& m_logger;
  // Tells callbacks of requests still in flight whether this service is alive.
  std::shared_ptr<TimerService*> m_alive;
  bool m_destroyed = false;
  int m_changeBatchDepth = 0;
  bool m_saveHeldBack = false;
  bool m_storePending = false;    // a change waits to be stored
  bool m_storeScheduled = false;  // a store is queued for the next frame
  const platform::Engine* m_storeEngine = nullptr;  // the engine it is queued on
  // Each timer as it was last stored, with its JSON text: a store serialises only timers that differ.
  struct StoredTimer {
    TimerData data;
    std::string text;
  };
  std::unordered_map<std::string, StoredTimer> m_storedTimers;

  UberDictionary<std::string, TimerData> _timerMap;
  std::vector<TimerListener> _timerListenerList;
  platform::RoutineHandle _timerRoutine;
  double m_remoteLastUpdatedTime = 0.0;
  UtcDateTime m_remoteLastUpdatedLocalTime{};
  double m_remoteLocalTimeDelta = 0.0;
  platform::RoutineHandle _retryTask;
  bool _isMakingRequest = false;
  std::int32_t _retryCount = 0;
  bool _remoteTimerDityFlag = true;
  std::unique_ptr<IHttpAdapter> m_httpAdapter;  // the transport of the latest request
};

}  // namespace ashvale
