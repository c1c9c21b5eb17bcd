/*
 * Keeps the player's experiment assignments in memory, answers variable queries from them and
 * paces the fetch attempts. Init must come first: it loads the saved state, feeds the typed
 * configuration and launches the first TryFetch, and until then queries log an error or give their
 * defaults. Afterwards Update launches further attempts, using _state and _nextFetchTime as its
 * gate, while SetCooldown closes that gate again. TryFetch and ReloadFromCloudSave both obtain the
 * player id through GetBXIDAsync, and each checks after waiting that the manager still exists.
 * Queries read only the loaded state and never wait for the network.
 */
#include "game/experiments/VireqManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "core/TaskExtension.h"
#include "game/experiments/QVExperimentConfig.h"
#include "game/experiments/QVExperimentState.h"
#include "net/Logger.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

namespace vireq_detail {
// A free function in this file because the header's templates call it while the header itself only
// forward-declares Logger. The name is empty when a whole experiment, not one variable, failed to
// read.
void LogUnreadable(const std::string& id, const std::string& name, const std::string& reason) {
  Logger::Factory::Create<VireqManager>().Error("The experiment {0} variable {1} does not read: {2}", id, name, reason);
}
}  // namespace vireq_detail

VireqManager::VireqManager(Services services) : m_services(std::move(services)) {}

// Suspended coroutines hold only a weak_ptr to m_alive, so its release together with the other
// members is what tells them to stop.
VireqManager::~VireqManager() {
  *m_alive = false;
}

Logger& VireqManager::Log() {
  static Logger& logger = Logger::Factory::Create<VireqManager>();
  return logger;
}

std::int64_t VireqManager::Now() const {
  return m_services.now ? m_services.now() : QVDate::CurrentUnixTimeInS_Synced();
}

std::int32_t VireqManager::RequestCooldown() const {
  return m_services.requestCooldown ? m_services.requestCooldown() : AshvaleAppConfig::Settings().VireqRequestCooldown;
}

// The registration is checked before QVServices is asked, so a missing store gives null. A
// supplied reader is used as it is, even when it returns null.
IPersistencyService* VireqManager::Preferences() const {
  if (m_services.preferences) return m_services.preferences();
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

IBXIDService* VireqManager::BxidService() const {
  if (m_services.bxidService) return m_services.bxidService();
  return ServiceLocator::Instance().HasService<IBXIDService>() ? &QVServices::GetBXIDService() : nullptr;
}

// Replaces the state as a whole, so a pointer obtained from GetExperiment must not be kept across
// this call. The manager's own _bxid is not touched.
void VireqManager::LoadState() {
  QVSaveLoad::LoadResult<SaveData_ExperimentState> loaded = QVSaveLoad::LoadExperimentData(Preferences());
  // A stored state that does not read was reported by the load; the manager goes on with an empty
  // one and never saves over it.
  _experimentState = loaded.record ? std::move(*loaded.record) : SaveData_ExperimentState(Preferences());
}

void VireqManager::Init() {
  if (_state != State::Initializing) return;
  _firstFetchComplete = false;
  // With a setting of 0 or less, Update never starts a fetch and the attempt launched at the end
  // of Init is the only automatic one.
  _canRefetch = RequestCooldown() > 0;
  LoadState();
  try {
    _explicitExperiments.clear();
    _explicitExperiments.reserve(8);
    for (const char* id : {ExperimentIdSettings, ExperimentIdDens, ExperimentIdRoyalEggBank,
                           ExperimentIdBlankExperimentTest, ExperimentIdCloudSave, ExperimentIdNotificationConfig})
      _explicitExperiments.emplace_back(id);
  } catch (const std::exception& error) {
    Log().Error("Caught Exception registering Game Explicit Experiments: {0}", std::string(error.what()));
  }
  try {
    // A migrated state holds the experiments itself and the configuration is built from it;
    // otherwise the configuration comes from its own persisted data. LoadState has to run before
    // this test.
    if (_experimentState.HasMigrated) {
      ParseQVExperimentConfig(_experimentState);
    } else {
      QVExperimentState::RetrievePersistedData();
    }
  } catch (const std::exception& error) {
    Log().Error("Caught Exception initializing Game Vireq Manager: {0}", std::string(error.what()));
  }
  // Set even if a step above was caught, so queries work from here on. It must precede TryFetch,
  // which moves the state on itself: setting it afterwards could overwrite FetchingBXID and let
  // Update start a second attempt.
  _state = State::Cooldown;
  TaskExtension::FireAndForget(TryFetch());
}

// Tries each experiment alone before combining them, so one that does not read is reported and
// dropped without taking the others with it. An id with no reader is only listed in the log.
void VireqManager::ParseQVExperimentConfig(const SaveData_ExperimentState& state) {
  const auto& lookup = QVExperimentConfig::DeserialisationLookup();
  nlohmann::json kept = nlohmann::json::object();
  std::vector<std::string> missing;
  for (const auto& [id, experiment] : state.Experiments) {
    const auto check = lookup.find(id);
    if (check == lookup.end()) {
      missing.push_back(id);
      continue;
    }
    try {
      const nlohmann::json variables(experiment.Variables);
      // The result is discarded; the call only finds out whether the variables read, and a throw
      // skips the line that keeps them.
      check->second(variables);
      kept[id] = variables;
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("ExperimentParsingFailure", "Failure parsing experiment: " + id,
                                      ErrorKeys{{QVExperimentState::kErrorKey, error.what()}});
    }
  }
  try {
    // Runs even when nothing was kept, in which case the configuration is built from an empty
    // object.
    QVExperimentState::ReplaceData(QVExperimentConfig::FromJson(kept));
  } catch (const std::exception& error) {
    // Every kept experiment read on its own; should their sum not, the configuration stays.
    ErrorReporting::RecordException("ExperimentParsingFailure", "Failure parsing the saved experiments",
                                    ErrorKeys{{QVExperimentState::kErrorKey, error.what()}});
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& id : missing) list += (list.empty() ? "" : "\n") + id;
    Log().Info("The following experiments were missing classes:\n " + list);
  }
}

