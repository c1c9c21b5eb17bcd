#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BoxedValue.h"
#include "core/ExcelTextDataObject.h"
#include "core/SystemEventType.h"
#include "economy/rewards/RewardServices.h"
#include "net/SystemEventManager.h"
#include "save/records/SaveData_Currency.h"

namespace ashvale {

class Logger;
class SaveData_PlayerData;

// The columns of the watch-to-earn sheets, numbered as their cells.
enum class _Data_W2E_RateConfigs : std::int32_t {
  ConfigId = 0,
  CooldownInS = 1,
  LimitPerPeriod = 2,
  PeriodInM = 3,
  MaxGemCostAllowed = 4,
};
enum class _Data_W2E_GemDiscountConfigs : std::int32_t {
  ConfigId = 0,
  GemThreshold = 1,
  Gem_Discount_Amount = 2,
  Gem_Discount_Percent = 3,
  Gem_Cost_Override = 4,
};
enum class _Data_W2E_TimeDiscountConfigs : std::int32_t {
  ConfigId = 0,
  TimeThresholdInH = 1,
  Time_Speed_Up_Percent = 2,
};
enum class _Data_W2E_Features : std::int32_t {
  Feature = 0,
  RateConfigId = 1,
  GemDiscountConfigId = 2,
  TimeDiscountConfigId = 3,
  Stat_Key = 4,
  Surface_Name = 5,
};

// Watch-to-earn: at a few places of the game the player may watch a rewarded video instead of paying
// gems. The manager keeps each place's rules (from four sheets, each replaceable by the experiment),
// asks the ads service for the video, counts the watches in the player file (cool-down after a watch,
// a number of watches per period) and reports each step to analytics. The caller grants the reward in
// its success callback. All times are whole seconds of the synchronised clock. One instance lives as
// long as the game root. Main thread only.
class W2EManager {
 public:
  using Feature = W2EFeature;

  static constexpr const char* kW2E_Features = "_Data_W2E_Features";
  static constexpr const char* kW2E_RateConfigs = "_Data_W2E_RateConfigs";
  static constexpr const char* kW2E_GemDiscountConfigs = "_Data_W2E_GemDiscountConfigs";
  static constexpr const char* kW2E_TimeDiscountConfigs = "_Data_W2E_TimeDiscountConfigs";

  struct BaseConfig {
    std::string Id;
  };
  struct RateConfig : BaseConfig {
    std::int32_t CooldownInSeconds = 0;
    std::int32_t LimitPerPeriod = 0;
    std::int32_t PeriodInMinutes = 0;
    std::int32_t MaxGemCostAllowed = 0;
    bool HasCooldown() const { return CooldownInSeconds > 0; }
    bool HasRateLimit() const { return LimitPerPeriod >= 0 && PeriodInMinutes > 0; }
  };
  struct GemDiscountThreshold {
    std::int32_t GemThreshold = 0;
    std::int32_t GemDiscountAmount = 0;
    float GemDiscountPercent = 0.0f;  // the share of the price left to pay
    std::int32_t GemCostOverride = 0;
  };
  struct GemDiscountConfig : BaseConfig {
    std::vector<GemDiscountThreshold> Thresholds;  // ascending by GemThreshold
  };
  struct TimeDiscountThreshold {
    std::int32_t TimeThresholdInHours = 0;
    float TimeSpeedUpPercent = 0.0f;  // the share of the remaining time a video removes
  };
  struct TimeDiscountConfig : BaseConfig {
    std::vector<TimeDiscountThreshold> Thresholds;  // ascending by TimeThresholdInHours
  };
  struct FeatureConfig {
    W2EFeature Feature = W2EFeature::Undefined;
    std::shared_ptr<const W2EManager::RateConfig> RateConfig;
    std::shared_ptr<const W2EManager::GemDiscountConfig> GemDiscountConfig;
    std::shared_ptr<const W2EManager::TimeDiscountConfig> TimeDiscountConfig;
    std::string StatKey;
    std::string SurfaceName;
  };
  // The live state of one configured place.
  struct FeatureState {
    W2EManager::FeatureConfig FeatureConfig;
    // The configurations in force after the experiment; none until experiments were applied.
    std::shared_ptr<const W2EManager::RateConfig> RateConfig;
    std::shared_ptr<const W2EManager::GemDiscountConfig> GemDiscountConfig;
    std::shared_ptr<const W2EManager::TimeDiscountConfig> TimeDiscountConfig;
    std::optional<W2EFeatureExperimentData> ExperimentData;
    std::shared_ptr<SaveData_W2E_FeatureState> SaveData;
    bool IsOnCooldown = false;
    bool IsRateLimited = false;
    std::int64_t CooldownEndTime = 0;
    std::int64_t PeriodEndTime = 0;

    bool Enabled() const { return ExperimentData && ExperimentData->Enabled; }
    void UpdateRateLimitState(std::int64_t now);
  };
  // A video request as the ads service carries it back.
  struct CallbackContainer {
    W2EFeature Feature = W2EFeature::Undefined;
    BoxedValue Data;
    std::function<void(const std::string& tag, const BoxedValue& data)> Callback;
    std::int32_t GemAmount = 0;
  };
  using SuccessCallback = std::function<void(const std::string& tag, const BoxedValue& data)>;

