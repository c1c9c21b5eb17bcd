/*
 * Declares the cloud isle's saved state in two layers. The SyncData classes name the numeric keys
 * under which values are stored, and the SaveData classes hold the values in memory and translate
 * them through Export and Import. The isle's record owns its lock and prompt records by value and
 * saves them inside its own object. The nested records therefore report the save priority None,
 * while the isle itself reports Core.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// A forward declaration is enough, because _log returns a reference; the full type is needed just
// where the function is defined.
class Logger;

class SyncData_CloudIsleLock : public QVSyncObject {
 public:
  SyncData_CloudIsleLock() = default;
  // Not explicit, so a plain QVSyncObject converts to this type without a cast. The argument is
  // taken by value and moved into the base.
  SyncData_CloudIsleLock(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // These numbers are the stored format. Changing one would make existing saves read a value into
  // the wrong field; Ftue is the key of the field IsFtue.
  enum Keys : int { Unlocked = 0, Rewarded = 1, LockItem = 2, RewardItems = 3, Ftue = 4, InstanceId = 5 };
};

class SyncData_CloudIsleSurfacing : public QVSyncObject {
 public:
  SyncData_CloudIsleSurfacing() = default;
  SyncData_CloudIsleSurfacing(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { TriggerTime = 0, Seen = 1 };
};

class SyncData_CloudIsle : public QVSyncObject {
 public:
  SyncData_CloudIsle() = default;
  SyncData_CloudIsle(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // As with the lock keys, a number must keep its meaning once saves exist, and a new field takes
  // an unused one. Some names differ from the fields: ResetTime holds ResetTimeInSeconds, and
  // PreviousLockItems holds PreviousLocks.
  enum Keys : int {
    ResetTime = 0,
    Locks = 1,
    State = 2,
    PreviousLockItems = 3,
    GeneratedFtueLocks = 4,
    BeaconUnlocked = 5,
    DayResetCount = 6,
    HasSeenBeacon = 7,
    BucketId = 8,
    SeenPrerequisiteItems = 9,
    SurfacingModalTriggerTimes = 10,
  };
};

// One lock of the cloud isle: the item that opens it and its rewards. The board turns the rewards into
// saved objects (ShopBasketRewards).
class SaveData_CloudIsleLock : public ISyncObject {
 public:
  static constexpr const char* ID = "CloudIsleLocks";

  SaveData_CloudIsleLock() = default;
  // Explicit, so a sync object is not turned into a lock by accident. The members get their
  // defaults below before Import runs.
  explicit SaveData_CloudIsleLock(const QVSyncObject& syncData) { SaveData_CloudIsleLock::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();

  bool Unlocked = false;
  bool Rewarded = false;
  // Unset until an import or the owner fills it, which keeps "no item" distinct from an empty
  // text.
  std::optional<std::string> LockItem;
  std::vector<std::string> RewardItems;
  bool IsFtue = false;
  std::optional<std::string> InstanceId;
};

// A planned surfacing of the cloud isle's prompt.
class SaveData_CloudIsleSurfacing : public ISyncObject {
 public:
  static constexpr const char* ID = "CloudIsleSurfacing";

  SaveData_CloudIsleSurfacing() = default;
  // Used by the isle's Import to build an entry directly inside its vector.
  explicit SaveData_CloudIsleSurfacing(const QVSyncObject& syncData) { SaveData_CloudIsleSurfacing::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::int64_t TriggerTime = 0;  // Unix seconds
  bool Seen = false;
};

// Stored as its 32-bit number and cast back on load, so the existing values must stay as they are
// and a new state needs a new number.
enum class CloudIsleState : std::int32_t { Inactive = 0, GeneratingLocks = 1, Active = 2, Complete = 3 };

// The file "CloudIsle": the day's locks, the isle's state and beacon, and the prompts to surface.
class SaveData_CloudIsle : public ISyncObject {
 public:
  static constexpr const char* ID = "CloudIsle";

  SaveData_CloudIsle() = default;
  explicit SaveData_CloudIsle(const QVSyncObject& syncData) { SaveData_CloudIsle::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::int64_t ResetTimeInSeconds = 0;  // synchronised Unix seconds (read from 32-bit rows too)
  // Owned by value: copying the isle's record copies the locks too, and growing the vector may
  // invalidate references to them.
  std::vector<SaveData_CloudIsleLock> Locks;
  CloudIsleState State = CloudIsleState::Inactive;
  std::vector<std::string> PreviousLocks;
  bool GeneratedFtueLocks = false;
  bool BeaconUnlocked = false;
  std::int32_t DayResetCount = 0;
  bool HasSeenBeacon = false;
  std::optional<std::string> BucketId;
  std::vector<std::string> SeenPrerequisiteItems;
  // Despite the name, the entries are whole records, each with a time and its own Seen flag.
  std::vector<SaveData_CloudIsleSurfacing> SurfacingModalTriggerTimes;
};

}  // namespace ashvale
