/*
 * Saves the daily streak with its days, and the dragon shrine with its reward lists, as sync
 * objects. Most streak fields make a plain round trip, but the experiment data is exported and not
 * read back: each import asks GetFromServer for it instead. That request goes to an installed
 * source, which answers through a success or a failure callback, and with no source installed it
 * fails at once. The callbacks write into the holder behind m_experiment, which Export also reads.
 */
#include "save/records/SaveData_DailyStreak.h"

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using DK = SyncData_DailyStreak;
using SK = SyncData_DragonShrine;

}  // namespace

// --- Experiment data

QVSyncObject DailyStreakExperimentData::Export() const {
  using K = SyncData_DailyStreakExperimentData;
  SyncData_DailyStreakExperimentData data;
  data.SetValue(K::Active, QVSyncValue(Active));
  data.SetValue(K::FeatureUnlockDP, QVSyncValue(FeatureUnlockDP));
  data.SetValue(K::IntroGroupId, QVSyncValue(IntroGroupId));
  data.SetValue(K::GemCostConfig, QVSyncValue(GemCostConfig));
  return data;
}

// Builds a new object on each call, so a change to one fallback does not reach another.
// GemCostConfig is not assigned and keeps its default.
std::shared_ptr<DailyStreakExperimentData> DailyStreakExperimentData::Fallback() {
  auto data = std::make_shared<DailyStreakExperimentData>();
  data->Active = false;
  data->FeatureUnlockDP = FallbackUnlockDP;
  data->IntroGroupId = FallbackIntroGroupId;
  return data;
}

// The source lives in a function-local static, created at first use, so SetSource works even when
// called during the start-up of other static objects. SetSource assigns through the returned
// reference.
DailyStreakExperimentData::Source& DailyStreakExperimentData::InstalledSource() {
  static Source source;
  return source;
}

void DailyStreakExperimentData::SetSource(Source source) {
  InstalledSource() = std::move(source);
}

void DailyStreakExperimentData::GetFromServer(Success success, Failure failure) {
  // An installed source takes over both callbacks, and when or whether it calls them is up to it.
  // An empty source counts as none.
  if (const Source& source = InstalledSource()) {
    source(std::move(success), std::move(failure));
    return;
  }
  // Runs before the function returns, so a caller must be ready for its failure callback during
  // the call itself. A null callback is allowed here.
  if (failure) failure();
}

// --- Streak days

QVSyncObject SaveData_DailyStreak_Day::Export() const {
  SyncData_DailyStreak_Day data;
  data.SetValue(SyncData_DailyStreak_Day::DayId, QVSyncValue(DayID));
  data.SetValue(SyncData_DailyStreak_Day::IsAchieved, QVSyncValue(IsAchieved));
  return data;
}

void SaveData_DailyStreak_Day::Import(const QVSyncObject& syncData) {
  DayID = syncData.GetString(SyncData_DailyStreak_Day::DayId);
  IsAchieved = syncData.GetBool(SyncData_DailyStreak_Day::IsAchieved);
}

// --- Streak

Logger& SaveData_DailyStreak::_log() {
  // The static keeps the reference, so the factory is asked once and later calls reuse the same
  // logger.
  static Logger& logger = Logger::Factory::Create<SaveData_DailyStreak>();
  return logger;
}

QVSyncObject SaveData_DailyStreak::Export() const {
  SyncData_DailyStreak data;
  data.SetValue(DK::IsUnlockedDP, QVSyncValue(IsUnlockedDP));
  data.SetValue(DK::ActiveGroupId, QVSyncValue(ActiveGroupId));
  data.SetValue(DK::GlobalStreak, QVSyncValue(GlobalStreak));
  data.SetValue(DK::ProgressionStreak, QVSyncValue(ProgressionStreak));
  data.SetValue(DK::MaxAchievedStreak, QVSyncValue(MaxAchievedStreak));
  data.SetValue(DK::TotalProgressionStreak, QVSyncValue(TotalProgressionStreak));
  data.SetValue(DK::TotalDaysMissed, QVSyncValue(TotalDaysMissed));
  data.SetValue(DK::LastLoginTime, QVSyncValue(std::to_string(LastLoginTime)));
  data.SetValue(DK::LastAchievedDayId, QVSyncValue(LastAchievedDayId));
  data.SetValue(DK::Days, QVSyncUtils::SerializeSyncObjectList(DayStates));
  data.SetValue(DK::FirstSessionChecked, QVSyncValue(FirstSessionChecked));
  data.SetValue(DK::HasSeenUnlockMoment, QVSyncValue(HasSeenUnlockMoment));
  data.SetValue(DK::HasSeenModal, QVSyncValue(HasSeenModal));
  data.SetValue(DK::ActiveBucketId, QVSyncValue(ActiveBucketId));
  data.SetValue(DK::HasSeenNewMilestone, QVSyncValue(HasSeenNewMilestone));
  data.SetValue(DK::ActiveFlamePrefab, QVSyncValue(ActiveFlamePrefab));
  // The key is left out while no data is held. The holder itself is dereferenced without a test
  // here and in ImportDailyStreakExperimentData, so m_experiment must point to one.
  if (m_experiment->data) data.SetValue(DK::ExperimentData, m_experiment->data->Export());
  return data;
}

