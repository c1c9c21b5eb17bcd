#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CurrencyID.h"
#include "core/RandomStream.h"
#include "economy/EconTypes.h"
#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/beacons/BeaconDataProvider.h"
#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/TreasureTowerData.h"
#include "features/treasure_tower/TreasureTowerExperimentData.h"
#include "save/records/SaveData_TreasureTower.h"
#include "services/TreasureTowerFunnelEvent.h"

namespace ashvale {

class ExcelTextDataObject;

// What the tower asks of the game: its sheets and object definitions, the key-value store, the
// weighted loot tables, its save record, the wallet, the clocks and the camp.
struct TreasureTowerServices {
  std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> sheet;
  std::function<bool(const std::string& name)> isKnownDefinition;
  // The object can be placed in the dragon house inventory.
  std::function<bool(const std::string& name)> isHouseItem;
  // The values of the key-value experiment TreasureTower; none while the store has none.
  std::function<std::optional<nlohmann::json>()> kvData;
  std::function<bool()> lootTablesReady;
  // Won items (name, quantity) of rolls of a weighted loot table, under the item limits.
  using Limits = std::unordered_map<std::string, int>;
  std::function<std::vector<std::pair<std::string, std::int32_t>>(const std::string& table, int rolls, const Limits& limits)>
      getLoot;
  // The stored "TreasureTower" record, none when there is none; unreadable set when a stored record
  // could not be read (the manager then leaves it untouched and stays off).
  struct Loaded {
    std::shared_ptr<SaveData_TreasureTower> record;
    bool unreadable = false;
  };
  std::function<Loaded()> load;
  std::function<void(const SaveData_TreasureTower& record)> save;
  std::function<std::int64_t()> nowSynced;  // seconds on the synchronised clock's scale
  std::function<std::int32_t()> campScore;
  std::function<std::int64_t(CurrencyID currency)> currencyAmount;
  std::function<std::int64_t(CurrencyID currency)> currencyCapWithBoost;
  std::function<void(CurrencyID currency, std::int64_t cap)> forceSetCurrencyCap;
  // A new random id for a run's instance id.
  std::function<std::string()> newRunId;
  std::function<void(IBeaconDataProvider& provider)> addBeaconProvider;
  // Adds the manager's event listeners (the experiments' update calls back); unset: none.
  std::function<void()> subscribe;
  // The camp's dragon power (live in the home camp, else the saved one).
  std::function<std::int32_t()> campDragonPower;
  // The wallet: affordability (gems never while purchases are barred), an earned credit, and a
  // charge with its spend event (true when the whole amount was taken; nothing taken otherwise).
  std::function<bool(CurrencyID currency, std::int64_t amount)> canAfford;
  std::function<void(CurrencyID currency, std::int64_t amount, EnumEconEarnType earnType)> credit;
  std::function<bool(CurrencyID currency, std::int64_t amount, EnumEconSpendType spendType, const std::string& item)> charge;
  std::function<bool()> purchasesAllowed;
  // Writes the record together with the player's wallet in one save set: a charge and what it buys
  // land together or not at all. Unset: the record alone.
  std::function<void(const SaveData_TreasureTower& record)> saveWithWallet;
  // Asset bundles: whether the game has the service, whether one is loaded, and a load at medium
  // priority answered once (none: loaded; else the error text).
  std::function<bool()> hasBundleService;
  std::function<bool(const std::string& bundle)> isBundleLoaded;
  std::function<void(const std::string& bundle, std::function<void(std::optional<std::string> error)> done)> loadBundle;
  // The game is loading the tower scene or is in it; the request to load it.
  std::function<bool()> towerSceneLoadingOrShown;
  std::function<void()> requestOpenScene;
  // A dialog by template, stacked on top of any open one.
  std::function<void(const std::string& prefab)> showStackedDialog;
  // The bonus-reward confirmation (header and body terms, the gem price); its three answers.
  struct ConfirmPurchase {
    std::string headerTerm;
    std::string bodyTerm;
    std::int32_t price = 0;
    std::function<void()> onConfirm;
    std::function<void()> onCannotAfford;
  };
  std::function<void(ConfirmPurchase confirm)> showConfirmPurchase;
  // The tower's item info dialog for a reward (name, amount), stacked.
  std::function<void(const std::string& name, std::int32_t amount)> showItemInfo;
  // Runs the step after the delay unless the scene changes first.
  std::function<void(double seconds, std::function<void()> step)> later;
  // Gem shop: the tabbed shop when enabled (its gems tab, the cannot-afford flag, a close callback);
  // else the older one, whose close the manager watches with the scene's event system.
  std::function<bool()> shopV2Enabled;
  std::function<void(bool cannotAfford, std::function<void()> onClosed)> openShopV2Gems;
  // Finds the scene object "EventSystem" and switches it; false when there is none.
  std::function<bool(bool active)> setEventSystemActive;
  // The popup queue's current definition: its template name and whether its dialog still shows;
  // none when no dialog is current.
  struct CurrentDialog {
    std::string prefab;
    bool showing = false;
    const void* identity = nullptr;
  };
  std::function<std::optional<CurrentDialog>()> currentDialog;
  // The tower's entry dialog is on screen.
  std::function<bool()> isEntryDialogVisible;
  // The daily bonus-purchase limit of the publishing partner ("VictoryChests"): busy while a request
  // is in flight; a count and an increment answered with (value, limit, status).
  using LimitAnswer = std::function<void(int value, int limit, const std::string& status)>;
  std::function<bool()> purchaseLimitBusy;
  std::function<void(LimitAnswer answer)> getGachaCount;
  std::function<void(LimitAnswer answer)> incGachaCount;
  std::function<void(const std::string& category, int remaining, const std::string& status)> sendPurchaseLimitEvent;
  // --- Leaving with the rewards
  // The current level is the home camp.
  std::function<bool()> inHomeCamp;
  // One unit of a reward as the record of a board object carrying the tower's item source; none when
  // it cannot be made.
  std::function<std::optional<QVSyncObject>(const std::string& name)> makeRewardObject;
  // A shop building of that name: whether it is one, and the record of a new build site for it (none
  // when its item definition, its build-site template or that template's definition is missing).
  struct BuildingReward {
    bool isBuilding = false;
    std::optional<QVSyncObject> site;
  };
  std::function<BuildingReward(const std::string& name)> buildingRewardOf;
  // Whether the dragon house takes a house item as a bring-home reward: the empty text when it does,
  // else the name of its refusal.
  std::function<std::string(const QVSyncObject& record)> bringHomeRefusal;
  // The grant in one save set: the wallet, the record (its loot and its granted mark) and the house
  // items appended to the dragon house's bring-home rewards. Unset: the record alone.
  std::function<void(const SaveData_TreasureTower& record, const std::vector<QVSyncObject>& houseItems)> saveGrant;
  // Puts the loot orb with the records into the camp (labelled, at the point or else the screen's
  // centre, the camera following it, its glide to a free cell a second later) and saves the camp
  // with the orb and the record in one set; false when no orb could be made (nothing saved).
  std::function<bool(const std::vector<QVSyncObject>& loot, std::optional<std::array<float, 3>> at,
                     const SaveData_TreasureTower& record)>
      bubbleLoot;
  // The economy earn event of a reward currency (level "treasure_tower").
  std::function<void(CurrencyID currency, std::int64_t amount)> earnEvent;
  // Analytics of the tower: the funnel event, the tutorial step (item, step) and the start-level
  // event (the spend events go with the wallet's charges); the store funnel and a UI event.
  std::function<void(const TreasureTowerFunnelValues& values)> funnel;
  std::function<void(const std::string& item, std::int32_t step)> tutorialEvent;
  std::function<void()> startStats;
  std::function<void(const std::string& screen)> storeFunnelOpen;
  std::function<void(const std::string& button, const std::string& screen)> uiEvent;
  std::function<void(const std::string& line)> logError;
  std::function<void(const std::string& line)> logWarning;
  std::function<void(const std::string& line)> logInfo;
  // The engine's own error log (a reset time that does not parse).
  std::function<void(const std::string& line)> engineError;
};

// The treasure tower's manager, held by the game root for the life of the process: its static
// configuration and experiment record, its save record, the theme rotation and the generation of
// runs. Main thread only.
class TreasureTowerManager {
 public:
  static constexpr const char* TreasureTowerTokenCurrency = "TreasureTower_Token_Currency";
  static constexpr const char* DragonMissionEnergyCurrency = "DragonMissions_Energy_Currency";
  static constexpr const char* ChaliceCurrency = "Chalice_Currency";
  static constexpr const char* DragonHomeDustCurrency = "DragonHomes_Dust_Currency";
  static constexpr const char* kCoreAssetBundleId = "treasure_tower";
  static constexpr const char* kDataSheetRuns = TreasureTowerData::kDataSheetRuns;
  static constexpr const char* kDataSheetFloors = TreasureTowerData::kDataSheetFloors;
  static constexpr const char* kDataSheetTopFloors = TreasureTowerData::kDataSheetTopFloors;
  static constexpr const char* kDataSheetThemes = TreasureTowerData::kDataSheetThemes;
  static constexpr const char* kDataSheetBuckets = TreasureTowerData::kDataSheetBuckets;
  static constexpr int kMaxThemeTries = 50;
  // The tower's spend types of the economy events (their numbers in the economy's list).
  static constexpr EnumEconSpendType kSpendBonusReward = static_cast<EnumEconSpendType>(51);
  static constexpr EnumEconSpendType kSpendPayToContinue = static_cast<EnumEconSpendType>(52);
  static constexpr EnumEconSpendType kSpendReplay = static_cast<EnumEconSpendType>(56);
  static constexpr EnumEconSpendType kSpendReturnLastFloor = static_cast<EnumEconSpendType>(57);
  // The currency of a free entry (the wallet has no member 0).
  static constexpr CurrencyID kNoCurrency = static_cast<CurrencyID>(0);

