/*
 * Loads the tutorial tips and logs the outcome; the promise resolves even when rows had errors.
 */
#include "game/TomeTipScriptLoadModule.h"

#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise TomeTipScriptLoadModule::ProtectedRun() {
  const TomeTipLoadResult result = TomeTipManager::LoadTips();
  // Two errors end the line with ", 2 rows skipped"; with none that ending is left out.
  platform::EngineLog::Log(
      "TomeTipManager: " + std::to_string(result.tips) + " tips with " + std::to_string(result.pages) +
      " further pages loaded" +
      (result.errors.empty() ? "" : ", " + std::to_string(result.errors.size()) + " rows skipped"));
  return platform::Promise::Resolved();
}

}  // namespace ashvale
