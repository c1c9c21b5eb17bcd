#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/LootTableDrop.h"
#include "core/ContextSlot.h"
#include "core/QuorEvent.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Routine.h"
#include "game/creatures/DragonHouseConfig.h"
#include "save/records/SaveData_DragonHouse.h"

namespace platform {
class Component;
}

namespace ashvale {

class DragonHouseServices;
class DrawnObject;
class MatchObjectDefinition;
class SaveData_DrawnObject;
class SaveData_PlayerData;
struct DragonHouseTutorialRecord;

// What the dragon house asks of the scene's dust-bunny spawner, which enters itself with the house
// while it lives (DragonHouseManager::SetBunnySpawner): a mayhem that starts or stops takes the
// camp's bunnies off the board through it.
class IDustBunnyRemover {
 public:
  // Every assignment and marker goes; the level's record keeps no items.
  virtual void RemoveAllBunnies() = 0;

 protected:
  ~IDustBunnyRemover() = default;
};

// The dragon house as the dust bunnies and the bunny mayhem need it: the feature's live record (kept
// with the player data), its configuration from the experiment data, the dust-bunny record of the
// level in use, the dust timers and the mayhem's availability, start, end and rewards. The bunnies
// of a loaded level are set up above it (DustBunnySetup). A member of the game context: the static
// calls reach the house of the context in use. Main thread only.
// All times are whole Unix seconds of the device's UTC clock.
class DragonHouseManager {
 public:
  // The house the calls reach: the game context's in use, else the process one.
  static DragonHouseManager& Current() { return ContextSlot<DragonHouseManager>::Current(); }
  // The process house: the services at their defaults (a game without the layers above).
  DragonHouseManager();
  // None: the defaults.
  explicit DragonHouseManager(std::shared_ptr<DragonHouseServices> services);
  ~DragonHouseManager();
  DragonHouseManager(const DragonHouseManager&) = delete;
  DragonHouseManager& operator=(const DragonHouseManager&) = delete;

  static constexpr std::int32_t MaxMayhemStampCount = 3;

  // --- Life cycle, saving and configuration ---

  // Imports the configuration from the experiment data (the start-up step).
  // What the dragon house and its dust bunnies ask of the game, as the game root installed it (the
  // defaults until then); none puts the defaults back.
  static DragonHouseServices& Services();
  static void InstallServices(std::shared_ptr<DragonHouseServices> services);

  // Imports the configuration, then follows the experiment configuration's regenerations.
  static void Init();
  // Imports the key-value text when the store has it cached (a fetch that answers later imports
  // then), then runs OnExperimentDataRegen.
  static void LoadConfigData();
  // A document text arriving from the store: imported as the configuration, then InitExperimentData.
  static void ImportConfigText(std::string_view text);
  static void OnExperimentDataRegen() { InitExperimentData(); }
  // The beacon records changed, and the house's bundle is preloaded.
  static void InitExperimentData();
  // The house beacon's record changed since the beacons last read it.
  static bool BeaconDataDirty() { return Current().m_beaconDirty; }
  static void SetBeaconDataConsumed() { Current().m_beaconDirty = false; }
  // Tests and tools set (or clear) the configuration directly.
  static void SetConfig(std::shared_ptr<const DragonHouseConfig> config);
  static const DragonHouseConfig* Config();
  // The configuration is active and complete (daily-deal items and gacha tiers) and its house level
  // is in the level table.
  static bool IsLoaded();
  // Read every frame by the camp's update: a reference, so nothing is copied.
  static const std::string& GetDefaultHouseLevelId();
  static void ReportDataProblem();

  // The live record; filled in place by the player data's load, never replaced.
  static SaveData_DragonHouse& SaveData();
  // The player-data part: a copy of the live record into the saved one, and back.
  static void OnSave(SaveData_PlayerData& record);
  static void OnLoad(const SaveData_PlayerData& record);
  static void InstallPlayerDataHook();
  // The tutorial flags the board's custom calls read and set (kept with the record).
  static DragonHouseTutorialRecord& TutorialRecord();

  static bool MergeRequiresOverlap() { return SaveData().MergeRequiresOverlap; }
  static void SetMergeRequiresOverlap(bool value) { SaveData().MergeRequiresOverlap = value; }
  static void SetBeaconUnlocked() { SaveData().BeaconUnlocked = true; }
  static bool IsBeaconUnlocked() { return SaveData().BeaconUnlocked; }
  // The generic error dialog of a house that cannot open.
  static void ShowGenericErrorPopup();
  // Saves the whole player data, this record with it.
  static void Save();

