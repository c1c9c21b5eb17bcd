#include "game/LevelDataScriptLoadModule.h"

#include <optional>
#include <stdexcept>

#include "game/LevelDataManager.h"
#include "game/LevelSaveFile.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVUnreadableRow.h"

namespace ashvale {

platform::Promise LevelDataScriptLoadModule::ProtectedRun() {
  const LevelDataLoadResult result = LevelDataManager::LoadLevelData();
  if (!result.Ok()) throw std::runtime_error(result.message);
  platform::EngineLog::Log("LevelDataManager: " + std::to_string(result.levelsLoaded) + " levels loaded, " +
                           std::to_string(LevelDataManager::TotalStarsEarned()) + " stars earned");
  // A level save that is stored but does not read stops the load here, before anything is saved:
  // met later, its level would be rebuilt from its map or its save given up.
  const std::optional<QVUnreadableRow> unreadable = LevelSaveFile::FindUnreadable(LevelDataManager::AllLevelIDs());
  if (unreadable) {
    ReportUnreadableRow(*unreadable);
    throw QVUnreadableRowError(*unreadable);
  }
  return platform::Promise::Resolved();
}

}  // namespace ashvale
