#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "core/Rarity.h"
#include "core/SystemEventType.h"
#include "economy/LootTable.h"
#include "features/beacons/BeaconDataProvider.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "game/DragonMissionsHooks.h"
#include "game/experiments/DragonMissionsExperimentData.h"
#include "net/SystemEventManager.h"
#include "save/records/SaveData_DragonMissions.h"

namespace ashvale {

class DrawnObject;
class IAssetBundleService;
class Logger;
class MatchObjectDefinition;
class OwnedMonsterManager;

// The stored "DragonMissions" as read: none when there is none; unreadable when the stored row does
// not read (it is then kept as it is: nothing is saved over it in this run).
struct DragonMissionsLoad {
  std::shared_ptr<SaveData_DragonMissions> record;
  bool unreadable = false;
};

// Whether a save of the missions' file carries the player file (the wallet) in the same save set.
enum class WithPlayerFile { No, Yes };

// What the dragon missions ask of the game. The game's installer fills it once; a test gives its
// own. An empty member answers the neutral value named beside it.
struct DragonMissionsServices {
  DragonMissionsData::SheetSource sheets;            // none: every sheet is missing
  DragonMissionsData::DefinitionLookup definitions;  // none: no definition is known
  // The experiment record; none without one.
  std::function<const DragonMissionsExperimentData*()> experimentData;
  // The stored "DragonMissions" record.
  std::function<DragonMissionsLoad()> load;
  // Writes a copy of the record (with the player file in the same save set when asked).
  std::function<void(std::shared_ptr<const SaveData_DragonMissions>, WithPlayerFile)> save;
  std::function<OwnedMonsterManager*()> ownedMonsters;         // none: no dragon is owned
  std::function<DrawnObject*(std::uint64_t guid)> liveObject;  // the current board's object of a GUID
  std::function<bool()> inHomeCampArea;                        // false
  std::function<bool()> inAHomeArea;                           // false
  std::function<bool()> tutorialOn;                            // true
  std::function<SystemEventManager<SystemEventType>*()> eventBus;
  std::function<std::int64_t()> nowSeconds;       // synchronised Unix seconds (0)
  std::function<std::string()> playerId;          // the parent-company player id (empty)
  std::function<std::int32_t()> campDragonPower;  // 0
  std::function<IAssetBundleService*()> bundles;
  std::function<const std::vector<DragonBreed>*()> breeds;                    // the dragon book's breeds, in book order
  std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;  // both ends included (min)
  std::function<std::string(const std::string& term)> localize;               // the term itself
  // Whether the mission prep screen and the mission complete screen show (false).
  std::function<bool()> prepScreenVisible;
  std::function<bool()> completeScreenVisible;
  // Sends an analytics event (name, data); none: nothing is sent.
  std::function<void(const std::string& name, const std::map<std::string, std::string>& data)> analytics;