  // --- The house menu and the daily deals ---

  // Both live in the feature above the game, which installs these: the menu's start-up step,
  // opening it on a tab (5: none chosen) and closing it; the daily deals' offers registered with
  // the timed shop, and their check on every entry into the house. Unset: nothing happens.
  struct FeatureHooks {
    std::function<void()> initMenu;
    std::function<void(std::int32_t tab)> openMenu;
    std::function<void()> closeMenu;
    std::function<void(bool dragonHouseLoaded)> registerDailyDeals;
    std::function<void()> checkDailyDeals;
    // The in-house HUD's inventory button shown (by its rules) or hidden.
    std::function<void(bool show)> showInventoryHud;
  };
  static void InstallFeatureHooks(FeatureHooks hooks);
  static void InitMenu();
  static void OpenMenu();
  static void CloseInventoryUI();
  // False when no in-house HUD takes it (the feature is not installed).
  static bool ShowInventoryHud(bool show);
  static void RegisterDailyDealDefinitions(bool dragonHouseLoaded);
  static void CheckDailyDeals();

  // --- Levels ---

  // The bunny record of the house (or the camp) becomes the current one, and the bunnies wait to
  // respawn when none is visible. DustBunnySetup calls these once a level has loaded and then makes
  // the area's bunny handlers.
  static void UseHouseBunnies();
  static void UseCampBunnies();
  static void SceneChangeCleanup();
  // Enters the house level of the configuration (the default level without one).
  static void LoadDefaultHouseLevel();
  // Every frame while the camp or the house plays.
  static void UpdateCamp();
  static void UpdateDragonHouse();

  // --- Mood points ---

  // A mood-point listener: (zone, delta, total); zone 0 is the whole house and its total the house
  // total, any other zone a room and its total the room's points.
  using MoodPointsChangedDelegate = QuorAction<std::int32_t, std::int32_t, std::int32_t>;

  // The house total as last counted, kept in the record: read everywhere, also outside the house.
  static std::int32_t ActiveMoodPoints() { return SaveData().TotalMoodPoints; }
  static void SetActiveMoodPoints(std::int32_t points) { SaveData().TotalMoodPoints = points; }
  // The highest total reached, kept in the record.
  static std::int32_t MaximumMoodPoints() { return SaveData().MaximumMoodPoints; }
  static void SetMaximumMoodPoints(std::int32_t points) { SaveData().MaximumMoodPoints = points; }
  // The points of a room of the loaded house; 0 for a room without any.
  static std::int32_t GetRoomMoodPoints(std::int32_t zoneId);
  // The object's definition's points join, or leave, the loaded house.
  static void AddMoodPoints(const DrawnObject& object);
  static void ReduceMoodPoints(const DrawnObject& object);
  // The house's running total and the room of the object's cells change by delta, never below 0;
  // the total is stored (raising the maximum). Outside the house's loading the listeners hear of the
  // house and the room, MoodPointsChanged is raised and the goals get the total. A source without a
  // cell, or on a cell outside every room (zone 0), changes no room.
  static void ChangeMoodPoints(const DrawnObject* sourceObject, std::int32_t delta);
  static void ListenForMoodPoints(const MoodPointsChangedDelegate& listener);
  static void StopListeningForMoodPoints(const MoodPointsChangedDelegate& listener);

  // --- Basket and inventory ---

  static constexpr std::string_view DH_DUST_ID = "PileOfDust";
  static constexpr std::string_view DH_GACHA_ID = "Gacha";

