/*
 * Decides when a rewarded video may be offered for a feature, plays it and keeps the watch counts
 * behind that decision. Four sheets build the feature configs, and each feature's state joins its
 * sheet row with the experiment's choices and its save record. UpdateRateLimits turns these into
 * cached cooldown and limit flags; the queries read the flags, not the clock, so a changed config
 * or record shows only after it has run. A finished video comes back through OnW2ESuccess, which
 * calls the caller back, counts the watch and saves. A save loaded before Init is kept and joined
 * to the states when Init runs.
 */
#include "economy/rewards/W2EManager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

#include "app/IAdsService.h"
#include "core/ExcelCellData.h"
#include "core/JsonDate.h"
#include "core/QVDate.h"
#include "net/Logger.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

// Indexed by the number of the W2EFeature, so the order must follow the enum. The array's size is
// also the upper bound for valid numbers in ParseFeature and W2EFeatureName.
constexpr std::array<std::string_view, 6> kFeatureNames{
    "Undefined", "DuplicateItem", "QuestSkip", "ChestRoom", "RefillRenewableCurrency", "LiveEventBeaconMission"};

// The member name or number, case-sensitive; anything else is Undefined.
W2EFeature ParseFeature(const std::string& text) {
  const std::optional<W2EFeature> parsed = W2EFeatureFromKey(text);
  if (!parsed) return W2EFeature::Undefined;
  const auto number = static_cast<std::int32_t>(*parsed);
  // Parsing may yield a number that has no name here. With six names, 5 is kept while 6 and -1
  // become Undefined.
  return number >= 0 && number < static_cast<std::int32_t>(kFeatureNames.size()) ? *parsed : W2EFeature::Undefined;
}

// A cell without text gives an empty string, which LoadFeatures takes as "no id given".
std::string Text(const ExcelRowData& row, std::int32_t column) {
  return ExcelCellData::ToText(row.Item(column)).value_or(std::string());
}

std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  return ExcelCellData::ToInt32(row.Item(column));
}

template <class E>
constexpr std::int32_t Col(E column) {
  return static_cast<std::int32_t>(column);
}

// Nearest integer, exact halves to the even one.
std::int64_t RoundHalfToEven(float value) {
  // std::nearbyint follows the current floating-point rounding mode, so the result relies on the
  // default mode being in force: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(value)));
}

// Saturates at the 32-bit limits, where a plain cast would wrap to an unrelated number.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::string W2EFeatureName(W2EFeature feature) {
  const auto number = static_cast<std::int32_t>(feature);
  if (number >= 0 && number < static_cast<std::int32_t>(kFeatureNames.size()))
    return std::string(kFeatureNames[static_cast<std::size_t>(number)]);
  // A number without a name is still readable in the logs as its digits.
  return std::to_string(number);
}

Logger& W2EManager::_log() {
  static Logger& logger = Logger::Factory::Create<W2EManager>();
  return logger;
}

W2EManager::~W2EManager() {
  // The bus listener is bound to the raw this pointer, so it has to be gone before the object is.
  Unsubscribe();
}

// --- Rate-limit state

void W2EManager::FeatureState::UpdateRateLimitState(std::int64_t now) {
  // Without a config the flags and end times keep their last values.
  if (!RateConfig) return;
  IsOnCooldown = false;
  IsRateLimited = false;
  CooldownEndTime = 0;
  PeriodEndTime = 0;
  const SaveData_W2E_FeatureState empty;
  const SaveData_W2E_FeatureState& save = SaveData ? *SaveData : empty;
  if (RateConfig->CooldownInSeconds >= 1) {
    // The end moment itself is already free: after a watch at 1000 with a cooldown of 60, 1059 is
    // blocked and 1060 is not. A cooldown of 0 or less leaves the feature without one.
    CooldownEndTime = save.LastWatchTime + RateConfig->CooldownInSeconds;
    IsOnCooldown = now < CooldownEndTime;
  }
  if (RateConfig->LimitPerPeriod >= 0 && RateConfig->PeriodInMinutes >= 1) {
    // The period runs from its first watch and does not slide with later ones. The cast makes the
    // multiplication 64-bit, so a large number of minutes cannot overflow. A negative limit or a
    // period below one minute turns the limit off.
    PeriodEndTime = save.FirstWatchTime + static_cast<std::int64_t>(RateConfig->PeriodInMinutes) * 60;
    IsRateLimited = save.ActiveWatchCount >= RateConfig->LimitPerPeriod && now < PeriodEndTime;
  }
}

