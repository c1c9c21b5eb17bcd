/*
 * Maps season and beacon progress to sync objects and back. The season beacon record also changes
 * at run time: its claim methods and its reset update the reward levels in memory, then hand the
 * whole record to a save function shared by all instances, which SetSaveFile has to supply
 * beforehand. Reward levels travel as nested objects keyed by reward id, and those keys come back
 * as text that is parsed on import.
 */
#include "save/records/SaveData_RoyalPass.h"

#include <charconv>

#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using RK = SyncData_RoyalPassProgress;
using BK = SyncData_RoyalPassBeacon;

QVSyncObject ExportLevels(const SaveData_RoyalPassBeaconProgress::Levels& levels) {
  QVSyncObject data;
  for (const auto& [reward, level] : levels) data.SetValue(static_cast<int>(reward), QVSyncValue(level));
  return data;
}

SaveData_RoyalPassBeaconProgress::Levels ImportLevels(const QVSyncObject& syncData, int key) {
  SaveData_RoyalPassBeaconProgress::Levels levels;
  QVSyncObject stored;
  if (!syncData.TryGetSyncObject(key, stored)) return levels;
  for (const std::string& text : stored.GetKeys()) {
    std::int32_t reward = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), reward);
    // The end pointer is compared because from_chars stops at the first character it cannot use:
    // 12a yields 12 without an error but stops at the a, and is refused here. An id beyond the
    // int32 range, such as 3000000000, fails through the error code. One bad key ends the whole
    // import.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
      throw QVSyncReadError(QVSyncReadErrorKind::Format, "A reward id of the season beacon is not a number");
    levels.Set(reward, stored.GetInt(text));
  }
  return levels;
}

}  // namespace

// --- Royal pass

QVSyncObject SaveData_RoyalPassProgress::Export() const {
  SyncData_RoyalPassProgress data;
  data.SetValue(RK::SeasonId, QVSyncValue(m_seasonId));
  data.SetValue(RK::HasGoldPass, QVSyncValue(m_hasGoldPass));
  data.SetValue(RK::ActiveQuestId, QVSyncValue(m_activeQuestId));
  data.SetValue(RK::ActiveQuestProgress, QVSyncValue(m_activeQuestProgress));
  data.SetValue(RK::ActiveQuestTarget, QVSyncValue(m_activeQuestTarget));
  data.SetValue(RK::DidCompleteAllQuests, QVSyncValue(m_didCompleteAllQuests));
  data.SetValue(RK::CompletedQuests, QVSyncUtils::SerializeList(m_completedQuests));
  data.SetValue(RK::ClaimedFreeRewards, QVSyncUtils::SerializeList(m_claimedFreeRewards));
  data.SetValue(RK::ClaimedGoldRewards, QVSyncUtils::SerializeList(m_claimedGoldRewards));
  data.SetValue(RK::SeenIntro, QVSyncValue(m_seenIntro));
  // The season end is written as decimal text, not as a number, while Import fetches it with
  // GetLong; change the two together.
  data.SetValue(RK::SeasonEnd, QVSyncValue(std::to_string(m_seasonEnd)));
  data.SetValue(RK::DidSendSeasonOverAnalytics, QVSyncValue(m_didSendSeasonOverAnalytics));
  return data;
}

void SaveData_RoyalPassProgress::Import(const QVSyncObject& syncData) {
  m_seasonId = syncData.GetString(RK::SeasonId);
  m_hasGoldPass = syncData.GetBool(RK::HasGoldPass);
  m_activeQuestId = syncData.GetInt(RK::ActiveQuestId);
  m_activeQuestProgress = syncData.GetInt(RK::ActiveQuestProgress);
  m_activeQuestTarget = syncData.GetInt(RK::ActiveQuestTarget);
  m_didCompleteAllQuests = syncData.GetBool(RK::DidCompleteAllQuests);
  // The lists keep the stored object's own order, whatever its keys.
  if (syncData.ContainsKey(RK::CompletedQuests)) m_completedQuests = syncData.GetSyncObject(RK::CompletedQuests).GetInts();
  // When a list's key is absent the record keeps the list it had, so importing into a used record
  // does not clear it.
  if (syncData.ContainsKey(RK::ClaimedFreeRewards))
    m_claimedFreeRewards = syncData.GetSyncObject(RK::ClaimedFreeRewards).GetInts();
  if (syncData.ContainsKey(RK::ClaimedGoldRewards))
    m_claimedGoldRewards = syncData.GetSyncObject(RK::ClaimedGoldRewards).GetInts();
  m_seenIntro = syncData.GetBool(RK::SeenIntro);
  m_seasonEnd = syncData.GetLong(RK::SeasonEnd);
  m_didSendSeasonOverAnalytics = syncData.GetBool(RK::DidSendSeasonOverAnalytics);
}

