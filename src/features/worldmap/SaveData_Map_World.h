#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/SaveData_Camera.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_WorldMap : public QVSyncObject {
 public:
  enum Keys : int { Camera = 0, MostRecentLevel = 1, LevelMetadata = 2 };
};

// The world map's save file "_WorldMap": the map camera and the level the player entered last.
// Key 2 is written only by the new-player seed and never read.
class SaveData_Map_World : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "_WorldMap";
  static constexpr std::int32_t Format = 1;

  SaveData_Map_World() = default;
  explicit SaveData_Map_World(QVBinaryReader& r) { SaveData_Map_World::Read(r); }

  // Version 1: the camera, then the level id (a missing camera is written at the origin, a missing
  // id as the empty text: the binary form has no "none").
  void Write(QVBinaryWriter& w) const override;
  // A version below 1 leaves both fields unset.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  // Key 0 only with camera data; key 1 always (none stays none).
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<SaveData_Camera> m_cameraData;
  std::optional<std::string> m_mostRecentLevelID;
};

}  // namespace ashvale