// --- Start-up and sheets

void W2EManager::Init() {
  if (_initialized) return;
  LoadConfigData();
  Subscribe();
  // Must be set before InitSaveData, which returns at once while it is false.
  _initialized = true;
  InitSaveData();
}

void W2EManager::LoadConfigData() {
  const RewardServices& services = Services();
  LoadRateConfigs(services.FetchSheet(kW2E_RateConfigs).get());
  LoadGemDiscountConfigs(services.FetchSheet(kW2E_GemDiscountConfigs).get());
  LoadTimeDiscountConfigs(services.FetchSheet(kW2E_TimeDiscountConfigs).get());
  // Last, because a feature row is accepted only if the config ids it names are already loaded. It
  // also replaces the states, which share ownership of the configs from an earlier load.
  LoadFeatures(services.FetchSheet(kW2E_Features).get());
}

void W2EManager::LoadRateConfigs(const ExcelTextDataObject* sheet) {
  // A missing sheet leaves the configs from an earlier load in place; the other loaders do the
  // same.
  if (!sheet) {
    _log().Error("Failed to load W2E Rate Config data");
    return;
  }
  _rateConfigs.clear();
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(_Data_W2E_RateConfigs::ConfigId))) continue;
    auto config = std::make_shared<RateConfig>();
    config->Id = Text(row, Col(_Data_W2E_RateConfigs::ConfigId));
    // The first row with an id wins; later ones are logged and dropped.
    if (_rateConfigs.contains(config->Id)) {
      _log().Error("Found duplicate RateConfig ID " + config->Id);
      continue;
    }
    config->CooldownInSeconds = Int(row, Col(_Data_W2E_RateConfigs::CooldownInS));
    config->LimitPerPeriod = Int(row, Col(_Data_W2E_RateConfigs::LimitPerPeriod));
    config->PeriodInMinutes = Int(row, Col(_Data_W2E_RateConfigs::PeriodInM));
    config->MaxGemCostAllowed = Int(row, Col(_Data_W2E_RateConfigs::MaxGemCostAllowed));
    _rateConfigs.emplace(config->Id, std::move(config));
  }
}

void W2EManager::LoadGemDiscountConfigs(const ExcelTextDataObject* sheet) {
  if (!sheet) {
    _log().Error("Failed to load W2E GemDiscount Config data");
    return;
  }
  std::map<std::string, std::shared_ptr<GemDiscountConfig>> built;
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(_Data_W2E_GemDiscountConfigs::ConfigId))) continue;
    const std::string id = Text(row, Col(_Data_W2E_GemDiscountConfigs::ConfigId));
    // Rows with the same id are steps of one config, not duplicates as in the rate sheet. The
    // lookup creates an empty pointer for a new id, which the next lines fill.
    auto& config = built[id];
    if (!config) {
      config = std::make_shared<GemDiscountConfig>();
      config->Id = id;
    }
    GemDiscountThreshold threshold;
    threshold.GemThreshold = Int(row, Col(_Data_W2E_GemDiscountConfigs::GemThreshold));
    threshold.GemDiscountAmount = Int(row, Col(_Data_W2E_GemDiscountConfigs::Gem_Discount_Amount));
    // The sheet holds whole percents, the config fractions: 25 becomes 0.25.
    threshold.GemDiscountPercent =
        static_cast<float>(Int(row, Col(_Data_W2E_GemDiscountConfigs::Gem_Discount_Percent))) / 100.0f;
    threshold.GemCostOverride = Int(row, Col(_Data_W2E_GemDiscountConfigs::Gem_Cost_Override));
    config->Thresholds.push_back(threshold);
  }
  _gemDiscountConfigs.clear();
  for (auto& [id, config] : built) {
    // GetDiscountedGemCost scans from the back for the highest step reached, which works only in
    // ascending order. The rows may therefore stand in the sheet in whatever order.
    std::sort(config->Thresholds.begin(), config->Thresholds.end(),
              [](const auto& a, const auto& b) { return a.GemThreshold < b.GemThreshold; });
    _gemDiscountConfigs.emplace(id, std::move(config));
  }
}