// --- Season beacon

SaveData_RoyalPassBeaconProgress::SaveFile& SaveData_RoyalPassBeaconProgress::InstalledSave() {
  // Returned by reference so that SetSaveFile can replace it in place; it is built on first use.
  static SaveFile save;
  return save;
}

void SaveData_RoyalPassBeaconProgress::SetSaveFile(SaveFile save) {
  InstalledSave() = std::move(save);
}

void SaveData_RoyalPassBeaconProgress::Save() const {
  // With no function installed, a claim or reset changes memory only, without any report.
  if (const SaveFile& save = InstalledSave()) save(*this);
}

SaveData_RoyalPassBeaconProgress SaveData_RoyalPassBeaconProgress::CreateInitialInstance() {
  SaveData_RoyalPassBeaconProgress record;
  record.TutorialStep = SeasonBeaconTutorialSteps::NOT_STARTED;
  record._claimedFreeRewards.emplace();
  record._claimedGoldRewards.emplace();
  record.CurrentSeason = std::string();
  return record;
}

QVSyncObject SaveData_RoyalPassBeaconProgress::Export() const {
  SyncData_RoyalPassBeacon data;
  // Stored as the enum's number and cast back by Import, so renumbering the steps would change the
  // meaning of existing saves.
  data.SetValue(BK::TutorialStep, QVSyncValue(static_cast<std::int32_t>(TutorialStep)));
  // A record without levels exports an empty object, and Import then sets empty levels, so the two
  // states become one after a round trip. The getters answer -1 for both.
  data.SetValue(BK::FreeRewardLevels, ExportLevels(_claimedFreeRewards.value_or(Levels{})));
  data.SetValue(BK::GoldRewardLevels, ExportLevels(_claimedGoldRewards.value_or(Levels{})));
  data.SetValue(BK::CurrentSeason, QVSyncValue(CurrentSeason));
  return data;
}

void SaveData_RoyalPassBeaconProgress::Import(const QVSyncObject& syncData) {
  TutorialStep = static_cast<SeasonBeaconTutorialSteps>(syncData.GetInt(BK::TutorialStep));
  _claimedFreeRewards = ImportLevels(syncData, BK::FreeRewardLevels);
  _claimedGoldRewards = ImportLevels(syncData, BK::GoldRewardLevels);
  CurrentSeason = syncData.GetString(BK::CurrentSeason);
}

void SaveData_RoyalPassBeaconProgress::ClaimFreeRewardAtLevel(std::int32_t rewardId, std::int32_t level) {
  // The levels are optional and must exist before Set can be called on them.
  if (!_claimedFreeRewards) _claimedFreeRewards.emplace();
  _claimedFreeRewards->Set(rewardId, level);
  Save();
}

void SaveData_RoyalPassBeaconProgress::ClaimRoyalRewardAtLevel(std::int32_t rewardId, std::int32_t level) {
  if (!_claimedGoldRewards) _claimedGoldRewards.emplace();
  _claimedGoldRewards->Set(rewardId, level);
  Save();
}

std::int32_t SaveData_RoyalPassBeaconProgress::GetFreeRewardLevel(std::int32_t rewardId) const {
  const std::int32_t* level = _claimedFreeRewards ? _claimedFreeRewards->Find(rewardId) : nullptr;
  // -1 means that no level is recorded for this reward, which keeps it apart from a recorded level
  // 0.
  return level ? *level : -1;
}

std::int32_t SaveData_RoyalPassBeaconProgress::GetRoyalRewardLevel(std::int32_t rewardId) const {
  const std::int32_t* level = _claimedGoldRewards ? _claimedGoldRewards->Find(rewardId) : nullptr;
  return level ? *level : -1;
}

void SaveData_RoyalPassBeaconProgress::ResetRewardLevels() {
  // Both sets become present but empty, so the getters answer -1 for every reward until the next
  // claim. The season and the tutorial step stay, and one save covers both changes.
  _claimedFreeRewards.emplace();
  _claimedGoldRewards.emplace();
  Save();
}

// --- Live-event beacon

QVSyncObject SaveData_BeaconV5::Export() const {
  SyncData_BeaconV5 data;
  data.SetValue(SyncData_BeaconV5::Enabled, QVSyncValue(Enabled));
  data.SetValue(SyncData_BeaconV5::TestEntryNimbrelId, QVSyncValue(TestEntryNimbrelId));
  return data;
}

void SaveData_BeaconV5::Import(const QVSyncObject& syncData) {
  // Export writes both keys even at their defaults and Import assigns both fields, so an imported
  // record keeps none of its earlier values.
  Enabled = syncData.GetBool(SyncData_BeaconV5::Enabled);
  TestEntryNimbrelId = syncData.GetString(SyncData_BeaconV5::TestEntryNimbrelId);
}

}  // namespace ashvale
