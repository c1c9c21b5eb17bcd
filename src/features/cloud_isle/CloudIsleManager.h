#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/beacons/BeaconDataProvider.h"
#include "features/cloud_isle/CloudIsleData.h"
#include "platform/engine/Math.h"
#include "save/records/SaveData_CloudIsle.h"

namespace ashvale {

class IAssetBundleService;

class CloudIsleBeacon;
class CloudIsleBeaconPlace;
class DrawnObject;
class Logger;

// One funnel event of the cloud isle, as handed to analytics.
struct CloudIsleFunnelEvent {
  std::string Type;
  std::string TargetItem;
  std::string MatchedItem;
  std::map<std::string, std::int32_t> Rewards;
  std::string LockName;
  std::string BucketName;
  std::int64_t Timer = -1;
  std::int32_t Amount = -1;
  bool LastLock = false;
  std::string InstanceId;
};

// What the cloud isle asks of the game. The game's installer fills it; a test gives its own. An
// empty member answers the neutral value named beside it.
struct CloudIsleServices {
  CloudIsleStaticData::SheetSource sheets;            // none: every sheet is missing
  CloudIsleStaticData::ChainLookup chains;            // none: no chain is known
  CloudIsleStaticData::DefinitionLookup definitions;  // none: no definition is known
  // The record as read last, kept by the source until the experiment data changes; none: no record.
  std::function<const CloudIsleExperimentData*()> experimentData;
  std::function<std::shared_ptr<SaveData_CloudIsle>()> load;               // none stored: nullptr
  std::function<void(const SaveData_CloudIsle&)> save;                      // nothing
  // Charges the gems and writes the record with the player file in one save set; false (nothing
  // charged, nothing written) when the wallet cannot pay at that moment.
  std::function<bool(std::int32_t gems, const SaveData_CloudIsle&)> chargeAndSave;
  std::function<bool(std::int32_t gems)> canAfford;  // false
  std::function<void()> showNotEnoughGems;           // nothing
  std::function<bool()> canMakePurchase;             // true
  std::function<bool()> inCamp;                      // false
  std::function<std::int64_t()> nowSynced;           // synchronised Unix seconds (0)
  std::function<std::int64_t()> nowLocal;            // the device's UTC clock in Unix seconds (0)
  // Unix seconds of the device's local midnight the given number of days after today (0).
  std::function<std::int64_t(std::int32_t days)> localMidnightInDays;
  std::function<std::int64_t()> ticks;  // the frame clock in 100 ns ticks (0)
  // Runs the step on the main thread after the delay in seconds; none: at once.
  std::function<void(double seconds, std::function<void()> step)> delay;
  std::function<std::int32_t()> campScore;                       // 0
  std::function<std::int32_t(const std::string& name)> liveCount;  // live objects of a template (0)
  // Merges needed to obtain one object of the template from the board (negative: cannot; -1).
  std::function<std::int32_t(const std::string& name)> mergesToObtain;
  std::function<bool(const std::string& chainId)> hasDiscoveredChain;  // false
  // One weighted roll of the named loot table: its template; none when it rolls nothing.
  std::function<std::optional<std::string>(const std::string& table)> rollLoot;
  std::function<std::int32_t(std::int32_t maxInclusive)> randomUpTo;  // time-seeded generator
  std::function<std::string()> playerId;                                // empty
  std::function<void(const CloudIsleFunnelEvent&)> funnel;              // nothing
  std::function<void(const std::string& name)> uiEvent;                 // nothing
  // Bubbles the lock's rewards as a loot orb (label, source 24) at the beacon; nothing.
  std::function<void(const SaveData_CloudIsleLock& lock, const std::string& label, bool playCelebration)> rewardOrb;
  std::function<void(const std::string& sound)> playSound;  // nothing
  std::function<void()> showSurfacing;                       // nothing
  std::function<void()> locksGenerated;                      // raised after a generated day (nothing)
  std::function<void()> consumeTurnedIn;                     // destroys the turned-in object (nothing)
  std::function<IAssetBundleService*()> bundles;  // none: nothing is preloaded
  // Registers the beacon provider with the joined registry and answers how to take it out again.
  std::function<std::function<void()>(IBeaconDataProvider&)> registerProvider;
};

// The cloud isle: its save file "CloudIsle", the four sheets and the experiment record, the day's
// state machine, the generation of locks in time slices, turn-in, rewards, resets, the reminder and
// the analytics funnel. Main thread only.
class CloudIsleManager {
 public:
  using CloudIsleState = ashvale::CloudIsleState;