void W2EManager::LoadTimeDiscountConfigs(const ExcelTextDataObject* sheet) {
  if (!sheet) {
    _log().Error("Failed to load W2E TimeDiscount Config data");
    return;
  }
  std::map<std::string, std::shared_ptr<TimeDiscountConfig>> built;
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(_Data_W2E_TimeDiscountConfigs::ConfigId))) continue;
    const std::string id = Text(row, Col(_Data_W2E_TimeDiscountConfigs::ConfigId));
    auto& config = built[id];
    if (!config) {
      config = std::make_shared<TimeDiscountConfig>();
      config->Id = id;
    }
    TimeDiscountThreshold threshold;
    threshold.TimeThresholdInHours = Int(row, Col(_Data_W2E_TimeDiscountConfigs::TimeThresholdInH));
    threshold.TimeSpeedUpPercent =
        static_cast<float>(Int(row, Col(_Data_W2E_TimeDiscountConfigs::Time_Speed_Up_Percent))) / 100.0f;
    config->Thresholds.push_back(threshold);
  }
  _timeDiscountConfigs.clear();
  for (auto& [id, config] : built) {
    // Ascending for the same kind of backward scan, here in GetDiscountedTimeInSeconds.
    std::sort(config->Thresholds.begin(), config->Thresholds.end(),
              [](const auto& a, const auto& b) { return a.TimeThresholdInHours < b.TimeThresholdInHours; });
    _timeDiscountConfigs.emplace(id, std::move(config));
  }
}

void W2EManager::LoadFeatures(const ExcelTextDataObject* sheet) {
  if (!sheet) {
    _log().Error("Failed to load W2E Feature data");
    return;
  }
  _featureConfigs.clear();
  // This also drops the flags and the save records held by the states, so InitSaveData has to run
  // after a load, as Init does.
  _featureStates.clear();
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(_Data_W2E_Features::Feature))) continue;
    const Feature feature = ParseFeature(Text(row, Col(_Data_W2E_Features::Feature)));
    const std::string name = W2EFeatureName(feature);
    // Unrecognised names all parse to Undefined, so once one such row has been accepted, the next
    // is reported as a duplicate.
    if (_featureConfigs.contains(feature)) {
      _log().Error("Found duplicate W2E Feature {0}", name);
      continue;
    }
    const std::string rateId = Text(row, Col(_Data_W2E_Features::RateConfigId));
    // The rate config is required, while the two discount configs may be left empty. A rejected
    // row leaves the feature without a state, and the queries then treat it as disabled,
    // rate-limited and undiscounted.
    if (rateId.empty() || !_rateConfigs.contains(rateId)) {
      _log().Error("Found W2E Feature {0} with no valid RateConfigId specified.", name);
      continue;
    }
    const std::string gemId = Text(row, Col(_Data_W2E_Features::GemDiscountConfigId));
    if (!gemId.empty() && !_gemDiscountConfigs.contains(gemId)) {
      _log().Error("W2E Feature {0} specifies GemDiscountConfigId that could not be found: {1}", name, gemId);
      continue;
    }
    const std::string timeId = Text(row, Col(_Data_W2E_Features::TimeDiscountConfigId));
    if (!timeId.empty() && !_timeDiscountConfigs.contains(timeId)) {
      _log().Error("W2E Feature {0} specifies TimeDiscountConfigId that could not be found: {1}", name, timeId);
      continue;
    }
    FeatureConfig config;
    config.Feature = feature;
    config.RateConfig = GetConfig(_rateConfigs, rateId, {});
    config.GemDiscountConfig = GetConfig(_gemDiscountConfigs, gemId, {});
    config.TimeDiscountConfig = GetConfig(_timeDiscountConfigs, timeId, {});
    config.StatKey = Text(row, Col(_Data_W2E_Features::Stat_Key));
    config.SurfaceName = Text(row, Col(_Data_W2E_Features::Surface_Name));
    // Copied here and moved into the state below; in the other order the map would get an emptied
    // config.
    _featureConfigs.emplace(feature, config);
    FeatureState state;
    // Only the sheet's choice is stored at this point. The state's own config pointers, which the
    // limits and discounts read, are set by ApplyExperiment.
    state.FeatureConfig = std::move(config);
    _featureStates.emplace(feature, std::move(state));
  }
}

