#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the camp statistics record's sync object.
class SyncData_HomeStats : public QVSyncObject {
 public:
  SyncData_HomeStats() = default;
  SyncData_HomeStats(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    DragonPower = 0,
    UnhealedLand = 1,
    HealedLand = 2,
    FogTilesLeft = 3,
    RunningScore = 4,
    BestDragon1 = 5,
    BestDragon2 = 6,
    BestDragon3 = 7,
    StarsEarned = 8,
    HomeSleepDiscount = 9,
    BestHomeId = 10,
  };
};

// The camp statistics, one record for all camps under the file id "_homeStats"; the camp writes it
// when it saves and the level table reads it back.
class SaveData_HomeStats : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::string_view ID = "_homeStats";
  static constexpr std::int32_t Format = 2;

  SaveData_HomeStats() = default;
  explicit SaveData_HomeStats(const QVSyncObject& syncData) { SaveData_HomeStats::Import(syncData); }
  explicit SaveData_HomeStats(QVBinaryReader& r) { SaveData_HomeStats::Read(r); }

  std::int32_t m_dragonPower = 0;
  std::int32_t m_unhealedLand = 0;
  std::int32_t m_healedLand = 0;
  std::int32_t m_fogTilesLeft = 0;
  std::int32_t m_runningScore = 0;
  std::string m_bestDragon1;
  std::string m_bestDragon2;
  std::string m_bestDragon3;
  std::int32_t m_starsEarned = 0;
  std::int32_t m_homeSleepDiscount = 1;
  std::string m_bestHomeId = "MonsterHouse_1";
  // The dragon house's mood points: held in memory only, never exported or written.
  std::int32_t m_moodPoints = 0;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return std::string(ID); }
  // All eleven keys.
  QVSyncObject Export() const override;
  // An absent key reads 0 or the empty text (the sleep discount too: 0, not 1).
  void Import(const QVSyncObject& syncData) override;
  // Version 2 and the eleven values in key order.
  void Write(QVBinaryWriter& w) const override;
  // Version 1 keeps the sleep discount 1 and the best home "MonsterHouse_1".
  void Read(QVBinaryReader& r) override;

  friend bool operator==(const SaveData_HomeStats& a, const SaveData_HomeStats& b) {
    return a.m_dragonPower == b.m_dragonPower && a.m_unhealedLand == b.m_unhealedLand &&
           a.m_healedLand == b.m_healedLand && a.m_fogTilesLeft == b.m_fogTilesLeft &&
           a.m_runningScore == b.m_runningScore && a.m_bestDragon1 == b.m_bestDragon1 &&
           a.m_bestDragon2 == b.m_bestDragon2 && a.m_bestDragon3 == b.m_bestDragon3 &&
           a.m_starsEarned == b.m_starsEarned && a.m_homeSleepDiscount == b.m_homeSleepDiscount &&
           a.m_bestHomeId == b.m_bestHomeId && a.m_moodPoints == b.m_moodPoints;
  }
};

}  // namespace ashvale
