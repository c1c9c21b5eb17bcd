#pragma once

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
#include "features/beacons/BeaconDataProvider.h"
#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/TreasureTowerData.h"
#include "features/treasure_tower/TreasureTowerExperimentData.h"
#include "save/records/SaveData_TreasureTower.h"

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

  TreasureTowerServices m_services;
  TreasureTowerData m_data;
  std::optional<TreasureTowerExperimentData> m_experimentData;
  std::shared_ptr<SaveData_TreasureTower> m_saveData;
  bool _didInitialize = false;
  std::ostringstream _generatorReport;
  TreasureTowerState _state = TreasureTowerState::Initializing;
  std::string _cachedBucketId;
  std::map<TreasureTowerRarity, std::string> _cachedLootTables;
  std::int32_t _showThreeJarsFloorNum = -1;
  bool _providerAdded = false;
  TreasureTowerBeaconExperimentDataProvider _treasureTowerDataProvider;

 public:
  std::int32_t ReturnZomblinIndex = 0;
  std::int32_t dailyGachaCount = 0;
  std::int32_t dailyGachaLimit = 50;
};

}  // namespace ashvale