// Leaves the state at FetchingBXID, even when the id is known at once; the caller must move it on
// after the wait. A call made in that state shares the existing task instead of asking the service
// again.
platform::Task<std::optional<std::string>> VireqManager::GetBXIDAsync() {
  if (_state == State::FetchingBXID && _fetchBxidTask) return *_fetchBxidTask;
  _state = State::FetchingBXID;
  platform::TaskCompletionSource<std::optional<std::string>> completion;
  // Stored before the service is called, so a request made from inside that call finds the task
  // and shares it.
  _fetchBxidTask = completion.GetTask();
  // An id in the saved state wins, and the service is then not asked.
  if (_experimentState.BXID && !_experimentState.BXID->empty()) {
    completion.TrySetResult(*_experimentState.BXID);
  } else if (IBXIDService* service = BxidService()) {
    try {
      // The callbacks capture the completion by value because they may run after this function has
      // returned. A reported failure becomes an empty id, while a throw from the call itself
      // reaches whoever awaits the task.
      service->GetBXID([completion](const std::string& id) mutable { completion.TrySetResult(id); },
                       [completion](const std::string&) mutable { completion.TrySetResult(std::nullopt); });
    } catch (...) {
      completion.TrySetException(std::current_exception());
    }
  } else {
    completion.TrySetResult(std::nullopt);
  }
  return *_fetchBxidTask;
}

// The wait grows linearly with failures. A setting of 600 after three failures gives max(600, 900)
// * 3 = 2700 seconds; a setting of 1200 with no failure gives 1200 * 1. The product of two 32-bit
// values fits the 64-bit type, so it can be capped afterwards.
void VireqManager::SetCooldown() {
  // Held to the 32-bit range: a huge setting or failure count waits as long as it can instead of
  // wrapping round to a wait in the past.
  const std::int64_t wait = static_cast<std::int64_t>(std::max(RequestCooldown(), kMinimumCooldown)) *
                            std::max<std::int64_t>(1, _failedAttemptsCount);
  _nextFetchTime = Now() + std::min<std::int64_t>(wait, std::numeric_limits<std::int32_t>::max());
  _state = State::Cooldown;
}

platform::Task<void> VireqManager::TryFetch() {
  // Taken before the first wait and kept in the coroutine's own frame, since m_alive cannot be
  // read once the manager is gone.
  const std::weak_ptr<bool> alive = m_alive;
  // An id obtained once is reused by later attempts, which then skip this wait.
  if (!_bxid || _bxid->empty()) {
    std::optional<std::string> id = co_await GetBXIDAsync();
    // Must come before any member is touched, as the manager may have been destroyed during the
    // wait.
    if (alive.expired()) co_return;
    _bxid = std::move(id);
    _state = State::Cooldown;
  }
  if (!_bxid || _bxid->empty()) {
    // Counted before SetCooldown, which multiplies the wait by this number.
    ++_failedAttemptsCount;
    SetCooldown();
    co_return;
  }
  // Attempts that end without a player id are not counted here.
  ++m_fetchesStarted;
  (void)co_await FetchAssignments();
  if (alive.expired()) co_return;
  // The fetch sets no wait of its own; without this one a held id would start a fetch every frame.
  SetCooldown();
}

