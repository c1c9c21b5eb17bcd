#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_DailyQuest : public QVSyncObject {
 public:
  SyncData_DailyQuest() = default;
  SyncData_DailyQuest(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    NumOfTimesPlayerEnteredCamp = 0,
    NumOfQuestsCompleted = 1,
    IsEnabled = 2,
    HasFeature = 3,
    PlayerHasLookedAtQuest = 4,
    LastRefreshTime = 5,
    PreviousQuestId = 6,
    HasActiveQuest = 7,
    QuestId = 8,
    QuestTextKey = 9,
    RequestedItemId = 10,
    RequestedItemCount = 11,
    CollectedItemCount = 12,
    RewardedItemId = 13,
    RewardItemCount = 14,
    BonusChance = 15,
    BonusItemId = 16,
    BonusItemCount = 17,
    HasDPUnlocked = 18,
  };
};

// The daily quest giver's state, nested in the player data: camp visits, quests completed, the last
// refresh and, while a quest runs, what it asks for and gives. The sync form carries the format
// marker 1 under the key -1.
class SaveData_DailyQuest : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr int FormatMarkerKey = -1;
  static constexpr std::int32_t FormatMarker = 1;
  static constexpr std::int32_t Format = 1;

  SaveData_DailyQuest() = default;
  explicit SaveData_DailyQuest(const QVSyncObject& syncData) { SaveData_DailyQuest::Import(syncData); }
  explicit SaveData_DailyQuest(QVBinaryReader& r) { SaveData_DailyQuest::Read(r); }

  // The version is read and not used: the layout never changed. hasDPUnlocked is not in the form.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The marker, keys 0 to 7 and 18, and keys 8 to 17 only while a quest runs.
  QVSyncObject Export() const override;
  // Keys 8 to 17 are read only when key 7 is true; key 18 is true when absent.
  void Import(const QVSyncObject& syncData) override;

  std::int32_t numOfTimesPlayerEnteredCamp = 0;
  std::int32_t numOfQuestsCompleted = 0;
  bool isEnabled = false;
  bool hasFeature = false;
  bool playerHasLookedAtQuest = false;
  std::int64_t lastRefreshTime = 0;  // a UTC file time
  std::optional<std::string> previousQuestId;
  bool hasActiveQuest = false;
  std::optional<std::string> questId;
  std::optional<std::string> questTextKey;
  std::optional<std::string> requestedItemId;
  std::int32_t requestedItemCount = 0;
  std::int32_t collectedItemCount = 0;
  std::optional<std::string> rewardedItemId;
  std::int32_t rewardItemCount = 0;
  float bonusChance = 0.0f;
  std::optional<std::string> bonusItemId;
  std::int32_t bonusItemCount = 0;
  bool hasDPUnlocked = true;
};

class SyncData_DailyPass : public QVSyncObject {
 public:
  SyncData_DailyPass() = default;
  SyncData_DailyPass(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    GemsPerDay = 0,
    TotalDaysStartedWith = 1,
    DaysCollected = 2,
    DaysLeftToCollect = 3,
    CreationTime = 4,
    LastCollectedTime = 5,
    LastUpdatedTime = 6,
  };
};

// The bought daily gem pass, nested in the shop record while it has days left. Times are date-time
// ticks (100 ns since 0001-01-01) in UTC; the sync form carries the format marker 2 under the key -1,
// and a form without it is of the older kind whose times were local.
class SaveData_DailyPass : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr int FormatMarkerKey = -1;
  static constexpr std::int32_t FormatMarker = 2;
  static constexpr std::int32_t Format = 2;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
  // The ranges a read pass is held in (with an error logged): no pass runs longer than ten years
  // of days (the game grants 60 at most), and no pack pays a million gems a day.
  static constexpr std::int32_t MostDays = 3660;
  static constexpr std::int32_t MostGemsPerDay = 1'000'000;

  SaveData_DailyPass() = default;
  explicit SaveData_DailyPass(const QVSyncObject& syncData) { SaveData_DailyPass::Import(syncData); }
  explicit SaveData_DailyPass(QVBinaryReader& r) { SaveData_DailyPass::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  // Versions 1 and 2 (version 1 takes LastUpdatedTime from LastCollectedTime). A failed read is
  // reported and gives a new 30-day pass of 25 gems a day bought now.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // The current UTC time as ticks.
  static std::int64_t NowTicks();

  std::int32_t GemsPerDay = 0;
  std::int32_t TotalDaysStartedWith = 0;
  std::int32_t DaysCollected = 0;
  std::int32_t DaysLeftToCollect = 0;
  std::int64_t CreationTime = 0;
  std::int64_t LastCollectedTime = 0;
  std::int64_t LastUpdatedTime = 0;

 private:
  // Counts outside 0 to their most and times outside the date-time range are held at the edge.
  void HoldInRange();
};

}  // namespace ashvale