  // Random draws: a float in [0, 1] (both ends possible), an integer in [min, max) (min when both
  // are equal) and a chance test. None: the engine's generator.
  std::function<float()> randomFloat;
  std::function<std::int32_t(std::int32_t min, std::int32_t maxExclusive)> randomRange;
  std::function<bool(float chanceOfSuccess)> chance;
  // A loot table by name, made when missing (none for an empty name). None: the loot registry's.
  std::function<std::shared_ptr<LootTable>(const std::string& name)> lootTable;
  // A weighted roll of a table, and of a list of entries (template and quantity). None: the table's own.
  using LootRoll = std::optional<std::pair<std::string, std::int32_t>>;
  std::function<LootRoll(LootTable& table)> rollLoot;
  std::function<LootRoll(const LootTable::Pairs& entries)> rollFromList;
  // The saved board object of one reward (item source "dragon_mission"). None: a plain record of the template.
  std::function<std::optional<SaveData_DrawnObject>(const std::shared_ptr<MatchObjectDefinition>& definition)>
      makeRewardObject;
  // Gives the reward orbs (each a list of objects, labelled with the term) and writes the record in
  // the same save set as the file the orbs went to: the camp's board in a home area, else the camp's
  // bring-home rewards. None: the record is saved alone.
  std::function<void(const std::vector<std::vector<SaveData_DrawnObject>>& orbs, const std::string& label,
                     std::shared_ptr<const SaveData_DragonMissions> record)>
      grantOrbsAndSave;
  std::function<bool()> canMakePurchase;    // true
  std::function<void()> showNotEnoughGems;  // nothing
  // Queues the one-button dialog (title, body) on the popup queue, stacked. None: nothing shows.
  std::function<void(const std::string& title, const std::string& body)> showOneButtonDialog;
  // Opens the mission complete screen for a mission; the screen calls onClosed when it goes. None:
  // there is no screen to open.
  std::function<void(const std::string& missionId, std::function<void()> onClosed)> showMissionComplete;
};

// A dragon offered for hire in one slot.
struct DragonForHire {
  DragonForHireConfig Config;
  std::shared_ptr<const MatchObjectDefinition> DragonDefinition;
  std::string Name;
  DragonMissionDragonAttribute Attribute = DragonMissionDragonAttribute::Unset;
  std::int32_t NumSlots = 1;

  // The gems one hired dragon costs (single precision, as priced on the device).
  std::int32_t GetPremiumCost() const;
};

// What the prep screen hands to a start.
struct DragonMissionParams {
  std::string MissionId;
  std::map<std::int32_t, std::uint64_t> AssignedDragons;  // slot index -> own dragon's GUID
  std::int32_t SuccessMeterTier = 0;
  bool DidSupercharge = false;
  std::map<std::int32_t, DragonForHire> HiredDragons;  // slot index -> hired dragon
  std::vector<std::string> BoostersUsed;
  // The boosters the start takes from the inventory (id -> count), in the start's own save set.
  std::map<std::string, std::int32_t> BoosterCounts;
};

// The single owner of the dragon missions: the seven sheets, the experiment record, the save file
// "DragonMissions", the first-time flow, the unlock by camp dragon power, the booster inventory and
// the environments' bundle; the start of a mission and the removal of its dragons from the camp.
// Every change is saved at once. Main thread only.
class DragonMissionsManager final : public IDragonMissionsManager {
 public:
  using DragonMissionDragonAttribute = ashvale::DragonMissionDragonAttribute;
  using DragonMissionBoosterType = ashvale::DragonMissionBoosterType;
  using FTUEState = SaveData_DragonMissionFTUE::DragonMissionFTUEState;

  static constexpr std::int64_t kRoundTimerToNearestS = 60;
  static constexpr std::int64_t kRoundTimerToNearestSHalf = 30;
  static constexpr const char* kAssetBundleName = "dragon_mission_environments";
  static constexpr const char* kMasteryPointsLootTable = "Loot_DragonMission_MasteryPoints";
  static constexpr const char* kMiniSuccessBoosterId = "Booster_01";
  static constexpr const char* kMasteryPointPrefab = "DragonMission_Mastery_Point";
  static constexpr const char* kSpendLocation = "dragon_missions_hub";

  // The feature's beacon record for the joined registry.
  class BeaconDataProvider final : public IBeaconDataProvider {
   public:
    explicit BeaconDataProvider(const DragonMissionsManager& owner) : m_owner(owner) {}
    bool isDirty() const override { return m_isDirty; }
    void setDirty(bool dirty) { m_isDirty = dirty; }
    std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
    void SetDataConsumed() override { m_isDirty = false; }

   private:
    const DragonMissionsManager& m_owner;
    bool m_isDirty = false;
  };

  // Registers the beacon provider (with the joined registry) and answers how to take it out again,
  // which the manager does when it goes; none: it is not registered.
  using ProviderRegistry = std::function<std::function<void()>(IBeaconDataProvider&)>;

