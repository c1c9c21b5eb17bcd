/*
 * Converts three records between their members and their stored forms. The settings and the
 * tutorial tips have two forms: a binary stream that begins with a format number and finds its
 * fields by position alone, and a sync object that finds them by key. Write and Read must
 * therefore go through the fields in the same order, while Export and Import only have to agree on
 * the keys. The wallet has just the keyed form.
 */
#include "save/records/SaveData_Settings.h"

#include "save/QVSyncUtils.h"

namespace ashvale {

using SK = SyncData_Settings;

// A new field belongs at the end, together with a higher Format and a matching version test in
// Read. One inserted in the middle would shift every field behind it for files already written.
void SaveData_Settings::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_soundOn);
  w.Write(m_musicOn);
  w.Write(m_tutorialOn);
  w.Write(m_noPurchaseModeOn);
  w.Write(m_performanceVsBatteryRatio);
  w.Write(m_tapConfirmOn);
  w.Write(m_campAutonomyOn);
  w.Write(m_playerName);
  w.Write(m_rvChaliceWatchCount);
  w.Write(m_rvChaliceWatchTime);
  w.Write(m_rvDragonSleepWatchCount);
  w.Write(m_rvDragonSleepWatchTime);
  w.Write(m_isPeppeEnabled);
  w.Write(m_preferDragonMerge);
}

void SaveData_Settings::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  // These fields are newer than version 1, and the member initialisers give a ratio of 0 and camp
  // autonomy off, so the values for older files are set before the version tests. A version 3 file
  // then reads the four switches, the ratio and tap-confirm, and leaves camp autonomy true.
  m_performanceVsBatteryRatio = 1.0f;
  m_tapConfirmOn = false;
  m_campAutonomyOn = true;
  if (v >= 1) {
    m_soundOn = r.ReadBoolean();
    m_musicOn = r.ReadBoolean();
    m_tutorialOn = r.ReadBoolean();
    m_noPurchaseModeOn = r.ReadBoolean();
  }
  if (v >= 2) m_performanceVsBatteryRatio = r.ReadSingle();
  if (v >= 3) m_tapConfirmOn = r.ReadBoolean();
  if (v >= 4) m_campAutonomyOn = r.ReadBoolean();
  if (v >= 5) m_playerName = r.ReadString();
  // The four counters are guarded by one test because they entered the format together; below
  // version 6 they keep what the record already held.
  if (v >= 6) {
    m_rvChaliceWatchCount = r.ReadInt32();
    m_rvChaliceWatchTime = r.ReadInt64();
    m_rvDragonSleepWatchCount = r.ReadInt32();
    m_rvDragonSleepWatchTime = r.ReadInt64();
  }
  if (v >= 7) m_isPeppeEnabled = r.ReadBoolean();
  if (v >= 8) m_preferDragonMerge = r.ReadBoolean();
}

QVSyncObject SaveData_Settings::Export() const {
  SyncData_Settings data;
  data.SetValue(SK::Sound, QVSyncValue(m_soundOn));
  data.SetValue(SK::Music, QVSyncValue(m_musicOn));
  data.SetValue(SK::Tutorial, QVSyncValue(m_tutorialOn));
  data.SetValue(SK::ChildMode, QVSyncValue(m_noPurchaseModeOn));
  data.SetValue(SK::Performance, QVSyncValue(m_performanceVsBatteryRatio));
  data.SetValue(SK::TapConfirm, QVSyncValue(m_tapConfirmOn));
  data.SetValue(SK::CampAutonomy, QVSyncValue(m_campAutonomyOn));
  data.SetValue(SK::RvChaliceWatchCount, QVSyncValue(m_rvChaliceWatchCount));
  // Both watch times go out as decimal text, which holds all digits of a 64-bit value, and Import
  // reads them back with GetLong.
  data.SetValue(SK::RvChaliveWatchTime, QVSyncValue(std::to_string(m_rvChaliceWatchTime)));
  data.SetValue(SK::RvDragonSleepWatchCount, QVSyncValue(m_rvDragonSleepWatchCount));
  data.SetValue(SK::RvDragonSleepWatchTime, QVSyncValue(std::to_string(m_rvDragonSleepWatchTime)));
  data.SetValue(SK::IsPeppeEnabled, QVSyncValue(m_isPeppeEnabled));
  data.SetValue(SK::PreferDragonMerge, QVSyncValue(m_preferDragonMerge));
  return data;
}

