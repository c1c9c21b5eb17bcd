#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/DateTimeUtils.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the victory chest record's sync object.
class SyncData_VictoryChest : public QVSyncObject {
 public:
  SyncData_VictoryChest() = default;
  SyncData_VictoryChest(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { ChestPrefabName = 0, TimeUnlockStarted = 1, HasStartedUnlocking = 2 };
};

// One chest of the victory-chest inventory, kept in the player record: which chest and since when
// (a file time: 100-nanosecond units since 1601-01-01 UTC) it unlocks. The chest room's slot made
// from it is ToVictoryChestVO (game/chests/VictoryChestVO.h).
class SaveData_VictoryChest : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_VictoryChest() = default;
  explicit SaveData_VictoryChest(const QVSyncObject& syncData) { SaveData_VictoryChest::Import(syncData); }
  explicit SaveData_VictoryChest(QVBinaryReader& r) { SaveData_VictoryChest::Read(r); }

  // File-time ticks of 1970-01-01 UTC, and the last tick of the year 9999.
  static constexpr std::int64_t k_fileTimeOfUnixEpoch = 116'444'736'000'000'000;
  static constexpr std::int64_t k_maxFileTime = 2'650'467'743'999'999'999;

  // A UTC date as a file time, held to 1601-01-01 .. 9999-12-31.
  static std::int64_t ToFileTimeUtc(UtcDateTime time);
  // The UTC date of a file time; a value outside 0 .. k_maxFileTime is held to that range.
  static UtcDateTime FromFileTimeUtc(std::int64_t fileTime);

  std::optional<std::string> m_chestPrefabName;
  std::int64_t m_timeUnlockStarted = 0;
  bool m_hasStartedUnlocking = false;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The unlock start as signed decimal text.
  QVSyncObject Export() const override;
  // An unlock start that is absent or no number reads 0.
  void Import(const QVSyncObject& syncData) override;
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
