/*
 * Keeps the dragon missions' saved record and imported tables, and answers lookups, unlock,
 * booster, first-time flow and notification questions from them. Init loads the record, imports
 * the sheets, then registers the beacon provider and subscribes to the event bus; from there,
 * events, camp entry and reloads drive the changes. Experiment data decides whether the feature is
 * on, while the record remembers what the player has already reached or received. Changes to the
 * record pass through Save, which hands out a copy and can be held back. The hooks in m_services
 * are tested before they are called, so a manager with few services still answers, with defaults
 * or empty results.
 */
#include "features/dragon_missions/DragonMissionsManager.h"

#include <algorithm>
#include <utility>

#include "app/IAssetBundleService.h"
#include "core/ErrorReporting.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

}  // namespace

Logger& DragonMissionsManager::_log() {
  static Logger& logger = Logger::Factory::Create("DragonMissionsManager");
  return logger;
}

// Two cases give nullopt: no experiment data, or data that is inactive or has no beacon. Otherwise
// the list holds one copy of the beacon configuration, so the caller keeps no reference into the
// experiment record.
std::optional<std::vector<FeatureBeaconExperiment>> DragonMissionsManager::BeaconDataProvider::GetData() {
  if (!m_owner.HasExperimentData()) return std::nullopt;
  const DragonMissionsExperimentData& data = m_owner.ExperimentData();
  if (!data.Active || !data.BeaconConfig) return std::nullopt;
  return std::vector<FeatureBeaconExperiment>{*data.BeaconConfig};
}

DragonMissionsManager::DragonMissionsManager(DragonMissionsServices services, ProviderRegistry registry)
    : m_services(std::move(services)), m_registry(std::move(registry)), _beaconDataProvider(*this) {}

DragonMissionsManager::~DragonMissionsManager() {
  // The bus holds listeners bound to this object and the registry holds its provider, so both must
  // let go before the members are destroyed.
  Unsubscribe();
  if (m_unregisterProvider) m_unregisterProvider();
  *m_alive = false;
}

// --- Lifecycle

void DragonMissionsManager::Init() {
  // The record is loaded before the import, so even when the import fails and Init stops early,
  // the save-backed getters have a record to read.
  OnLoad();
  const DragonMissionsData::ImportResult imported = ImportConfig();
  if (!imported.Ok()) {
    // After a failed import the error is kept and the rest is skipped: no provider, no event
    // listeners, no free booster and no preload.
    m_importError = imported.error;
    return;
  }
  // The flag keeps a repeated Init from registering the provider twice, which would also overwrite
  // the first unregister callback.
  if (m_registry && !m_providerRegistered) {
    m_unregisterProvider = m_registry(_beaconDataProvider);
    m_providerRegistered = true;
  }
  Subscribe();
  GrantFreeBooster();
  PreloadAssetBundles();
}

// Replaces the whole record, so references and pointers into the old one must not be kept across
// this call. A missing record becomes a fresh one. An unreadable file also sets m_fileUnreadable,
// which makes SaveWith refuse, so the fresh record never overwrites the player's file; the flag is
// judged anew at the next load.
void DragonMissionsManager::OnLoad() {
  DragonMissionsLoad loaded = m_services.load ? m_services.load() : DragonMissionsLoad{};
  m_fileUnreadable = loaded.unreadable;
  if (m_fileUnreadable)
    _log().Error("{0}", "The dragon missions' file does not read; it is kept and nothing is saved over it in this run");
  m_saveData = loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_DragonMissions>();
}

DragonMissionsData::ImportResult DragonMissionsManager::ImportConfig() {
  // Without a sheets service the import gets a source that returns null for whatever name it asks,
  // rather than an empty function that would throw when called.
  const DragonMissionsData::SheetSource sheets =
      m_services.sheets ? m_services.sheets : DragonMissionsData::SheetSource([](std::string_view) { return nullptr; });
  return m_data.Import(sheets, m_services.definitions, _log());
}

void DragonMissionsManager::ReloadFromSave() {
  OnLoad();
  // Runs after OnLoad, so whatever the rebuild asks of this manager is answered from the new
  // record.
  if (OwnedMonsterManager* owned = m_services.ownedMonsters ? m_services.ownedMonsters() : nullptr)
    owned->RebuildDragonAttributesCache();
  // The new record may not have had its free booster yet; the update grants it when the feature is
  // on.
  UpdateExperiments();
}