  explicit DragonMissionsManager(DragonMissionsServices services, ProviderRegistry registry = {});
  ~DragonMissionsManager() override;
  DragonMissionsManager(const DragonMissionsManager&) = delete;
  DragonMissionsManager& operator=(const DragonMissionsManager&) = delete;

  // --- Lifecycle
  // OnLoad, ImportConfig, the beacon provider registered, Subscribe, GrantFreeBooster,
  // PreloadAssetBundles. False when the configuration failed to load (the load module stops).
  void Init() override;
  bool InitFailed() const { return !m_importError.empty(); }
  const std::string& ImportError() const { return m_importError; }
  void OnLoad();
  DragonMissionsData::ImportResult ImportConfig();
  void ReloadFromSave() override;
  void Save();
  void InitSaveData() {}
  void Subscribe();
  void Unsubscribe();
  void UpdateExperiments();
  void OnEnterCamp() override;
  void OnDragonPowerIncreased();

  // --- State
  bool IsFeatureEnabled() const;
  bool IsFeatureUnlocked() const;
  std::int32_t GetUnlockDP() const;
  bool AreAssetBundlesLoaded() const override;
  // What the missions' reminders are built from; none while the feature is locked.
  std::optional<DragonMissionsState> NotificationState() override;
  bool CanHireADragon() const;
  std::string GetDragonAttributeLoc(DragonMissionDragonAttribute attribute) const;
  // The screen name of the missions' UI events: "dm_mission" while the prep screen shows, else
  // "dm_loot" while the mission complete screen shows, else "dm_hub".
  std::string GetActiveDMScreen() const;
  // The experiment record, or the defaults when there is none.
  const DragonMissionsExperimentData& ExperimentData() const;
  bool HasExperimentData() const;
  // The per-world duration multipliers parsed at the experiment updates.
  const std::map<std::string, float>& WorldTimerModifiers() const { return m_worldTimerModifiers; }
  SaveData_DragonMissions* SaveData() { return m_saveData.get(); }
  const SaveData_DragonMissions* SaveData() const { return m_saveData.get(); }
  BeaconDataProvider& GetBeaconDataProvider() { return _beaconDataProvider; }
  // The game's event bus the missions raise their events on; none without one.
  SystemEventManager<SystemEventType>* EventBus() const { return m_services.eventBus ? m_services.eventBus() : nullptr; }
  // The player's owned dragons; none without them.
  OwnedMonsterManager* OwnedMonsters() const { return m_services.ownedMonsters ? m_services.ownedMonsters() : nullptr; }

  // --- Lookups (none for an unknown key)
  DragonMission* GetMissionById(const std::string& missionId) const;
  DragonMissionWorld* GetWorldById(const std::string& worldId) const;
  DragonMissionBooster* GetBoosterById(const std::string& boosterId) const;
  DragonMissionEnvironmentConfig* GetEnvironmentConfigById(const std::string& environmentId) const;
  DragonMissionEnvironmentConfig* GetEnvironmentConfigFromMission(const DragonMission* mission) const;
  DragonMissionEnvironmentConfig* GetEnvironmentConfigFromMissionId(const std::string& missionId) const;
  DragonMissionEnvironmentConfig* GetEnvironmentConfigFromWorldId(const std::string& worldId) const;
  std::vector<std::string> GetAllWorldIds() const { return m_data._allWorldIds; }
  std::vector<std::string> GetAllBoosterIds() const;
  std::vector<DragonMissionBooster*> GetAllBoostersForType(DragonMissionBoosterType type) const;
  // The level of that id; an empty or unknown id gives the mission's current level.
  DragonMissionMasteryLevelConfig* GetMasteryLevelConfigById(const std::string& masteryConfigId,
                                                             const std::string& missionId) const;
  // After the final reward the last level; else the last level, walking from the first, whose
  // threshold the score reaches (the first level even below its own). None without levels.
  DragonMissionMasteryLevelConfig* GetCurrentMasteryMissionConfig(const std::string& missionId) const;
  const std::vector<DragonForHireConfig>& DragonForHireConfigs() const { return m_data._dragonForHireConfigs; }
  const std::vector<std::shared_ptr<MatchObjectDefinition>>& BonusRewardChests() const {
    return m_data._bonusRewardChests;
  }

