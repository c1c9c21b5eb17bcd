#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class SyncData_TreasureTowerReward : public QVSyncObject {
 public:
  SyncData_TreasureTowerReward() = default;
  SyncData_TreasureTowerReward(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Prefab = 0, Amount = 1, Rarity = 2 };
};

class SyncData_TreasureTowerTopFloor : public QVSyncObject {
 public:
  SyncData_TreasureTowerTopFloor() = default;
  SyncData_TreasureTowerTopFloor(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { ID = 0, GrandPrize = 1, OtherRewards = 2, DidClaim = 3 };
};

class SyncData_TreasureTowerFloorInstance : public QVSyncObject {
 public:
  SyncData_TreasureTowerFloorInstance() = default;
  SyncData_TreasureTowerFloorInstance(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    ConfigID = 0,
    Rewards = 1,
    IsZomblin = 2,
    ConfirmedRewards = 3,
    DidPayToContinue = 4,
    BonusRewardsPurchased = 5,
    DidSeeZomblin = 6,
  };
};

class SyncData_TreasureTowerRunInstance : public QVSyncObject {
 public:
  SyncData_TreasureTowerRunInstance() = default;
  SyncData_TreasureTowerRunInstance(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    InstanceID = 0,
    ConfigID = 1,
    FloorInstances = 2,
    CompletedFloors = 3,
    TopFloor = 4,
    ZomblinCooldown = 5,
    GemSpend = 6,
    NumZomblinSkips = 7,
    DidComplete = 8,
    ReturnedToFloor = 9,
    BucketID = 10,
    ThemeID = 11,
    ReadyToBubbleLoot = 12,
    BubbledLoot = 13,
    RewardsGranted = 14,
  };
};

class SyncData_TreasureTowerRotatingEvent : public QVSyncObject {
 public:
  SyncData_TreasureTowerRotatingEvent() = default;
  SyncData_TreasureTowerRotatingEvent(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { ConfigID = 0, StartTime = 1 };
};

class SyncData_TreasureTowerFTUEState : public QVSyncObject {
 public:
  SyncData_TreasureTowerFTUEState() = default;
  SyncData_TreasureTowerFTUEState(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { IsComplete = 0, LastViewed = 1 };
};

class SyncData_TreasureTower : public QVSyncObject {
 public:
  SyncData_TreasureTower() = default;
  SyncData_TreasureTower(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    HasUnlocked = 0,
    LastRunStartTime = 1,
    ActiveRunInstance = 2,
    ActiveRotatingEvent = 3,
    FTUEState = 4,
    LastW2ETime = 5,
    LastFreePlayTime = 6,
    LastFeatureSurfaceTime = 7,
    ViewedW2EToday = 8,
    HasCreditedInitialTokens = 9,
  };
};

enum class TreasureTowerRarity : std::int32_t {
  Unset = 0,
  Common = 1,
  Uncommon = 2,
  Rare = 3,
  Epic = 4,
  Legendary = 5,
  Event = 6,  // the grand prize
};

// A reward hidden in a tower jar or on the top floor.
class SaveData_TreasureTowerReward : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerReward";

  SaveData_TreasureTowerReward() = default;
  explicit SaveData_TreasureTowerReward(const QVSyncObject& syncData) { SaveData_TreasureTowerReward::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> Prefab;
  std::int32_t Amount = 0;
  TreasureTowerRarity Rarity = TreasureTowerRarity::Unset;
  std::int32_t RewardIndex = 0;  // not saved
};

// The top floor of a run: its grand prize and secondary rewards.
class SaveData_TreasureTowerTopFloor : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerTopFloor";

  SaveData_TreasureTowerTopFloor() = default;
  explicit SaveData_TreasureTowerTopFloor(const QVSyncObject& syncData) { SaveData_TreasureTowerTopFloor::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  // The grand prize always (an empty one when none is set).
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> TopFloorID;
  std::optional<SaveData_TreasureTowerReward> GrandPrize;
  std::vector<SaveData_TreasureTowerReward> OtherRewards;
  bool DidClaim = false;
};

// One floor of a run.
class SaveData_TreasureTowerFloorInstance : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerFloorInstance";

