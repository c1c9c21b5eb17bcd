#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_Camera : public QVSyncObject {
 public:
  enum Keys : int { Position = 0, OrthoSize = 1 };
};

// A camera's position (world units) and orthographic size, nested in the world-map record.
class SaveData_Camera : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_Camera() = default;
  SaveData_Camera(const platform::Vector3& position, float orthographicSize)
      : m_position(position), m_orthographicSize(orthographicSize) {}
  explicit SaveData_Camera(const QVSyncObject& syncData) { SaveData_Camera::Import(syncData); }

  // Version 1: the three position numbers and the size; an older version reads nothing more.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // A missing position reads as the origin, a missing size as 0.
  void Import(const QVSyncObject& syncData) override;

  platform::Vector3 m_position;
  float m_orthographicSize = 0.0f;
};

}  // namespace ashvale
