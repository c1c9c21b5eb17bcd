#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the level statistics record's sync object.
class SyncData_LevelStats : public QVSyncObject {
 public:
  SyncData_LevelStats() = default;
  SyncData_LevelStats(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    TimesWon = 0,
    TimesLost = 1,
    MaxStarsAchieved = 2,
    HighScore = 3,
    BestTime = 4,
    TimesWonSinceLastReward = 5,
    NumProgressRewardsCollected = 6,
    TimesExitedWithoutEnd = 7,
  };
};

// The player's progress on one level, saved under the level id followed by "_stats" (the caller
// names the file). A new record holds zero in every value.
class SaveData_LevelStats : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 4;

  // The eight values in key order; without arguments every value is 0.
  explicit SaveData_LevelStats(std::int32_t timesWon = 0, std::int32_t timesLost = 0, std::int32_t maxStars = 0,
                               std::int32_t highScore = 0, float bestTime = 0.0f, std::int32_t winsSinceReward = 0,
                               std::int32_t rewardsCollected = 0, std::int32_t timesExited = 0)
      : m_timesWon(timesWon),
        m_timesLost(timesLost),
        m_maxStarsAchieved(maxStars),
        m_highScore(highScore),
        m_bestTime(bestTime),
        m_timesWonSinceLastReward(winsSinceReward),
        m_numProgressRewardsCollected(rewardsCollected),
        m_timesExitedWithoutEnd(timesExited) {}
  explicit SaveData_LevelStats(const QVSyncObject& syncData) { SaveData_LevelStats::Import(syncData); }
  explicit SaveData_LevelStats(QVBinaryReader& r) { SaveData_LevelStats::Read(r); }

  std::int32_t m_timesWon = 0;
  std::int32_t m_timesLost = 0;
  std::int32_t m_maxStarsAchieved = 0;
  std::int32_t m_highScore = 0;
  float m_bestTime = 0.0f;
  std::int32_t m_timesWonSinceLastReward = 0;
  std::int32_t m_numProgressRewardsCollected = 0;
  std::int32_t m_timesExitedWithoutEnd = 0;

  // "m_timesWon: 1, m_timesLost: 0, ..." for logs.
  std::string ToString() const;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // All eight keys.
  QVSyncObject Export() const override;
  // An absent key reads 0.
  void Import(const QVSyncObject& syncData) override;
  // Version 4 and the eight values in key order.
  void Write(QVBinaryWriter& w) const override;
  // Versions 0 to 4: versions 1 and 2 carry an old list and number that are dropped; before version 4
  // the times-exited count reads 1.
  void Read(QVBinaryReader& r) override;

  friend bool operator==(const SaveData_LevelStats& a, const SaveData_LevelStats& b) {
    return a.m_timesWon == b.m_timesWon && a.m_timesLost == b.m_timesLost &&
           a.m_maxStarsAchieved == b.m_maxStarsAchieved && a.m_highScore == b.m_highScore &&
           a.m_bestTime == b.m_bestTime && a.m_timesWonSinceLastReward == b.m_timesWonSinceLastReward &&
           a.m_numProgressRewardsCollected == b.m_numProgressRewardsCollected &&
           a.m_timesExitedWithoutEnd == b.m_timesExitedWithoutEnd;
  }
};

}  // namespace ashvale
