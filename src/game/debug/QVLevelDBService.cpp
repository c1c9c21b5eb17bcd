/*
 * Keeps a registry of levels by id in the current context and answers filtered lists of them.
 * Levels are added first and marked as on the world map afterwards; each getter then walks the
 * whole registry with its own test. The lists are new, but their pointers share the registered
 * level objects.
 */
#include "game/debug/QVLevelDBService.h"

#include <utility>

#include "game/LevelData.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// Keep judges the container and not the level, so a test can use the world-map mark, and one that
// reads the level has to check its pointer first.
template <class Keep>
std::vector<std::shared_ptr<LevelData>> Levels(const UberDictionary<std::string, LevelDataContainer>& levels,
                                               Keep keep) {
  std::vector<std::shared_ptr<LevelData>> out;
  for (const auto& [id, container] : levels)
    if (keep(container)) out.push_back(container.Level);
  return out;
}

}  // namespace

UberDictionary<std::string, LevelDataContainer>& QVLevelDBService::levelData() {
  return ContextSlot<QVLevelDBService>::Current().m_levels;
}

void QVLevelDBService::AddLevelData(const std::string& id, std::shared_ptr<LevelData> level) {
  // A level enters unmarked, so its world-map mark can only be set after this call.
  levelData().Set(id, LevelDataContainer{id, std::move(level), false});
}

void QVLevelDBService::SetLevelIsOnWorldMap(const std::string& id) {
  LevelDataContainer* container = levelData().Find(id);
  if (!container) {
    static Logger& log = Logger::Factory::Create("ashvale.QVLevelDBService");
    log.Error("[QVLevelTestToolService] Level " + id + " is not in the list, couldn't mark as on world map");
    return;
  }
  container->OnWorldMap = true;
  // Set by the first successful mark, so it tells that some level was marked, not that all of them
  // were.
  ContextSlot<QVLevelDBService>::Current().isWorldMapLevelsInitialised = true;
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetAllLevels() {
  // No pointer check here, so a level registered as null is listed as null.
  return Levels(levelData(), [](const LevelDataContainer&) { return true; });
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetNonWorldMapLevels() {
  return Levels(levelData(), [](const LevelDataContainer& c) { return !c.OnWorldMap; });
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetWorldMapLevels() {
  return Levels(levelData(), [](const LevelDataContainer& c) { return c.OnWorldMap; });
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetEventLevels() {
  return Levels(levelData(), [](const LevelDataContainer& c) { return c.Level && c.Level->IsEventLevel(); });
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetTestLevels() {
  return Levels(levelData(), [](const LevelDataContainer& c) { return c.Level && c.Level->IsTest; });
}

std::vector<std::shared_ptr<LevelData>> QVLevelDBService::GetHomeLevels() {
  return Levels(levelData(), [](const LevelDataContainer& c) { return c.Level && c.Level->IsDragonHouseLevel(); });
}

}  // namespace ashvale