void DragonMissionsManager::Save() {
  SaveWith(WithPlayerFile::No);
}

void DragonMissionsManager::SaveWith(WithPlayerFile withPlayerFile) {
  // A refused save is dropped, not queued: the change stays in memory and reaches the service with
  // the next save that passes these tests.
  if (!m_saveData || !m_services.save || m_deferSaves || m_fileUnreadable) return;
  // The service receives its own copy, so changes made to the live record afterwards do not alter
  // what is being written.
  m_services.save(std::make_shared<const SaveData_DragonMissions>(*m_saveData), withPlayerFile);
}

void DragonMissionsManager::Subscribe() {
  // Dropping the old listeners first keeps a second Subscribe from making the handlers run twice
  // for one event.
  Unsubscribe();
  SystemEventManager<SystemEventType>* events = m_services.eventBus ? m_services.eventBus() : nullptr;
  if (!events) return;
  events->Subscribe(SystemEventType::DragonPowerIncreased,
                    Listener::Bind<&DragonMissionsManager::HandleDragonPowerIncreased>(this));
  events->Subscribe(SystemEventType::VireqUpdated,
                    Listener::Bind<&DragonMissionsManager::HandleExperimentsUpdated>(this));
  events->Subscribe(SystemEventType::LevelLoaded, Listener::Bind<&DragonMissionsManager::HandleLevelLoaded>(this));
  // Set only once a bus was there; without one, Unsubscribe has nothing to undo.
  m_subscribed = true;
}

void DragonMissionsManager::Unsubscribe() {
  if (!m_subscribed) return;
  // Cleared before the bus is looked up, so a bus that is already gone also counts as
  // unsubscribed. The listeners below are bound to the same methods and object as in Subscribe,
  // which is how the bus can match them.
  m_subscribed = false;
  SystemEventManager<SystemEventType>* events = m_services.eventBus ? m_services.eventBus() : nullptr;
  if (!events) return;
  events->Unsubscribe(SystemEventType::DragonPowerIncreased,
                      Listener::Bind<&DragonMissionsManager::HandleDragonPowerIncreased>(this));
  events->Unsubscribe(SystemEventType::VireqUpdated,
                      Listener::Bind<&DragonMissionsManager::HandleExperimentsUpdated>(this));
  events->Unsubscribe(SystemEventType::LevelLoaded, Listener::Bind<&DragonMissionsManager::HandleLevelLoaded>(this));
}

void DragonMissionsManager::HandleDragonPowerIncreased(SystemEventManager<SystemEventType>::SystemEvent) {
  OnDragonPowerIncreased();
}

void DragonMissionsManager::HandleExperimentsUpdated(SystemEventManager<SystemEventType>::SystemEvent) {
  UpdateExperiments();
}

void DragonMissionsManager::UpdateExperiments() {
  if (!HasExperimentData()) return;
  // The record belongs to the experiment configuration; its parsed modifiers are kept here.
  DragonMissionsExperimentData parsed = ExperimentData();
  // The parse works on a copy of the experiment data that starts with the modifiers kept so far,
  // and the result is moved back into this manager. The configuration itself stays untouched.
  parsed.WorldTimerModifiers = m_worldTimerModifiers;
  parsed.ParseWorldTimerModifiers();
  m_worldTimerModifiers = std::move(parsed.WorldTimerModifiers);
  // Marks the beacon data as changed. The preload and the booster follow because this update may
  // be what turned the feature on; both do nothing when their work is already done.
  _beaconDataProvider.setDirty(true);
  PreloadAssetBundles();
  GrantFreeBooster();
}

void DragonMissionsManager::OnEnterCamp() {
  if (IsFeatureEnabled()) {
    SendDragonsOnAllMissions();
    if (m_services.inHomeCampArea && m_services.inHomeCampArea()) LogMissionStates();
  }
  // The unlock by dragon power only sets DidUnlockDP; the first-time flow leaves Locked here, at
  // the next camp entry with the feature on.
  if (m_saveData && m_saveData->FTUEState.FTUEState == FTUEState::Locked && IsFeatureEnabled() &&
      m_saveData->DidUnlockDP)
    MarkFTUEStateComplete(FTUEState::Locked);
}