  // --- Save-backed operations
  SaveData_DragonMissionProgression& GetOrCreateMissionProgression(const std::string& missionId);
  SaveData_DragonMissionBoosters& GetOrCreateBoosterInventory(const std::string& boosterId);
  std::int32_t GetBoosterInventoryCount(const std::string& boosterId) const;
  bool IsBoosterOwned(const std::string& boosterId) const { return GetBoosterInventoryCount(boosterId) > 0; }
  // Adds delta to the count and saves; a use of more boosters than owned is refused (false, nothing
  // changes), so the count never goes below 0.
  bool UpdateBoosterInventory(const std::string& boosterId, std::int32_t delta);
  // Charges the booster's gem price and adds one to its inventory, both in one save set with the
  // player file. False (nothing changes) for an unknown booster or a price the wallet cannot pay.
  bool BuyBoosterForGems(const std::string& boosterId);
  void GrantFreeBooster();
  void SetCurrentMissionToClaimRewards(const std::string& missionId);
  const SaveData_DragonMissionInstance* CurrentMissionClaimingRewards() const;

  // --- First-time flow
  bool IsFTUEActive() const;
  bool IsFTUEStepActive(FTUEState state) const;
  FTUEState GetActiveFTUEStep() const;
  void MarkFTUEStateComplete(FTUEState state);
  static std::string GetFtueStateStat(FTUEState state);

  // --- Mission instance ids
  // The mission's id for its next run ("{player id}_{synced seconds}"), made when it has none. Ids
  // made in one process never repeat: a second made within the same second takes the next one.
  std::string GetOrMakeInstanceId(DragonMission& mission);

  // --- Starting a mission
  bool TryStartDragonMission(const DragonMissionParams& params);
  bool DoDragonsSatisfyMissionRequirements(const DragonMissionMasteryLevelConfig* masteryConfig,
                                           const std::map<std::int32_t, std::uint64_t>& assignedDragons,
                                           const std::map<std::int32_t, DragonForHire>& hiredDragons);
  bool AtMaxActiveMissions() const;
  std::vector<SaveData_DragonMissionInstance>& GetActiveMissions();
  bool HasActiveMission() const;
  SaveData_DragonMissionInstance* GetActiveMission(const std::string& missionId);
  bool WorldHasActiveMission(const std::string& worldId) const;
  bool IsDragonAvailable(const SaveData_DrawnObject* dragon) const;
  bool IsDragonAvailable(const std::string& guid) const;

  // --- Success meter (dragon power)
  static std::int32_t GetSuccessMeterMinDPForTier(const DragonMission* mission,
                                                  const DragonMissionMasteryLevelConfig* masteryConfig,
                                                  std::int32_t tierIndex);
  static std::int32_t GetSuccessMeterTier(const DragonMission* mission,
                                          const DragonMissionMasteryLevelConfig* masteryConfig, std::int32_t inputDP);
  static std::int32_t GetSuccessMeterMaxDP(const DragonMission* mission,
                                           const DragonMissionMasteryLevelConfig* masteryConfig);
  static std::int32_t GetSuperchargeMinDP(const DragonMission* mission,
                                          const DragonMissionMasteryLevelConfig* masteryConfig);
  static std::vector<std::int32_t> GetSuccessMeterValues(const DragonMission* mission,
                                                         const DragonMissionMasteryLevelConfig* masteryConfig);

  // --- Hired dragons: the offers for one slot attribute; none when no breed has it.
  std::optional<std::vector<DragonForHire>> GetDragonsForHire(DragonMissionDragonAttribute attribute,
                                                              const DragonMission* mission,
                                                              const DragonMissionMasteryLevelConfig* masteryConfig);

