/*
 * Brings the tower feature up from the experiment values, the config sheets and the save record,
 * and looks up the active run, top floor and theme. Init passes its gates in order and raises
 * _didInitialize only after the last; until then InitExperimentData leads back into Init, so a
 * start that stopped early is tried again at the next experiment update. The lookups take ids from
 * m_saveData, resolve them in m_data and answer null when a link is missing.
 */
#include "features/treasure_tower/TreasureTowerManager.h"

#include <utility>

namespace ashvale {

// The sources read m_services, not the moved-from parameter, which works because m_services is
// declared before m_data. The lambda and the provider hold this object's address, so the manager
// must stay where it was built.
TreasureTowerManager::TreasureTowerManager(TreasureTowerServices services)
    : m_services(std::move(services)),
      m_data(TreasureTowerData::Sources{m_services.sheet, m_services.isKnownDefinition,
                                        [this](const std::string& line) { LogError(line); }}),
      _treasureTowerDataProvider(*this) {}

void TreasureTowerManager::LogError(const std::string& line) const {
  if (m_services.logError) m_services.logError(line);
}
void TreasureTowerManager::LogWarning(const std::string& line) const {
  if (m_services.logWarning) m_services.logWarning(line);
}
void TreasureTowerManager::LogInfo(const std::string& line) const {
  if (m_services.logInfo) m_services.logInfo(line);
}
// Without a clock the time is 0, not an error.
std::int64_t TreasureTowerManager::Now() const { return m_services.nowSynced ? m_services.nowSynced() : 0; }

void TreasureTowerManager::Init() {
  const std::optional<nlohmann::json> values = m_services.kvData ? m_services.kvData() : std::nullopt;
  if (!values) {
    // A run without the key-value store (offline, or a store that never answered) is not bad
    // data: the feature stays off with a warning rather than an error.
    LogWarning("Could not initialize! No KVStore Data");
    return;
  }
  m_experimentData = TreasureTowerExperimentData::Import(*values, [this](const std::string& line) { LogError(line); });
  // An inactive record stays in m_experimentData, so ExperimentData() can be non-null while
  // IsFeatureEnabled() is false.
  if (!m_experimentData->Active) {
    LogError("Could not initialize! No Experiment Data, or it is not active");
    return;
  }
  if (!m_services.lootTablesReady || !m_services.lootTablesReady()) {
    LogError("Could not initialize! Weighted Loot Tables are not available");
    return;
  }
  LoadConfig();
  LoadSaveData();
  if (!m_saveData || !HasConfigDataLoaded()) return;
  if (m_services.subscribe) m_services.subscribe();
  // The flag outlives a single Init, so a repeated one does not register the same provider twice.
  if (!_providerAdded && m_services.addBeaconProvider) {
    m_services.addBeaconProvider(_treasureTowerDataProvider);
    _providerAdded = true;
  }
  // Must be set before InitExperimentData below, which would otherwise call Init again and recurse
  // without end.
  _didInitialize = true;
  _state = TreasureTowerState::Ready;
  InitExperimentData();
  RefreshActiveRotatingEvent();
  const TreasureTowerThemeConfig* theme = GetActiveThemeConfig();
  LogInfo("Treasure Tower initialized with theme " + (theme ? theme->ID : std::string("(none)")));
  RefreshGachaLimit();
}

void TreasureTowerManager::LoadSaveData() {
  TreasureTowerServices::Loaded loaded = m_services.load ? m_services.load() : TreasureTowerServices::Loaded{};
  if (loaded.unreadable) {
    // A stored record that does not read is kept as it is: writing a new one would lose it.
    LogError("Treasure Tower save record \"TreasureTower\" could not be read; the tower stays off and the record is kept");
    m_saveData.reset();
    return;
  }
  // A player without a record gets a default one, which the save at the end stores at once.
  m_saveData = loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_TreasureTower>();
  // The start gift when it is due (never during the first Init, before the manager is initialised).
  const bool giftDue = m_experimentData && IsFeatureEnabled() && !m_saveData->HasCreditedInitialTokens &&
                       m_experimentData->BeaconConfig && m_services.campDragonPower &&
                       m_services.campDragonPower() >= m_experimentData->BeaconConfig->DpThreshold;
  if (giftDue) {
    CreditInitialTokens();
    // Saves the credited tokens and the record together, so the plain Save below is skipped.
    SaveWithWallet();
    return;
  }
  Save();
}

void TreasureTowerManager::Save() {
  if (m_saveData && m_services.save) m_services.save(*m_saveData);
}

void TreasureTowerManager::InitExperimentData() {
  if (!_didInitialize) {
    // A successful Init has already called back into this method for the steps below, hence the
    // return.
    Init();
    return;
  }
  if (!m_experimentData) return;
  m_experimentData->InitExperimentData(m_services.engineError);
  // Runs again on each experiment update, so a changed TokensMax replaces the earlier cap.
  if (m_services.forceSetCurrencyCap) m_services.forceSetCurrencyCap(CurrencyID::TreasureTower_Token, m_experimentData->TokensMax);
}

bool TreasureTowerManager::IsFeatureEnabled() const {
  return m_experimentData && _didInitialize && m_experimentData->Active;
}

const TreasureTowerRunConfig* TreasureTowerManager::GetRunConfig(const std::optional<std::string>& id) const {
  if (!id || id->empty()) {
    LogError("Passed in null run config id to GetRunConfig()!");
    return nullptr;
  }
  const TreasureTowerRunConfig* run = m_data.Run(*id);
  if (!run) LogError("Invalid run config id " + *id + "!");
  return run;
}

const TreasureTowerFloorConfig* TreasureTowerManager::GetFloorConfig(const std::optional<std::string>& id) const {
  if (!id || id->empty()) {
    LogError("Passed in null floor config id to GetFloorConfig()!");
    return nullptr;
  }
  const TreasureTowerFloorConfig* floor = m_data.Floor(*id);
  if (!floor) LogError("Invalid floor config id " + *id + "!");
  return floor;
}

const TreasureTowerRunConfig* TreasureTowerManager::GetActiveRunConfig() const {
  if (!m_saveData || !m_saveData->ActiveRunInstance) return nullptr;
  const auto& id = m_saveData->ActiveRunInstance->ConfigID;
  // A run without a config id is answered quietly here; GetRunConfig would log it as an error.
  if (!id || id->empty()) return nullptr;
  return GetRunConfig(id);
}

const TreasureTowerTopFloorConfig* TreasureTowerManager::GetTopFloorConfig() const {
  const TreasureTowerRunConfig* run = GetActiveRunConfig();
  // The run config keeps ownership of the top floor; callers only borrow the pointer.
  return run ? run->TopFloorConfig.get() : nullptr;
}

const TreasureTowerThemeConfig* TreasureTowerManager::GetActiveThemeConfig() const {
  if (!m_saveData || !m_saveData->ActiveRotatingEvent) return nullptr;
  const auto& id = m_saveData->ActiveRotatingEvent->ConfigID;
  if (!id || id->empty()) return nullptr;
  const TreasureTowerThemeConfig* theme = m_data.Theme(*id);
  if (!theme) LogError("Invalid theme config " + *id + " found");
  return theme;
}

std::optional<std::vector<FeatureBeaconExperiment>>
TreasureTowerManager::TreasureTowerBeaconExperimentDataProvider::GetData() {
  const TreasureTowerExperimentData* record = m_manager.ExperimentData();
  if (!record) return std::nullopt;
  std::vector<FeatureBeaconExperiment> data;
  // Copies the beacon, so the returned list stays valid when a later Init replaces
  // m_experimentData.
  if (record->BeaconConfig) data.push_back(*record->BeaconConfig);
  return data;
}

}  // namespace ashvale
