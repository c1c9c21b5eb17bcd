/*
 * Fetches the season record, parses it, has the asset bundles of its images and rewards loaded,
 * and then publishes the outcome through a status, listeners and two hooks. A fetch passes through
 * TryFetchConfig, FetchConfigAsync, OnFetchedConfig, FetchAssetsAsync and FinalizeConfig in that
 * order, and a failure goes to FinalizeConfig with an error status. The state lives in the locals
 * of the current RoyalPassEvents, so another context brings its own season. The getters read the
 * stored record and fall back to a fixed value when there is none.
 */
#include "features/royal_pass/RoyalPassConfigManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "features/royal_pass/RoyalPassEvents.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct ConfigState {
  RoyalPassConfigStatus status = RoyalPassConfigStatus::Disabled;
  // The getters test this pointer and not the status, so an accepted season stays readable while
  // only the status changes, as after Enable.
  std::shared_ptr<RoyalPassExperimentData> data;
  // Gates OnVireqUpdated alone; a direct TryFetchConfig ignores it.
  bool subscribed = false;
  // Raised by every clear and accepted result, so a bundle answer of an older fetch is dropped.
  int generation = 0;
};

// The season's state of this part, per season (RoyalPassEvents).
ConfigState& S() { return RoyalPassEvents::Get().Locals().Get<ConfigState>(); }

RoyalPassServices& Services() { return RoyalPassEvents::Get().services; }

// Copies one string field out of the config. No value means that no season is stored, while an
// empty string means that the season leaves the field empty.
std::optional<std::string> Str(const std::string RoyalPassConfig::*member) {
  if (!S().data) return std::nullopt;
  return S().data->Config.*member;
}

}  // namespace

Logger& RoyalPassConfigManager::_log() {
  static Logger& logger = Logger::Factory::Create<RoyalPassConfigManager>();
  return logger;
}

void RoyalPassConfigManager::Init() {
  Subscribe();
  TryFetchConfig();
  Enable();
}

void RoyalPassConfigManager::Subscribe() {
  Unsubscribe();
  S().subscribed = true;
}

void RoyalPassConfigManager::Unsubscribe() { S().subscribed = false; }

void RoyalPassConfigManager::OnVireqUpdated() {
  if (S().subscribed) TryFetchConfig();
}

// Writes the status directly, so the listeners hear nothing, unlike with SetStatus.
void RoyalPassConfigManager::Enable() { S().status = RoyalPassConfigStatus::WaitingToFetchConfig; }

void RoyalPassConfigManager::TryFetchConfig() {
  if (IsConfigNeeded()) FetchConfigAsync();
}

// A fetch in progress or a loaded config blocks a new fetch. The other statuses, Disabled, Error
// and AssetsError among them, allow one, which is how a failed fetch gets retried. An unset
// isFeatureAvailable counts as no.
bool RoyalPassConfigManager::IsConfigNeeded() {
  const RoyalPassConfigStatus s = S().status;
  return RoyalPassEvents::Ask(RoyalPassEvents::Get().isFeatureAvailable) && s != RoyalPassConfigStatus::FetchingConfig &&
         s != RoyalPassConfigStatus::FetchingAssets && s != RoyalPassConfigStatus::ConfigLoaded;
}

bool RoyalPassConfigManager::IsConfigDisabled() { return S().status == RoyalPassConfigStatus::Disabled; }
bool RoyalPassConfigManager::IsConfigLoading() {
  return S().status == RoyalPassConfigStatus::FetchingConfig || S().status == RoyalPassConfigStatus::FetchingAssets;
}
// Both parts are needed because SetStatus can be called from outside and changes the status
// without supplying data.
bool RoyalPassConfigManager::IsConfigLoaded() { return S().status == RoyalPassConfigStatus::ConfigLoaded && S().data; }
RoyalPassConfigStatus RoyalPassConfigManager::Status() { return S().status; }

// The status is stored before the notice, so a listener that calls Status() already sees the new
// value. Listeners run inside this call and may change the state again before it returns.
void RoyalPassConfigManager::SetStatus(RoyalPassConfigStatus status) {
  S().status = status;
  RoyalPassEvents::Get().OnConfigStatusChanged.Notify(status);
}

// The data goes first, so listeners told of Disabled find no season. Raising the generation makes
// a bundle answer still on its way count as outdated.
void RoyalPassConfigManager::ClearConfig() {
  S().data.reset();
  ++S().generation;
  SetStatus(RoyalPassConfigStatus::Disabled);
}