  // --- Durations and timers (synchronised seconds)
  std::int64_t GetModifiedDurationSeconds(const DragonMissionMasteryLevelConfig* level, bool isSupercharged) const;
  std::int64_t GetModifiedDurationSeconds(const SaveData_DragonMissionInstance* instance) const;
  std::int32_t GetSuperchargeDurationDeductionPercentage(const DragonMissionMasteryLevelConfig* level) const;
  std::int64_t GetSecondsRemaining(const SaveData_DragonMissionInstance* instance) const;
  std::int64_t GetSecondsToClosestMissionComplete() const;
  bool HasReadyToClaimMission() const;

  // --- Skip
  std::int32_t GetGemCostForMissionTimerSkip(const SaveData_DragonMissionInstance* instance) const;
  // The caller's screen objects are optional: a dialog to show the child-mode refusal in (else it is
  // queued), and the currency widget's count-down to the gems left.
  using ShowInDialog = std::function<void(const std::string& title, const std::string& body)>;
  using CurrencyCountDown = std::function<void(std::int64_t gemsLeft)>;
  bool TrySkipMissionTimer(SaveData_DragonMissionInstance* instance, const std::function<void()>& onTimerSkipSuccess,
                           const ShowInDialog& modalGeneric1Button = {}, const CurrencyCountDown& currencyWidget = {});
  void AdvanceMissionTimerToFinished(SaveData_DragonMissionInstance* instance,
                                     const std::function<void()>& onTimerSkipSuccess);

  // --- Rewards
  RarityID GetRarityForMissionReward(const std::string& prefab, std::int32_t amount, const DragonMission* mission);
  RarityID GetRarityForMissionReward(const std::string& prefab, std::int32_t amount, const DragonMission* mission,
                                     float& dropChance);
  LootTable::Pairs GetUncommonOrBetterRewards(const LootTable::Pairs& unrolledLootTable,
                                              const DragonMission* mission) const;
  std::int32_t GetModifiedLootAmount(std::int32_t baseQuantity, const DragonMission* mission) const;
  std::int32_t GetUnmodifiedLootAmount(const std::string& prefab, std::int32_t modifiedQuantity,
                                       const DragonMission* mission) const;
  std::string GetGrindableRewardToShow(const DragonMission* mission);
  // How many entries the mission's repeatable loot table holds (0 without a table).
  std::size_t GetGrindableRewardEntryCount(const DragonMission* mission) const;
  float GetPremiumChestChance(const SaveData_DragonMissionInstance* instance) const;
  std::int32_t GetGemCostForBonusReward(std::int32_t alreadyPurchasedRewardsCount) const;
  // The roll of a start: the chest chance and the reward lists of the new instance.
  void RollMissionRewards(SaveData_DragonMissionInstance& instance, const DragonMission& mission,
                          const DragonMissionMasteryLevelConfig& level, const DragonMissionParams& params,
                          SaveData_DragonMissionProgression& progression);
  // The ordinary loot table's name: the mastered table once mastered (when it has one), else the rewards table.
  std::string GetRewardsLootTableName(const DragonMission* mission) const;

  // --- Completion and claim
  // Opens the complete screen for a finished mission; nothing while one is open.
  bool TryClaimDragonMission(const SaveData_DragonMissionInstance* instance,
                             const std::function<void()>& closeCallback);
  bool IsMissionCompleteOpen() const { return _isMissionCompleteOpen; }
  // The complete screen went (destroyed, or its scene left): a claim may open it again.
  void OnMissionCompleteClosed() { _isMissionCompleteOpen = false; }
  bool TryCompleteDragonMission(const SaveData_DragonMissionInstance* instance,
                                const std::vector<SaveData_DragonMissionReward>* bonusRewardsToPurchase);
  void RollForBonusChest(std::vector<SaveData_DrawnObject>& rewards, const SaveData_DragonMissionInstance& instance);
  // A premium reward of a finished instance bought on its complete screen: the gems charged and the
  // purchase recorded in the instance's screen progress, written with the player file in one save
  // set. Refused (nothing charged) for an index outside the premium rewards, while purchases are
  // barred (the one-button notice) or without the gems (the not-enough-gems flow).
  enum class BonusRewardPurchase { OutOfRange, Barred, CannotAfford, NotCharged, Bought };
  BonusRewardPurchase TryPurchaseBonusReward(SaveData_DragonMissionInstance& instance, int premiumIndex, int card,
                                             const CurrencyCountDown& currencyWidget = {});

