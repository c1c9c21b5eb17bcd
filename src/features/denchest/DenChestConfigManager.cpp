/*
 * Moves the den chest configuration through its statuses: a fetch reads the experiment record,
 * registers an active event with the server and ends in FinalizeConfig, which stores the data,
 * saves the thresholds and informs the rest. The state sits in the ConfigState of the den chest in
 * use, so the static methods hold none themselves. A generation counter lets a late registration
 * answer be recognised and dropped.
 */
#include "features/denchest/DenChestConfigManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/JsonInteger.h"
#include "core/SystemEventType.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Keys = AVConsts::DenChestEventKeys;

// A fresh state is Disabled, which IsFeatureAvailable refuses, so no fetch starts until Enable or
// SetStatus changes the status.
struct ConfigState {
  DenChestConfigStatus status = DenChestConfigStatus::Disabled;
  std::optional<DenChestExperimentData> data;
  // Empty until a re-fetch has gone through, so the first one is not held back by the minimum
  // pause.
  std::optional<double> lastRefetchTime;
  bool subscribed = false;
  // Raised by every clear and finished fetch, so a registration answer of an older fetch is dropped.
  int generation = 0;
  std::function<void()> configLoaded;
};

// The config's state of the den chest in use.
ConfigState& S() { return DenChestContextState::Current().Locals().Get<ConfigState>(); }

DenChestServices& ServicesRef() { return DenChestContextState::Current().Services(); }

// Null when no persistency service is registered; the threshold cache is then neither read nor
// written.
IPersistencyService* Prefs() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

double Now() { return ServicesRef().utcNow ? ServicesRef().utcNow() : 0.0; }

}  // namespace

const char* DenChestConfigStatusName(DenChestConfigStatus status) {
  switch (status) {
    case DenChestConfigStatus::WaitingToFetchConfig: return "WaitingToFetchConfig";
    case DenChestConfigStatus::FetchingConfig: return "FetchingConfig";
    case DenChestConfigStatus::ConfigLoaded: return "ConfigLoaded";
    case DenChestConfigStatus::Error: return "Error";
    case DenChestConfigStatus::Disabled: return "Disabled";
    case DenChestConfigStatus::Cleared: return "Cleared";
    case DenChestConfigStatus::NoEvent: return "NoEvent";
    case DenChestConfigStatus::NoGroup: return "NoGroup";
  }
  // Reached only by a number outside the enumerators, as the switch names each of them.
  return "Unknown";
}

Logger& DenChestConfigManager::_log() {
  static Logger& logger = Logger::Factory::Create<DenChestConfigManager>();
  return logger;
}

void DenChestConfigManager::InstallServices(DenChestServices services) { ServicesRef() = std::move(services); }
const DenChestServices& DenChestConfigManager::Services() { return ServicesRef(); }

void DenChestConfigManager::SetConfigLoadedHandler(std::function<void()> handler) {
  S().configLoaded = std::move(handler);
}

void DenChestConfigManager::Init() {
  // A start holds no event yet (a host that starts the game again in one process keeps the statics).
  S().data.reset();
  S().lastRefetchTime.reset();
  // A registration answer still under way from before this start carries the older generation and
  // is dropped.
  ++S().generation;
  Subscribe();
  TryFetchConfig();
  Enable();
}

void DenChestConfigManager::Subscribe() {
  Unsubscribe();
  S().subscribed = true;
}

void DenChestConfigManager::Unsubscribe() { S().subscribed = false; }

void DenChestConfigManager::OnVireqUpdated() {
  if (S().subscribed) TryFetchConfig();
}

// Writes the status directly, so unlike SetStatus it does not tell the listeners.
void DenChestConfigManager::Enable() { S().status = DenChestConfigStatus::WaitingToFetchConfig; }

void DenChestConfigManager::TryFetchConfig() {
  if (IsConfigNeeded()) FetchConfigAsync();
}

bool DenChestConfigManager::IsFeatureAvailable() {
  return ServicesRef().servicesReady && ServicesRef().servicesReady() && S().status != DenChestConfigStatus::Disabled;
}

bool DenChestConfigManager::IsConfigNeeded() {
  // Error, Cleared, NoEvent and NoGroup all count as needing a configuration, so a later
  // experiment update tries again. FetchingConfig is left out to keep a second fetch from starting
  // over a running one, and ConfigLoaded to keep the loaded event in place.
  return IsFeatureAvailable() && S().status != DenChestConfigStatus::FetchingConfig &&
         S().status != DenChestConfigStatus::ConfigLoaded;
}