void RoyalPassConfigManager::RecordConfigKey(const std::string& seasonId) {
  if (Services().recordCrashKey) Services().recordCrashKey("rp_vireq_id", seasonId);
}

// Despite the name, the record is read and parsed within this call; the wait for bundles is the
// part that may finish later. The status is set first, so a listener that calls TryFetchConfig
// meanwhile does not start a second fetch.
void RoyalPassConfigManager::FetchConfigAsync() {
  SetStatus(RoyalPassConfigStatus::FetchingConfig);
  // A failure inside the fetch ends it in Error, so the next update fetches again instead of the
  // status staying at FetchingConfig for the rest of the session.
  try {
    std::optional<nlohmann::json> json = Services().experimentRecord ? Services().experimentRecord() : std::nullopt;
    std::optional<RoyalPassExperimentData> data;
    // A missing service, an empty answer and a JSON null all leave data unset, which
    // OnFetchedConfig turns into Error.
    if (json && !json->is_null()) {
      RoyalPassRecordRead read = ReadRoyalPassExperimentData(*json);
      // Problems are logged but do not reject the record, since the members concerned have kept
      // their defaults.
      for (const std::string& problem : read.problems)
        _log().Error("[Season] The season record \"av_royal_pass\" has a {0}", problem);
      data = std::move(read.data);
    }
    // The log line and the crash key need the season id, so both come before data is moved into
    // OnFetchedConfig.
    platform::EngineLog::Log("Royal pass: the season config is fetched (" + (data ? "season " + data->Config.Id : std::string("no record")) + ")");
    if (data) RecordConfigKey(data->Config.Id);
    else if (Services().recordCrashKey) Services().recordCrashKey("rp_vireq_id", "none");
    OnFetchedConfig(std::move(data));
  } catch (const std::exception& e) {
    _log().Error("[Season] Fetching the season config failed: {0}", std::string(e.what()));
    if (Services().recordException) Services().recordException("RoyalPassException", e.what());
    // An exception thrown while the result is being handled also lands here, because
    // OnFetchedConfig runs inside the try block.
    FinalizeConfig(RoyalPassConfigStatus::Error, nullptr);
  }
}

// Sorts the result three ways: no record ends in Error, a record without quests ends in Disabled,
// and the rest goes on to its assets.
void RoyalPassConfigManager::OnFetchedConfig(std::optional<RoyalPassExperimentData> data) {
  if (!data) {
    FinalizeConfig(RoyalPassConfigStatus::Error, nullptr);
    return;
  }
  if (data->Quests.empty()) {
    FinalizeConfig(RoyalPassConfigStatus::Disabled, nullptr);
    return;
  }
  // Shared ownership keeps the record alive for the bundle callback, which may run after this call
  // has returned.
  FetchAssetsAsync(std::make_shared<RoyalPassExperimentData>(std::move(*data)));
}

// Maps asset names to bundles and has them loaded before the season is accepted. The record is not
// stored in the state until FinalizeConfig, so the getters do not show the new season while its
// bundles load.
void RoyalPassConfigManager::FetchAssetsAsync(std::shared_ptr<RoyalPassExperimentData> data) {
  const RoyalPassConfig& c = data->Config;
  std::vector<std::string> names = {c.GoldIcon, c.FreeIcon, c.BigImage, c.SmallImage, c.SeasonDragon, c.SeasonDragonImage,
                                    c.MainBackgroundImage};
  for (const SeasonQuestData& quest : data->Quests) {
    names.push_back(quest.FreeReward.Id);
    names.push_back(quest.RoyalReward.Id);
  }
  std::vector<std::string> bundles;
  // Several assets can share a bundle, so each bundle is listed once, in order of first use: names
  // that map to a, b and a give the list a, b. Empty names and names without a bundle are skipped.
  for (const std::string& name : names) {
    if (name.empty() || !Services().bundleOf) continue;
    if (std::optional<std::string> bundle = Services().bundleOf(name))
      if (std::find(bundles.begin(), bundles.end(), *bundle) == bundles.end()) bundles.push_back(*bundle);
  }
  // With nothing to load, or no loader, the season is accepted at once and FetchingAssets is never
  // entered.
  if (bundles.empty() || !Services().loadBundles) {
    FinalizeConfig(RoyalPassConfigStatus::ConfigLoaded, data);
    SendFeatureState(*data, "ConfigLoaded");
    return;
  }
  // The status must change before loadBundles is called, because the callback drops its answer in
  // another status, and a loader may answer before it returns.
  SetStatus(RoyalPassConfigStatus::FetchingAssets);
  // Taken after the notice above, so it includes a change of generation made by a listener.
  const int generation = S().generation;
  Services().loadBundles(bundles, [data, generation](std::optional<std::string> error) {
    // If the fetch captured generation 3 and ClearConfig then raised it to 4, the answer is
    // dropped without touching the state. The status test also drops an answer once the state has
    // left FetchingAssets.
    if (generation != S().generation || S().status != RoyalPassConfigStatus::FetchingAssets) return;
    if (!error) {
      // The captured pointer is copied here, so the analytics call below can still read the record
      // even if a listener clears the config during the notices.
      FinalizeConfig(RoyalPassConfigStatus::ConfigLoaded, data);
      SendFeatureState(*data, "ConfigLoaded");
      return;
    }
    _log().Error("[Season] Failed to load asset bundles: {0}", *error);
    // The record is not stored after a bundle failure; the captured one serves only to name the
    // season in the analytics event.
    FinalizeConfig(RoyalPassConfigStatus::AssetsError, nullptr);
    SendFeatureState(*data, "AssetsError");
  });
}

