/*
 * Converts the cloud isle's state, with its locks and planned prompts, to and from sync objects.
 * The isle's record stores its locks and prompts as lists of nested objects; on Import each nested
 * object is passed to the constructor of its own record, which parses it. Scalars are overwritten
 * in place, while the two record lists are emptied first and then refilled. Every key used for
 * writing must match the one used for reading.
 */
#include "save/records/SaveData_CloudIsle.h"

#include <cstdint>
#include <string>

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

// --- Lock

Logger& SaveData_CloudIsleLock::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_CloudIsleLock>();
  return logger;
}

QVSyncObject SaveData_CloudIsleLock::Export() const {
  using K = SyncData_CloudIsleLock;
  SyncData_CloudIsleLock data;
  data.SetValue(K::Unlocked, QVSyncValue(Unlocked));
  data.SetValue(K::Rewarded, QVSyncValue(Rewarded));
  data.SetValue(K::LockItem, QVSyncValue(LockItem));
  // Rewards are stored as a list of texts under one key, in contrast to the isle's locks, which
  // are nested objects.
  data.SetValue(K::RewardItems, QVSyncUtils::SerializeList(RewardItems));
  data.SetValue(K::Ftue, QVSyncValue(IsFtue));
  data.SetValue(K::InstanceId, QVSyncValue(InstanceId));
  return data;
}

void SaveData_CloudIsleLock::Import(const QVSyncObject& syncData) {
  using K = SyncData_CloudIsleLock;
  Unlocked = syncData.GetBool(K::Unlocked);
  Rewarded = syncData.GetBool(K::Rewarded);
  LockItem = syncData.GetString(K::LockItem);
  RewardItems = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::RewardItems);
  IsFtue = syncData.GetBool(K::Ftue);
  InstanceId = syncData.GetString(K::InstanceId);
}

// --- Surfacing

QVSyncObject SaveData_CloudIsleSurfacing::Export() const {
  SyncData_CloudIsleSurfacing data;
  // Written as decimal text whatever its size, so the 64-bit value is not cut to 32 bits; GetLong
  // turns it back into a number.
  data.SetValue(SyncData_CloudIsleSurfacing::TriggerTime, QVSyncValue(std::to_string(TriggerTime)));
  data.SetValue(SyncData_CloudIsleSurfacing::Seen, QVSyncValue(Seen));
  return data;
}

void SaveData_CloudIsleSurfacing::Import(const QVSyncObject& syncData) {
  TriggerTime = syncData.GetLong(SyncData_CloudIsleSurfacing::TriggerTime);
  Seen = syncData.GetBool(SyncData_CloudIsleSurfacing::Seen);
}

// --- Cloud isle

QVSyncObject SaveData_CloudIsle::Export() const {
  using K = SyncData_CloudIsle;
  SyncData_CloudIsle data;
  // A time past 2038 goes out as decimal text (read back by GetLong); earlier ones keep the 32-bit form.
  if (ResetTimeInSeconds >= INT32_MIN && ResetTimeInSeconds <= INT32_MAX)
    data.SetValue(K::ResetTime, QVSyncValue(static_cast<std::int32_t>(ResetTimeInSeconds)));
  else
    data.SetValue(K::ResetTime, QVSyncValue(std::to_string(ResetTimeInSeconds)));
  // Each lock is exported through its own Export, so a new lock field has to be added there and in
  // the lock's Import, not here.
  data.SetValue(K::Locks, QVSyncUtils::SerializeSyncObjectList(Locks));
  data.SetValue(K::State, QVSyncValue(static_cast<std::int32_t>(State)));
  // The field is called PreviousLocks but its key PreviousLockItems; it holds texts, not lock
  // records.
  data.SetValue(K::PreviousLockItems, QVSyncUtils::SerializeList(PreviousLocks));
  data.SetValue(K::GeneratedFtueLocks, QVSyncValue(GeneratedFtueLocks));
  data.SetValue(K::BeaconUnlocked, QVSyncValue(BeaconUnlocked));
  data.SetValue(K::DayResetCount, QVSyncValue(DayResetCount));
  data.SetValue(K::HasSeenBeacon, QVSyncValue(HasSeenBeacon));
  data.SetValue(K::BucketId, QVSyncValue(BucketId));
  data.SetValue(K::SeenPrerequisiteItems, QVSyncUtils::SerializeList(SeenPrerequisiteItems));
  data.SetValue(K::SurfacingModalTriggerTimes, QVSyncUtils::SerializeSyncObjectList(SurfacingModalTriggerTimes));
  return data;
}

void SaveData_CloudIsle::Import(const QVSyncObject& syncData) {
  using K = SyncData_CloudIsle;
  // Takes both forms that Export writes: 2147483647 is stored as a 32-bit number, 2147483648 as
  // text.
  ResetTimeInSeconds = syncData.GetLong(K::ResetTime);
  // The loop below appends, so without this a second import into the same record would keep the
  // old locks in front of the new ones.
  Locks.clear();
  for (const auto& lock : QVSyncUtils::TryDeserializeSyncObjectList<SyncData_CloudIsleLock>(syncData, K::Locks))
    Locks.emplace_back(lock);
  State = static_cast<CloudIsleState>(syncData.GetInt(K::State));
  // The text lists are assigned whole and therefore need no clearing beforehand.
  PreviousLocks = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::PreviousLockItems);
  GeneratedFtueLocks = syncData.GetBool(K::GeneratedFtueLocks);
  BeaconUnlocked = syncData.GetBool(K::BeaconUnlocked);
  DayResetCount = syncData.GetInt(K::DayResetCount);
  HasSeenBeacon = syncData.GetBool(K::HasSeenBeacon);
  BucketId = syncData.GetString(K::BucketId);
  SeenPrerequisiteItems = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::SeenPrerequisiteItems);
  // Emptied for the same reason as the locks: the entries are appended one at a time.
  SurfacingModalTriggerTimes.clear();
  for (const auto& entry :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_CloudIsleSurfacing>(syncData, K::SurfacingModalTriggerTimes))
    SurfacingModalTriggerTimes.emplace_back(entry);
}

}  // namespace ashvale