  // The price of one entry.
  struct CostToPlay {
    CurrencyID CurrencyType = kNoCurrency;
    std::int32_t AmountToPay = 0;
    bool IsFreePlay = false;
    bool IsResumeEntry = false;
    bool CanAfford = true;
  };

  // The beacon record of the experiment for the camp's beacon list.
  class TreasureTowerBeaconExperimentDataProvider final : public IBeaconDataProvider {
   public:
    explicit TreasureTowerBeaconExperimentDataProvider(const TreasureTowerManager& manager) : m_manager(manager) {}
    bool isDirty() const override { return m_isDirty; }
    // None without an experiment record; else its beacon (nothing when it has none).
    std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
    void SetDataConsumed() override { m_isDirty = false; }

   private:
    const TreasureTowerManager& m_manager;
    bool m_isDirty = false;
  };

  explicit TreasureTowerManager(TreasureTowerServices services);
  TreasureTowerManager(const TreasureTowerManager&) = delete;
  TreasureTowerManager& operator=(const TreasureTowerManager&) = delete;

  // Start-up: the experiment record, the sheets and the save record; stops (logged) while any is
  // missing, leaving the feature off.
  void Init();
  void LoadConfig() { m_data.LoadConfig(); }
  bool HasConfigDataLoaded() const { return m_data.HasConfigDataLoaded(); }
  // The record imported by the last Init; kept by the manager whatever the experiment config does.
  const TreasureTowerExperimentData* ExperimentData() const { return m_experimentData ? &*m_experimentData : nullptr; }
  void LoadSaveData();
  void Save();
  void InitExperimentData();
  void OnVireqGameWideExperimentsLoaded() { InitExperimentData(); }
  bool IsFeatureEnabled() const;
  bool IsInitialized() const { return _didInitialize; }
  TreasureTowerState State() const { return _state; }

