#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/daily/DailyQuestData.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;
class SaveData_DailyQuest;

// The quest currently asked for.
struct DailyQuestActiveInfo {
  std::string questId;
  std::string questTextKey;
  std::string requestedItemId;
  std::int32_t requestedItemCount = 0;
  std::int32_t collectedItemCount = 0;
  std::string rewardedItemId;
  std::int32_t rewardItemCount = 0;
  float bonusChance = 0.0f;  // percent
  std::string bonusItemId;
  std::int32_t bonusItemCount = 0;

  std::string ToString() const;
};

// The feature's state. lastRefreshTime is in Unix seconds of the device's UTC clock; 0 means never.
struct DailyQuest {
  std::int32_t numOfTimesPlayerEnteredCamp = 0;
  std::int32_t numOfQuestsCompleted = 0;
  bool isEnabled = false;
  bool hasFeature = false;
  bool hasDPUnlocked = false;
  bool playerHasLookedAtQuest = false;
  std::int64_t lastRefreshTime = 0;
  std::optional<DailyQuestActiveInfo> activeQuestInfo;
  std::string previousQuestId;

  std::string ToString() const;
};

// What a collected quest pays: the rucksack, and the bonus rucksack when its roll was won.
struct DailyQuestPayout {
  std::string questId;
  std::string rewardedItemId;
  std::int32_t rewardItemCount = 0;
  bool bonusWon = false;
  std::string bonusItemId;
  std::int32_t bonusItemCount = 0;
};

// What the daily quest asks of the game. Unset services answer none, 0 or do nothing.
struct DailyQuestServices {
  std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> sheet;
  // The template names a loot table can drop (its default drop first); empty for none.
  std::function<std::vector<std::string>(const std::string& tableName)> lootDrops;
  std::function<bool(const std::string& templateName)> definitionExists;
  // Unix seconds of the device's UTC clock.
  std::function<std::int64_t()> utcNow;
  std::function<std::int32_t()> refreshHours;
  std::function<std::int32_t()> levelsWon;
  // A uniform integer in [min, maxExclusive).
  std::function<std::int32_t(std::int32_t min, std::int32_t maxExclusive)> randomInt;
  std::function<std::int32_t()> dpThreshold;
  // At least one ship stands in the camp.
  std::function<bool()> shipRegistered;
  // Live, not dead objects of the definition in the camp (the count kept per definition).
  std::function<std::int32_t(const std::string& templateName)> liveCountInCamp;
  std::function<void()> spawnShip;
  // The timed shop draws new stock (and saves the player data) / reloads its saved stock.
  std::function<void()> shopGenerate;
  std::function<void()> shopReload;
  std::function<void(const std::string& questId, const std::string& step)> questEvent;
  std::function<void(const std::string& step)> beaconFunnel;
  // The unlock banner once the simulation runs and the in-level UI exists, then the action.
  std::function<void(std::function<void()> postUnlockAction)> showUnlockBanner;
  std::function<void()> showQuestDialog;
  std::function<void()> showLockedDialog;
  std::function<void()> removeQuestDialogFromQueue;
  // Moves up to `count` live objects of the definition to the ship after the hand-over delay;
  // `arrived` runs once for each object that reached it (and was destroyed), `done` after the last.
  std::function<void(const std::string& templateName, std::int32_t count, std::function<void()> arrived,
                     std::function<void()> done)>
      handOver;
  // Puts the rucksacks and the egg bank's drops into the camp and saves them with the player data,
  // in which the quest is already closed.
  std::function<void(const DailyQuestPayout& payout)> payOut;
  // Saves the camp with the player data (after a hand-over).
  std::function<void()> saveCampAndPlayer;
  std::function<void(const std::string& sound)> playSound;
};

// Vavu's daily quest: switched on at the second camp entry, a new quest once the refresh time has
// passed on the device's UTC clock, objects handed over from the camp and rucksacks paid out.
class DailyQuestManager {
 public:
  static constexpr std::int32_t DAILY_QUEST_CAMP_ENTRY_REQUIREMENT = 2;
  static constexpr std::int32_t k_DefaultRefreshHours = 24;
  static constexpr std::array<float, 3> k_VavuSpawnPoint = {5.6f, 5.9f, 0.0f};
  static constexpr std::array<const char*, 10> QUEST_TEXT_KEYS = {
      "Daily_Quest_Giver_Intro_01", "Daily_Quest_Giver_Intro_02", "Daily_Quest_Giver_Intro_03",
      "Daily_Quest_Giver_Intro_04", "Daily_Quest_Giver_Intro_05", "Daily_Quest_Giver_Intro_06",
      "Daily_Quest_Giver_Intro_07", "Daily_Quest_Giver_Intro_08", "Daily_Quest_Giver_Intro_09",
      "Daily_Quest_Giver_Intro_10"};
  // File time (100 ns since 1601-01-01) of 1970-01-01.
  static constexpr std::int64_t k_FileTimeOfUnixEpoch = 116444736000000000LL;

