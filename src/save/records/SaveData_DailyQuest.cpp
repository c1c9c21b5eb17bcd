/*
 * Stores the daily quest and the daily gem pass in two forms each: a binary stream, where order
 * alone identifies a field, and a sync object, where keys do. Quest details are stored only while
 * a quest is active, and both readers stop at the same flag. The pass adds checks on top: what it
 * loads is held in fixed ranges, times from the older sync form are converted from local to UTC,
 * and a broken stream is replaced by a default pass. Changing the order of writes or reads on one
 * side only would shift each later field.
 */
#include "save/records/SaveData_DailyQuest.h"

#include <algorithm>

#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "core/TextFormat.h"
#include "net/Logger.h"

namespace ashvale {

namespace {

using QK = SyncData_DailyQuest;
using PK = SyncData_DailyPass;

// The last tick of 9999-12-31, the latest date-time.
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// A stored tick count held to the range of a date-time (the records never write one outside it).
std::int64_t ClampTicks(std::int64_t ticks) {
  return std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
}

// The ticks of 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

// A reading of the device's local clock as UTC ticks, by the zone's offset in force at that time
// (a time stamp from winter keeps its winter offset when read in summer).
std::int64_t LocalTicksToUtc(std::int64_t ticks) {
  // Works on ticks relative to 1970, since the offset lookup below is given seconds relative to
  // that date.
  const std::int64_t sinceEpoch = ticks - kUnixEpochTicks;
  // Rounds down where plain division would round toward zero. One tick before 1970 divides to 0
  // with remainder -1, so the subtraction makes it second -1, the second that tick lies in.
  const std::int64_t localSeconds =
      sinceEpoch / kTicksPerSecond - (sinceEpoch % kTicksPerSecond < 0 ? 1 : 0);
  const std::int64_t offset = DateTimeUtils::DeviceUtcOffsetSecondsAtLocal(localSeconds);
  // The subtraction could leave the date-time range at either end, so these two tests return the
  // edge instead. With an offset of 3600 seconds, a reading below 36,000,000,000 ticks (one hour)
  // gives 0; otherwise 13:00 local becomes 12:00 UTC.
  if (offset > 0 && ticks < offset * kTicksPerSecond) return 0;
  if (offset < 0 && ticks > kMaxTicks + offset * kTicksPerSecond) return kMaxTicks;
  return ticks - offset * kTicksPerSecond;
}

}  // namespace

// --- Daily quest

void SaveData_DailyQuest::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(numOfTimesPlayerEnteredCamp);
  w.Write(numOfQuestsCompleted);
  w.Write(isEnabled);
  w.Write(hasFeature);
  w.Write(playerHasLookedAtQuest);
  w.Write(lastRefreshTime);
  // An id that is not set is written as an empty string, so the binary form does not tell the two
  // apart.
  w.Write(previousQuestId.value_or(std::string()));
  w.Write(hasActiveQuest);
  // Without a quest the record ends here. Read makes the same test on the flag just written, so
  // neither side touches the ten quest fields.
  if (!hasActiveQuest) return;
  w.Write(questId.value_or(std::string()));
  w.Write(questTextKey.value_or(std::string()));
  w.Write(requestedItemId.value_or(std::string()));
  w.Write(requestedItemCount);
  w.Write(collectedItemCount);
  w.Write(rewardedItemId.value_or(std::string()));
  w.Write(rewardItemCount);
  w.Write(bonusChance);
  w.Write(bonusItemId.value_or(std::string()));
  w.Write(bonusItemCount);
}

void SaveData_DailyQuest::Read(QVBinaryReader& r) {
  // The result is dropped, but the call must stay: it moves the reader past the version to the
  // first count.
  r.ReadInt32();
  numOfTimesPlayerEnteredCamp = r.ReadInt32();
  numOfQuestsCompleted = r.ReadInt32();
  isEnabled = r.ReadBoolean();
  hasFeature = r.ReadBoolean();
  playerHasLookedAtQuest = r.ReadBoolean();
  lastRefreshTime = r.ReadInt64();
  previousQuestId = r.ReadString();
  hasActiveQuest = r.ReadBoolean();
  // Set outright because the stream has no value for it; a record that held false before the read
  // ends with true.
  hasDPUnlocked = true;
  // The quest fields are not reset here. A reused record keeps their earlier values, and
  // hasActiveQuest is what says whether they count.
  if (!hasActiveQuest) return;
  questId = r.ReadString();
  questTextKey = r.ReadString();
  requestedItemId = r.ReadString();
  requestedItemCount = r.ReadInt32();
  collectedItemCount = r.ReadInt32();
  rewardedItemId = r.ReadString();
  rewardItemCount = r.ReadInt32();
  bonusChance = r.ReadSingle();
  bonusItemId = r.ReadString();
  bonusItemCount = r.ReadInt32();
}