  const TreasureTowerRunConfig* GetRunConfig(const std::optional<std::string>& id) const;
  const TreasureTowerFloorConfig* GetFloorConfig(const std::optional<std::string>& id) const;
  const TreasureTowerRunConfig* GetActiveRunConfig() const;
  const TreasureTowerTopFloorConfig* GetTopFloorConfig() const;
  const TreasureTowerThemeConfig* GetActiveThemeConfig() const;

  // Theme rotation.
  void RefreshActiveRotatingEvent();
  bool IsActiveRotatingEventExpired() const;
  std::optional<SaveData_TreasureTowerRotatingEvent> GetOverrideEventConfig() const;
  std::int64_t GetActiveThemeSecondsRemaining() const;

  // Generates a whole run from the active theme and, unless a simulation, stores it as the active
  // run; false (state GenerationFailed, nothing stored) when it cannot.
  bool TryGenerateTreasureTowerRunInstance(bool isSimulation, const std::optional<CostToPlay>& costToPlay);
  std::optional<SaveData_TreasureTowerFloorInstance> RollRewardsForFloor(const TreasureTowerFloorConfig* floorConfig,
                                                                        const SaveData_TreasureTowerRunInstance& run,
                                                                        const CostToPlay& cost);
  const TreasureTowerBucketConfig& GetBucketConfig() const;
  void CacheLootTablesForBucket(const TreasureTowerBucketConfig& bucket);
  TreasureTowerServices::Limits GetItemLimits(const SaveData_TreasureTowerRunInstance* run, const CostToPlay& cost) const;
  std::int32_t GetSafeFeatureCurrencyQuantityToAward(const std::string& item, std::int32_t quantity,
                                                     const SaveData_TreasureTowerRunInstance* run,
                                                     const CostToPlay& cost) const;
  static std::int32_t EnsureFeatureCurrencySafeAmount(std::int64_t space, std::int32_t quantity);
  std::int64_t GetTreasureTowerTokenCap(const SaveData_TreasureTowerRunInstance* run, const CostToPlay& cost) const;
  std::int64_t GetDragonMissionEnergyCap(const SaveData_TreasureTowerRunInstance* run) const;
  static std::int32_t CurrentWillAwardTreasureTowerToken(const SaveData_TreasureTowerRunInstance* run);
  static std::int32_t CurrentWillAwardDMEnergy(const SaveData_TreasureTowerRunInstance* run);
  std::int32_t CurrentWillAwardChalices() const;
  std::int32_t CurrentWillAwardDragonHomeItem(const SaveData_TreasureTowerRunInstance* run) const;
  std::string GetGeneratorReport() const { return _generatorReport.str(); }
  void AppendGeneratorReport(const std::string& line) { _generatorReport << line << '\n'; }

