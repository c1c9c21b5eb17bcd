#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/SystemEventType.h"
#include "features/daily/DragonShrineData.h"
#include "game/eggbank/QVEggBankExperiment.h"
#include "save/records/SaveData_DailyStreak.h"

namespace platform {
class Texture2D;
}

namespace ashvale {

class ExcelTextDataObject;
class Logger;

// What the shrine's chest holds when it is bought: the unlocked rewards in track order, and, once
// every reward before the last is unlocked, the completion bonus object with its rolled loot.
struct DragonShrineChestContents {
  struct Bonus {
    std::string templateName;
    std::vector<std::string> loot;  // rolled template names, each as often as its roll's count
  };
  std::string chestTemplate;
  std::vector<std::pair<std::string, std::int32_t>> rewards;
  std::optional<Bonus> bonus;

  // The template names of the chest's objects in order: each reward its amount times, then the bonus.
  std::vector<std::string> ObjectNames() const;
};

// What the shrine asks of the game. Unset services answer none, false or 0, or do nothing.
struct DragonShrineServices {
  // The key-value store's "DragonShrine" entry; none while the store has none.
  std::function<std::optional<nlohmann::ordered_json>()> kvData;
  // Unix seconds of the device's epoch clock: the chest timer and the developers' "times up" both
  // read it.
  std::function<std::int64_t()> now;
  std::function<bool(std::string_view key)> preference;
  // Writes the preference and persists the store at once.
  std::function<void(std::string_view key, bool value)> setPreference;
  // Saves the player data (its shrine part comes from OnSave).
  std::function<void()> savePlayerData;
  std::function<std::int32_t()> campDragonPower;
  std::function<void(SystemEventType type)> raiseEvent;
  std::function<void(std::string_view tip)> showTip;
  std::function<void(const std::map<std::string, std::string>& fields)> funnel;
  std::function<void(const std::string& name, const std::string& message)> recordException;
  // The id of the level being played; none outside a level.
  std::function<std::optional<std::string>()> currentLevelId;
  // A uniform float below the bound, and a uniform integer from low to high, both included.
  std::function<float(float bound)> randomBelow;
  std::function<std::int32_t(std::int32_t low, std::int32_t high)> randomRange;
  std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> sheet;
  std::function<QVEggBankExperiment::EggContentMap(const ExcelTextDataObject& sheet)> parseEggContent;
  // Makes the chest with its contents and charges the price; false (nothing charged, nothing made)
  // when either cannot be done. The chest is then placed on the board, gliding to a free cell or in
  // a loot orb.
  std::function<bool(const DragonShrineChestContents& contents, std::int32_t price)> buyChest;
  // Saves the charge, the placed chest and the player data (with the shrine's new track and
  // counters) as one set.
  std::function<void()> saveBoughtChest;
  // Queues the chest's reward dialog; the hide action runs when it closes.
  std::function<void(const std::string& chestTemplate, std::function<void()> onHide)> showChestDialog;
  // The camera, zoom, shake, text and fireworks over the chest (or its orb) placed last, if still there.
  std::function<void()> celebrateChest;
  // Fetches the picture at the address; the callback runs on success only.
  std::function<void(const std::string& url, std::function<void(std::shared_ptr<platform::Texture2D>)> onImage)> fetchImage;
  // Queues the promo dialog whose confirm runs the action.
  std::function<void(std::function<void()> onConfirm)> queuePromo;
  // The promo's first spark: drops it, follows it with the camera and shows the first tip.
  std::function<void()> dropFirstSpark;
  // The analytics event of a collected spark ("dragon_shrine_wish") with its fields.
  std::function<void(const std::map<std::string, std::string>& fields)> wishEvent;
};

// A spark as it is collected: its definition's strength, whether the player tapped it before its
// automatic tap ran out, and what the wish event names it by.
struct DragonShrineSparkCollected {
  float strength = 0.0f;
  bool tapped = false;
  std::string templateName;
  std::string chainName;
  std::string instanceId;
  // The id of the loot container that dropped it, and the whole source as text for a report.
  std::string itemSourceId;
  std::string itemSourceText;
  // Dropped by no loot container: the promo's first spark.
  bool promoSpark = false;
};

// The dragon shrine: its configuration, the player's record, the track's reward level, wishes and
// the 24-hour chest timer, buying the chest, tier upgrades, decision eggs, the promo art and the
// funnel analytics. The game root holds one for the life of the process.
class DragonShrineManager {
 public:
  static constexpr const char* MODAL_PREFAB_NAME = "ModalDragonShrine";
  static constexpr const char* INFO_PREFAB_NAME = "Modal_DragonShrine_HowToPlayInfo";
  static constexpr std::int32_t DRAGON_SHRINE_UNLOCK_DP = 75;
  static constexpr std::int32_t DRAGON_SHRINE_CHEST_COST = 250;
  static constexpr std::int32_t DRAGON_SHRINE_REWARD_COUNT = 9;
  static constexpr std::int32_t DRAGON_SHRINE_TIER_COUNT = 6;
  static constexpr std::int32_t DECISION_EGG_TIER_COUNT = 6;
  static constexpr std::size_t COMPLETION_BONUS_PREVIEW_COUNT = 4;
  static constexpr const char* mDecisionEggDataObjectName = "_Data_EggDragonShrineDecision";
  static constexpr const char* kDecisionEggPrefix = "Decision_Egg_";
  static constexpr const char* kChestPrefix = "DragonShrine_Chest_";
  static constexpr const char* kFirstSparkTemplate = "Wish_Spark1";
  static constexpr std::int64_t kChestSeconds = 86400;