  // --- Mastery, badges and worlds
  DragonMissionMasteryLevelConfig* GetNextMasteryMissionConfig(const std::string& missionId,
                                                               const DragonMissionMasteryLevelConfig* level) const;
  bool IsFinalMasteryConfig(const std::string& missionId, const DragonMissionMasteryLevelConfig* level) const;
  std::int32_t GetTargetMasteryForNextMasteryConfig(const std::string& missionId,
                                                    const DragonMissionMasteryLevelConfig* level = nullptr) const;
  bool HasMasteredMission(const DragonMission* mission) const;
  bool HasMasteredMission(const std::string& missionId) const;
  std::int32_t CalculateNumEarnedMasteryBadges(const SaveData_DragonMissionProgression& progression) const;
  void AwardBadges(std::int32_t amount);
  std::int32_t GetNumBadges() const;
  std::int32_t GetEarnedMasteryBadgesForWorld(const std::string& worldId);
  std::int32_t GetMaximumBadgesForWorld(const std::string& worldId) const;
  bool IsCloseToMasteringAnyMission() const;
  bool IsWorldUnlocked(const std::string& worldId) const;
  bool IsWorldNextToBeUnlocked(const std::string& worldId) const;
  bool ShouldBadgeWorld(const std::string& worldId) const;
  bool ShouldRevealWorldUnlock(const std::string& worldId) const;
  void MarkWorldSeen(const std::string& worldId);
  void MarkWorldUnlockSeen(const std::string& worldId);
  bool HasMasteredWorld(const std::string& worldId) const;
  bool HasNonMasteredMission(const std::string& worldId) const;
  bool HasNewlyUnlockedWorld() const;
  bool ShouldBadgeHUDAndBeacon() const;
  std::int64_t GetLastMissionStartTime() const;

  // --- Analytics
  // "dm_mission_funnel": a step of a mission from its choice to its claim. A running mission reports
  // its own dragons, boosters, charge and loot left; a mission not running the caller's boosters,
  // charge and dragons text (a "{" opened list, closed here; every slot "NULL" without one), and
  // its next run's instance id, made now so that the start uses the same.
  void SendMissionFunnelEvent(const std::string& step, DragonMission* mission, const std::string& overrideBooster1 = {},
                              const std::string& overrideBooster2 = {}, const std::string& overrideBooster3 = {},
                              std::int32_t skipPrice = 0, std::int32_t freeLoot = 0, std::int32_t paidLoot = 0,
                              std::int32_t charge = 0, const std::optional<std::string>& dragonsSelected = {});
  // "dm_mastery_stats": the player's badges and, per world in sheet order, each mission's levels
  // reached out of its levels ("{M1:2/4, M2:3/3}").
  void SendMasteryPointsStat();
  std::string MasteryStatsText();
  // "dm_bonus_chest": a reward shown on the complete screen (a free reveal at gem cost 0, or a
  // purchase), with the instance's reveal counts as they stand.
  void SendDMBonusChest(const SaveData_DragonMissionInstance& instance, const SaveData_DragonMissionReward& reward,
                        std::int32_t gemCost, std::int32_t position);
  // "dm_mission_reward" of a running instance: the type ("regular_reward", "bonus_reward",
  // "claim_rewards"), the template and quantity.
  void SendDMMissionReward(const SaveData_DragonMissionInstance& instance, const std::string& type,
                           const std::string& itemId, std::int32_t quantity);
  // "dm_dragon_funnel": a dragon chosen, committed or withdrawn in a prep slot (type "free", "hire",
  // "remove"), with the mission's next run's instance id.
  struct DragonFunnel {
    std::string type, itemId, chainName;
    std::int32_t level = 0, cost = 0, dragonPower = 0, position = 0;
    bool autoFill = false, sleeping = false;
  };
  void SendDragonFunnelEvent(DragonMission* mission, const DragonFunnel& dragon);
  // "dm_boost": a booster chosen ("add"), bought ("buy") or taken out ("remove") of a prep slot.
  void SendBoostEvent(DragonMission* mission, const std::string& boosterId, const std::string& step,
                      std::int32_t amount, std::int32_t slotNumber);

