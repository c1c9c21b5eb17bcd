/*
 * Stores the home statistics in two forms: a keyed sync object and a versioned binary stream. The
 * keyed form ties values to key numbers, while the binary form depends on Write and Read handling
 * the fields in the same order.
 */
#include "save/records/SaveData_HomeStats.h"

namespace ashvale {

using HomeStatsKeys = SyncData_HomeStats::Keys;

QVSyncObject SaveData_HomeStats::Export() const {
  SyncData_HomeStats data;
  data.SetValue(HomeStatsKeys::DragonPower, m_dragonPower);
  data.SetValue(HomeStatsKeys::UnhealedLand, m_unhealedLand);
  data.SetValue(HomeStatsKeys::HealedLand, m_healedLand);
  data.SetValue(HomeStatsKeys::FogTilesLeft, m_fogTilesLeft);
  data.SetValue(HomeStatsKeys::RunningScore, m_runningScore);
  data.SetValue(HomeStatsKeys::BestDragon1, m_bestDragon1);
  data.SetValue(HomeStatsKeys::BestDragon2, m_bestDragon2);
  data.SetValue(HomeStatsKeys::BestDragon3, m_bestDragon3);
  data.SetValue(HomeStatsKeys::StarsEarned, m_starsEarned);
  data.SetValue(HomeStatsKeys::HomeSleepDiscount, m_homeSleepDiscount);
  data.SetValue(HomeStatsKeys::BestHomeId, m_bestHomeId);
  return data;
}

void SaveData_HomeStats::Import(const QVSyncObject& syncData) {
  m_dragonPower = syncData.GetInt(HomeStatsKeys::DragonPower);
  m_unhealedLand = syncData.GetInt(HomeStatsKeys::UnhealedLand);
  m_healedLand = syncData.GetInt(HomeStatsKeys::HealedLand);
  m_fogTilesLeft = syncData.GetInt(HomeStatsKeys::FogTilesLeft);
  m_runningScore = syncData.GetInt(HomeStatsKeys::RunningScore);
  // GetString may return none, but the field is a plain string, so none becomes empty text.
  m_bestDragon1 = syncData.GetString(HomeStatsKeys::BestDragon1).value_or(std::string());
  m_bestDragon2 = syncData.GetString(HomeStatsKeys::BestDragon2).value_or(std::string());
  m_bestDragon3 = syncData.GetString(HomeStatsKeys::BestDragon3).value_or(std::string());
  m_starsEarned = syncData.GetInt(HomeStatsKeys::StarsEarned);
  m_homeSleepDiscount = syncData.GetInt(HomeStatsKeys::HomeSleepDiscount);
  m_bestHomeId = syncData.GetString(HomeStatsKeys::BestHomeId).value_or(std::string());
  // The mood points are in neither saved form; resetting them keeps an old value from outliving
  // the import.
  m_moodPoints = 0;
}

void SaveData_HomeStats::Write(QVBinaryWriter& w) const {
  // The format number goes first because Read uses it to decide which fields follow.
  w.Write(Format);
  w.Write(m_dragonPower);
  w.Write(m_unhealedLand);
  w.Write(m_healedLand);
  w.Write(m_fogTilesLeft);
  w.Write(m_runningScore);
  w.Write(m_bestDragon1);
  w.Write(m_bestDragon2);
  w.Write(m_bestDragon3);
  w.Write(m_starsEarned);
  w.Write(m_homeSleepDiscount);
  w.Write(m_bestHomeId);
}

void SaveData_HomeStats::Read(QVBinaryReader& r) {
  *this = SaveData_HomeStats();
  const std::int32_t v = r.ReadInt32();
  // A version below 1 leaves the record at its defaults, with nothing read past the number.
  if (v < 1) return;
  m_dragonPower = r.ReadInt32();
  m_unhealedLand = r.ReadInt32();
  m_healedLand = r.ReadInt32();
  m_fogTilesLeft = r.ReadInt32();
  m_runningScore = r.ReadInt32();
  m_bestDragon1 = r.ReadString();
  m_bestDragon2 = r.ReadString();
  m_bestDragon3 = r.ReadString();
  m_starsEarned = r.ReadInt32();
  // Version 1 data ends with the stars. Reading on would consume bytes that belong to whatever
  // follows, so the last two fields keep their defaults.
  if (v < 2) return;
  m_homeSleepDiscount = r.ReadInt32();
  m_bestHomeId = r.ReadString();
}

}  // namespace ashvale