  static constexpr const char* DB_SHOW_FULL_NOTIF_FLAG_KEY = "DragonShrineShowFullChestNotification";
  static constexpr const char* DB_SHOW_DRAGON_SHRINE_INTRO_TUTORIAL = "DragonShrineShownIntroTutorial";
  static constexpr const char* DB_SHOW_DRAGON_SHRINE_WISH_TUTORIAL = "DragonShrineShownWishTutorial";
  static constexpr const char* DB_SHOW_DRAGON_SHRINE_PURCHASE_TUTORIAL = "DragonShrineShownPurchaseTutorial";
  static constexpr const char* DB_SHOW_DRAGON_SHRINE_TIMER_TUTORIAL = "DragonShrineShownTimerTutorial";
  // The promo's first spark is owed from the moment the promo is queued until that spark is
  // collected: a quit or a scene change before it has landed and been saved does not cost it.
  static constexpr const char* DB_DRAGON_SHRINE_FIRST_SPARK_OWED = "DragonShrineFirstSparkOwed";

  explicit DragonShrineManager(DragonShrineServices services);
  ~DragonShrineManager();
  DragonShrineManager(const DragonShrineManager&) = delete;
  DragonShrineManager& operator=(const DragonShrineManager&) = delete;

  // Reads the configuration from the key-value store; without data it logs and keeps what it had.
  void Init();
  // The player data's part: a complete, enabled configuration switches the feature on with the
  // player's record; otherwise the record is kept aside and written back unchanged.
  void OnLoad(const std::optional<QVSyncObject>& saved);
  QVSyncObject OnSave() const;

  bool DragonShrineFeatureEnabled() const { return m_featureEnabled; }
  const std::optional<DragonShrineExperimentData>& Configuration() const { return m_config; }
  SaveData_DragonShrine& SaveData() { return m_record; }
  const SaveData_DragonShrine& SaveData() const { return m_record; }

  bool Unlocked() const { return m_record.m_unlocked; }
  void SetUnlocked(bool unlocked) { m_record.m_unlocked = unlocked; }
  std::int32_t WishCount() const { return m_record.m_progress; }
  std::int32_t WishCountSinceLastChecked() const { return m_record.m_progressSinceLastChecked; }
  void UpdateCurrentDragonShrineWishCountSinceLastChecked() { m_record.m_progressSinceLastChecked = m_record.m_progress; }
  std::int32_t CurrentShrineTier() const { return m_record.m_dragonShrineTier; }
  std::int32_t NumberUnlockedThisTier() const { return m_record.m_numberOfChestsUnlockedThisTier; }
  const std::optional<EventRewardList>& CurrentRewardList() const { return m_record.m_currentRewardList; }
  const std::optional<EventRewardList>& PreviewRewardList() const { return m_record.m_previewRewardList; }