  static constexpr const char* kBundleName = "cloud_isle";
  static constexpr const char* kChestShardReward = "Super_Chest_Shard";
  static constexpr const char* kPrerequisiteBucket = "Bucket_A";
  static constexpr const char* kOrbLabelTerm = "Script/CloudIsleReward_OrbLabel";
  static constexpr const char* kResetKillPoint = "CloudIsleReset_Charged";
  static constexpr std::int32_t kSurfacingMinMergeCount = 3;
  static constexpr std::int32_t kSurfacingTriggerTime1 = 2;
  static constexpr std::int32_t kSurfacingTriggerTime2 = 5;
  static constexpr std::int64_t kDelayBetweenGenerating = 300;
  static constexpr std::int64_t kMaxTicksAllowedPerFrame = 5000;
  static constexpr double kSliceWaitSeconds = 0.05;

  class BeaconDataProvider final : public IBeaconDataProvider {
   public:
    explicit BeaconDataProvider(const CloudIsleManager& owner) : m_owner(owner) {}
    bool isDirty() const override { return m_isDirty; }
    void setDirty(bool dirty) { m_isDirty = dirty; }
    std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
    void SetDataConsumed() override { m_isDirty = false; }

   private:
    const CloudIsleManager& m_owner;
    bool m_isDirty = false;
  };

  explicit CloudIsleManager(CloudIsleServices services);
  ~CloudIsleManager();
  CloudIsleManager(const CloudIsleManager&) = delete;
  CloudIsleManager& operator=(const CloudIsleManager&) = delete;

  static Logger& _log();

  // --- Life cycle
  void Init();
  void OnLoad();
  void PreloadAssetBundles();
  void ImportConfig();
  void ReloadFromSave();
  void Save();
  void UpdateExperiments();
  void Update();

  // --- Queries
  bool IsFeatureEnabled() const;
  bool IsFeatureEnabledAndInitialized() const;
  bool IsBeaconUnlocked() const;
  CloudIsleState State() const;
  SaveData_CloudIsleLock* ActiveLock();
  const SaveData_CloudIsleLock* ActiveLock() const;
  std::int32_t GetActiveLockIndex() const;
  bool IsOnLastLock() const;
  bool IsResetAvailable() const;
  std::int32_t GetUnlockDP() const;
  std::int64_t GetTimeLeftForNextIsle() const;
  // The experiment's price of a paid reset (0 without a record).
  std::int32_t ResetGemCost() const;
  // The beacon standing in the camp (it sets itself when enabled and clears itself when destroyed).
  void SetBeacon(CloudIsleBeacon* beacon, const CloudIsleBeaconPlace* place) {
    m_beacon = beacon;
    m_beaconPlace = place;
  }
  CloudIsleBeacon* Beacon() const { return m_beacon; }
  // The world position of the beacon's lock-item slot; none without a beacon or a slot.
  std::optional<platform::Vector3> GetBeaconLockPosition() const;
  DrawnObject* GetBeaconDrawnObject() const;
  // Hears every generated day until the answer is called.
  std::function<void()> ListenLocksGenerated(std::function<void()> listener);
  const CloudIsleData_Misc& TuningMisc() const { return m_data.Misc; }
  const CloudIsleStaticData& StaticData() const { return m_data; }
  CloudIsleStaticData& StaticData() { return m_data; }
  SaveData_CloudIsle* SaveData() { return m_saveData.get(); }
  const SaveData_CloudIsle* SaveData() const { return m_saveData.get(); }
  BeaconDataProvider& GetBeaconDataProvider() { return m_beaconDataProvider; }
  std::int64_t GeneratorDelayedUntil() const { return m_generatorDelayedUntil; }
  bool IsGenerating() const { return m_run != nullptr; }

