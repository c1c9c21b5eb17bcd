#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_RoyalPassProgress : public QVSyncObject {
 public:
  SyncData_RoyalPassProgress() = default;
  SyncData_RoyalPassProgress(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    SeasonId = 0,
    HasGoldPass = 1,
    ActiveQuestId = 2,
    ActiveQuestProgress = 3,
    ActiveQuestTarget = 4,
    DidCompleteAllQuests = 5,
    CompletedQuests = 6,
    ClaimedFreeRewards = 7,
    ClaimedGoldRewards = 8,
    SeenIntro = 9,
    SeasonEnd = 10,
    DidSendSeasonOverAnalytics = 11,
  };
};

// The file "RoyalPass": the player's progress through the current season (its quest chain, the gold
// pass, the rewards claimed, the season's end).
class SaveData_RoyalPassProgress : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "RoyalPass";

  SaveData_RoyalPassProgress() = default;
  explicit SaveData_RoyalPassProgress(const QVSyncObject& syncData) { SaveData_RoyalPassProgress::Import(syncData); }
  explicit SaveData_RoyalPassProgress(QVBinaryReader&) {}

  // No legacy form: an older file of this id loads as an empty record.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // A list whose key is absent keeps the list the record had. A list value that is no 32-bit decimal
  // integer makes the import fail (QVSyncReadError), so a damaged file is reported, not half-read.
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> m_seasonId;
  bool m_hasGoldPass = false;
  std::int32_t m_activeQuestId = 0;
  std::int32_t m_activeQuestProgress = 0;
  std::int32_t m_activeQuestTarget = 0;
  bool m_didCompleteAllQuests = false;
  std::vector<std::int32_t> m_completedQuests;
  std::vector<std::int32_t> m_claimedFreeRewards;
  std::vector<std::int32_t> m_claimedGoldRewards;
  bool m_seenIntro = false;
  std::int64_t m_seasonEnd = 0;  // Unix seconds
  bool m_didSendSeasonOverAnalytics = false;
};

// The steps of the season beacon's tutorial.
enum class SeasonBeaconTutorialSteps : std::int32_t {
  NOT_STARTED = 0,
  DIALOGUE_1 = 1,
  FIRST_TAP = 2,
  DIALOGUE_2 = 3,
  SECOND_TAP = 4,
  IDLE = 5,
};

class SyncData_RoyalPassBeacon : public QVSyncObject {
 public:
  SyncData_RoyalPassBeacon() = default;
  SyncData_RoyalPassBeacon(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum DataKeys : int { TutorialStep = 0, FreeRewardLevels = 1, GoldRewardLevels = 2, CurrentSeason = 3 };
};

// The file "RoyalPassBeaconSave": the season beacon's tutorial step and the beacon level at which each
// season reward was claimed.
class SaveData_RoyalPassBeaconProgress : public ISyncObject {
 public:
  static constexpr const char* ID = "RoyalPassBeaconSave";
  using Levels = UberDictionary<std::int32_t, std::int32_t>;
  // How the record saves its file; installed by the season beacon's owner. Unset, a claim changes
  // the record only and the owner saves it.
  using SaveFile = std::function<void(const SaveData_RoyalPassBeaconProgress&)>;
  static void SetSaveFile(SaveFile save);

  SaveData_RoyalPassBeaconProgress() = default;
  explicit SaveData_RoyalPassBeaconProgress(const QVSyncObject& syncData) { SaveData_RoyalPassBeaconProgress::Import(syncData); }

  // The first record of a player: not started, no claims, the empty season.
  static SaveData_RoyalPassBeaconProgress CreateInitialInstance();

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // A map key that is no 32-bit decimal integer makes the import fail (QVSyncReadError).
  void Import(const QVSyncObject& syncData) override;

  // Store the level under the reward (replacing an earlier one) and save.
  void ClaimFreeRewardAtLevel(std::int32_t rewardId, std::int32_t level);
  void ClaimRoyalRewardAtLevel(std::int32_t rewardId, std::int32_t level);
  // The stored level, -1 without an entry.
  std::int32_t GetFreeRewardLevel(std::int32_t rewardId) const;
  std::int32_t GetRoyalRewardLevel(std::int32_t rewardId) const;
  // Empty both maps and save.
  void ResetRewardLevels();

  SeasonBeaconTutorialSteps TutorialStep = SeasonBeaconTutorialSteps::NOT_STARTED;
  std::optional<Levels> _claimedFreeRewards;
  std::optional<Levels> _claimedGoldRewards;
  std::optional<std::string> CurrentSeason;

 private:
  void Save() const;
  static SaveFile& InstalledSave();
};

class SyncData_BeaconV5 : public QVSyncObject {
 public:
  SyncData_BeaconV5() = default;
  SyncData_BeaconV5(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Enabled = 0, TestEntryNimbrelId = 1 };
};

// Two values of the live-event beacon, nested in the player data and carried unchanged.
class SaveData_BeaconV5 : public ISyncObject {
 public:
  SaveData_BeaconV5() = default;
  explicit SaveData_BeaconV5(const QVSyncObject& syncData) { SaveData_BeaconV5::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  bool Enabled = false;
  std::optional<std::string> TestEntryNimbrelId;  // a backend user id
};

}  // namespace ashvale