// Overwrites every member except m_playerName, which has no read here and keeps its earlier value.
void SaveData_Settings::Import(const QVSyncObject& syncData) {
  m_soundOn = syncData.GetBool(SK::Sound);
  m_musicOn = syncData.GetBool(SK::Music);
  m_tutorialOn = syncData.GetBool(SK::Tutorial);
  m_noPurchaseModeOn = syncData.GetBool(SK::ChildMode);
  m_performanceVsBatteryRatio = syncData.GetFloat(SK::Performance);
  m_tapConfirmOn = syncData.GetBool(SK::TapConfirm);
  m_campAutonomyOn = syncData.GetBool(SK::CampAutonomy);
  m_rvChaliceWatchCount = syncData.GetInt(SK::RvChaliceWatchCount);
  m_rvChaliceWatchTime = syncData.GetLong(SK::RvChaliveWatchTime);
  m_rvDragonSleepWatchCount = syncData.GetInt(SK::RvDragonSleepWatchCount);
  m_rvDragonSleepWatchTime = syncData.GetLong(SK::RvDragonSleepWatchTime);
  m_isPeppeEnabled = syncData.GetBool(SK::IsPeppeEnabled);
  m_preferDragonMerge = syncData.GetBool(SK::PreferDragonMerge);
}

void SaveData_Tutorial::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // The binary form cannot tell an unset list from an empty one: both are written as count 0, and
  // Read turns that into an empty list.
  const std::vector<std::string> tips = m_tipsShownBefore.value_or(std::vector<std::string>{});
  w.WriteCount(tips.size());
  for (const std::string& tip : tips) w.Write(tip);
}

void SaveData_Tutorial::Read(QVBinaryReader& r) {
  // A format below 1 has no list behind it, so the member stays untouched.
  if (r.ReadInt32() < 1) return;
  const std::int32_t count = r.ReadCount(1);
  // The strings are gathered in a local list first, so the member is replaced only after the last
  // one has been read.
  std::vector<std::string> tips;
  tips.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) tips.push_back(r.ReadString());
  m_tipsShownBefore = std::move(tips);
}

QVSyncObject SaveData_Tutorial::Export() const {
  SyncData_Tutorial data;
  // An unset list leaves its key out, while an empty list is still exported under it.
  if (m_tipsShownBefore) data.SetValue(SyncData_Tutorial::TipsShown, QVSyncUtils::SerializeList(*m_tipsShownBefore));
  return data;
}

void SaveData_Tutorial::Import(const QVSyncObject& syncData) {
  // The call yields a list rather than an optional, so after an import the member is set, even if
  // it holds no tips.
  m_tipsShownBefore = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_Tutorial::TipsShown);
}

// Read and Write do nothing for this record, so these text keys are its entire stored form and
// must stay equal to those in Import.
QVSyncObject SaveData_Wallet::Export() const {
  QVSyncObject data;
  data.SetValue("emblems", QVSyncValue(m_emblems));
  data.SetValue("stone", QVSyncValue(m_stone));
  data.SetValue("premium", QVSyncValue(m_premium));
  data.SetValue("energy", QVSyncValue(m_energy));
  data.SetValue("cap_emblems", QVSyncValue(m_cap_emblems));
  data.SetValue("cap_stone", QVSyncValue(m_cap_stone));
  data.SetValue("cap_premium", QVSyncValue(m_cap_premium));
  data.SetValue("cap_energy", QVSyncValue(m_cap_energy));
  return data;
}

void SaveData_Wallet::Import(const QVSyncObject& syncData) {
  m_emblems = syncData.GetInt("emblems");
  m_stone = syncData.GetInt("stone");
  m_premium = syncData.GetInt("premium");
  m_energy = syncData.GetInt("energy");
  m_cap_emblems = syncData.GetInt("cap_emblems");
  m_cap_stone = syncData.GetInt("cap_stone");
  m_cap_premium = syncData.GetInt("cap_premium");
  m_cap_energy = syncData.GetInt("cap_energy");
}

}  // namespace ashvale
