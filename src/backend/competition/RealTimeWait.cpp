/*
 * Hands the delay unchanged to the engine's real-time wait.
 */
#include "backend/competition/RealTimeWait.h"

#include "platform/engine/EngineTime.h"

namespace ashvale {

platform::Task<void> WaitRealTime(std::chrono::milliseconds delay) { return platform::WaitEngineRealtime(delay); }

}  // namespace ashvale