  // --- Actions
  void MarkBeaconSeen();
  void OnBeaconUnlocked();
  // The player released an object of the template over the beacon.
  void UnlockActiveLock(const std::optional<std::string>& turnedInTemplate);
  void CollectRewards();
  // Regenerates a complete day; done (may be empty) hears whether new locks were made.
  void ResetCompleteDay(bool paid, std::function<void(bool)> done = {});
  // Starts a generation of the day's locks; done (may be empty) hears its success.
  void GenerateLocks(std::function<void(bool)> done = {});
  void SendCloudIsleFunnelEvent(const std::string& type, const std::string& selectedItem = {});
  // Game actions of the camp: Match (2) runs the reminder check, Create (1) the creation check.
  void OnGameAction(std::int32_t actionId, const std::optional<std::string>& targetTemplate);

  // --- Generation steps (public for tests and the benchmark)
  const CloudIsleData_Bucket* GetBucketForPlayer() const;
  CloudIsleDifficulty UpdateDifficultyScoreForItem(CloudIsleLockItem& item);
  std::optional<std::string> SelectItemForLockDifficulty(CloudIsleDifficulty difficulty,
                                                         std::set<std::string>& selectedItems);
  void SelectRewardsForLock(SaveData_CloudIsleLock& lock, const std::optional<CloudIsleRewardConfig>& config);
  void TryMarkPrerequisiteItemSeen(const std::string& templateName);
  std::string GenerateCloudIsleLockInstanceId(std::int32_t index) const;
  const std::map<CloudIsleDifficulty, std::vector<CloudIsleLockItem*>>& CatalogueByDifficulty() const {
    return m_byDifficulty;
  }
  CloudIsleDifficultyTiers Tiers() const;

 private:
  struct GenerationRun;

  void StartGeneration(bool saveOnFinish, std::function<void(bool)> done);
  void ResumeGeneration();
  // True when the slice is spent: the run waits 50 ms and resumes from where it stopped.
  bool TryCheckDelay();
  void FinishGeneration(bool success);
  void RewardActiveLock();
  void BubbleUnclaimedRewards();
  void TryCancelSecondReminder();
  void OnMatchGameAction();
  void OnCreateGameAction(const std::string& templateName);
  void Subscribe() { m_subscribed = true; }
  std::int64_t NextDayBoundary() const;

  CloudIsleServices m_services;
  CloudIsleStaticData m_data;
  std::shared_ptr<SaveData_CloudIsle> m_saveData;
  std::map<CloudIsleDifficulty, std::vector<CloudIsleLockItem*>> m_byDifficulty;
  BeaconDataProvider m_beaconDataProvider;
  std::function<void()> m_unregisterProvider;
  std::unique_ptr<GenerationRun> m_run;
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
  std::int64_t m_generatorStartTime = 0;
  std::int64_t m_generatorDelayedUntil = 0;
  std::int32_t m_mergesThisSession = 0;
  bool m_subscribed = false;
  bool m_isPreloadingAssetBundles = false;
  CloudIsleBeacon* m_beacon = nullptr;
  const CloudIsleBeaconPlace* m_beaconPlace = nullptr;
  std::map<int, std::function<void()>> m_locksGeneratedListeners;
  std::shared_ptr<int> m_lifetimeOfListeners = std::make_shared<int>(0);
  int m_nextListener = 0;
};

}  // namespace ashvale
