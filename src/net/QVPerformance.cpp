#include "net/QVPerformance.h"

#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void QVPerformance::EndSession() {
  if (!_activeMarker || _activeMarker->empty()) return;
  _activeMarker = MarkStop();
}

void QVPerformance::MarkStart(const std::string& markerName) {
  if (_activeMarker && !_activeMarker->empty()) (void)MarkStop();
  _activeMarker = markerName;
}

std::optional<std::string> QVPerformance::MarkStop() {
  if (!_activeMarker || _activeMarker->empty()) {
    LogWarning("MarkStop called without an active marker.");
    return std::nullopt;
  }
  std::optional<std::string> stopped = std::move(_activeMarker);
  _activeMarker.reset();
  return stopped;
}

void QVPerformance::MarkLaunchComplete() {
  if (_isLaunchComplete) {
    LogError("MarkLaunchComplete called more than once.");
    return;
  }
  _isLaunchComplete = true;
}

std::string QVPerformance::Tagged(std::string_view message) {
  platform::Engine* engine = platform::Engine::Current();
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
