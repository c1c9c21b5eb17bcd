/*
 * Computes the game's clock from the device's local time and the attached timer service's offset,
 * and caches the result for the current engine frame. Attaching or detaching a service drops the
 * cached value, so a changed offset source counts at once, even within the same frame.
 */
#include "core/QVDate.h"

#include "core/ITimerService.h"
#include "platform/engine/Engine.h"

namespace ashvale {

namespace {

std::int64_t ComputeSynced(const ITimerService* service) {
  const double delta = service ? service->RemoteLocalTimeDelta() : 0.0;
  // Example: at 00:00:00 UTC on 1 January 1970, a device at UTC+2 reads 02:00:00; with a delta of
  // 5 seconds the result is 7205, not 5.
  const LocalDateTime local = DateTimeUtils::DeviceLocalNow() + DateTimeUtils::FromSeconds(delta);
  return QVDate::ToUnixTime(local);
}

}  // namespace

std::int64_t QVDate::CurrentUnixTimeInS_Synced() {
  const platform::Engine* engine = platform::Engine::Current();
  // With no engine there is no frame number to key the cache on, so each call computes afresh.
  if (!engine) return ComputeSynced(s_timerService);
  const std::int32_t frame = engine->clock().frameCount();
  if (!s_hasCachedValue || frame != _lastTimeUpdateFrame || s_cachedEngine != engine) {
    _lastTimeUpdateFrame = frame;
    s_cachedEngine = engine;
    _currentUnixTimeInS = ComputeSynced(s_timerService);
    s_hasCachedValue = true;
  }
  return _currentUnixTimeInS;
}

std::int64_t QVDate::ToUnixTime(UtcDateTime date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

std::int64_t QVDate::ToUnixTime(LocalDateTime date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

bool QVDate::IsSynced() {
  return s_timerService != nullptr && !s_timerService->isDirty();
}

void QVDate::AttachTimerService(ITimerService* service) {
  s_timerService = service;
  InvalidateCache();
}

void QVDate::DetachTimerService(const ITimerService* service) {
  // Only the attached service can be detached, so an older one destroyed late does not unhook its
  // replacement.
  if (service == nullptr || s_timerService != service) return;
  s_timerService = nullptr;
  InvalidateCache();
}

void QVDate::InvalidateCache() {
  s_hasCachedValue = false;
  s_cachedEngine = nullptr;
}

}  // namespace ashvale
