#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/UberDictionary.h"

namespace ashvale {

class LevelData;

// One level of the developers' level registry.
struct LevelDataContainer {
  std::string LevelId;
  std::shared_ptr<LevelData> Level;
  bool OnWorldMap = false;
};

// The developers' registry of level data for level lists: levels by id, each marked when it is on
// the world map. The getters answer new lists in the registry's order. Nothing in the game fills it.
// The registry is the one of the game context in use, else the process one; a new one is empty.
class QVLevelDBService {
 public:
  static void AddLevelData(const std::string& id, std::shared_ptr<LevelData> level);
  static void SetLevelIsOnWorldMap(const std::string& id);
  static bool IsWorldMapLevelsInitialised() {
    return ContextSlot<QVLevelDBService>::Current().isWorldMapLevelsInitialised;
  }
  static std::vector<std::shared_ptr<LevelData>> GetAllLevels();
  static std::vector<std::shared_ptr<LevelData>> GetNonWorldMapLevels();
  static std::vector<std::shared_ptr<LevelData>> GetWorldMapLevels();
  static std::vector<std::shared_ptr<LevelData>> GetEventLevels();
  static std::vector<std::shared_ptr<LevelData>> GetTestLevels();
  static std::vector<std::shared_ptr<LevelData>> GetHomeLevels();

 private:
  static UberDictionary<std::string, LevelDataContainer>& levelData();

  UberDictionary<std::string, LevelDataContainer> m_levels{"Level Data", "QVLevelDBService"};
  bool isWorldMapLevelsInitialised = false;
};

}  // namespace ashvale
