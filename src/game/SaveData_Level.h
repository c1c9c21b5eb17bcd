#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/data/SaveData_Board.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/SaveData_Timer.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// Key numbers of the level record's sync object.
class SyncData_Level : public QVSyncObject {
 public:
  SyncData_Level() = default;
  SyncData_Level(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    CurrentPoints = 0,
    BoardData = 1,
    DrawnObjects = 2,
    Camera = 3,
    Goals = 4,
    PlayTime = 5,
    EnemyDirector = 6,
    RewardsSavedToFile = 7,
    MapVersion = 8,
    IsLevelComplete = 9,
    TimeRemaining = 10,
    NumTimePurchases = 11,
    AssetMapVersion = 12,
    HarvestStats = 13,
    DustBunnies = 14,
  };
};

// The saved state of one level: its file id is the level id. The board, its objects and the play
// state; the records of features that are not part of this build (camera, goals, enemy director,
// harvest orders, dust bunnies) are kept as the sync objects they were read as, so a save passes
// them on unchanged.
class SaveData_Level : public ISyncObject {
 public:
  SaveData_Level() = default;
  SaveData_Level(std::string fileId, const QVSyncObject& syncData) : m_fileId(std::move(fileId)) {
    SaveData_Level::Import(syncData);
  }

  std::string m_fileId;
  std::int32_t m_currentPoints = 0;
  SaveData_Board m_boardData;
  std::vector<SaveData_DrawnObject> m_drawnObjectsData;
  QVSyncObject m_cameraData;
  QVSyncObject m_goals;
  std::optional<SaveData_Timer> m_playTimeData;
  bool m_enemyDirector_exists = false;
  QVSyncObject m_enemyDirector;
  bool m_rewardsSavedToFile = false;
  // -1: written before maps had versions.
  std::int32_t m_mapVersion = -1;
  bool m_levelComplete = false;
  float m_timeRemaining = 0.0f;
  std::int32_t m_numTimePurchases = 0;
  std::string m_assetMapVersion;
  QVSyncObject m_harvestStats;
  QVSyncObject m_dustBunnies;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  QVSyncObject Export() const override;
  // Throws QVSyncReadError when a field holds a value of the wrong kind.
  void Import(const QVSyncObject& syncData) override;
};

}  // namespace ashvale