platform::Task<bool> VireqManager::FetchAssignments() {
  co_return false;
}

// Unlike TryFetch, it asks for the id even when one is held, because the newly loaded state may
// carry another. Loading comes first so that GetBXIDAsync can see that state's id.
platform::Task<bool> VireqManager::ReloadFromCloudSave() {
  const std::weak_ptr<bool> alive = m_alive;
  LoadState();
  std::optional<std::string> id = co_await GetBXIDAsync();
  if (alive.expired()) co_return false;
  _bxid = std::move(id);
  if (!_bxid || _bxid->empty()) {
    ++_failedAttemptsCount;
    SetCooldown();
    co_return false;
  }
  _state = State::Cooldown;
  // Drops what was left of the old wait: if refetching is enabled, the next Update may start an
  // attempt immediately.
  _nextFetchTime = Now();
  co_return co_await FetchAssignments();
}

void VireqManager::Update() {
  // The wait ends on the exact second: with _nextFetchTime at 1000, 999 still waits and 1000
  // starts. Requiring Cooldown keeps a pending id request from being started again every frame.
  if (!_canRefetch || _state != State::Cooldown || Now() < _nextFetchTime) return;
  TaskExtension::FireAndForget(TryFetch());
}

// The pointer refers to the manager's current state, so use it at once and do not store it.
const SaveData_Experiment* VireqManager::GetExperiment(const std::string& id) const {
  if (_state == State::Initializing) {
    Log().Error("Vireq Manager is still Initializing!");
    return nullptr;
  }
  if (id.empty()) return nullptr;
  return _experimentState.GetExperiment(id);
}

// Returns a copy, independent of later state changes. A variable the experiment lacks gives none,
// while one stored as an empty text gives an empty string.
std::optional<std::string> VireqManager::VariableText(const std::string& id, const std::string& name) const {
  if (id.empty() || name.empty()) return std::nullopt;
  const SaveData_Experiment* experiment = GetExperiment(id);
  if (!experiment) return std::nullopt;
  const auto it = experiment->Variables.find(name);
  if (it == experiment->Variables.end()) return std::nullopt;
  return it->second;
}

bool VireqManager::IsActive(const std::string& id) const {
  const SaveData_Experiment* experiment = GetExperiment(id);
  return experiment && experiment->IsActive(false);
}

// Empty arguments return before GetExperiment, so they log nothing even while Initializing. A
// missing experiment gives the default here; a missing or unreadable variable is left to the
// record.
float VireqManager::GetFloatOrDefault(const std::string& id, const std::string& name, float defaultValue) const {
  if (id.empty() || name.empty()) return defaultValue;
  const SaveData_Experiment* experiment = GetExperiment(id);
  return experiment ? experiment->GetFloatOrDefault(name, defaultValue) : defaultValue;
}

std::string VireqManager::GetStringOrDefault(const std::string& id, const std::string& name,
                                             const std::string& defaultValue) const {
  if (id.empty() || name.empty()) return defaultValue;
  const SaveData_Experiment* experiment = GetExperiment(id);
  return experiment ? experiment->GetStringOrDefault(name, defaultValue) : defaultValue;
}

// The views are copied into strings because the lookups take std::string. A settings query made
// before Init has finished gets the default and logs an error.
bool VireqManager::GetBoolOrDefault(std::string_view experimentId, std::string_view variable, bool defaultValue) const {
  const std::string id(experimentId);
  const std::string name(variable);
  if (id.empty() || name.empty()) return defaultValue;
  const SaveData_Experiment* experiment = GetExperiment(id);
  return experiment ? experiment->GetBoolOrDefault(name, defaultValue) : defaultValue;
}

int VireqManager::GetIntOrDefault(std::string_view experimentId, std::string_view variable, int defaultValue) const {
  const std::string id(experimentId);
  const std::string name(variable);
  if (id.empty() || name.empty()) return defaultValue;
  const SaveData_Experiment* experiment = GetExperiment(id);
  return experiment ? experiment->GetIntOrDefault(name, defaultValue) : defaultValue;
}

std::string VireqManager::GetEnvironmentString(VireqEnvironment environment) {
  switch (environment) {
    // Unset is treated as production.
    case VireqEnvironment::Unset:
    case VireqEnvironment::Production:
      return "production";
    case VireqEnvironment::Development:
      return "development";
    case VireqEnvironment::Staging:
      return "staging";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "";
}

}  // namespace ashvale