void DragonMissionsManager::LogMissionStates() const {
  if (!m_saveData) return;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions) {
    const std::int64_t remaining = GetSecondsRemaining(&instance);
    const std::string id = instance.MissionId.value_or("");
    // Zero seconds left already counts as ready to claim.
    if (remaining > 0)
      platform::EngineLog::Log("DragonMissions: the mission " + id + " is running, " + std::to_string(remaining) +
                               " s left (skip: " + std::to_string(GetGemCostForMissionTimerSkip(&instance)) + " gems)");
    else
      platform::EngineLog::Log("DragonMissions: the mission " + id + " is ready to claim (" +
                               std::to_string(instance.FreeRewards.size()) + " free, " +
                               std::to_string(instance.PremiumRewards.size()) + " premium rewards)");
  }
}

void DragonMissionsManager::OnDragonPowerIncreased() {
  if (!IsFeatureEnabled() || !m_saveData) return;
  // The unlock is one-way: with a threshold of 500, a power of 520 sets the flag, and a later fall
  // to 480 does not clear it. Once it is set the power is not asked for again.
  if (!m_saveData->DidUnlockDP) {
    const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
    if (power >= GetUnlockDP()) {
      m_saveData->DidUnlockDP = true;
      _log().Info("{0}", "Dragon missions unlocked at camp dragon power " + std::to_string(power));
      Save();
    }
  }
  SendDragonsOnAllMissions();
}

// --- State

bool DragonMissionsManager::HasExperimentData() const {
  return m_services.experimentData && m_services.experimentData() != nullptr;
}

// Falls back to m_defaults, so callers always get a usable reference. Use HasExperimentData where
// real data must be told apart from the defaults.
const DragonMissionsExperimentData& DragonMissionsManager::ExperimentData() const {
  const DragonMissionsExperimentData* data = m_services.experimentData ? m_services.experimentData() : nullptr;
  return data ? *data : m_defaults;
}

bool DragonMissionsManager::IsFeatureEnabled() const {
  return ExperimentData().Active;
}

bool DragonMissionsManager::IsFeatureUnlocked() const {
  return IsFeatureEnabled() && m_saveData && m_saveData->DidUnlockDP;
}

// Without data or a beacon configuration the threshold is 0, which a camp power of 0 already
// meets.
std::int32_t DragonMissionsManager::GetUnlockDP() const {
  if (!HasExperimentData() || !ExperimentData().BeaconConfig) return 0;
  return ExperimentData().BeaconConfig->DpThreshold;
}

bool DragonMissionsManager::AreAssetBundlesLoaded() const {
  IAssetBundleService* bundles = m_services.bundles ? m_services.bundles() : nullptr;
  return bundles && bundles->IsAssetBundleLoaded(kAssetBundleName);
}

bool DragonMissionsManager::CanHireADragon() const {
  return ExperimentData().HireADragonEnabled;
}

std::string DragonMissionsManager::GetDragonAttributeLoc(DragonMissionDragonAttribute attribute) const {
  // Unset and Any name no single attribute, so they have no text. Without a localizer the term
  // itself is returned.
  if (attribute == DragonMissionDragonAttribute::Unset || attribute == DragonMissionDragonAttribute::Any) return {};
  const std::string term = "Misc/Attribute_" + std::string(ToString(attribute));
  return m_services.localize ? m_services.localize(term) : term;
}

std::string DragonMissionsManager::GetActiveDMScreen() const {
  // The order decides: when both screens are visible the prep screen wins, and the hub is the
  // answer when neither is.
  if (m_services.prepScreenVisible && m_services.prepScreenVisible()) return "dm_mission";
  if (m_services.completeScreenVisible && m_services.completeScreenVisible()) return "dm_loot";
  return "dm_hub";
}

