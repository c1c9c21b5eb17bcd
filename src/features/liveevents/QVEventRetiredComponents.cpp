/*
 * Each component here acts only when it wakes: the debug one asks the engine to destroy it, while
 * the others log one shared deprecation error and are otherwise left as they are.
 */
#include "features/liveevents/QVEventRetiredComponents.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr const char* kDeprecated = "Competition events are deprecated!";

}  // namespace

void QVEventEngineDebug::Awake() { engine().Destroy(this); }

void PuzzleEventMagicButton::Awake() { platform::EngineLog::LogError(kDeprecated); }
void QVBoostersController::Awake() { platform::EngineLog::LogError(kDeprecated); }
void QVScorePuzzleLevelController::Awake() { platform::EngineLog::LogError(kDeprecated); }
void Component_Competition_ScoreThreshold::Awake() { platform::EngineLog::LogError(kDeprecated); }

}  // namespace ashvale