  // A fresh state (hasFeature as given), or the record's (hasFeature always true); then the sheet.
  DailyQuestManager(DailyQuestServices services, bool hasFeature);
  DailyQuestManager(DailyQuestServices services, const SaveData_DailyQuest& record);
  DailyQuestManager(const DailyQuestManager&) = delete;
  DailyQuestManager& operator=(const DailyQuestManager&) = delete;

  const DailyQuest& quest() const { return m_quest; }
  const std::vector<DailyQuestData>& allData() const { return m_sheet.allData; }
  const DailyQuestSheet& Sheet() const { return m_sheet; }

  // Camp hooks.
  void OnEnterCamp(bool forceSpawn);
  void OnCampLoaded(std::int32_t totalDragonPower, std::function<void()> postUnlockAction);
  void OnDragonPowerChanged(std::int32_t totalDragonPower, std::function<void()> postUnlockAction);
  void OnTap();

  // Queries.
  bool IsEnabled() const { return m_quest.isEnabled; }
  bool CanEnable() const;
  bool IsUnlockedByDP() const { return m_quest.hasDPUnlocked; }
  bool HasQuest() const { return m_quest.activeQuestInfo.has_value(); }
  bool IsCompleted() const;
  bool ShouldShowNotLookedIndicator() const { return !m_quest.playerHasLookedAtQuest; }
  bool ShouldShowProgressIndicator() const { return m_quest.playerHasLookedAtQuest && m_quest.hasDPUnlocked; }
  bool ShouldShowCollectItemsButton() const;
  bool ShouldShowCompleteQuestButton() const;
  std::int32_t GetCountOfRequestedItemAvailableInCamp() const;
  std::int32_t GetRemainingItemCount() const;
  std::int32_t GetRequestItemCount() const;
  std::int32_t GetCollectedItemCount() const;
  std::int32_t GetRewardItemCount() const;
  std::int32_t GetBonusChance() const;
  std::int32_t GetNumOfHelp() const { return m_quest.numOfQuestsCompleted; }
  std::string GetQuestText() const;
  std::string GetRequestedItemId() const;
  std::string GetRewardItemId() const;
  bool IsVisible() const;
  std::int32_t GetDPThreshold() const;

  // Refresh timing, in seconds of the device's UTC clock.
  std::int64_t GetNextRefreshTime() const;
  bool IsRefreshDue() const;
  // The next refresh time minus now while now is later than the last refresh (negative once
  // overdue); before it (a clock set back), the lowest value: callers show it as zero.
  std::int64_t GetTimeRemaining() const;
  std::int64_t GetTimeUntilNextRefresh() const { return GetNextRefreshTime() - Now(); }

  // Actions.
  void OnQuestPopupOpen();
  void CollectAvailableItemsFromCamp();
  void CompleteQuest();
  void Enable() { m_quest.isEnabled = true; }
  // Draws and opens a new quest; none when the sheet gives none (reported, nothing changes).
  const DailyQuestActiveInfo* ChooseNewQuest();

  SaveData_DailyQuest GetSaveDataObject() const;

  static std::int64_t ToFileTime(std::int64_t unixSeconds);
  static std::int64_t FromFileTime(std::int64_t fileTime);
  static Logger& _log();

 private:
  std::int64_t Now() const;
  std::int32_t RandomInt(std::int32_t min, std::int32_t maxExclusive) const;
  std::optional<DailyQuestActiveInfo> Draw(const std::string& excludedId) const;
  // The drawn quest replaces the open one ("time_out") and restarts the refresh clock.
  const DailyQuestActiveInfo* OpenQuest(DailyQuestActiveInfo drawn);
  void Report(const std::string& problem) const;
  void LoadSheet();

  DailyQuestServices m_services;
  // Pending hand-over steps hold it weakly: a manager replaced meanwhile is not called.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  DailyQuest m_quest;
  DailyQuestSheet m_sheet;
};

}  // namespace ashvale