// The feature id is the season id with a prefix, so season 12 is sent as season_12. Without an
// analytics service nothing is sent.
void RoyalPassConfigManager::SendFeatureState(const RoyalPassExperimentData& data, const char* state) {
  if (Services().analytics) Services().analytics("feature_state", {{"feature_id", "season_" + data.Config.Id}, {"state", state}});
}

// The common end of a fetch, for success and failure alike. State is written first and the outside
// is told afterwards, so hooks and listeners read a finished result.
void RoyalPassConfigManager::FinalizeConfig(RoyalPassConfigStatus status, std::shared_ptr<RoyalPassExperimentData> data) {
  ++S().generation;
  // Data is kept for ConfigLoaded alone; with another status the previous season's record is
  // released too.
  S().data = status == RoyalPassConfigStatus::ConfigLoaded ? std::move(data) : nullptr;
  // The shop gets its override before the status notice, so listeners run after it has been handed
  // over.
  if (S().data && S().data->ShopOrderOverride && Services().addShopOrderOverride)
    Services().addShopOrderOverride(*S().data->ShopOrderOverride);
  platform::EngineLog::Log(std::string("Royal pass: the config status is ") + RoyalPassConfigStatusName(status));
  SetStatus(status);
  RoyalPassEvents& events = RoyalPassEvents::Get();
  if (events.progressOnConfigLoaded) events.progressOnConfigLoaded();
  if (events.managerOnConfigLoaded) events.managerOnConfigLoaded();
  // Listeners are told a second time, now that the progress and the manager have taken in the
  // result. The status is read afresh because a hook may have changed it.
  events.OnConfigStatusChanged.Notify(S().status);
}

std::optional<std::string> RoyalPassConfigManager::GetSeasonId() { return Str(&RoyalPassConfig::Id); }
std::optional<std::string> RoyalPassConfigManager::GetSeasonName() { return Str(&RoyalPassConfig::Name); }
std::int64_t RoyalPassConfigManager::GetSeasonStart() { return S().data ? S().data->Config.Start : 0; }
std::int64_t RoyalPassConfigManager::GetSeasonEnd() { return S().data ? S().data->Config.End : 0; }

// Returns a copy of the whole list, which stays valid after the config is replaced. For one quest
// FindQuest is cheaper.
std::vector<SeasonQuestData> RoyalPassConfigManager::GetQuests() {
  return S().data ? S().data->Quests : std::vector<SeasonQuestData>{};
}

// A linear search in record order. The pointer refers into the stored record, so it must not be
// kept past a ClearConfig or a new result, which may free it.
const SeasonQuestData* RoyalPassConfigManager::FindQuest(std::int32_t questId) {
  if (!S().data) return nullptr;
  for (const SeasonQuestData& quest : S().data->Quests)
    if (quest.Id == questId) return &quest;
  return nullptr;
}

bool RoyalPassConfigManager::TryGetQuestConfig(std::int32_t questId, SeasonQuestData& quest) {
  if (const SeasonQuestData* found = FindQuest(questId)) {
    quest = *found;
    return true;
  }
  quest = SeasonQuestData{};
  return false;
}