bool DenChestConfigManager::IsConfigDisabled() { return S().status == DenChestConfigStatus::Disabled; }
bool DenChestConfigManager::IsConfigLoading() { return S().status == DenChestConfigStatus::FetchingConfig; }
bool DenChestConfigManager::IsConfigLoaded() {
  // Both are checked because SetStatus and SetData can each change one without the other.
  return S().status == DenChestConfigStatus::ConfigLoaded && S().data.has_value();
}
DenChestConfigStatus DenChestConfigManager::GetStatus() { return S().status; }
// The pointer leads into the held state and dangles once the data is cleared or replaced, so fetch
// it anew after any call that can change the configuration.
const DenChestExperimentData* DenChestConfigManager::GetCurrentEventData() { return S().data ? &*S().data : nullptr; }
void DenChestConfigManager::SetData(std::optional<DenChestExperimentData> data) { S().data = std::move(data); }

void DenChestConfigManager::SetStatus(DenChestConfigStatus status) {
  S().status = status;
  OnConfigStatusChanged().Invoke(status);
}

void DenChestConfigManager::ClearConfig() {
  S().data.reset();
  // Raised before the listeners hear the status, so a fetch that one of them starts already takes
  // the new generation.
  ++S().generation;
  SetStatus(DenChestConfigStatus::Cleared);
}

std::string DenChestConfigManager::GetCurrentEventId() {
  return S().data ? S().data->Config.DenChestEventID : std::string();
}

std::optional<std::vector<std::int32_t>> DenChestConfigManager::GetDenChestThresholds() {
  if (S().data && S().data->Config.ChestLevelThresholds) return S().data->Config.ChestLevelThresholds;
  return GetCachedDenChestThresholds();
}

std::optional<std::vector<std::int32_t>> DenChestConfigManager::GetCachedDenChestThresholds() {
  IPersistencyService* prefs = Prefs();
  if (!prefs) return std::nullopt;
  const std::string text = prefs->GetString(Keys::DEN_CHEST_THRESHOLDS, "");
  if (text.empty()) return std::nullopt;
  // With exceptions switched off, broken text gives a discarded value. That is not an array, so it
  // ends in the error branch below.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_array()) {
    _log().Error("[DEN CHEST] The cached thresholds do not read: no JSON array");
    return std::nullopt;
  }
  std::vector<std::int32_t> thresholds;
  for (const nlohmann::json& threshold : parsed) {
    const std::optional<std::int32_t> read = JsonIntegerOf<std::int32_t>(threshold);
    // One unreadable entry rejects the whole list, since skipping it would move the later
    // thresholds to the wrong levels.
    if (!read) {
      _log().Error("[DEN CHEST] The cached thresholds do not read: a threshold {0}",
                   JsonIntegerFault<std::int32_t>(threshold));
      return std::nullopt;
    }
    thresholds.push_back(*read);
  }
  return thresholds;
}

std::int32_t DenChestConfigManager::GetEligibilityThreshold() {
  const std::optional<std::vector<std::int32_t>> thresholds = GetDenChestThresholds();
  // Cached thresholds 100 and 250 give 100. An empty list gives NO_THRESHOLD, the highest 32-bit
  // value, so that a missing threshold does not let everyone pass.
  if (!thresholds || thresholds->empty()) return NO_THRESHOLD;
  return thresholds->front();
}

std::int64_t DenChestConfigManager::GetDenChestEventStartDateTime() { return S().data ? S().data->Config.StartDate : 0; }
std::int64_t DenChestConfigManager::GetDenChestEventEndDateTime() { return S().data ? S().data->Config.EndDate : 0; }

void DenChestConfigManager::FetchConfigAsync() {
  // Set before the record is read, so a nested TryFetchConfig finds a fetch running and does
  // nothing. The record itself is read at once; only the registration answer may come later.
  SetStatus(DenChestConfigStatus::FetchingConfig);
  std::optional<DenChestExperimentData> data;
  if (ServicesRef().experimentData) data = ServicesRef().experimentData();
  OnFetchedConfig(std::move(data));
}