  const std::vector<DragonShrineRewardTierData>* TierData() const;
  const std::vector<DragonShrineCompletionBonusData>* CompletionBonuses() const;
  // The tier's entry, the last one for an index at or past the end; none without tiers.
  const DragonShrineRewardTierData* GetRewardTierData(std::int32_t tier) const;
  // Fills a missing or empty reward list (current: the tier's, preview: the next tier's) and saves.
  void UpdateRewardSaveData();
  std::optional<DragonShrineRewardProgress> GetDragonShrineProgress(std::int32_t wishes) const;
  std::optional<DragonShrineRewardProgress> GetCurrentDragonShrineProgress() const {
    return GetDragonShrineProgress(WishCount());
  }
  // The configuration's price; 250 without a configuration.
  std::int32_t DragonShrineChestPrice() const;
  std::string CurrentDragonShrineChestID() const;
  bool IsMaxTier() const { return CurrentShrineTier() > 4; }
  std::int32_t DragonPowerRequiredForNextLevel() const;
  bool ReachedDragonPowerForNextLevel() const;
  bool IsUpgradeAvailable() const;
  std::int64_t TimeOfChestExpiring() const { return m_record.m_timeOfChestComplete + kChestSeconds; }
  bool IsWaitingForChestToExpire() const;
  bool HasChestExpire() const { return !IsWaitingForChestToExpire() && m_record.m_chestExpiring; }

  bool CheckIfDecisionEgg(const std::string& templateName) const { return m_decisionEggLookup.contains(templateName); }
  // The decision egg's choices (slot -> egg contents); empty for any other template.
  QVEggBankExperiment::EggContentMap GetDragonShrineDecisionEggContent(const std::string& templateName) const;

  // The promo art's address, and its download (only over https or from the loopback host).
  std::string GetTeaserResourcePath() const;
  void GetTeaserImage();
  const std::shared_ptr<platform::Texture2D>& PromoArtTexture() const { return m_promoArtTexture; }

  bool HasSeenDragonShrineIntroTutorial() const { return Preference(DB_SHOW_DRAGON_SHRINE_INTRO_TUTORIAL); }
  void SetHasSeenDragonShrineIntroTutorial(bool v) { SetPreference(DB_SHOW_DRAGON_SHRINE_INTRO_TUTORIAL, v); }
  bool HasSeenDragonShrineWishTutorial() const { return Preference(DB_SHOW_DRAGON_SHRINE_WISH_TUTORIAL); }
  void SetHasSeenDragonShrineWishTutorial(bool v) { SetPreference(DB_SHOW_DRAGON_SHRINE_WISH_TUTORIAL, v); }
  bool HasSeenDragonShrinePurchaseTutorial() const { return Preference(DB_SHOW_DRAGON_SHRINE_PURCHASE_TUTORIAL); }
  void SetHasSeenDragonShrinePurchaseTutorial(bool v) { SetPreference(DB_SHOW_DRAGON_SHRINE_PURCHASE_TUTORIAL, v); }
  bool HasSeenDragonShrineTimerTutorial() const { return Preference(DB_SHOW_DRAGON_SHRINE_TIMER_TUTORIAL); }
  void SetHasSeenDragonShrineTimerTutorial(bool v) { SetPreference(DB_SHOW_DRAGON_SHRINE_TIMER_TUTORIAL, v); }
  bool FirstSparkOwed() const { return Preference(DB_DRAGON_SHRINE_FIRST_SPARK_OWED); }
  bool ShowHUDFullNotification() const { return Preference(DB_SHOW_FULL_NOTIF_FLAG_KEY); }
  void SetShowHUDFullNotification(bool v) { SetPreference(DB_SHOW_FULL_NOTIF_FLAG_KEY, v); }

  // True for a "Loot_Wishes" table while the shrine is locked or off: no spark drops then.
  bool BlockSpawningSparks(std::string_view lootTableName) const;
  // The wishes of a spark: the integer part of its strength, twice when the player tapped it.
  static std::int32_t SparkWishes(float strength, bool tapped);
  // A collected spark: the wish event, the funnel's "progress" and the wishes added; returns the
  // wishes. While the shrine is off it reports the spark and gives none.
  std::int32_t CollectSpark(const DragonShrineSparkCollected& spark);