  // --- Life cycle outside a run
  // After the save was replaced: Init when never initialised, else the record, the experiment
  // data and the rotation anew.
  void ReloadFromSave();
  bool IsFeatureUnlocked() const { return m_saveData && m_saveData->HasUnlocked; }
  bool IsStateReady() const { return _state == TreasureTowerState::Ready || _state == TreasureTowerState::Active; }
  void SetViewedFTUE(std::int32_t state);
  // Where the player is: "Popup" while the entry dialog is on screen, else "in_tt".
  std::string GetActiveTTScreen() const { return IsInteractingWithTT() ? "Popup" : "in_tt"; }
  bool IsInteractingWithTT() const { return m_services.isEntryDialogVisible && m_services.isEntryDialogVisible(); }
  // Unlocks the feature once the camp's dragon power reaches the beacon's threshold.
  void OnDragonPowerIncreased();
  // A level finished loading; home camp: the merge count starts again.
  void OnLevelLoaded(bool isHomeCamp);
  // A board action; five merges in the home camp surface the entry dialog once a day.
  void OnGameAction(bool isMatch, bool inHomeCamp);
  static constexpr const char* kEntryDialogPrefab = "ModalTreasureTower_Entry";
  static constexpr int kMergesToSurface = 5;
  static constexpr const char* kHowToPlayPrefab = "ModalTreasureTower_HowToPlayInfo";
  static constexpr const char* kPremiumShopPrefab = "Modal_Premium_Shop";