void DragonMissionsManager::PreloadAssetBundles() {
  if (!HasExperimentData() || !ExperimentData().Active || _isPreLoadingAssetBundles) return;
  IAssetBundleService* bundles = m_services.bundles ? m_services.bundles() : nullptr;
  if (!bundles || bundles->IsAssetBundleLoaded(kAssetBundleName)) return;
  // Set before the load starts, so a second call does not start another one, and so a callback
  // that fails at once can clear the flag without it being set again afterwards.
  _isPreLoadingAssetBundles = true;
  bundles->LoadAssetBundleAsync(
      kAssetBundleName, nullptr,
      [this, alive = std::weak_ptr<bool>(m_alive)](const auto& loaded, const std::optional<std::string>& error) {
        // The load can finish after this manager is gone. The weak pointer and the flag cleared in
        // the destructor are checked before any member is touched.
        const std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live) return;
        // Success needs at least one bundle and no error text; an error that is present but empty
        // counts as none.
        if (!loaded.empty() && (!error || error->empty())) return;
        const std::string text = error ? *error : std::string("no bundle");
        ErrorReporting::RecordException("Dragon Mission BundlePreloadException", "Asset bundle couldn't be preloaded",
                                        ErrorKeys{{"bundle_name", kAssetBundleName}, {"error", text}});
        // Cleared on failure, so the next experiment update can try the load again.
        _isPreLoadingAssetBundles = false;
        _log().Error("{0}", std::string("Error loading Dragon Mission Bundle ") + kAssetBundleName + ": " + text);
      },
      BundlePriority::Medium);
}

// --- Lookups

namespace {

// Gives null for an unknown key. The table keeps ownership, so the pointer is good only as long as
// the entry stays in m_data.
template <class T>
T* FindIn(const UberDictionary<std::string, std::shared_ptr<T>>& table, const std::string& key) {
  const auto* found = table.Find(key);
  return found ? found->get() : nullptr;
}

}  // namespace

DragonMission* DragonMissionsManager::GetMissionById(const std::string& missionId) const {
  return FindIn(m_data._missions, missionId);
}

DragonMissionWorld* DragonMissionsManager::GetWorldById(const std::string& worldId) const {
  return FindIn(m_data._worlds, worldId);
}

DragonMissionBooster* DragonMissionsManager::GetBoosterById(const std::string& boosterId) const {
  return FindIn(m_data._boosters, boosterId);
}

DragonMissionEnvironmentConfig* DragonMissionsManager::GetEnvironmentConfigById(
    const std::string& environmentId) const {
  return FindIn(m_data._environmentConfigs, environmentId);
}

DragonMissionEnvironmentConfig* DragonMissionsManager::GetEnvironmentConfigFromMission(
    const DragonMission* mission) const {
  // Null passes through the chain: an unknown mission id gives a null mission, which gives a null
  // configuration here.
  return mission ? GetEnvironmentConfigById(mission->EnvironmentId) : nullptr;
}

DragonMissionEnvironmentConfig* DragonMissionsManager::GetEnvironmentConfigFromMissionId(
    const std::string& missionId) const {
  return GetEnvironmentConfigFromMission(GetMissionById(missionId));
}

DragonMissionEnvironmentConfig* DragonMissionsManager::GetEnvironmentConfigFromWorldId(
    const std::string& worldId) const {
  const DragonMissionWorld* world = GetWorldById(worldId);
  return world ? GetEnvironmentConfigById(world->EnvironmentId) : nullptr;
}

std::vector<std::string> DragonMissionsManager::GetAllBoosterIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, booster] : m_data._boosters) ids.push_back(id);
  return ids;
}

std::vector<DragonMissionBooster*> DragonMissionsManager::GetAllBoostersForType(DragonMissionBoosterType type) const {
  std::vector<DragonMissionBooster*> boosters;
  for (const auto& [id, booster] : m_data._boosters)
    if (booster->BoosterType == type) boosters.push_back(booster.get());
  return boosters;
}

// An empty or unknown level id is not an error: the answer is then the mission's current level,
// from the player's mastery score.
DragonMissionMasteryLevelConfig* DragonMissionsManager::GetMasteryLevelConfigById(const std::string& masteryConfigId,
                                                                                  const std::string& missionId) const {
  if (!masteryConfigId.empty())
    if (DragonMissionMasteryLevelConfig* level = FindIn(m_data._cachedMasteryLevels, masteryConfigId)) return level;
  return GetCurrentMasteryMissionConfig(missionId);
}

DragonMissionMasteryLevelConfig* DragonMissionsManager::GetCurrentMasteryMissionConfig(
    const std::string& missionId) const {
  const DragonMission* mission = GetMissionById(missionId);
  if (!mission || mission->InstanceConfigs.empty()) return nullptr;
  const SaveData_DragonMissionProgression* progression =
      m_saveData ? m_saveData->MissionProgression.Find(missionId) : nullptr;
  // Once the final reward is granted the last level applies, whatever the score says.
  if (progression && progression->DidGrantFinalMasteryReward) return mission->InstanceConfigs.back().get();
  const std::int32_t score = progression ? progression->MasteryScore : 0;
  // Relies on the levels being in ascending order of MinMasteryScore, since the walk stops at the
  // first one out of reach. With minimums 0, 10 and 25, a score of 12 passes 0 and 10, stops at 25
  // and gives the level of 10. A score below the first minimum still gives the first level.
  DragonMissionMasteryLevelConfig* current = mission->InstanceConfigs.front().get();
  for (const auto& level : mission->InstanceConfigs) {
    if (level->MinMasteryScore > score) break;
    current = level.get();
  }
  return current;
}

