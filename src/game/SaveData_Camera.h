#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Math.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the camera record's sync object.
class SyncData_Camera : public QVSyncObject {
 public:
  SyncData_Camera() = default;
  SyncData_Camera(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Position = 0, OrthoSize = 1 };
};

// Where the camera of a level (or the world map) stood and how far it was zoomed out.
class SaveData_Camera : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;
  // The smallest orthographic size a restored camera shows.
  static constexpr float k_minOrthographicSize = 1.0f;

  SaveData_Camera() = default;
  explicit SaveData_Camera(const QVSyncObject& syncData) { SaveData_Camera::Import(syncData); }
  explicit SaveData_Camera(QVBinaryReader& r) { SaveData_Camera::Read(r); }

  platform::Vector3 m_position;
  float m_orthographicSize = 0.0f;

  // The size to show: the saved one, never below k_minOrthographicSize.
  float RestoredOrthographicSize() const;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // An absent position reads 0, 0, 0; an absent size 0.
  void Import(const QVSyncObject& syncData) override;
  // Version 1, the position and the size.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