  SaveData_TreasureTowerFloorInstance() = default;
  explicit SaveData_TreasureTowerFloorInstance(const QVSyncObject& syncData) {
    SaveData_TreasureTowerFloorInstance::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> ConfigID;
  std::vector<SaveData_TreasureTowerReward> Rewards;
  bool IsZomblin = false;
  std::vector<SaveData_TreasureTowerReward> ConfirmedRewards;
  bool DidPayToContinue = false;
  std::int32_t BonusRewardsPurchased = 0;
  bool DidSeeZomblin = false;
  std::int32_t ZomblinReplacesJar = 0;  // not saved
};

// One tower run.
class SaveData_TreasureTowerRunInstance : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerRunInstance";

  SaveData_TreasureTowerRunInstance() = default;
  explicit SaveData_TreasureTowerRunInstance(const QVSyncObject& syncData) { SaveData_TreasureTowerRunInstance::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  // Every key but GemSpend (6), which lives in memory only; the top floor when set.
  QVSyncObject Export() const override;
  // An absent top floor is one built from an empty object.
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> InstanceID;
  std::optional<std::string> ConfigID;
  std::vector<SaveData_TreasureTowerFloorInstance> FloorInstances;
  std::int32_t CompletedFloors = 0;
  std::optional<SaveData_TreasureTowerTopFloor> TopFloorInstance;
  std::int32_t ZomblinCooldown = 0;
  std::int32_t GemSpend = 0;  // not saved
  std::int32_t NumZomblinSkips = 0;
  bool DidComplete = false;
  std::int32_t ReturnedToFloor = 0;
  std::optional<std::string> BucketID;
  std::optional<std::string> ThemeID;
  bool ReadyToBubbleLoot = false;
  // The reward objects waiting for loot bubbles, in their saved board-object form.
  std::vector<QVSyncObject> BubbledLoot;
  // The run's rewards were granted (saved with the wallet and the bring-home rewards they gave), so
  // a run reopened after a kill is never granted twice.
  bool RewardsGranted = false;
};

// The tower's current rotating theme.
class SaveData_TreasureTowerRotatingEvent : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerRotatingEvent";

  SaveData_TreasureTowerRotatingEvent() = default;
  explicit SaveData_TreasureTowerRotatingEvent(const QVSyncObject& syncData) {
    SaveData_TreasureTowerRotatingEvent::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> ConfigID;
  std::int64_t StartTime = 0;  // server-synchronised Unix seconds
};

// The tower's first-time flow.
class SaveData_TreasureTowerFTUEState : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTowerFTUEState";
  enum class FTUE_States : std::int32_t { Appear = 0, Pots = 1, Zomblin = 2, Exit = 3, Treasure = 4, Rarities = 5 };

  SaveData_TreasureTowerFTUEState() = default;
  explicit SaveData_TreasureTowerFTUEState(const QVSyncObject& syncData) { SaveData_TreasureTowerFTUEState::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // The step is read only when its key is present.
  void Import(const QVSyncObject& syncData) override;

  bool IsComplete = false;
  FTUE_States LastViewed = FTUE_States::Appear;
};

// The file "TreasureTower": the unlock, the current run, the rotating theme, the first-time flow and
// the times of the last run, free play, ad view and surfacing prompt.
class SaveData_TreasureTower : public ISyncObject {
 public:
  static constexpr const char* ID = "TreasureTower";

  // The three times are -1 (never) in a fresh record and 0 when imported without their keys.
  SaveData_TreasureTower() : FTUEState(SaveData_TreasureTowerFTUEState()) {}
  explicit SaveData_TreasureTower(const QVSyncObject& syncData) : SaveData_TreasureTower() {
    SaveData_TreasureTower::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // The run, theme and first-time flow are always built, from empty objects when absent.
  void Import(const QVSyncObject& syncData) override;

  bool HasUnlocked = false;
  std::int64_t LastRunStartTime = 0;
  std::optional<SaveData_TreasureTowerRunInstance> ActiveRunInstance;
  std::optional<SaveData_TreasureTowerRotatingEvent> ActiveRotatingEvent;
  std::optional<SaveData_TreasureTowerFTUEState> FTUEState;
  std::int64_t LastW2ETime = -1;
  std::int64_t LastFreePlayTime = -1;
  std::int64_t LastFeatureSurfaceTime = -1;
  std::int64_t ViewedW2EToday = 0;
  bool HasCreditedInitialTokens = false;
};

}  // namespace ashvale