// --- Save-backed operations

SaveData_DragonMissionProgression& DragonMissionsManager::GetOrCreateMissionProgression(const std::string& missionId) {
  // Needs a loaded record; there is no null test here. A new entry is saved at once, and is looked
  // up again after Add because the local object was moved from.
  if (SaveData_DragonMissionProgression* found = m_saveData->MissionProgression.Find(missionId)) return *found;
  SaveData_DragonMissionProgression progression;
  progression.MissionId = missionId;
  m_saveData->MissionProgression.Add(missionId, std::move(progression));
  Save();
  return *m_saveData->MissionProgression.Find(missionId);
}

SaveData_DragonMissionBoosters& DragonMissionsManager::GetOrCreateBoosterInventory(const std::string& boosterId) {
  if (SaveData_DragonMissionBoosters* found = m_saveData->BoosterInventory.Find(boosterId)) return *found;
  SaveData_DragonMissionBoosters inventory;
  inventory.BoosterId = boosterId;
  m_saveData->BoosterInventory.Add(boosterId, std::move(inventory));
  Save();
  return *m_saveData->BoosterInventory.Find(boosterId);
}

std::int32_t DragonMissionsManager::GetBoosterInventoryCount(const std::string& boosterId) const {
  const SaveData_DragonMissionBoosters* found = m_saveData ? m_saveData->BoosterInventory.Find(boosterId) : nullptr;
  return found ? found->InventoryCount : 0;
}

bool DragonMissionsManager::UpdateBoosterInventory(const std::string& boosterId, std::int32_t delta) {
  if (!m_saveData) return false;
  // Creates and saves an entry with no change applied if the booster has none, even when the
  // change is then refused.
  SaveData_DragonMissionBoosters& inventory = GetOrCreateBoosterInventory(boosterId);
  // Added in 64 bits so that the sum cannot overflow. With 2 owned, a delta of -3 gives -1 and is
  // refused with the count left at 2; a sum above INT32_MAX is held at that limit.
  const std::int64_t next = static_cast<std::int64_t>(inventory.InventoryCount) + delta;
  if (next < 0) {
    _log().Error("{0}", "Cannot use " + std::to_string(-delta) + " of booster " + boosterId + ": only " +
                            std::to_string(inventory.InventoryCount) + " owned");
    return false;
  }
  inventory.InventoryCount = static_cast<std::int32_t>(std::min<std::int64_t>(next, INT32_MAX));
  Save();
  return true;
}

void DragonMissionsManager::GrantFreeBooster() {
  // DidReceiveBoosterGrant is saved with the record, so the many callers of this method give one
  // booster per record.
  if (!IsFeatureEnabled() || !m_saveData || m_saveData->DidReceiveBoosterGrant) return;
  SaveData_DragonMissionBoosters& inventory = GetOrCreateBoosterInventory(kMiniSuccessBoosterId);
  inventory.InventoryCount += 1;
  m_saveData->DidReceiveBoosterGrant = true;
  Save();
}

void DragonMissionsManager::SetCurrentMissionToClaimRewards(const std::string& missionId) {
  // Keeps the id rather than a pointer, as the list of active missions can change. An id that is
  // not active clears the choice.
  _currentMissionClaimingRewards = GetActiveMission(missionId) ? missionId : std::string();
}

const SaveData_DragonMissionInstance* DragonMissionsManager::CurrentMissionClaimingRewards() const {
  if (!m_saveData || _currentMissionClaimingRewards.empty()) return nullptr;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions)
    if (instance.MissionId == _currentMissionClaimingRewards) return &instance;
  return nullptr;
}

// --- First-time flow

bool DragonMissionsManager::IsFTUEActive() const {
  // Without a tutorial hook the tutorial counts as on.
  const bool tutorialOn = !m_services.tutorialOn || m_services.tutorialOn();
  return m_saveData && m_saveData->FTUEState.FTUEState != FTUEState::FTUEComplete && tutorialOn;
}