  // --- Prices and free play
  std::int32_t GetTokenCostToPlay() const;
  std::int32_t GetPayToPlayGemCost() const;
  std::int32_t GetPayToReEnterCost() const;
  CostToPlay GetCostToPlay(std::int32_t resumeLevel) const;
  // Midnight of the synchronised clock's date.
  std::int64_t StartOfToday() const;
  bool HasFreePlayAvailable() const;
  std::int64_t GetSecondsUntilNextFreePlay() const;
  void UseFreePlay();
  bool HasCurrencyToPlay() const;

  // --- Starting a run
  // Loads the bundles, generates the run, pays and asks for the scene; done(true) once all of it
  // happened, done(false) at the first refusal (logged). Answers later when a bundle must load.
  void RequestStartTreasureTowerPlay(std::int32_t resumeLevel, std::function<void(bool)> done);
  void LoadAssetBundle(const std::string& bundle, std::function<void(bool)> done);
  void RequestOpenTreasureTowerScene();
  bool IsLoadingAssetBundle() const { return _isLoadingAssetBundle; }

  // --- The daily bonus-purchase limit
  static constexpr const char* kGachaLimitKey = "VictoryChests";
  void RefreshGachaLimit();
  // Asks the partner to count one bonus purchase; allowed(true) only on its "ok". Busy: refused.
  void PurchasedGacha(std::function<void(bool allowed)> allowed);

  // --- The action queue
  void SetSceneManager(ITreasureTowerScene* scene) { m_scene = scene; }
  ITreasureTowerScene* SceneManager() const { return m_scene; }
  void EnqueueTreasureTowerAction(TreasureTowerAction::ActionType type, std::shared_ptr<TreasureTowerActionParams> params,
                                  bool skipQueueLimit = false);
  void PumpActionQueue();
  bool CanExecuteActionInCurrentState() const;
  void ExecuteAction(const TreasureTowerAction& action);
  std::size_t QueuedActions() const { return _userInteractionQueue.size(); }

  // --- Run operations
  std::optional<SaveData_TreasureTowerReward> OnFreeRewardClaimed();
  void OnRevealZomblin();
  void OnFloorComplete();
  // Charges the continue; false (logged, nothing changed) when barred or unaffordable.
  bool OnPayToSkipZomblin(std::int32_t gemCost);
  bool OnTryW2EToSkipZomblin(const std::shared_ptr<TreasureTowerActionParams>&) { return false; }
  bool CanWatchToEarnToContinue(bool) const { return false; }
  std::optional<SaveData_TreasureTowerReward> OnPayForBonusReward(std::int32_t rewardIndex);
  std::optional<std::vector<SaveData_TreasureTowerReward>> OnTopFloorRewardClaimed();
  // --- Leaving the tower and granting the rewards
  // Grants what the active run holds: currencies into the wallet, buildings as build sites and other
  // objects into the run's loot (to bubble at the next camp visit), house items to the dragon house;
  // saved in one set with the granted mark. A run already granted grants nothing again.
  void OnExitWithRewards(const TreasureTowerAction* action);
  // Closes the run (and the first-time flow).
  void OnExitFeature();
  // At each home-camp load, in this order: a run left open is granted or closed, then its loot orb
  // lands.
  void CheckForOrphanedRun();
  void CheckBubbleRewards();
  static CurrencyID GetCurrencyOf(const std::string& rewardName);
  static bool IsCurrencyReward(const std::string& rewardName) { return GetCurrencyOf(rewardName) != kNoCurrency; }
  void RewardCurrency(const SaveData_TreasureTowerReward& reward);
  bool IsDragonHomeReward(const std::string& rewardName) const;
  // Applies the currency, building and dragon house rules to one floor reward; false leaves it to
  // the caller. Buildings add their sites to the loot, house items to the house list.
  bool CheckIsSpecialRewardAndHandle(const SaveData_TreasureTowerReward& reward, std::vector<QVSyncObject>& loot,
                                     std::vector<QVSyncObject>& houseItems);
  static constexpr const char* kOrbLabelTerm = "Dialogs/TreasureTower_Title";

