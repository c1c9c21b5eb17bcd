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

}  // namespace ashvale