  // The inventory limit (42 without a configuration or its inventory record) and the count held
  // against it: the whole inventory and the basket's items other than gacha objects and dust piles.
  static std::int32_t TotalInventoryLimit();
  static std::int64_t TotalInventoryCount();
  static std::int64_t GetBasketItemCount();
  static void AddItemToBasket(const MatchObjectDefinition& definition);
  // The moves of house items between the board, the inventory and the basket, answered as result
  // codes; each checks its preconditions in a fixed order.
  static DropLootResult TryAddItemToInventory(const MatchObjectDefinition* definition, std::int32_t amount);
  static DropLootResult TryAddItemToBringHomeRewards(const SaveData_DrawnObject* object);
  static DropLootResult TryMoveItemFromInventoryToLevel(const MatchObjectDefinition* definition,
                                                        DrawnObject** created = nullptr);
  static DropLootResult TryMoveItemFromInventoryToBasket(const MatchObjectDefinition* definition);
  static DropLootResult TryMoveItemFromLevelToInventory(DrawnObject* object);
  static DropLootResult TryMoveItemFromLevelToBasket(DrawnObject* object);
  static DropLootResult TryMoveItemFromBasketToLevel(const MatchObjectDefinition* definition);
  static DropLootResult TryMoveItemFromBasketToInventory(const MatchObjectDefinition* definition);
  // Places the basket on the board: dust piles, then gacha objects, then the rest, each group in
  // name order; 2 when the board filled up, 1 when anything stays, else 0. The level is saved.
  static DropLootResult FlushBasket();
  // The order FlushBasket places the names in.
  static std::vector<std::string> FlushOrder(std::vector<std::string> names);

  // --- Gacha ---

  // The templates a gacha object is filled with, one entry per object.
  struct DragonHouseGachaResult {
    std::vector<std::string> items;
  };
  // The configuration's gacha record; none without it.
  static const DragonHouseGachaR0* GachaData();
  // The first tier of the name (or selling the template) whose range label is that of the range
  // holding the active mood points; none when no range holds them.
  static const DragonHouseGachaTierR0* GetGachaData(std::string_view gachaName);
  static const DragonHouseGachaTierR0* GetGachaDataByPrefab(std::string_view prefabName);
  // MinRewards to MaxRewards draws (both included), each adding its template Quantity times.
  static DragonHouseGachaResult GenerateGachaLoot(const DragonHouseGachaTierR0& tier);
  // One weighted draw: a target in [0, total) and the first entry whose running sum passes it; an
  // empty name and 0 when nothing can be drawn.
  static void GetRewardsFromGachaEntries(const std::vector<DragonHouseGachaEntryR0>& entries, std::string& rewardId,
                                         std::int32_t& quantity);
  // The house menu stores its checked entries back into the configuration's tiers (by position in
  // GachaTierMap), so later rolls see them too.
  static void ReplaceGachaTierItems(std::size_t tierIndex, std::vector<DragonHouseGachaEntryR0> items);

  // --- Dust bunnies ---

  // The dust-bunny record of the level in use: the house's or the camp's once set up; an empty one
  // before that.
  static SaveData_DustBunnies& CurrentLevelBunnySaveData();
  // No batch is out: the waiting time runs.
  bool bunniesWaitingToRespawn = false;
  static bool BunniesWaitingToRespawn() { return Current().bunniesWaitingToRespawn; }
  static void SetBunniesWaitingToRespawn(bool waiting) { Current().bunniesWaitingToRespawn = waiting; }

  static std::uint64_t DustSpawnTimestamp() { return SaveData().DustSpawnTimestamp; }
  static void SetDustSpawnTimestamp(std::uint64_t value) { SaveData().DustSpawnTimestamp = value; }
  // Seconds until DustSpawnTimestamp (negative once it has passed); waiting while above 0.
  static float GetDustSpawnTimeRemaining();
  static bool IsWaitingBunnySpawnTime() { return GetDustSpawnTimeRemaining() > 0.0f; }
  // The first dust entry whose range holds the active mood points, else the first entry; none
  // without entries.
  static std::optional<DragonHouseDustEntryR0> GetDustConfig();
  static std::optional<std::int32_t> GetBunnyTimeOutSeconds();
  static void SetDustBunniesSpawnTimeStarted();
  static std::uint64_t GetDustBunniesSpawnTimeRecorded();
  static std::int64_t GetDustBunniesElapsedTime();
  // The house record's seconds until its next batch (the largest value without configuration).
  static std::int64_t GetSecondsUntilNextDustBunnySpawn();
  static std::int32_t GetVisibleBunniesCount();
  static SaveData_DustBunnies& GetHouseBunniesSave() { return SaveData().dustBunniesInDragonHouse; }
  static SaveData_DustBunnies& GetCampBunniesSave() { return SaveData().dustBunniesInCamp; }
  // The house timer has been started once.
  static bool IsTutorialComplete() { return GetHouseBunniesSave().m_timestamp != 0; }
  // The house has visible bunnies, or its started timer has brought the next batch due.
  static bool IsTimeToClean();
  // Takes the bunnies out of the camp: the spawner's while the camp is being played and the scene
  // has a spawner, else the camp's saved bunnies.
  static void ClearBunniesFromCamp();
  // The scene's spawner enters itself when it wakes and leaves (none) when it is destroyed.
  static void SetBunnySpawner(IDustBunnyRemover* spawner) { Current().m_bunnySpawner = spawner; }
  static IDustBunnyRemover* BunnySpawner() { return Current().m_bunnySpawner; }