void W2EManager::Subscribe() {
  // Drops an earlier subscription first, so calling this twice does not deliver the event twice.
  Unsubscribe();
  SystemEventManager<SystemEventType>* bus = Services().EventBus();
  if (!bus) return;
  bus->Subscribe(
      SystemEventType::VireqUpdated,
      SystemEventManager<SystemEventType>::SystemEventListener::Bind<&W2EManager::OnVireqGameWideExperimentsLoaded>(
          this));
  // Remembered because the services may hand out another bus later, and the listener must be
  // removed from the one it was added to.
  m_subscribedBus = bus;
}

void W2EManager::Unsubscribe() {
  if (!m_subscribedBus) return;
  m_subscribedBus->Unsubscribe(
      SystemEventType::VireqUpdated,
      SystemEventManager<SystemEventType>::SystemEventListener::Bind<&W2EManager::OnVireqGameWideExperimentsLoaded>(
          this));
  m_subscribedBus = nullptr;
}

void W2EManager::OnVireqGameWideExperimentsLoaded(SystemEventManager<SystemEventType>::SystemEvent) {
  // Configs first: the limits are computed from the rate config that the experiment selects.
  ApplyExperiments();
  UpdateRateLimits();
}

// --- Save records

void W2EManager::OnLoad(const SaveData_PlayerData& record) {
  // Cleared first, so that a record without this data does not inherit the previous player's
  // counts.
  SaveData.reset();
  if (record.W2ESaveData) SaveData.emplace(*record.W2ESaveData);
  InitSaveData();
}

void W2EManager::OnSave(SaveData_PlayerData& record) const {
  record.W2ESaveData = GetSaveDataObject().Export();
}

SaveData_W2E W2EManager::GetSaveDataObject() const {
  SaveData_W2E out;
  // Built from the live states, because watches are counted there and not in the SaveData member,
  // which holds what was last loaded.
  for (const auto& [feature, state] : _featureStates) {
    if (state.SaveData) out.FeatureStates.Set(feature, state.SaveData->GetSaveDataObject());
  }
  return out;
}

void W2EManager::Save() const {
  Services().SavePlayerData();
}

void W2EManager::ReloadFromSave() {
  if (!_initialized) return;
  InitSaveData();
  ApplyExperiments();
}

void W2EManager::InitSaveData() {
  // The save may be loaded before the sheets. OnLoad then only stores it, and Init calls this
  // again once the states exist.
  if (!_initialized) return;
  if (!SaveData) SaveData.emplace();
  for (auto& [feature, state] : _featureStates) {
    const SaveData_W2E_FeatureState* saved = SaveData->FeatureStates.Find(feature);
    // Each state gets its own copy, so counting a watch does not alter the loaded record. A
    // feature with no saved entry starts with a fresh one.
    state.SaveData =
        saved ? std::make_shared<SaveData_W2E_FeatureState>(*saved) : std::make_shared<SaveData_W2E_FeatureState>();
  }
  ApplyExperiments();
  UpdateRateLimits();
}