  // "dm_ftue" of a step of a screen's own first-time walk (nothing for an empty step).
  void SendFtueEvent(const std::string& step, const std::string& type) const { SendDMFtue(step, type); }

  // --- Dragons on the board
  void SendDragonsOnMission(const SaveData_DragonMissionInstance& instance);
  void SendDragonsOnAllMissions();
  void ReturnDragonsFromMission(const SaveData_DragonMissionInstance& instance);
  void OnUpdateDragonStates();

 private:
  static Logger& _log();
  void HandleDragonPowerIncreased(SystemEventManager<SystemEventType>::SystemEvent event);
  void HandleExperimentsUpdated(SystemEventManager<SystemEventType>::SystemEvent event);
  void HandleLevelLoaded(SystemEventManager<SystemEventType>::SystemEvent event);
  // Logs each running mission's state (time left, or ready to claim) as the camp is entered.
  void LogMissionStates() const;
  float RandomFloat() const;
  std::int32_t RandomRange(std::int32_t min, std::int32_t maxExclusive) const;
  std::shared_ptr<LootTable> GetLoot(const std::string& name) const;
  DragonMissionsServices::LootRoll RollLoot(LootTable& table) const;
  bool IsObjectDefinition(const std::string& prefab) const;
  // The unrolled entries of a table, kept once looked up.
  const LootTable::Pairs* UnrolledLootTable(const std::string& name);
  RarityID RarityForChance(float chance, const DragonMission& mission) const;
  // Adds quantity saved objects of the template to the list; false (logged) for no object definition.
  bool AddRewardObjects(std::vector<SaveData_DrawnObject>& objects, const std::string& prefab, std::int32_t quantity,
                        const std::string& missionId) const;
  void PreloadAssetBundles();
  void SaveWith(WithPlayerFile withPlayerFile);
  void SendDMFtue(const std::string& step, const std::string& type) const;
  void SendWorldFunnel(const std::string& step, const std::string& worldId) const;
  // Calls the dragon's change of state for every own dragon of the instance found on the board.
  enum class MissionMove { Send, Return };
  void MoveDragons(const SaveData_DragonMissionInstance& instance, MissionMove move);

  DragonMissionsServices m_services;
  ProviderRegistry m_registry;
  std::shared_ptr<SaveData_DragonMissions> m_saveData;
  std::set<std::uint64_t> _tmpDragons;
  std::string _currentMissionClaimingRewards;
  BeaconDataProvider _beaconDataProvider;
  bool _isPreLoadingAssetBundles = false;
  bool _isMissionCompleteOpen = false;
  bool m_subscribed = false;
  // While a start writes its changes, the saves they ask for wait for the start's one save set.
  bool m_deferSaves = false;
  bool m_fileUnreadable = false;
  bool m_providerRegistered = false;
  std::function<void()> m_unregisterProvider;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::int64_t m_lastInstanceSeconds = 0;
  std::map<std::string, LootTable::Pairs> _cachedUnrolledLootTables;
  std::string m_importError;
  DragonMissionsData m_data;
  DragonMissionsExperimentData m_defaults;
  std::map<std::string, float> m_worldTimerModifiers;
};

}  // namespace ashvale