  // --- Bunny mayhem ---

  static bool IsMayhemFeatureEnabled();
  static bool IsMayhemActive();
  static bool IsMayhemAvailable();
  static bool DidCollectMayhemCrateToday();
  static bool TryStartMayhem();
  static void StopMayhem();
  static std::int64_t GetMayhemSecondsRemaining();
  static std::int64_t GetMayhemSecondsElapsed();
  // The stamps towards the next crate (0 while the mayhem is off).
  static std::int32_t GetMayhemStampCount();
  // The camp's visible bunnies and those of the batch already found; -1 while the mayhem is off.
  static std::int32_t GetMayhemBunniesRemaining();
  static std::int32_t GetMayhemBunniesCollected();
  // The next crate's reward template: the special crate every SpecialCrateInterval crates; none while
  // the mayhem is off.
  static std::optional<std::string> GetNextMayhemRewardId();
  // The UTC date of a Unix time as yyyymmdd, the form MayhemCrateCollectedDay is kept in (an older
  // day-of-year value, 1 to 366, never equals one, so it reads as another day).
  static std::int32_t UtcDate(std::int64_t unixSeconds);

  // The camp intro of a newly started mayhem, once the camp is ready: the pending flag is cleared
  // (also when the mayhem has ended meanwhile); true when the intro runs on the handler, which then
  // shows no level headline of its own.
  static bool TryPlayMayhemIntroSequence(platform::Component& handler);
  // The headline, a camera visit to the house beacon once it stands, the in-camp tip and, after it,
  // the beacon's help arrow.
  static platform::Routine DoBunnyMayhemIntroSequence();

  // --- Camp-connection rewards ---

  // The house is loaded and its configuration's camp-connection rewards are enabled.
  static bool IsCCRewardsActive();
  // Active, and the highest mood points reached unlock at least one reward.
  static bool CanShowRewardsTutorial();
  // The in-house tip of the rewards, when they can be shown (the tip system shows it at most as
  // often as it allows).
  static void StartCampConnectionTutorial();
  // The in-camp or the in-house tip of the rewards has ever been shown.
  static bool HasSeenCCTutorial();
  // The camp intro of the rewards once the camp is ready (when the mayhem intro did not start):
  // true when it runs on the handler, which then shows no level headline of its own.
  static bool TryCampConnectionIntroSequence(platform::Component& handler);
  // A camera visit to the house beacon once it stands, then the in-camp tip.
  static platform::Routine DoCampConnectionIntroSequence();
  // The in-camp tip finished: the entry dialog follows; other tips leave the subscription alone.
  static void OnCCTutorialFinish(const SystemEventManager<SystemEventType>::SystemEvent& event);
  static bool IsListeningForCCTutorial() { return Current().m_listeningForCCTutorial; }

  static std::int64_t Now();

  // Every room, then the house, hears its points once the house has set itself up (DustBunnySetup).
  static void NotifyAllMoodPoints();

 private:
  // The live record, the configuration, the level's bunny record and the tutorial record.
  struct State;
  // The state of the house in use.
  static State& Shared();

  std::unique_ptr<State> m_state;
  std::shared_ptr<DragonHouseServices> m_services;
  FeatureHooks m_featureHooks;
  IDustBunnyRemover* m_bunnySpawner = nullptr;
  bool m_beaconDirty = false;
  bool m_playingLoadedHouse = false;
  bool m_listeningForCCTutorial = false;
  // The running total of the loaded house and its rooms' points; emptied on every scene change and
  // rebuilt as the house's objects take their cells.
  std::int32_t m_activeMoodPoints = 0;
  std::map<std::int32_t, std::int32_t> m_roomMoodPoints;
  QuorEvent<std::int32_t, std::int32_t, std::int32_t> m_moodPointsChanged;
  // The process follows the experiment configuration's regenerations once; the call reaches the
  // house in use.
  static inline bool s_listeningForRegen = false;
};

}  // namespace ashvale
