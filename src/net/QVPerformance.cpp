/*
 * Tracks at most one active marker and a launch flag in a shared slot reached through Held, and
 * writes log lines with a time and tag. An empty marker name counts as no marker throughout.
 */
#include "net/QVPerformance.h"

#include "core/ContextSlot.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

QVPerformance::Kept& QVPerformance::Held() { return ContextSlot<Kept>::Current(); }

void QVPerformance::EndSession() {
  if (!Held().activeMarker || Held().activeMarker->empty()) return;
  // MarkStop clears the marker and returns its name, which is stored back at once. The check above
  // keeps its warning from appearing when nothing is active.
  Held().activeMarker = MarkStop();
}

void QVPerformance::MarkStart(const std::string& markerName) {
  // Checked first because MarkStop warns when no marker is active.
  if (Held().activeMarker && !Held().activeMarker->empty()) (void)MarkStop();
  Held().activeMarker = markerName;
}

std::optional<std::string> QVPerformance::MarkStop() {
  if (!Held().activeMarker || Held().activeMarker->empty()) {
    LogWarning("MarkStop called without an active marker.");
    return std::nullopt;
  }
  std::optional<std::string> stopped = std::move(Held().activeMarker);
  // A moved-from optional still holds a value, so only the reset makes it empty.
  Held().activeMarker.reset();
  return stopped;
}

void QVPerformance::MarkLaunchComplete() {
  if (Held().isLaunchComplete) {
    LogError("MarkLaunchComplete called more than once.");
    return;
  }
  Held().isLaunchComplete = true;
}

std::string QVPerformance::Tagged(std::string_view message) {
  platform::Engine* engine = platform::Engine::Current();
  // Without a current engine the time reads 0, so messages can still be logged.
  const float seconds = engine ? static_cast<float>(engine->clock().realtimeSinceStartup()) : 0.0f;
  return TextFormat::Format("[{0}] [GameBench] {1}", seconds, message);
}

void QVPerformance::Log(std::string_view message) {
  platform::EngineLog::Log(Tagged(message));
}
void QVPerformance::LogWarning(std::string_view message) {
  platform::EngineLog::LogWarning(Tagged(message));
}
void QVPerformance::LogError(std::string_view message) {
  platform::EngineLog::LogError(Tagged(message));
}

}  // namespace ashvale
