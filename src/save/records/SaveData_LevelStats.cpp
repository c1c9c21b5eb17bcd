/*
 * Converts one level's statistics to a line of text, to a keyed sync object and to a versioned
 * binary stream. Export and Import match values by key number, while Write and Read depend on
 * using the same sequence. Read also accepts older layouts and chooses the fields by the version
 * at the head of the stream.
 */
#include "save/records/SaveData_LevelStats.h"

#include <sstream>
#include <vector>

namespace ashvale {

using LevelStatsKeys = SyncData_LevelStats::Keys;

std::string SaveData_LevelStats::ToString() const {
  std::ostringstream text;
  text << "m_timesWon: " << m_timesWon << ", m_timesLost: " << m_timesLost
       << ", m_maxStarsAchieved: " << m_maxStarsAchieved << ", m_highScore: " << m_highScore
       << ", m_bestTime: " << m_bestTime << ", m_timesWonSinceLastReward: " << m_timesWonSinceLastReward
       << ", m_numProgressRewardsCollected: " << m_numProgressRewardsCollected
       << ", m_timesExitedWithoutEnd: " << m_timesExitedWithoutEnd;
  return text.str();
}

QVSyncObject SaveData_LevelStats::Export() const {
  SyncData_LevelStats data;
  data.SetValue(LevelStatsKeys::TimesWon, m_timesWon);
  data.SetValue(LevelStatsKeys::TimesLost, m_timesLost);
  data.SetValue(LevelStatsKeys::MaxStarsAchieved, m_maxStarsAchieved);
  data.SetValue(LevelStatsKeys::HighScore, m_highScore);
  data.SetValue(LevelStatsKeys::BestTime, m_bestTime);
  data.SetValue(LevelStatsKeys::TimesWonSinceLastReward, m_timesWonSinceLastReward);
  data.SetValue(LevelStatsKeys::NumProgressRewardsCollected, m_numProgressRewardsCollected);
  data.SetValue(LevelStatsKeys::TimesExitedWithoutEnd, m_timesExitedWithoutEnd);
  return data;
}

void SaveData_LevelStats::Import(const QVSyncObject& syncData) {
  m_timesWon = syncData.GetInt(LevelStatsKeys::TimesWon);
  m_timesLost = syncData.GetInt(LevelStatsKeys::TimesLost);
  m_maxStarsAchieved = syncData.GetInt(LevelStatsKeys::MaxStarsAchieved);
  m_highScore = syncData.GetInt(LevelStatsKeys::HighScore);
  m_bestTime = syncData.GetFloat(LevelStatsKeys::BestTime);
  m_timesWonSinceLastReward = syncData.GetInt(LevelStatsKeys::TimesWonSinceLastReward);
  m_numProgressRewardsCollected = syncData.GetInt(LevelStatsKeys::NumProgressRewardsCollected);
  m_timesExitedWithoutEnd = syncData.GetInt(LevelStatsKeys::TimesExitedWithoutEnd);
}

// A new value goes at the end, with a higher Format and a matching version test in Read.
void SaveData_LevelStats::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_timesWon);
  w.Write(m_timesLost);
  w.Write(m_maxStarsAchieved);
  w.Write(m_highScore);
  w.Write(m_bestTime);
  w.Write(m_timesWonSinceLastReward);
  w.Write(m_numProgressRewardsCollected);
  w.Write(m_timesExitedWithoutEnd);
}

// Starts from an all-zero record, so a value the file lacks cannot linger from an earlier load.
void SaveData_LevelStats::Read(QVBinaryReader& r) {
  *this = SaveData_LevelStats();
  const std::int32_t v = r.ReadInt32();
  // Files older than the times-exited count take it as 1.
  if (v < 4) m_timesExitedWithoutEnd = 1;
  // A version 0 file gives zeros and a times-exited count of 1.
  if (v < 1) return;
  m_timesWon = r.ReadInt32();
  m_timesLost = r.ReadInt32();
  m_maxStarsAchieved = r.ReadInt32();
  m_highScore = r.ReadInt32();
  m_bestTime = r.ReadSingle();
  // The two dropped values still have to be read, since in a version 2 file the reward values lie
  // right behind them.
  if (v == 1 || v == 2) {
    (void)r.ReadList<std::string>();
    (void)r.ReadInt32();
  }
  if (v >= 2) {
    m_timesWonSinceLastReward = r.ReadInt32();
    m_numProgressRewardsCollected = r.ReadInt32();
  }
  // A version 3 file skips this and keeps the 1 set above.
  if (v >= 4) m_timesExitedWithoutEnd = r.ReadInt32();
}

}  // namespace ashvale