// --- Experiments and limits

void W2EManager::ApplyExperiments() {
  const std::optional<W2EExperimentData> data = ExperimentData();
  // With no experiment record the states keep the configs they have.
  if (!data || _featureStates.empty()) return;
  ApplyExperiment(Feature::DuplicateItem, data->DuplicateItems);
  ApplyExperiment(Feature::QuestSkip, data->QuestSkip);
  ApplyExperiment(Feature::ChestRoom, data->ChestRoom);
  ApplyExperiment(Feature::RefillRenewableCurrency, data->RenewableCurrencyRefill);
  ApplyExperiment(Feature::LiveEventBeaconMission, data->LiveEventBeaconMission);
}

void W2EManager::ApplyExperiment(Feature feature, const std::optional<W2EFeatureExperimentData>& data) {
  FeatureState* state = MutableState(feature);
  if (!state) return;
  state->ExperimentData = data;
  // Starts from the sheet's row and not from the config in force, so a choice made by an earlier
  // experiment does not linger when the new record leaves that id empty.
  const FeatureConfig& sheet = state->FeatureConfig;
  const auto id = [](const auto& config) { return config ? config->Id : std::string(); };
  state->RateConfig = GetConfig(_rateConfigs, id(sheet.RateConfig), data ? data->RateConfigId : std::string());
  state->GemDiscountConfig =
      GetConfig(_gemDiscountConfigs, id(sheet.GemDiscountConfig), data ? data->GemDiscountConfigId : std::string());
  state->TimeDiscountConfig =
      GetConfig(_timeDiscountConfigs, id(sheet.TimeDiscountConfig), data ? data->TimeDiscountConfigId : std::string());
}

void W2EManager::UpdateRateLimits() {
  const RewardServices& services = Services();
  const std::int64_t now = services.Now();
  // 0 means there is nothing to wait for, which lets Update return without asking the clock.
  _nextUpdateTime = 0;
  const auto lower = [this](std::int64_t time) {
    // Keeps the earliest end. With blocks ending at 1300 and 1060 it stores 1060; the run after
    // that moment finds the second block still active and stores 1300.
    if (_nextUpdateTime < 1 || time < _nextUpdateTime) _nextUpdateTime = time;
  };
  for (auto& [feature, state] : _featureStates) {
    // Has to be read before the update overwrites the flags, as the event is raised only when the
    // feature changes between free and blocked. Moving from a cooldown straight into a rate limit
    // raises none.
    const bool wasFree = !state.IsOnCooldown && !state.IsRateLimited;
    state.UpdateRateLimitState(now);
    if (state.IsOnCooldown) lower(state.CooldownEndTime);
    if (state.IsRateLimited) lower(state.PeriodEndTime);
    const bool isFree = !state.IsOnCooldown && !state.IsRateLimited;
    if (wasFree != isFree) {
      if (SystemEventManager<SystemEventType>* bus = services.EventBus())
        bus->RaiseEvent(SystemEventType::OnW2EFeatureStateChanged, BoxedValue::Box(feature));
    }
  }
}

void W2EManager::Update() {
  if (!_initialized || _nextUpdateTime <= 0) return;
  // Runs once the stored time has passed, and that run stores the next one or 0, so most frames
  // cost one comparison of times at most.
  if (Services().Now() > _nextUpdateTime) UpdateRateLimits();
}

// --- Queries

W2EManager::FeatureState* W2EManager::MutableState(Feature feature) {
  const auto it = _featureStates.find(feature);
  return it == _featureStates.end() ? nullptr : &it->second;
}

const W2EManager::FeatureState* W2EManager::GetFeatureState(Feature feature) const {
  const auto it = _featureStates.find(feature);
  return it == _featureStates.end() ? nullptr : &it->second;
}

