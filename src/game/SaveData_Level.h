#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/data/SaveData_Board.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/SaveData_Timer.h"
#include "game/SaveData_Camera.h"
#include "save/records/SaveData_DustBunnies.h"
#include "game/SaveData_EnemyDirector.h"
#include "game/SaveData_Goal.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_HarvestStats.h"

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

  // Whether a level file's object still holds a level: it is not empty and its object list holds at
  // least one entry. The save engine's progress-loss guard asks it of a new camp file.
  static bool HasData(const QVSyncObject& syncData);
};

// The saved state of one level: its file id is the level id. The board, its objects, the camera, the
// star goals, the play timer, the enemy director, the challenge clock, the harvest orders and the
// dust bunnies. The parts no system of this build restores yet are kept as read, so a save passes
// them on unchanged.
class SaveData_Level : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 8;
  static constexpr const char* k_noDrawnObjectsWarning = "Drawn objects not found in level data import!!";

  SaveData_Level() = default;
  SaveData_Level(std::string fileId, const QVSyncObject& syncData) : m_fileId(std::move(fileId)) {
    SaveData_Level::Import(syncData);
  }
  explicit SaveData_Level(const QVSyncObject& syncData) { SaveData_Level::Import(syncData); }
  explicit SaveData_Level(QVBinaryReader& r) { SaveData_Level::Read(r); }

  // The map version at the head of a legacy level file: -1 for files of format 4 or lower. Reads
  // nothing beyond it.
  static std::int32_t ReadOnlyToMapVersion(QVBinaryReader& r);

  // The file the caller saves it under (the level id); the record itself names none.
  std::string m_fileId;
  std::int32_t m_currentPoints = 0;
  // The record loaded for the level being built: set while the level's board and state are rebuilt
  // from its save, none otherwise.
  static inline std::shared_ptr<const SaveData_Level> CurrentLoadedData;
  // Drops CurrentLoadedData once the level is built and lets the runtime collect what it held.
  static void DisposeLoadedData();

  // Whether the board part is set: a record made in memory has none, and a file without it leaves it
  // out again.
  bool m_exists_boardData = false;
  SaveData_Board m_boardData;
  // Whether the object list is set: it is written when set or when it holds objects, so a record
  // made in memory writes no object list.
  bool m_exists_drawnObjectsData = false;
  std::vector<SaveData_DrawnObject> m_drawnObjectsData;
  std::optional<SaveData_Camera> m_cameraData;
  std::optional<std::vector<SaveData_Goal>> m_goals;
  std::optional<SaveData_Timer> m_playTimeData;
  bool m_enemyDirector_exists = false;
  std::optional<SaveData_EnemyDirector> m_enemyDirector;
  bool m_rewardsSavedToFile = false;
  // -1 in a record built in memory; an imported record without the key holds 0.
  std::int32_t m_mapVersion = -1;
  bool m_levelComplete = false;
  float m_timeRemaining = 0.0f;
  std::int32_t m_numTimePurchases = 0;
  std::optional<std::string> m_assetMapVersion = std::string();
  std::optional<SaveData_HarvestStats> m_harvestStats = SaveData_HarvestStats();
  std::optional<SaveData_DustBunnies> m_dustBunnies = SaveData_DustBunnies();

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  // Objects without a template name are left out; the objects are keyed by the low 32 bits of their
  // GUID (by the whole GUID where those collide), the goals by their local id (a goal without one is
  // left out with a log line).
  QVSyncObject Export() const override;
  // Throws QVSyncReadError when a field holds a value of the wrong kind.
  void Import(const QVSyncObject& syncData) override;
  // The legacy binary form at version 8 with every part present.
  void Write(QVBinaryWriter& w) const override;
  // The legacy binary form of versions 0 to 8. A goal, the format-4 group (play timer, enemy director,
  // rewards flag) or the format-6 flag that fails to read is reported and replaced by its default;
  // any other failure ends the read with a QVBinaryException.
  void Read(QVBinaryReader& r) override;
};

// Key numbers of the map-version record's sync object.
class SyncData_LevelVersion : public QVSyncObject {
 public:
  SyncData_LevelVersion() = default;
  SyncData_LevelVersion(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Version = 0 };
};

// The map version found at the head of a legacy level file.
class SaveData_LevelVersion : public ISyncObject, public IBinarySerialization {
 public:
  std::int32_t version = 0;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Writes nothing: the form is only read.
  void Write(QVBinaryWriter& w) const override;
  // The format version, and the map version when the format is above 4 (0 otherwise).
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