  // --- The funnel
  using FunnelSteps = TreasureTowerFunnelEventSteps;
  using VisibleStatus = TreasureTowerFunnelEventVisibleStatus;
  void FunnelEvent(FunnelSteps step, const TreasureTowerAction* action = nullptr, bool extraJarPurchase = false,
                   bool inTower = true, VisibleStatus visibleStatus = VisibleStatus::unset, bool beaconEvent = false,
                   bool hudEvent = false, const CostToPlay* costToPlay = nullptr,
                   const SaveData_TreasureTowerReward* clickedReward = nullptr);
  // The player tapped a way into the tower in the camp (the beacon or the HUD button): the click of
  // the hub from that source, every other value empty.
  void EntryClickFunnel(TreasureTowerFunnelEventSource source);
  void UpdateUserHasSeenTTBeacon(VisibleStatus status);
  void UpdateUserHasSeenTTIcon(VisibleStatus status);
  bool GetUserHasSeenTTIcon(VisibleStatus status) const;
  bool GetUserHasSeenTTBeacon(VisibleStatus status) const;
  static std::string RewardsStringBuilder(const std::vector<SaveData_TreasureTowerReward>& rewards);
  std::string EndRunRewardsStringBuilder(const SaveData_TreasureTowerReward* topFloorReward) const;
  static std::string GrandRewardEndRunStringFixer(std::string text, const SaveData_TreasureTowerReward& reward);
  void TreasureTowerFTUEFunnel(std::int32_t ftueState) const;
  void SendTreasureTowerStartStats() const;
  // The rewards the open scene earned in this visit, for the funnel's reward texts; unset: none.
  std::function<std::vector<SaveData_TreasureTowerReward>()> sceneEarnedRewards;

  // --- In-run prices
  std::int32_t GetPayToContinueGemCost() const;
  std::int32_t GetBonusRewardGemCost() const;
  bool CanPurchaseBonusReward() const;
  static std::int32_t GetMaxBonusRewardsCanPurchase() { return 1; }
  std::int32_t GetTotalZomblinCoolDown() const;

  // --- Run queries
  SaveData_TreasureTowerRunInstance* GetActiveRunInstance() const;
  SaveData_TreasureTowerFloorInstance* GetActiveFloor() const;
  const TreasureTowerFloorConfig* GetActiveFloorConfig() const;
  std::int32_t GetIndexOfCurrentFloor() const;
  bool HasCompletedFloor(std::int32_t floorIndex) const;
  bool IsAtTopFloor() const;
  TreasureTowerFloorType GetCurrentFloorType() const;
  TreasureTowerFloorType GetPreviousFloorType() const;
  bool IsJackpotFloor() const;
  bool IsJackpotFloor(const std::string& floorConfigId) const;
  std::int32_t GetIndexOfNextJackpotFloor() const;
  std::int32_t GetIndexOfNextSuperJackpotFloor() const;
  std::int32_t GetNumFloorsUntilNextJackpotFloor() const;
  std::int32_t GetNumFloorsUntilSuperJackpotFloor() const;
  std::int32_t GetNumFloorsUntilTopFloor() const;
  std::int32_t GetIndexOfTopFloor() const;
  bool ShouldShowThreeJars() const;
  const std::vector<SaveData_TreasureTowerReward>& GetTopFloorRewards();
  std::int32_t ShowThreeJarsFloorNum() const { return _showThreeJarsFloorNum; }

  const std::shared_ptr<SaveData_TreasureTower>& SaveData() const { return m_saveData; }
  void SetSaveData(std::shared_ptr<SaveData_TreasureTower> record) { m_saveData = std::move(record); }
  const TreasureTowerData& Config() const { return m_data; }
  TreasureTowerBeaconExperimentDataProvider& BeaconDataProvider() { return _treasureTowerDataProvider; }
  const std::map<TreasureTowerRarity, std::string>& CachedLootTables() const { return _cachedLootTables; }

