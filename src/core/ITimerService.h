#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTimeUtils.h"
#include "core/IService.h"
#include "core/TimerData.h"

namespace ashvale {

// Called with the timer's id, its duration, its remaining time and its status.
using TimerCallback =
    std::function<void(const std::string& id, double duration, double remainingTime, EnumTimerStatus status)>;

// A listener of one timer's per-second notifications.
struct TimerListener {
  std::string TimerID;
  TimerCallback Callback;
};

// Whether AddTimer starts the new timer.
enum class TimerStart : std::uint8_t { No, Yes };

// Named countdown timers that survive restarts, ticked once per second for their listeners, and the
// measured offset between the game server's clock and the device's.
class ITimerService : public IService {
 public:
  // True while the server offset is not trustworthy.
  virtual bool isDirty() const = 0;

  // Ignored for an empty id or an id already present; otherwise kept, then started (start: Yes) or
  // saved.
  virtual void AddTimer(TimerData data, TimerStart start) = 0;
  // Changes between BeginChanges and its EndChanges are stored together once the outermost pair
  // ends (TimerChangeBatch holds one pair); pairs nest. A caller that adds or changes several
  // timers at once opens one, so the list is stored once for them.
  virtual void BeginChanges() {}
  virtual void EndChanges() {}
  // Stores at once the changes that wait to be stored (at quitting: no later frame stores them).
  virtual void StorePendingChanges() {}
  // A copy of the timer after its remaining time is recomputed from the clock; none when absent.
  virtual std::optional<TimerData> GetTimer(const std::string& id) = 0;
  virtual void RemoveTimer(const std::string& id) = 0;
  // The ids in map order; none when there is no timer.
  virtual std::optional<std::vector<std::string>> GetTimerIDList() const = 0;

  // False for an empty callback or id, an absent timer or one that is not STARTED.
  virtual bool AddListener(const std::string& id, TimerCallback callback) = 0;
  virtual void RemoveListener(const std::string& id) = 0;
  virtual void RemoveAllListeners() = 0;
  virtual bool HasListener(const std::string& id) const = 0;

  virtual void StartTimer(const std::string& id) = 0;
  virtual void StopTimer(const std::string& id) = 0;

  // Measures the server offset again, from the first entry of the retry schedule.
  virtual void UpdateRemoteTime() = 0;
  virtual bool IsRemoteTimeDirty() const = 0;
  virtual void MarkRemoteTimeDirty() = 0;
  virtual void MarkRemoteTimeClear() = 0;

  // The server's Unix seconds at the last successful measurement.
  virtual double RemoteLastUpdatedTime() const = 0;
  // The device's UTC time when that answer arrived.
  virtual UtcDateTime RemoteLastUpdatedLocalTime() const = 0;
  // Server minus device, in seconds; 0 until the first success, kept through failures.
  virtual double RemoteLocalTimeDelta() const = 0;
  // The device's UTC time plus RemoteLocalTimeDelta.
  virtual UtcDateTime UtcNow() const = 0;
};

// Holds back the storing of timer changes for its lifetime (BeginChanges ... EndChanges).
class TimerChangeBatch {
 public:
  explicit TimerChangeBatch(ITimerService& service) : m_service(service) { m_service.BeginChanges(); }
  ~TimerChangeBatch() { m_service.EndChanges(); }
  TimerChangeBatch(const TimerChangeBatch&) = delete;
  TimerChangeBatch& operator=(const TimerChangeBatch&) = delete;

 private:
  ITimerService& m_service;
};

}  // namespace ashvale