void SaveData_DailyStreak::Import(const QVSyncObject& syncData) {
  IsUnlockedDP = syncData.GetBool(DK::IsUnlockedDP);
  ActiveGroupId = syncData.GetString(DK::ActiveGroupId);
  GlobalStreak = syncData.GetInt(DK::GlobalStreak);
  ProgressionStreak = syncData.GetInt(DK::ProgressionStreak);
  MaxAchievedStreak = syncData.GetInt(DK::MaxAchievedStreak);
  TotalProgressionStreak = syncData.GetInt(DK::TotalProgressionStreak);
  TotalDaysMissed = syncData.GetInt(DK::TotalDaysMissed);
  LastLoginTime = syncData.GetLong(DK::LastLoginTime);
  LastAchievedDayId = syncData.GetString(DK::LastAchievedDayId);
  FirstSessionChecked = syncData.GetBool(DK::FirstSessionChecked);
  HasSeenUnlockMoment = syncData.GetBool(DK::HasSeenUnlockMoment);
  HasSeenModal = syncData.GetBool(DK::HasSeenModal);
  ActiveBucketId = syncData.GetString(DK::ActiveBucketId);
  HasSeenNewMilestone = syncData.GetBool(DK::HasSeenNewMilestone);
  ActiveFlamePrefab = syncData.GetString(DK::ActiveFlamePrefab);
  // Import can run on a record already in use; without the clear, the stored days would be
  // appended to the old ones.
  DayStates.clear();
  for (const auto& day : QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DailyStreak_Day>(syncData, DK::Days))
    DayStates.emplace_back(day);

  // Key 6 is not read: the experiment data in force comes from the experiment store.
  const std::weak_ptr<Experiment> target = m_experiment;
  // Until one of the callbacks runs, the holder keeps the data it had. With no source installed,
  // the fallback is already in place when Import returns.
  DailyStreakExperimentData::GetFromServer(
      [target](std::shared_ptr<DailyStreakExperimentData> data) {
        // The answer is stored as it comes: a null pointer leaves the holder without data, and the
        // next Export omits the key.
        if (const auto experiment = target.lock()) experiment->data = std::move(data);
      },
      [target] {
        if (const auto experiment = target.lock()) experiment->data = DailyStreakExperimentData::Fallback();
      });
}

// Searches from the front, so with duplicate ids the first day wins, and an unknown id gives null.
// The pointer refers to an element inside DayStates, so it must not be kept across an Import,
// which clears that list.
SaveData_DailyStreak_Day* SaveData_DailyStreak::GetDayState(const std::string& dayId) {
  for (SaveData_DailyStreak_Day& day : DayStates)
    if (day.DayID == dayId) return &day;
  return nullptr;
}

void SaveData_DailyStreak::ImportDailyStreakExperimentData(std::shared_ptr<DailyStreakExperimentData> data) {
  // Replaces the data directly, without asking the source. An answer still pending from an earlier
  // Import overwrites it when it arrives.
  m_experiment->data = std::move(data);
}

// --- Dragon shrine

QVSyncObject SaveData_DragonShrine::Export() const {
  SyncData_DragonShrine data;
  data.SetValue(SK::Progress, QVSyncValue(m_progress));
  data.SetValue(SK::ProgressSinceLastChecked, QVSyncValue(m_progressSinceLastChecked));
  // Each reward list is optional and exported only when present, so a shrine without one writes no
  // key for it.
  if (m_currentRewardList) data.SetValue(SK::CurrentRewardsList, ExportEventRewardList(*m_currentRewardList));
  if (m_previewRewardList) data.SetValue(SK::PreviewRewardsList, ExportEventRewardList(*m_previewRewardList));
  data.SetValue(SK::ChestExpiring, QVSyncValue(m_chestExpiring));
  // Written as decimal text, unlike the counters around it, and read back with GetLong.
  data.SetValue(SK::TimeOfChestComplete, QVSyncValue(std::to_string(m_timeOfChestComplete)));
  data.SetValue(SK::NumberOfChestsUnlocked, QVSyncValue(m_numberOfChestsUnlocked));
  data.SetValue(SK::DragonShrineTier, QVSyncValue(m_dragonShrineTier));
  data.SetValue(SK::Unlocked, QVSyncValue(m_unlocked));
  data.SetValue(SK::NumberOfChestsUnlockedThisTier, QVSyncValue(m_numberOfChestsUnlockedThisTier));
  return data;
}

void SaveData_DragonShrine::Import(const QVSyncObject& syncData) {
  m_progress = syncData.GetInt(SK::Progress);
  m_progressSinceLastChecked = syncData.GetInt(SK::ProgressSinceLastChecked);
  m_chestExpiring = syncData.GetBool(SK::ChestExpiring);
  m_timeOfChestComplete = syncData.GetLong(SK::TimeOfChestComplete);
  m_numberOfChestsUnlocked = syncData.GetInt(SK::NumberOfChestsUnlocked);
  m_dragonShrineTier = syncData.GetInt(SK::DragonShrineTier);
  m_unlocked = syncData.GetBool(SK::Unlocked);
  m_numberOfChestsUnlockedThisTier = syncData.GetInt(SK::NumberOfChestsUnlockedThisTier);
  // Both lists are assigned whether or not their keys exist, so a list held before the import is
  // replaced and does not linger beside the new progress.
  m_currentRewardList = ImportEventRewardList(syncData, SK::CurrentRewardsList);
  m_previewRewardList = ImportEventRewardList(syncData, SK::PreviewRewardsList);
}

}  // namespace ashvale