bool DragonMissionsManager::IsFTUEStepActive(FTUEState state) const {
  // IsFTUEActive is false without a record, so the test on its left guards the access.
  return IsFTUEActive() && m_saveData->FTUEState.FTUEState == state;
}

DragonMissionsManager::FTUEState DragonMissionsManager::GetActiveFTUEStep() const {
  return m_saveData ? m_saveData->FTUEState.FTUEState : FTUEState::Locked;
}

void DragonMissionsManager::MarkFTUEStateComplete(FTUEState state) {
  if (!IsFTUEActive()) return;
  const FTUEState saved = m_saveData->FTUEState.FTUEState;
  // Finishing a step before the saved one is ignored, so the flow never moves back. A later step
  // is accepted and skips those between: with 2 saved, finishing 4 leads to 5, and success is
  // reported for 4 alone.
  if (saved == FTUEState::FTUEComplete || state < saved) return;
  if (state != FTUEState::Locked) SendDMFtue(GetFtueStateStat(state), "success");
  // Steps follow the enum's numeric order, so reordering its values would change the flow and the
  // meaning of saved states. The minimum keeps the result from passing FTUEComplete.
  const auto next =
      std::min<std::int32_t>(static_cast<std::int32_t>(state) + 1, static_cast<std::int32_t>(FTUEState::FTUEComplete));
  m_saveData->FTUEState.FTUEState = static_cast<FTUEState>(next);
  Save();
  SendDMFtue(GetFtueStateStat(m_saveData->FTUEState.FTUEState), "start");
}

std::string DragonMissionsManager::GetFtueStateStat(FTUEState state) {
  switch (state) {
    case FTUEState::Locked:
      return "locked";
    case FTUEState::TapBeacon:
      return "tap_beacon";
    case FTUEState::MissionPrep:
      return "start_first_mission";
    case FTUEState::SkipMissionTimer:
      return "skip_mission_timer";
    case FTUEState::OpenRewardsScreen:
      return "claim_rewards";
    case FTUEState::MasteryPointFound:
      return "mastery_point";
    case FTUEState::CompleteMission:
      return "complete_mission";
    case FTUEState::SelectWorld:
      return "choose_world";
    case FTUEState::SelectMission:
      return "choose_mission";
    case FTUEState::FTUEComplete:
      return "ftue_complete";
  }
  return {};
}

void DragonMissionsManager::SendDMFtue(const std::string& step, const std::string& type) const {
  // An enum value without a name gives an empty step, which is not reported.
  if (step.empty() || !m_services.analytics) return;
  m_services.analytics("dm_ftue", {{"step", step}, {"type", type}});
}

// --- Mission instance ids

std::string DragonMissionsManager::GetOrMakeInstanceId(DragonMission& mission) {
  // The id is made once and kept on the mission, so repeated calls return the same one.
  if (mission.InstanceId) return *mission.InstanceId;
  std::int64_t seconds = m_services.nowSeconds ? m_services.nowSeconds() : 0;
  // Keeps ids distinct when the clock stands still or goes back: two missions asking at second
  // 1000 get 1000 and 1001, and a third in that second gets 1002.
  if (seconds <= m_lastInstanceSeconds) seconds = m_lastInstanceSeconds + 1;
  m_lastInstanceSeconds = seconds;
  const std::string playerId = m_services.playerId ? m_services.playerId() : std::string();
  mission.InstanceId = playerId + "_" + std::to_string(seconds);
  return *mission.InstanceId;
}

std::optional<DragonMissionsState> DragonMissionsManager::NotificationState() {
  // No state at all until the missions are unlocked, so a caller must handle nullopt apart from a
  // state with no running missions.
  if (!IsFeatureUnlocked()) return std::nullopt;
  DragonMissionsState state;
  state.notifTriggerTimeH = ExperimentData().NotifTriggerTimeH;
  state.firstTimeTutorialActive = IsFTUEActive();
  state.atMaxActiveMissions = AtMaxActiveMissions();
  state.secondsToClosestMissionComplete = GetSecondsToClosestMissionComplete();
  state.closeToMasteringAnyMission = IsCloseToMasteringAnyMission();
  state.lastMissionStartUnix = GetLastMissionStartTime();
  return state;
}

}  // namespace ashvale