bool W2EManager::IsFeatureEnabled(Feature feature) const {
  const std::optional<W2EExperimentData> data = ExperimentData();
  if (!data || !data->Enabled) return false;
  const FeatureState* state = GetFeatureState(feature);
  if (!state || !state->Enabled()) return false;
  // These two features are offered only while the player is in a home area; the others are not
  // tied to a place.
  if (feature == Feature::DuplicateItem || feature == Feature::QuestSkip)
    return Services().InAHomeArea();
  return true;
}

bool W2EManager::IsW2EAvailable(Feature feature, std::int32_t featureGemCost) const {
  if (!IsFeatureEnabled(feature)) return false;
  const FeatureState* state = GetFeatureState(feature);
  if (!state || state->IsOnCooldown || state->IsRateLimited) return false;
  if (!state->RateConfig) return false;
  // A maximum of 0 or less means no maximum. With 50, a cost of 50 is accepted and 51 refused.
  if (state->RateConfig->MaxGemCostAllowed >= 1 && featureGemCost > state->RateConfig->MaxGemCostAllowed) return false;
  const IAdsService* ads = Services().Ads();
  return ads && ads->CanShowRewardedVideo();
}

bool W2EManager::IsFeatureRateLimited(Feature feature) const {
  const FeatureState* state = GetFeatureState(feature);
  // Covers the cooldown as well as the period limit, and a feature without a state counts as
  // limited.
  return !state || state->IsOnCooldown || state->IsRateLimited;
}

bool W2EManager::IsFeatureCostLimited(Feature feature, std::int32_t featureGemCost) const {
  const FeatureState* state = GetFeatureState(feature);
  // With no rate config in force the answer is "limited", whatever the cost.
  if (!state || !state->RateConfig) return true;
  return state->RateConfig->MaxGemCostAllowed > 0 && state->RateConfig->MaxGemCostAllowed < featureGemCost;
}

// --- Videos

bool W2EManager::TryPlayW2EVideo(Feature feature, std::int32_t featureGemCost, BoxedValue callbackData,
                                 SuccessCallback successCallback) {
  const FeatureState* state = GetFeatureState(feature);
  if (!state || !IsW2EAvailable(feature, featureGemCost)) return false;
  IAdsService* ads = Services().Ads();
  if (!ads) return false;
  // The container travels with the ad request as its data, so OnW2ESuccess learns the feature, the
  // cost and the caller's callback without the manager storing a pending request.
  CallbackContainer container{feature, std::move(callbackData), std::move(successCallback), featureGemCost};
  Services().SendRewardedFunnelEvent(state->FeatureConfig.StatKey, "confirm", featureGemCost);
  // The ad can finish after the manager is gone. The callback holds only a weak pointer, so a late
  // result is then dropped and does not reach a destroyed object.
  std::weak_ptr<W2EManager*> self = m_self;
  ads->ShowRewardedVideo(state->FeatureConfig.StatKey, BoxedValue::Box(std::move(container)),
                         [self](const std::string& tag, const BoxedValue& data) {
                           if (const auto alive = self.lock()) (*alive)->OnW2ESuccess(tag, data);
                         });
  // True means the video was requested, not that it was watched; the reward comes only through the
  // callback.
  return true;
}

void W2EManager::OnW2ESuccess(const std::string& tag, const BoxedValue& data) {
  const CallbackContainer* container = data.As<CallbackContainer>();
  if (!container) return;
  // The caller's reward first, before any bookkeeping.
  if (container->Callback) container->Callback(tag, container->Data);
  FeatureState* state = MutableState(container->Feature);
  if (!state) return;
  if (!state->SaveData) state->SaveData = std::make_shared<SaveData_W2E_FeatureState>();
  const std::int64_t now = Services().Now();
  // Starts a new period when the old one is over. With a limit of 2 in 10 minutes, watches at 1000
  // and 1100 block the feature until 1600, and one at 1601 opens a period with a count of 1.
  // PeriodEndTime is the value cached by the last UpdateRateLimits.
  if (state->RateConfig && state->RateConfig->HasRateLimit() && now > state->PeriodEndTime) {
    state->SaveData->FirstWatchTime = now;
    state->SaveData->ActiveWatchCount = 0;
  }
  state->SaveData->LastWatchTime = now;
  state->SaveData->ActiveWatchCount += 1;
  // Run after the stamps and the count have changed, so the new cooldown or limit takes hold at
  // once and its event is raised.
  UpdateRateLimits();
  Save();
  Services().SendRewardedFunnelEvent(state->FeatureConfig.StatKey, "success", container->GemAmount);
}

