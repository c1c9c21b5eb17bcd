/*
 * Holds the save records of the dragon missions in two layers. Each SyncData class wraps a
 * QVSyncObject and names the integer keys of its values, while the SaveData class of matching name
 * holds typed fields and converts through Export and Import. The records nest:
 * SaveData_DragonMissions contains the running missions, progression, boosters and first-time
 * step, and a mission in turn contains its rewards and its reward screen progress. Dragons are not
 * stored here as objects; a mission holds their GUID texts and resolves them through a lookup
 * shared by the whole class, which has to be installed before a query can find anything.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Adds key numbers and constructors but no data members, so nothing is cut off when an object of
// this type is returned or stored as a plain QVSyncObject. The other SyncData classes here keep to
// the same rule, and a data member added to one would be lost in that conversion.
class SyncData_DragonMissionReward : public QVSyncObject {
 public:
  SyncData_DragonMissionReward() = default;
  // Implicit, so a plain QVSyncObject taken from a list or a nested value becomes this type
  // without a cast. The argument is moved into the base.
  SyncData_DragonMissionReward(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // These numbers identify the stored values, so changing or reusing one would make existing saves
  // read into the wrong field. A new value takes a number not used before. The enum is unscoped,
  // which lets its names pass directly as int keys.
  enum Keys : int { PrefabName = 0, Quantity = 1, MasteryDropChance = 2 };
};

class SyncData_DragonMissionRewardScreenProgress : public QVSyncObject {
 public:
  SyncData_DragonMissionRewardScreenProgress() = default;
  SyncData_DragonMissionRewardScreenProgress(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    MissionId = 0,
    RevealedSlots = 1,
    NumRevealedPremiumRewards = 2,
    DidRevealedGrandPrize = 3,
    RevealedMasteryPoints = 4,
  };
};

class SyncData_DragonMissionInstance : public QVSyncObject {
 public:
  SyncData_DragonMissionInstance() = default;
  SyncData_DragonMissionInstance(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // Key numbers are unique only within one class: 1 is the start time here but the mastery score
  // in SyncData_DragonMissionProgression. A key must therefore be used with an object of its own
  // class, and the compiler does not check this because the keys convert to int.
  enum Keys : int {
    MissionId = 0,
    StartTimeSeconds = 1,
    AssignedDragons = 2,
    FreeRewards = 3,
    PremiumRewards = 4,
    GrindableReward = 5,
    DidSupercharge = 6,
    HiredDragons = 7,
    MasteryLevelConfig = 8,
    InProgressRewardScreen = 9,
    InstanceId = 10,
    BoostersUsed = 11,
    PremiumChestChance = 12,
  };
};

class SyncData_DragonMissionProgression : public QVSyncObject {
 public:
  SyncData_DragonMissionProgression() = default;
  SyncData_DragonMissionProgression(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    MissionId = 0,
    MasteryScore = 1,
    DidGrantFinalMasteryReward = 2,
    EarnedMasteryBadges = 3,
    HasSeenSupercharge = 4,
    MasteryRollAttempts = 5,
    HasPlayedMasteryAchievedAnimation = 6,
  };
};

class SyncData_DragonMissionBoosters : public QVSyncObject {
 public:
  SyncData_DragonMissionBoosters() = default;
  SyncData_DragonMissionBoosters(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { BoosterId = 0, InventoryCount = 1 };
};

class SyncData_DragonMissionFTUE : public QVSyncObject {
 public:
  SyncData_DragonMissionFTUE() = default;
  SyncData_DragonMissionFTUE(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { FTUEState = 0 };
};

class SyncData_DragonMissions : public QVSyncObject {
 public:
  SyncData_DragonMissions() = default;
  SyncData_DragonMissions(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    ActiveMissions = 0,
    MissionProgression = 1,
    BoosterInventory = 2,
    DidUnlockDP = 3,
    NumBadges = 4,
    FTUE = 5,
    UnlockedWorlds = 6,
    LastMissionStartTime = 7,
    WorldsSeenUnlock = 8,
    DidReceiveBoosterGrant = 9,
  };
};

// A reward of a dragon mission.
class SaveData_DragonMissionReward : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionReward";

  SaveData_DragonMissionReward() = default;
  // The field initialisers run before this body, so Import starts from the defaults. Naming the
  // class in the call fixes which Import runs; a virtual call inside a constructor would not reach
  // a derived class either.
  explicit SaveData_DragonMissionReward(const QVSyncObject& syncData) { SaveData_DragonMissionReward::Import(syncData); }

  // The return type carries its namespace because inside the class the bare name CloudSavePriority
  // means this method and hides the enum.
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // Being optional, it keeps a missing name apart from an empty one.
  std::optional<std::string> PrefabName;
  std::int32_t Quantity = 0;
  std::int32_t MasteryDropChance = 0;  // whole percent
};

// How far a mission's reward screen has been revealed.
class SaveData_DragonMissionRewardScreenProgress : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionRewardScreenProgress";

  SaveData_DragonMissionRewardScreenProgress() = default;
  explicit SaveData_DragonMissionRewardScreenProgress(const QVSyncObject& syncData) {
    SaveData_DragonMissionRewardScreenProgress::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> MissionId;
  std::vector<std::int32_t> RevealedSlots;
  std::int32_t NumRevealedPremiumRewards = 0;
  bool ShouldRevealGrandPrize = false;
  std::int32_t RevealedMasteryPoints = 0;
};

// One running dragon mission.
class SaveData_DragonMissionInstance : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionInstance";
  // The owned-dragon registry's saved board object (its sync form) of a GUID; installed by the
  // registry's owner. Unset, no dragon is found.
  using DragonLookup = std::function<std::optional<QVSyncObject>(std::uint64_t guid)>;
  // Static, so one lookup serves all instances. It has no instance to work on, so dragons already
  // held in an instance's _cachedDragons stay there when another lookup is installed.
  static void SetDragonLookup(DragonLookup lookup);

  SaveData_DragonMissionInstance() = default;
  explicit SaveData_DragonMissionInstance(const QVSyncObject& syncData) { SaveData_DragonMissionInstance::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // The saved board object of an assigned dragon by its GUID text, cached once found; none for a
  // text that is no unsigned decimal number or a dragon the registry does not hold.
  std::optional<QVSyncObject> GetDragonSaveDataByGUID(const std::string& guid);

  std::optional<std::string> MissionId;
  std::int64_t StartTimeSeconds = 0;  // server-synchronised Unix seconds
  // Dragon GUIDs as decimal text, the form that GetDragonSaveDataByGUID takes, whereas the lookup
  // itself is asked with the 64-bit number.
  std::vector<std::string> AssignedDragons;
  std::vector<SaveData_DragonMissionReward> FreeRewards;
  std::vector<SaveData_DragonMissionReward> PremiumRewards;
  std::vector<SaveData_DragonMissionReward> GrindableRewards;
  bool DidSupercharge = false;
  std::vector<std::string> HiredDragons;
  std::optional<std::string> MasteryLevelConfig;
  // Held by value, so a record is present even when no reward screen is open; a default one has no
  // MissionId and zero counts.
  SaveData_DragonMissionRewardScreenProgress InProgressRewardScreen;
  std::optional<std::string> InstanceId;
  std::vector<std::string> BoostersUsed;
  float PremiumChestChance = 0.0f;

 private:
  // Returns a reference, so an assignment through it changes the lookup that later queries use.
  static DragonLookup& InstalledLookup();
  // Keyed by the GUID text and not by the number, so "7" and "07" would be separate entries. It
  // has no key in SyncData_DragonMissionInstance and is only a working copy, though copying an
  // instance copies it too.
  std::map<std::string, QVSyncObject> _cachedDragons;
};

// The mastery progress of one mission.
class SaveData_DragonMissionProgression : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionProgression";

  SaveData_DragonMissionProgression() = default;
  explicit SaveData_DragonMissionProgression(const QVSyncObject& syncData) {
    SaveData_DragonMissionProgression::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> MissionId;
  std::int32_t MasteryScore = 0;
  bool DidGrantFinalMasteryReward = false;
  std::int32_t EarnedMasteryBadges = 0;
  bool HasSeenSupercharge = false;
  std::int32_t MasteryRollAttempts = 0;
  bool HasPlayedMasteryAchievedAnimation = false;
};

// The boosters of one kind owned.
class SaveData_DragonMissionBoosters : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionBoosters";

  SaveData_DragonMissionBoosters() = default;
  explicit SaveData_DragonMissionBoosters(const QVSyncObject& syncData) { SaveData_DragonMissionBoosters::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> BoosterId;
  std::int32_t InventoryCount = 0;
};

// The step of the dragon missions' first-time flow.
class SaveData_DragonMissionFTUE : public ISyncObject {
 public:
  static constexpr const char* ID = "DragonMissionFTUE";
  // The numbers are set explicitly so that a saved step keeps its meaning; inserting a step in the
  // middle and shifting the rest would move existing players to another step. Because the
  // underlying type is fixed, a cast from an integer outside 0 to 9 still yields a legal value
  // with no name, so a switch over the state needs a default branch.
  enum class DragonMissionFTUEState : std::int32_t {
    Locked = 0,
    TapBeacon = 1,
    MissionPrep = 2,
    SkipMissionTimer = 3,
    OpenRewardsScreen = 4,
    MasteryPointFound = 5,
    CompleteMission = 6,
    SelectWorld = 7,
    SelectMission = 8,
    FTUEComplete = 9,
  };

  SaveData_DragonMissionFTUE() = default;
  explicit SaveData_DragonMissionFTUE(const QVSyncObject& syncData) { SaveData_DragonMissionFTUE::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  DragonMissionFTUEState FTUEState = DragonMissionFTUEState::Locked;
};

// The file "DragonMissions": the running missions, mastery per mission, boosters, worlds opened, the
// badge count and the first-time flow. Progression and boosters are keyed by their own ids (an entry
// without one under the empty text).
class SaveData_DragonMissions : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr const char* ID = "DragonMissions";

  SaveData_DragonMissions() = default;
  explicit SaveData_DragonMissions(const QVSyncObject& syncData) { SaveData_DragonMissions::Import(syncData); }

  // The records nested in this one return None; this is the one that carries a priority.
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // No legacy form: an older file of this id loads as a fresh record.
  void Write(QVBinaryWriter&) const override {}
  // Takes no bytes from the reader and changes no field. A newly built record thus keeps its
  // defaults, but a record already in use would keep its old contents too.
  void Read(QVBinaryReader&) override {}

  // The missions are stored by value, so adding or removing one can move the others. A reference
  // or pointer to an instance must not be kept across such a change.
  std::vector<SaveData_DragonMissionInstance> ActiveMissions;
  // The key repeats the MissionId inside the record, so the two have to be changed together. The
  // same holds for BoosterId in the inventory below.
  UberDictionary<std::string, SaveData_DragonMissionProgression> MissionProgression;
  UberDictionary<std::string, SaveData_DragonMissionBoosters> BoosterInventory;
  bool DidUnlockDP = false;
  std::int32_t NumBadges = 0;
  SaveData_DragonMissionFTUE FTUEState;
  std::vector<std::string> UnlockedWorlds;
  // The default 0 means 1970 as a time, so an elapsed time worked out from an unset value comes
  // out very large.
  std::int64_t LastMissionStartTime = 0;  // Unix seconds
  std::vector<std::string> WorldsSeenUnlock;
  bool DidReceiveBoosterGrant = false;
};

}  // namespace ashvale
