#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

class Logger;

class SyncData_DailyStreakExperimentData : public QVSyncObject {
 public:
  SyncData_DailyStreakExperimentData() = default;
  SyncData_DailyStreakExperimentData(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Active = 0, FeatureUnlockDP = 2, IntroGroupId = 3, GemCostConfig = 7 };
};

// The daily streak's experiment values (from the experiment store under "active", "unlock_dp",
// "intro_reward_set_config" and "gem_cost_config").
class DailyStreakExperimentData {
 public:
  static constexpr std::int32_t FallbackUnlockDP = 10;
  static constexpr const char* FallbackIntroGroupId = "Group_Intro_Conservative";

  QVSyncObject Export() const;

  // What a streak takes when the experiment store cannot answer: off, unlocked at 10, the
  // conservative intro group and no gem-cost configuration.
  static std::shared_ptr<DailyStreakExperimentData> Fallback();

  // The experiment store's answer, given to exactly one of the two callbacks, possibly later.
  using Success = std::function<void(std::shared_ptr<DailyStreakExperimentData>)>;
  using Failure = std::function<void()>;
  using Source = std::function<void(Success, Failure)>;
  // Installs the daily features' request to the experiment store; none (also before one is
  // installed) fails at once, so a streak takes the fallback.
  static void SetSource(Source source);
  static void GetFromServer(Success success, Failure failure);

  bool Active = false;
  std::int32_t FeatureUnlockDP = 0;
  std::optional<std::string> IntroGroupId;
  std::optional<std::string> GemCostConfig;

 private:
  static Source& InstalledSource();
};

class SyncData_DailyStreak_Day : public QVSyncObject {
 public:
  SyncData_DailyStreak_Day() = default;
  SyncData_DailyStreak_Day(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { DayId = 0, IsAchieved = 1 };
};

// One day of the login streak and whether its reward was collected.
class SaveData_DailyStreak_Day : public ISyncObject {
 public:
  SaveData_DailyStreak_Day() = default;
  SaveData_DailyStreak_Day(std::optional<std::string> dayId, bool achieved) : DayID(std::move(dayId)), IsAchieved(achieved) {}
  explicit SaveData_DailyStreak_Day(const QVSyncObject& syncData) { SaveData_DailyStreak_Day::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  SaveData_DailyStreak_Day GetSaveDataObject() const { return *this; }

  std::optional<std::string> DayID;
  bool IsAchieved = false;
};

class SyncData_DailyStreak : public QVSyncObject {
 public:
  SyncData_DailyStreak() = default;
  SyncData_DailyStreak(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    IsUnlockedDP = 0,
    LastLoginTime = 1,
    Days = 2,
    ActiveGroupId = 3,
    GlobalStreak = 4,
    LastAchievedDayId = 5,
    ExperimentData = 6,
    MaxAchievedStreak = 7,
    FirstSessionChecked = 8,
    HasSeenUnlockMoment = 9,
    ProgressionStreak = 10,
    HasSeenModal = 11,
    ActiveBucketId = 12,
    HasSeenNewMilestone = 13,
    ActiveFlamePrefab = 14,
    TotalProgressionStreak = 15,
    TotalDaysMissed = 16,
  };
};

// The daily login streak, nested in the player data: counters, the last login, the milestone group
// and bucket, the popups seen and the streak's days. Its experiment data is written with it but
// taken from the experiment store on import (asynchronously; until the answer the record keeps what
// it had, and an export in that time carries none).
class SaveData_DailyStreak : public ISyncObject {
 public:
  SaveData_DailyStreak() : m_experiment(std::make_shared<Experiment>()) {}
  explicit SaveData_DailyStreak(const QVSyncObject& syncData) : SaveData_DailyStreak() {
    SaveData_DailyStreak::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // The first day of exactly that id, or none.
  SaveData_DailyStreak_Day* GetDayState(const std::string& dayId);
  void ImportDailyStreakExperimentData(std::shared_ptr<DailyStreakExperimentData> data);
  const std::shared_ptr<DailyStreakExperimentData>& ExperimentData() const { return m_experiment->data; }

  static Logger& _log();

  bool IsUnlockedDP = false;
  std::int64_t LastLoginTime = -1;  // server-synchronised Unix seconds; below 1: no login yet
  std::vector<SaveData_DailyStreak_Day> DayStates;
  std::optional<std::string> ActiveGroupId;
  std::int32_t GlobalStreak = 0;
  std::optional<std::string> LastAchievedDayId;
  std::int32_t MaxAchievedStreak = 0;
  bool FirstSessionChecked = false;
  bool HasSeenUnlockMoment = false;
  std::int32_t ProgressionStreak = 0;
  bool HasSeenModal = false;
  std::optional<std::string> ActiveBucketId;
  bool HasSeenNewMilestone = false;
  std::optional<std::string> ActiveFlamePrefab;
  std::int32_t TotalProgressionStreak = 0;
  std::int32_t TotalDaysMissed = 0;

 private:
  // Shared with a pending answer of the experiment store, which is dropped once the record is gone.
  struct Experiment {
    std::shared_ptr<DailyStreakExperimentData> data;
  };
  std::shared_ptr<Experiment> m_experiment;
};

class SyncData_DragonShrine : public QVSyncObject {
 public:
  SyncData_DragonShrine() = default;
  SyncData_DragonShrine(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    Progress = 0,
    ProgressSinceLastChecked = 1,
    CurrentRewardsList = 2,
    ChestExpiring = 3,
    TimeOfChestComplete = 4,
    NumberOfChestsUnlocked = 5,
    DragonShrineTier = 6,
    Unlocked = 7,
    PreviewRewardsList = 8,
    NumberOfChestsUnlockedThisTier = 9,
  };
};

// The dragon shrine, nested in the player data: wish progress, the waiting chest, chests opened, the
// tier, the unlock and the current and preview rewards.
class SaveData_DragonShrine : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int64_t ChestExpirySeconds = 86400;

  SaveData_DragonShrine() = default;
  explicit SaveData_DragonShrine(const QVSyncObject& syncData) { SaveData_DragonShrine::Import(syncData); }

  // No legacy form.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Both reward lists always exist after an import (empty when absent).
  void Import(const QVSyncObject& syncData) override;

  // When the completed chest expires, Unix seconds.
  std::int64_t ChestExpiryTime() const { return m_timeOfChestComplete + ChestExpirySeconds; }

  std::int32_t m_progress = 0;
  std::int32_t m_progressSinceLastChecked = 0;
  std::optional<EventRewardList> m_currentRewardList;
  bool m_chestExpiring = false;
  std::int64_t m_timeOfChestComplete = 0;
  std::int32_t m_numberOfChestsUnlocked = 0;
  std::int32_t m_dragonShrineTier = 0;
  bool m_unlocked = false;
  std::optional<EventRewardList> m_previewRewardList;
  std::int32_t m_numberOfChestsUnlockedThisTier = 0;
};

}  // namespace ashvale