  // services: what the manager asks of the game (the game root's, shared with the renewable
  // currencies); none: nothing installed.
  explicit W2EManager(std::shared_ptr<const RewardServices> services = nullptr) : m_services(std::move(services)) {}
  ~W2EManager();
  W2EManager(const W2EManager&) = delete;
  W2EManager& operator=(const W2EManager&) = delete;

  // Once per process: the sheets, the experiment listener, then the save records.
  void Init();
  // The four sheets through the installed sheet source, the feature sheet last.
  void LoadConfigData();
  void LoadRateConfigs(const ExcelTextDataObject* sheet);
  void LoadGemDiscountConfigs(const ExcelTextDataObject* sheet);
  void LoadTimeDiscountConfigs(const ExcelTextDataObject* sheet);
  void LoadFeatures(const ExcelTextDataObject* sheet);
  void Subscribe();
  void Unsubscribe();

  void OnLoad(const SaveData_PlayerData& record);
  void OnSave(SaveData_PlayerData& record) const;
  SaveData_W2E GetSaveDataObject() const;
  void Save() const;
  // After a cloud save was installed.
  void ReloadFromSave();
  // Per frame: the limits that ended are lifted.
  void Update();

  const FeatureState* GetFeatureState(Feature feature) const;
  bool IsFeatureEnabled(Feature feature) const;
  bool IsW2EAvailable(Feature feature, std::int32_t featureGemCost) const;
  bool IsFeatureRateLimited(Feature feature) const;
  bool IsFeatureCostLimited(Feature feature, std::int32_t featureGemCost) const;
  // True when a video was requested; the callback follows only a completed video.
  bool TryPlayW2EVideo(Feature feature, std::int32_t featureGemCost, BoxedValue callbackData,
                       SuccessCallback successCallback);
  void OnFeatureVisible(Feature feature) const;
  std::int32_t GetDiscountedGemCost(Feature feature, std::int32_t cost) const;
  std::int32_t GetDiscountedTimeInSeconds(Feature feature, std::int32_t seconds) const;

  // The experiment's id when not empty and present, else the source id's entry, else none.
  template <class T>
  static std::shared_ptr<const T> GetConfig(const std::map<std::string, std::shared_ptr<const T>>& configs,
                                            const std::string& sourceId, const std::string& experimentId) {
    if (!experimentId.empty()) {
      const auto it = configs.find(experimentId);
      if (it != configs.end()) return it->second;
    }
    if (!sourceId.empty()) {
      const auto it = configs.find(sourceId);
      return it != configs.end() ? it->second : nullptr;
    }
    return nullptr;
  }

  std::optional<W2EExperimentData> ExperimentData() const { return Services().W2EExperiment(); }
  // What the manager (and the screens that show its offers) asks of the game.
  const RewardServices& Services() const { return m_services ? *m_services : RewardServices::None(); }
  void ApplyExperiments();
  void UpdateRateLimits();

  // Developer helpers.
  void W2E_DebugDumpState() const {}
  void DebugDumpState() const {}
  static std::string GetDebugUnixTimeString(std::int64_t unixTime);
  static void LogTrace(std::string_view text);

  bool Initialized() const { return _initialized; }
  std::int64_t NextUpdateTime() const { return _nextUpdateTime; }
  const std::map<std::string, std::shared_ptr<const RateConfig>>& RateConfigs() const { return _rateConfigs; }

  static Logger& _log();

 private:
  void InitSaveData();
  void ApplyExperiment(Feature feature, const std::optional<W2EFeatureExperimentData>& data);
  void OnW2ESuccess(const std::string& tag, const BoxedValue& data);
  void OnVireqGameWideExperimentsLoaded(SystemEventManager<SystemEventType>::SystemEvent event);
  FeatureState* MutableState(Feature feature);

  std::map<Feature, FeatureConfig> _featureConfigs;
  std::map<std::string, std::shared_ptr<const RateConfig>> _rateConfigs;
  std::map<std::string, std::shared_ptr<const GemDiscountConfig>> _gemDiscountConfigs;
  std::map<std::string, std::shared_ptr<const TimeDiscountConfig>> _timeDiscountConfigs;
  std::map<Feature, FeatureState> _featureStates;
  std::int64_t _nextUpdateTime = 0;
  std::optional<SaveData_W2E> SaveData;
  bool _initialized = false;
  SystemEventManager<SystemEventType>* m_subscribedBus = nullptr;
  // Cut when the manager goes, so a late ads callback finds nothing.
  std::shared_ptr<W2EManager*> m_self = std::make_shared<W2EManager*>(this);
  std::shared_ptr<const RewardServices> m_services;
};

// The name of a watch-to-earn place ("Undefined" for a number that names none).
std::string W2EFeatureName(W2EFeature feature);

}  // namespace ashvale