  // --- What changes the state ---
  void SetWishProgress(std::int32_t value);
  void AddWishes(std::int32_t amount) { SetWishProgress(WishCount() + amount); }
  // A new track: no wishes, no timer, both reward lists rebuilt; saves the player data.
  void RestartDragonShrineChestSaveData();
  // Buys the chest: charges the price, places the chest of the unlocked rewards, starts a new track
  // and counts the chest; the charge, the chest and the record are saved as one set. False when the
  // feature is off, nothing is unlocked, or the chest could not be made or paid.
  bool RewardDragonShrineChest();
  // One completion bonus roll of the bonus level: the template and its count; none without a bonus
  // of that level (or with no weight among them).
  std::optional<std::pair<std::string, std::int32_t>> GetRandomCompletionBonus(bool firstPick, std::int32_t bonusLevel) const;
  std::vector<std::string> GetCompletionBonusPreview() const;
  // Moves to the next tier; false (nothing changed) while no upgrade is open to the player.
  bool UpgradeDragonShrine();
  void ReplaceCurrentRewardAtIndex(std::size_t index, const std::string& templateName);
  void SendFunnelEvent(const std::string& step, std::int32_t wishesCollected,
                       const std::vector<std::string>* purchased = nullptr);
  // Queues the promo dialog; from here the first spark is owed.
  void ShowEventTeaserPopup();
  // The promo dialog's confirm: the first spark.
  void RunFirstSparkAction();
  // The home camp has loaded: a first spark still owed drops again unless it lies in the camp (on
  // the board or in a loot orb) for the player to collect.
  void OnCampLoaded(bool firstSparkInTheCamp);
  void FrameAndCelebrateChest();
  // Developer operations.
  void ResetAllDragonShrineData();
  void TimesUp();

  // The developer tools' commands, by name.
  struct DebugCommands {
    static void AddWishes(DragonShrineManager& shrine) { shrine.AddWishes(100); }
    static void ResetWishes(DragonShrineManager& shrine) { shrine.SetWishProgress(0); }
    static void ResetDragonShrineData(DragonShrineManager& shrine) { shrine.ResetAllDragonShrineData(); }
    static void DragonShrineTimesUp(DragonShrineManager& shrine) { shrine.TimesUp(); }
    static const std::vector<std::pair<std::string, void (*)(DragonShrineManager&)>>& All();
  };

  // The reward list as the funnel writes it: "[name, amount]" joined by ",", with "[", "]", ","
  // and "\" in names escaped by a backslash.
  static std::string RewardListText(const EventRewardList& list);
  // An address the promo art may come from: https, or http from the loopback host.
  static bool IsAllowedArtUrl(std::string_view url);

  static Logger& _log();

 private:
  bool Preference(std::string_view key) const { return m_services.preference && m_services.preference(key); }
  void SetPreference(std::string_view key, bool value) {
    if (m_services.setPreference) m_services.setPreference(key, value);
  }
  std::int64_t Now() const { return m_services.now ? m_services.now() : 0; }
  std::int32_t Level() const;
  // The rewards of the current track.
  std::size_t RewardCount() const {
    return m_record.m_currentRewardList ? m_record.m_currentRewardList->size() : DragonShrineData::kRewardCount;
  }
  // Fills missing lists from the configuration without saving.
  void FillRewardLists();
  // The new track in memory: no wishes, no timer, both lists rebuilt.
  void StartNewTrack();
  void SavePlayerData() {
    if (m_services.savePlayerData) m_services.savePlayerData();
  }

  DragonShrineServices m_services;
  std::optional<DragonShrineExperimentData> m_config;
  bool m_featureEnabled = false;
  SaveData_DragonShrine m_record;
  // The player's stored record while the feature is off, written back as it was.
  std::optional<QVSyncObject> m_keptRecord;
  std::map<std::string, std::string> m_decisionEggLookup;
  std::shared_ptr<platform::Texture2D> m_promoArtTexture;
  std::int32_t m_currentShrineRewardLevel = 100;
  std::shared_ptr<DragonShrineManager*> m_alive;
};

}  // namespace ashvale