void DenChestConfigManager::OnFetchedConfig(std::optional<DenChestExperimentData> data) {
  if (!data) {
    FinalizeConfig(DenChestConfigStatus::Error, std::nullopt);
    return;
  }
  if (!data->Config.IsEventActive) {
    // The inactive event's data stays held, so its id and dates can be read although
    // IsConfigLoaded is false.
    FinalizeConfig(DenChestConfigStatus::NoEvent, std::move(data));
    if (DenChestServices::Bus* bus = ServicesRef().eventBus ? ServicesRef().eventBus() : nullptr)
      bus->RaiseEvent(SystemEventType::DenChestOnReceiveNewChestEvent, false);
    return;
  }
  if (!ServicesRef().registerEvent) {
    FinalizeConfig(DenChestConfigStatus::Error, std::nullopt);
    return;
  }
  const int generation = S().generation;
  // Shared with the success callback, because the answer may arrive after this method has
  // returned.
  auto held = std::make_shared<DenChestExperimentData>(std::move(*data));
  // Only the fetch still waiting for its answer may finish: a clear in between drops the answer.
  const auto current = [generation] {
    // FinalizeConfig raises the generation, so once a fetch has finished, a further callback for
    // it changes nothing.
    return generation == S().generation && S().status == DenChestConfigStatus::FetchingConfig;
  };
  ServicesRef().registerEvent(
      held->Config,
      [held, current](RpcResponseCode code) {
        _log().Info("[DEN CHEST] Response of register trial is: {0}", std::string(RpcResponseCodeName(code)));
        if (!current()) return;
        // A registration that is not allowed still loads the event like a success.
        // PermissionDenied ends as NoGroup without data, and any other code as Error.
        if (code == RpcResponseCode::Success || code == RpcResponseCode::RegistrationNotAllowed) {
          FinalizeConfig(DenChestConfigStatus::ConfigLoaded, *held);
        } else if (code == RpcResponseCode::PermissionDenied) {
          FinalizeConfig(DenChestConfigStatus::NoGroup, std::nullopt);
        } else {
          FinalizeConfig(DenChestConfigStatus::Error, std::nullopt);
        }
      },
      [current](const std::string& error) {
        _log().Error("[DEN CHEST] Can't register: {0}", error);
        if (current()) FinalizeConfig(DenChestConfigStatus::Error, std::nullopt);
      });
}

void DenChestConfigManager::FinalizeConfig(DenChestConfigStatus status, std::optional<DenChestExperimentData> data) {
  ++S().generation;
  // The data is in place before the status goes out, so a listener reacting to ConfigLoaded can
  // already read it.
  S().data = std::move(data);
  SetStatus(status);
  if (status == DenChestConfigStatus::ConfigLoaded) CacheDenChestThresholds();
  // Runs from a copy, so a handler that installs another one does not destroy itself while
  // running.
  if (const std::function<void()> handler = S().configLoaded) handler();
  // Sends the status as it is now, not the argument, because the handler may have changed it. If
  // the event manager finds a freshly loaded event already over, it clears the configuration, and
  // Cleared goes out here.
  OnConfigStatusChanged().Invoke(S().status);
}

void DenChestConfigManager::CacheDenChestThresholds() {
  if (!S().data) return;
  IPersistencyService* prefs = Prefs();
  if (!prefs) return;
  // An event without thresholds is saved as an empty array, which replaces an earlier event's list
  // and later reads as no threshold.
  const nlohmann::json thresholds = S().data->Config.ChestLevelThresholds.value_or(std::vector<std::int32_t>{});
  prefs->SetString(Keys::DEN_CHEST_THRESHOLDS, thresholds.dump(), PreferenceFlush::Later);
  prefs->PersistData();
}

void DenChestConfigManager::ReFetchDenChestConfig() {
  const double now = Now();
  // With the last re-fetch at 100, a call at 120 is refused and one at 120.5 goes through. Had the
  // held event ended at 110, the call at 120 would go through too.
  if (S().lastRefetchTime && now - *S().lastRefetchTime <= MINIMUM_SECONDS_TO_REFETCH) {
    const bool heldEventEnded = S().data && static_cast<double>(S().data->Config.EndDate) < now;
    if (!heldEventEnded) return;
  }
  const auto finish = [] {
    // Taken when the assignments have answered, not when they were asked for, so the pause counts
    // from the answer.
    S().lastRefetchTime = Now();
    // Leaves ConfigLoaded, without which IsConfigNeeded would refuse the fetch. Unlike
    // ClearConfig, this keeps the old data held until the new fetch finishes.
    SetStatus(DenChestConfigStatus::Cleared);
    TryFetchConfig();
  };
  if (ServicesRef().refetchAssignments) {
    ServicesRef().refetchAssignments(finish);
  } else {
    finish();
  }
}

}  // namespace ashvale