// Takes the last quest in record order, not the highest id: ids 1, 5, 3 give 3.
std::optional<std::int32_t> RoyalPassConfigManager::LastQuestId() {
  if (!S().data || S().data->Quests.empty()) return std::nullopt;
  return S().data->Quests.back().Id;
}

std::optional<std::string> RoyalPassConfigManager::GetGoldIcon() { return Str(&RoyalPassConfig::GoldIcon); }
std::optional<std::string> RoyalPassConfigManager::GetFreeIcon() { return Str(&RoyalPassConfig::FreeIcon); }
std::optional<std::string> RoyalPassConfigManager::GetIntroTeaserImage() { return Str(&RoyalPassConfig::BigImage); }
std::optional<std::string> RoyalPassConfigManager::GetMainUiTeaserImage() { return Str(&RoyalPassConfig::SmallImage); }
std::optional<std::string> RoyalPassConfigManager::GetMainUiBackgroundImage() { return Str(&RoyalPassConfig::MainBackgroundImage); }
// This getter and the next read fields with similar names: SeasonDragon here, SeasonDragonImage
// for the purchase image.
std::optional<std::string> RoyalPassConfigManager::GetActivateImage() { return Str(&RoyalPassConfig::SeasonDragon); }
std::optional<std::string> RoyalPassConfigManager::GetPurchaseDragonImage() { return Str(&RoyalPassConfig::SeasonDragonImage); }
// The field sits in the nested PurchaseInfo, which Str cannot reach through a member pointer of
// RoyalPassConfig.
std::optional<std::string> RoyalPassConfigManager::GetPurchaseTeaserImage() {
  if (!S().data) return std::nullopt;
  return S().data->Config.PurchaseInfo.ImagePrefab;
}

std::int32_t RoyalPassConfigManager::GetBaseSpeedBoost() { return S().data ? S().data->Config.PurchaseInfo.BaseSpeedBoost : 0; }
// The energy boost is stored under the name BaseChaliceBoost.
std::int32_t RoyalPassConfigManager::GetBaseEnergyBoost() { return S().data ? S().data->Config.PurchaseInfo.BaseChaliceBoost : 0; }
std::int32_t RoyalPassConfigManager::GetBaseStorageBoost() { return S().data ? S().data->Config.PurchaseInfo.BaseStorageBoost : 0; }

// Reward types that are not one of these three boosts have no base value and give 0.
std::int32_t RoyalPassConfigManager::GetBaseBoost(SeasonQuestRewardType boostType) {
  switch (boostType) {
    case SeasonQuestRewardType::SpeedBoost: return GetBaseSpeedBoost();
    case SeasonQuestRewardType::EnergyBoost: return GetBaseEnergyBoost();
    case SeasonQuestRewardType::StorageBoost: return GetBaseStorageBoost();
    default: return 0;
  }
}

// Without data the threshold is the largest 32-bit value, so no int32 can exceed it.
// GetDragonPowerIconThreshold falls back to 0 instead.
std::int32_t RoyalPassConfigManager::GetDragonPowerThreshold() {
  return S().data ? S().data->Config.DragonPowerThreshold : std::numeric_limits<std::int32_t>::max();
}
std::int32_t RoyalPassConfigManager::GetDragonPowerTeaserThreshold() {
  return S().data ? S().data->Config.DragonPowerTeaserThreshold : std::numeric_limits<std::int32_t>::max();
}
std::int32_t RoyalPassConfigManager::GetDragonPowerIconThreshold() { return S().data ? S().data->Config.DragonPowerIconThreshold : 0; }
SeasonPurchaseInfoData RoyalPassConfigManager::GetSeasonPurchaseInfo() {
  return S().data ? S().data->Config.PurchaseInfo : SeasonPurchaseInfoData{};
}

// Passes the shared reward levels along, so the result can change between calls as their callbacks
// answer differently.
SeasonQuestRewardData RoyalPassConfigManager::GetFreeReward(const SeasonQuestData& quest) {
  return quest.GetFreeReward(RoyalPassEvents::Get().rewardLevels);
}
SeasonQuestRewardData RoyalPassConfigManager::GetRoyalReward(const SeasonQuestData& quest) {
  return quest.GetRoyalReward(RoyalPassEvents::Get().rewardLevels);
}

}  // namespace ashvale