void W2EManager::OnFeatureVisible(Feature feature) const {
  const FeatureState* state = GetFeatureState(feature);
  if (!state) return;
  Services().SendRewardedFunnelEvent(state->FeatureConfig.StatKey, "visible", -1);
}

// --- Discounts

std::int32_t W2EManager::GetDiscountedGemCost(Feature feature, std::int32_t cost) const {
  const FeatureState* state = GetFeatureState(feature);
  if (!state || !state->GemDiscountConfig || state->GemDiscountConfig->Thresholds.empty()) return cost;
  const auto& thresholds = state->GemDiscountConfig->Thresholds;
  // A cost below the lowest step still gets that step. With steps at 10, 100 and 500, a cost of
  // 250 uses 100 and a cost of 5 uses 10.
  const GemDiscountThreshold* picked = &thresholds.front();
  for (auto it = thresholds.rbegin(); it != thresholds.rend(); ++it) {
    if (it->GemThreshold <= cost) {
      picked = &*it;
      break;
    }
  }
  std::int64_t result = 0;
  // A fixed amount takes precedence over the percent, and the override is reached only when the
  // percent is negative. The percent is the share still paid: 250 at 0.4 costs 100.
  if (picked->GemDiscountAmount >= 1) {
    result = static_cast<std::int64_t>(cost) - picked->GemDiscountAmount;
  } else if (picked->GemDiscountPercent >= 0.0f) {
    result = RoundHalfToEven(static_cast<float>(cost) * picked->GemDiscountPercent);
  } else {
    result = picked->GemCostOverride;
  }
  // An amount larger than the cost gives 0, never a negative price: 20 less 30 is 0.
  return ClampToInt32(std::max<std::int64_t>(result, 0));
}

std::int32_t W2EManager::GetDiscountedTimeInSeconds(Feature feature, std::int32_t seconds) const {
  const FeatureState* state = GetFeatureState(feature);
  if (!state || !state->TimeDiscountConfig || state->TimeDiscountConfig->Thresholds.empty()) return seconds;
  // Kept as a fraction so that part hours count: 5400 seconds are 1.5 hours, which reaches a step
  // at 1 but not one at 2.
  const float hours = static_cast<float>(seconds) / 60.0f / 60.0f;
  const auto& thresholds = state->TimeDiscountConfig->Thresholds;
  const TimeDiscountThreshold* picked = &thresholds.front();
  for (auto it = thresholds.rbegin(); it != thresholds.rend(); ++it) {
    if (static_cast<float>(it->TimeThresholdInHours) <= hours) {
      picked = &*it;
      break;
    }
  }
  // Here the percent is the share taken away: 7200 seconds at 0.25 lose 1800 and leave 5400.
  const std::int64_t removed = RoundHalfToEven(picked->TimeSpeedUpPercent * static_cast<float>(seconds));
  return ClampToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(seconds) - removed, 0));
}

// --- Developer helpers

std::string W2EManager::GetDebugUnixTimeString(std::int64_t unixTime) {
  // Values below 1 are shown as the bare number, not as a date around 1970.
  if (unixTime < 1) return std::to_string(unixTime);
  const auto time = std::chrono::time_point_cast<JsonDate::Ticks>(QVDate::FromUnixTime(unixTime));
  return JsonDate::Format(time).value_or(std::to_string(unixTime));
}

void W2EManager::LogTrace(std::string_view text) {
  _log().Error(text);
}

}  // namespace ashvale