QVSyncObject SaveData_DailyQuest::Export() const {
  SyncData_DailyQuest data;
  data.SetValue(FormatMarkerKey, QVSyncValue(FormatMarker));
  data.SetValue(QK::NumOfTimesPlayerEnteredCamp, QVSyncValue(numOfTimesPlayerEnteredCamp));
  data.SetValue(QK::NumOfQuestsCompleted, QVSyncValue(numOfQuestsCompleted));
  data.SetValue(QK::IsEnabled, QVSyncValue(isEnabled));
  data.SetValue(QK::HasFeature, QVSyncValue(hasFeature));
  data.SetValue(QK::PlayerHasLookedAtQuest, QVSyncValue(playerHasLookedAtQuest));
  data.SetValue(QK::LastRefreshTime, QVSyncValue(std::to_string(lastRefreshTime)));
  data.SetValue(QK::PreviousQuestId, QVSyncValue(previousQuestId));
  data.SetValue(QK::HasActiveQuest, QVSyncValue(hasActiveQuest));
  data.SetValue(QK::HasDPUnlocked, QVSyncValue(hasDPUnlocked));
  if (!hasActiveQuest) return data;
  data.SetValue(QK::QuestId, QVSyncValue(questId));
  data.SetValue(QK::QuestTextKey, QVSyncValue(questTextKey));
  data.SetValue(QK::RequestedItemId, QVSyncValue(requestedItemId));
  data.SetValue(QK::RequestedItemCount, QVSyncValue(requestedItemCount));
  data.SetValue(QK::CollectedItemCount, QVSyncValue(collectedItemCount));
  data.SetValue(QK::RewardedItemId, QVSyncValue(rewardedItemId));
  data.SetValue(QK::RewardItemCount, QVSyncValue(rewardItemCount));
  data.SetValue(QK::BonusChance, QVSyncValue(bonusChance));
  data.SetValue(QK::BonusItemId, QVSyncValue(bonusItemId));
  data.SetValue(QK::BonusItemCount, QVSyncValue(bonusItemCount));
  return data;
}

void SaveData_DailyQuest::Import(const QVSyncObject& syncData) {
  numOfTimesPlayerEnteredCamp = syncData.GetInt(QK::NumOfTimesPlayerEnteredCamp);
  numOfQuestsCompleted = syncData.GetInt(QK::NumOfQuestsCompleted);
  isEnabled = syncData.GetBool(QK::IsEnabled);
  hasFeature = syncData.GetBool(QK::HasFeature);
  playerHasLookedAtQuest = syncData.GetBool(QK::PlayerHasLookedAtQuest);
  lastRefreshTime = syncData.GetLong(QK::LastRefreshTime);
  previousQuestId = syncData.GetString(QK::PreviousQuestId);
  hasActiveQuest = syncData.GetBool(QK::HasActiveQuest);
  // The key is looked up first so that data without it gives true, while a stored false stays
  // false.
  hasDPUnlocked = syncData.ContainsKey(QK::HasDPUnlocked) ? syncData.GetBool(QK::HasDPUnlocked) : true;
  if (!hasActiveQuest) return;
  questId = syncData.GetString(QK::QuestId);
  questTextKey = syncData.GetString(QK::QuestTextKey);
  requestedItemId = syncData.GetString(QK::RequestedItemId);
  requestedItemCount = syncData.GetInt(QK::RequestedItemCount);
  collectedItemCount = syncData.GetInt(QK::CollectedItemCount);
  rewardedItemId = syncData.GetString(QK::RewardedItemId);
  rewardItemCount = syncData.GetInt(QK::RewardItemCount);
  bonusChance = syncData.GetFloat(QK::BonusChance);
  bonusItemId = syncData.GetString(QK::BonusItemId);
  bonusItemCount = syncData.GetInt(QK::BonusItemCount);
}

// --- Daily pass

std::int64_t SaveData_DailyPass::NowTicks() {
  // The clock's count is added without scaling, so this relies on UtcNow counting 100 ns units
  // from 1970.
  return UnixEpochTicks + QVDate::UtcNow().time_since_epoch().count();
}

void SaveData_DailyPass::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(GemsPerDay);
  w.Write(TotalDaysStartedWith);
  w.Write(DaysCollected);
  w.Write(DaysLeftToCollect);
  w.Write(CreationTime);
  w.Write(LastCollectedTime);
  w.Write(LastUpdatedTime);
}