 private:
  void LogError(const std::string& line) const;
  void LogWarning(const std::string& line) const;
  void LogInfo(const std::string& line) const;
  std::int64_t Now() const;
  // The whole generation; throws TreasureTowerGenerationError for the cases the data must never
  // hold, answers none for the ordinary failures (each logged).
  std::optional<SaveData_TreasureTowerRunInstance> GenerateRun(const CostToPlay& cost);
  // The items of one rarity group rolled from the cached table, as rewards of that rarity.
  void RollGroup(TreasureTowerRarity rarity, int rolls, const std::string& table, const TreasureTowerServices::Limits& limits,
                 const SaveData_TreasureTowerRunInstance& run, const CostToPlay& cost,
                 std::vector<SaveData_TreasureTowerReward>& into);
  // The cached bucket's table of the rarity; none when it has none (or an empty one).
  const std::string* CachedTable(TreasureTowerRarity rarity) const;
  // A run or top floor's slots: fixed rewards appended, rolled slots counted per rarity in
  // first-appearance order.
  static std::vector<std::pair<TreasureTowerRarity, int>> CollectSlots(const std::vector<TreasureTowerRewardSlotConfig>& slots,
                                                                      std::vector<SaveData_TreasureTowerReward>& into);

  // Credits the start gift once.
  void CreditInitialTokens();
  // The record with the wallet in one save set (the record alone without that service).
  void SaveWithWallet();
  void OpenGemShop(bool cannotAfford);
  void WaitForPopupClosed(std::function<void()> callback, std::optional<TreasureTowerServices::CurrentDialog> last);
  void ChangeSceneState(TreasureTowerViewState state, std::shared_ptr<TreasureTowerActionParams> params);
  void CommonRewardSteps(const std::optional<SaveData_TreasureTowerReward>& reward,
                         const std::shared_ptr<TreasureTowerActionParams>& params);
  // Grants one reward of the top floor; error text when its name is no known object.
  void GrantTopFloorReward(const SaveData_TreasureTowerReward& reward, const char* invalidText,
                           std::vector<QVSyncObject>& loot);
  void AddRewardObjects(const std::string& name, std::int32_t amount, std::vector<QVSyncObject>& into);
  // The game is loading the tower scene or is in it (a run granted at the camp's load is not).
  bool InTowerScene() const { return m_services.towerSceneLoadingOrShown && m_services.towerSceneLoadingOrShown(); }
  std::int32_t IndexOfNextFloorOf(bool superOnly) const;
  void FinishStart(std::int32_t resumeLevel, const std::function<void(bool)>& done);

  TreasureTowerServices m_services;
  ITreasureTowerScene* m_scene = nullptr;
  std::vector<std::optional<TreasureTowerAction>> _userInteractionQueue;
  bool _eventSystem = false;
  bool _isLoadingAssetBundle = false;
  // The start request stores its run unsaved and saves it with the payment.
  bool m_deferRunSave = false;
  std::int32_t _campMerges = 0;
  std::vector<SaveData_TreasureTowerReward> _topFloorRewards;
  TreasureTowerData m_data;
  std::optional<TreasureTowerExperimentData> m_experimentData;
  std::shared_ptr<SaveData_TreasureTower> m_saveData;
  bool _didInitialize = false;
  std::ostringstream _generatorReport;
  TreasureTowerState _state = TreasureTowerState::Initializing;
  std::string _cachedBucketId;
  std::map<TreasureTowerRarity, std::string> _cachedLootTables;
  // The run's choice, its zomblins and its jars' order: drawn from a stream of the tower's own, so
  // that a seed deals the same run whatever the frames before it drew from the shared generator.
  RandomStream m_runDraws{"TreasureTower"};
  std::int32_t _showThreeJarsFloorNum = -1;
  bool _providerAdded = false;
  bool _userHasSeenTTIconFreeplay = false;
  bool _userHasSeenTTIconFiveTokens = false;
  bool _userHasSeenTTIconOther = false;
  bool _userHasSeenTTBeaconFreeplay = false;
  bool _userHasSeenTTBeaconFiveTokens = false;
  bool _userHasSeenTTBeaconOther = false;
  TreasureTowerBeaconExperimentDataProvider _treasureTowerDataProvider;

 public:
  std::int32_t ReturnZomblinIndex = 0;
  std::int32_t dailyGachaCount = 0;
  std::int32_t dailyGachaLimit = 50;
};

}  // namespace ashvale