// Applied after both kinds of load. Each count outside its range is logged with its name before it
// is changed, for example 4000 days becomes 3660 and -5 becomes 0. Times are clamped without a log
// entry.
void SaveData_DailyPass::HoldInRange() {
  const auto hold = [](std::int32_t& count, std::int32_t most, const char* name) {
    if (count >= 0 && count <= most) return;
    Logger::Factory::Create<SaveData_DailyPass>().Error(
        TextFormat::Format("[DailyPass] The saved {0} is outside 0 to {1}; it is held there", name, most));
    count = std::clamp(count, 0, most);
  };
  hold(GemsPerDay, MostGemsPerDay, "GemsPerDay");
  hold(TotalDaysStartedWith, MostDays, "TotalDaysStartedWith");
  hold(DaysCollected, MostDays, "DaysCollected");
  hold(DaysLeftToCollect, MostDays, "DaysLeftToCollect");
  CreationTime = ClampTicks(CreationTime);
  LastCollectedTime = ClampTicks(LastCollectedTime);
  LastUpdatedTime = ClampTicks(LastUpdatedTime);
}

void SaveData_DailyPass::Read(QVBinaryReader& r) {
  try {
    const std::int32_t v = r.ReadInt32();
    // A version below 1 ends the read with the fields as they were, which are zeros on a newly
    // constructed pass. Versions above 2 are read with the layout of version 2.
    if (v < 1) return;
    GemsPerDay = r.ReadInt32();
    TotalDaysStartedWith = r.ReadInt32();
    DaysCollected = r.ReadInt32();
    DaysLeftToCollect = r.ReadInt32();
    CreationTime = r.ReadInt64();
    LastCollectedTime = r.ReadInt64();
    // Version 1 has no third time in the stream, so reading one would consume eight bytes that
    // belong to whatever follows.
    LastUpdatedTime = v >= 2 ? r.ReadInt64() : LastCollectedTime;
    HoldInRange();
  } catch (const QVBinaryException& error) {
    ErrorReporting::RecordException(error, "Failed to load Daily Pass data. Filling with defaults.");
    // The exception can come after some fields were already assigned, so all seven are set again
    // and no half-read pass remains.
    GemsPerDay = 25;
    TotalDaysStartedWith = 30;
    DaysCollected = 0;
    DaysLeftToCollect = 30;
    // One clock reading serves all three times, so they are exactly equal.
    CreationTime = LastCollectedTime = LastUpdatedTime = NowTicks();
  }
}

QVSyncObject SaveData_DailyPass::Export() const {
  SyncData_DailyPass data;
  // Tells Import that the times are already UTC. Without the marker they would be shifted by the
  // zone offset when loaded.
  data.SetValue(FormatMarkerKey, QVSyncValue(FormatMarker));
  data.SetValue(PK::GemsPerDay, QVSyncValue(GemsPerDay));
  data.SetValue(PK::TotalDaysStartedWith, QVSyncValue(TotalDaysStartedWith));
  data.SetValue(PK::DaysCollected, QVSyncValue(DaysCollected));
  data.SetValue(PK::DaysLeftToCollect, QVSyncValue(DaysLeftToCollect));
  data.SetValue(PK::CreationTime, QVSyncValue(std::to_string(CreationTime)));
  data.SetValue(PK::LastCollectedTime, QVSyncValue(std::to_string(LastCollectedTime)));
  data.SetValue(PK::LastUpdatedTime, QVSyncValue(std::to_string(LastUpdatedTime)));
  return data;
}

void SaveData_DailyPass::Import(const QVSyncObject& syncData) {
  GemsPerDay = syncData.GetInt(PK::GemsPerDay);
  TotalDaysStartedWith = syncData.GetInt(PK::TotalDaysStartedWith);
  DaysCollected = syncData.GetInt(PK::DaysCollected);
  DaysLeftToCollect = syncData.GetInt(PK::DaysLeftToCollect);
  // Clamped before the conversion below, so its offset arithmetic starts from a valid date-time
  // and cannot overflow on an extreme stored number.
  CreationTime = ClampTicks(syncData.GetLong(PK::CreationTime));
  LastCollectedTime = ClampTicks(syncData.GetLong(PK::LastCollectedTime));
  LastUpdatedTime = ClampTicks(syncData.GetLong(PK::LastUpdatedTime));
  // Only the presence of the marker is tested, not its value.
  if (!syncData.ContainsKey(FormatMarkerKey)) {
    CreationTime = LocalTicksToUtc(CreationTime);
    LastCollectedTime = LocalTicksToUtc(LastCollectedTime);
    LastUpdatedTime = LocalTicksToUtc(LastUpdatedTime);
  }
  // The times are in range by now, so this call matters for the four counts, which were taken
  // unchecked above.
  HoldInRange();
}

}  // namespace ashvale
