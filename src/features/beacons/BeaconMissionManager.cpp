/*
 * Keeps the beacons' current missions, levels, daily claim counts and skip timers in memory and
 * moves them to and from one save record. The process-wide manager is built on first use from the
 * installed services, reads the save in Init and only then listens for board actions. An action
 * goes through OnGameAction, which advances matching tasks, raises the progress events, sends
 * analytics and saves. Missions are chosen lazily, when one is asked for and none is current, from
 * lists taken again when their version changes. Beacon records come from a registry of providers
 * or from the caller's own service. Several mutators change memory alone, so their callers have to
 * save afterwards.
 */
#include "features/beacons/BeaconMissionManager.h"

#include <algorithm>
#include <chrono>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "features/beacons/BeaconMigrationEvents.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/DragonHouseBeaconDataProvider.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameActionHandler.h"
#include "game/experiments/QVExperimentState.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

std::unique_ptr<BeaconMissionManager>& InstanceSlot() {
  static std::unique_ptr<BeaconMissionManager> instance;
  return instance;
}

// Instance() copies these into the manager when it builds it. Services installed later do not
// reach a manager that already exists, so installation has to come before the first Instance()
// call.
BeaconMissionServices& InstalledServices() {
  static BeaconMissionServices services;
  return services;
}

std::int32_t LocalDateOfDevice() {
  const auto local = DateTimeUtils::DeviceLocalNow();
  // Flooring to whole days drops the time of day before the split into year, month and day. The
  // digits are then packed as year * 10000 + month * 100 + day, so 7 March ends in 0307 and equal
  // numbers mean the same local day.
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(local)};
  return static_cast<std::int32_t>(date.year()) * 10000 + static_cast<std::int32_t>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
}

// The services with every empty member given its process default.
BeaconMissionServices Completed(BeaconMissionServices services) {
  if (!services.campDragonPower) services.campDragonPower = [] { return 0; };
  if (!services.nowSeconds) services.nowSeconds = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
  if (!services.localDate) services.localDate = LocalDateOfDevice;
  if (!services.randomIndex) services.randomIndex = [](std::int32_t count) { return platform::Random::Range(0, count); };
  if (!services.load) services.load = BeaconMissionLoad::FromSave;
  if (!services.save) services.save = BeaconMissionLoad::Save;
  // Has to come after the save default above, because the lambda captures services.save by value
  // at this point. Captured earlier, an empty save would stay empty inside it and nothing would be
  // written.
  if (!services.saveWithPlayerFile)
    services.saveWithPlayerFile = [save = services.save](std::shared_ptr<SaveData_BeaconMissionProgress> record,
                                                         const std::function<void()>& ended) {
      if (save) save(std::move(record));
      if (ended) ended();
    };
  // Tested before the two mission defaults below are filled in, while an empty member still means
  // that the caller gave none. Moved below them, the condition could never hold and the lists
  // would be taken again on every ask.
  if (!services.missionsVersion && !services.missions && !services.seasonMissions)
    services.missionsVersion = [] { return QVExperimentState::DataVersion(); };
  if (!services.missions) {
    services.missions = []() -> std::optional<std::vector<BeaconMission>> {
      // No camp data and camp data without missions both give an empty optional, which the
      // choosing code treats as nothing to choose from.
      const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
      return camp ? camp->BeaconMissions : std::nullopt;
    };
  }
  if (!services.seasonMissions) services.seasonMissions = [] { return BeaconMissionManager::RoyalPassDataProvider().BeaconMissions(); };
  if (!services.beaconsData) services.beaconsData = [] { return BeaconMissionManager::GetBeaconsData(); };
  if (!services.grindingEventsUnlocked)
    services.grindingEventsUnlocked = [] { return QVEventManager::AreEventsUnlockedForPlayer(QVEventType::Grinding); };
  return services;
}

// Arcadia's provider lives with the realm, which registers it in its place (SetArcadiaDataProvider).
struct Registry {
  BeaconDataProvider joined;
  RoyalPassBeaconExperimentDataProvider season;
  BasicCampExperimentDataProvider camp;
  IBeaconDataProvider* arcadia = nullptr;
  DragonHouseBeaconDataProvider dragonHouse;
  Registry() {
    // The order of registration matters: lookups by type return the first matching record, and
    // SetArcadiaDataProvider places its provider relative to the dragon house's.
    joined.AddProvider(season);
    joined.AddProvider(camp);
    joined.AddProvider(dragonHouse);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

BeaconMissionLoad BeaconMissionLoad::FromSave() {
  auto loaded = QVSaveLoad::LoadBeaconMissionProgress();
  // Only the record is moved out of the loaded result, so its unreadable part can still be read on
  // the next line.
  BeaconMissionLoad read(std::move(loaded.record));
  read.unreadable = loaded.unreadable.has_value();
  return read;
}

// The result of the write is dropped, so a caller of this default learns nothing about a failed
// save.
void BeaconMissionLoad::Save(std::shared_ptr<SaveData_BeaconMissionProgress> record) {
  (void)QVSaveLoad::SaveBeaconMissionProgress(std::move(record));
}

Logger& BeaconMissionManager::Log() {
  static Logger& logger = Logger::Factory::Create<BeaconMissionManager>();
  return logger;
}

BeaconMissionManager& BeaconMissionManager::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    // The slot is filled before Init runs. Code reached from Init that asks for Instance() then
    // gets this same object instead of starting a second construction.
    slot = std::make_unique<BeaconMissionManager>(InstalledServices());
    slot->Init();
  }
  return *slot;
}

void BeaconMissionManager::InstallServices(BeaconMissionServices services) {
  InstalledServices() = std::move(services);
}

void BeaconMissionManager::ResetInstance() {
  // Destroying the manager removes its listeners but does not save, so changes not yet saved are
  // lost. The next Instance() call builds a new one from whatever is installed by then.
  InstanceSlot().reset();
  InstalledServices() = {};
}

BeaconDataProvider& BeaconMissionManager::DataProvider() {
  return TheRegistry().joined;
}

void BeaconMissionManager::SetArcadiaDataProvider(IBeaconDataProvider* provider) {
  Registry& registry = TheRegistry();
  if (registry.arcadia == provider) return;
  // The registry holds a plain pointer and does not own the provider. The old provider is
  // dereferenced here, so it must still be alive when it is replaced or taken out.
  if (registry.arcadia) registry.joined.RemoveProvider(*registry.arcadia);
  registry.arcadia = provider;
  if (provider) registry.joined.AddProviderBefore(*provider, registry.dragonHouse);
}

BasicCampExperimentDataProvider& BeaconMissionManager::BeaconDataProviderOfCamp() {
  return TheRegistry().camp;
}

RoyalPassBeaconExperimentDataProvider& BeaconMissionManager::RoyalPassDataProvider() {
  return TheRegistry().season;
}

std::vector<FeatureBeaconExperiment> BeaconMissionManager::GetBeaconsData() {
  // Returns a copy of the whole joined list, or an empty list when the providers have no data.
  // BeaconRecordOf reads the same data without copying when the joined records are in use.
  auto data = DataProvider().GetData();
  return data ? *data : std::vector<FeatureBeaconExperiment>();
}

std::optional<FeatureBeaconExperiment> BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType type) {
  for (auto& record : GetBeaconsData())
    if (FeatureBeaconTypeFromPrefab(record.Prefab) == type) return record;
  return std::nullopt;
}

// Members are initialised in the order of their declaration, so the test for a caller's own
// beaconsData runs before services is moved from on the next line. Nothing is loaded here: the
// maps start empty, but never null, and Init reads the save.
BeaconMissionManager::BeaconMissionManager(BeaconMissionServices services)
    : m_joinedBeaconsData(!services.beaconsData),
      m_services(Completed(std::move(services))),
      _currentMissions(std::make_shared<std::map<FeatureBeaconType, BeaconMission>>()),
      _beaconLevels(std::make_shared<std::map<FeatureBeaconType, BeaconLevelProgress>>()),
      _skippedCompletedSeasonMissions(std::make_shared<StringSet>()) {}

BeaconMissionManager::~BeaconMissionManager() {
  // Listeners exist only after Init. They are bound to this object, so leaving them registered
  // would let a later event call into a destroyed manager.
  if (m_subscribed) {
    GameActionHandler::OnAction.RemoveListener(GameActionHandler::ActionDelegate::Bind<&BeaconMissionManager::OnGameAction>(this));
    using Listener = platform::SerialEvent<>::Listener;
    BeaconMigrationEvents::OnMigrate.RemoveListener(
        Listener::Bind<&BeaconMissionManager::OnV3V4Migration>(this));
    BeaconMigrationEvents::OnMarkedMigrated.RemoveListener(
        Listener::Bind<&BeaconMissionManager::OnV3V4MarkedMigrated>(this));
  }
}

void BeaconMissionManager::Init() {
  // The state is loaded before the listeners are added, so an action cannot be counted into maps
  // that the load would then replace. A second Init reloads but does not subscribe twice, which
  // would count each action double.
  ReloadFromSave();
  if (!m_subscribed) {
    GameActionHandler::OnAction.AddListener(
        GameActionHandler::ActionDelegate::Bind<&BeaconMissionManager::OnGameAction>(this));
    using Listener = platform::SerialEvent<>::Listener;
    BeaconMigrationEvents::OnMigrate.AddListener(
        Listener::Bind<&BeaconMissionManager::OnV3V4Migration>(this));
    BeaconMigrationEvents::OnMarkedMigrated.AddListener(
        Listener::Bind<&BeaconMissionManager::OnV3V4MarkedMigrated>(this));
    m_subscribed = true;
  }
}

void BeaconMissionManager::OnV3V4Migration() {
  ReloadFromSave();
}

void BeaconMissionManager::OnV3V4MarkedMigrated() {
  // Set in memory only; the flag reaches the file with the next save.
  _didMigrateGrindingEventV4FromV3 = true;
}

// Works on the level map directly and not through GetProgress, which itself calls this method and
// would recurse.
bool BeaconMissionManager::TryMigrateGrindingEventBeaconData() {
  if (_didMigrateGrindingEventV4FromControl) return false;
  constexpr FeatureBeaconType kType = FeatureBeaconType::GrindingEvent;
  const auto found = _beaconLevels->find(kType);
  // A beacon that already has level 1 or more keeps it. The migration is then just marked as done,
  // and the caller is told to save.
  if (found == _beaconLevels->end() || found->second.Level < 1) {
    // The camp experiment decides; without its live-event missions the migration waits.
    const std::optional<std::vector<BeaconMission>> missions = m_services.missions();
    if (!missions || missions->empty()) return false;
    const std::optional<FeatureBeaconExperiment> record = GetBeaconDataByTypeFrom(kType);
    // With DefaultMigrationLevel 3 and the other conditions met, a player without a level gets
    // level 3. If a condition fails, the level stays as it is, but the flag below is still set, so
    // this decision is not taken again.
    if (record && record->MigrateIfControl && m_services.grindingEventsUnlocked() && record->DefaultMigrationLevel > 0) {
      const auto [entry, created] = _beaconLevels->try_emplace(kType);
      // A negative in-level count is what RepairMissionProgressInLevel takes for a missing one, so
      // a new entry gets an explicit 0.
      if (created) entry->second.MissionProgressInLevel = 0;
      entry->second.Level = record->DefaultMigrationLevel;
      platform::EngineLog::Log("Beacons: the live-event beacon migrated from the control group to level " +
                               std::to_string(record->DefaultMigrationLevel));
    }
  }
  _didMigrateGrindingEventV4FromControl = true;
  return true;
}

void BeaconMissionManager::ReloadFromSave() {
  const BeaconMissionLoad loaded = m_services.load();
  // Taken anew on every load. While it is set, Save and SaveWithPlayerFile return without writing,
  // which is what keeps the stored file untouched.
  m_fileUnreadable = loaded.unreadable;
  if (m_fileUnreadable)
    Log().Error("The beacon missions' file does not read; it is kept and nothing is saved over it in this run");
  const std::shared_ptr<SaveData_BeaconMissionProgress>& record = loaded.record;
  // Without a record the state in memory stays as it is, so on a first run the defaults from
  // construction apply.
  if (!record) return;
  // The manager takes over the record's own maps by shared pointer, and a missing one becomes an
  // empty map because the other methods dereference these pointers without a check. References
  // obtained from the previous maps may dangle after this.
  _currentMissions = record->Missions ? record->Missions : std::make_shared<std::map<FeatureBeaconType, BeaconMission>>();
  _beaconLevels = record->Progress ? record->Progress : std::make_shared<std::map<FeatureBeaconType, BeaconLevelProgress>>();
  _skippedCompletedSeasonMissions =
      record->SkippedCompletedSeasonMissions ? record->SkippedCompletedSeasonMissions : std::make_shared<StringSet>();
  _claimCount = record->RewardCount;
  _lastClaimDay = record->LastClaimDay;
  _claimCountForSeasonBeacon = record->RewardCountForSeasonBeacon;
  _lastClaimDayForSeasonBeacon = record->LastClaimDayForSeasonBeacon;
  _missionCursor = record->MissionCursor;
  _didMigrateGrindingEventV4FromControl = record->DidMigrateGrindingEventV4FromControl;
  _didMigrateGrindingEventV4FromV3 = record->DidMigrateGrindingEventV4FromV3;
  LastTimeDiscardChosen = record->LastTimeDiscardChosen;
  LastTimeDiscardFollowedThrough = record->LastTimeDiscardFollowedThrough;
  SkippingGrindingBeaconMission = record->SkippingGrindingBeaconMission;
  for (const auto& [type, mission] : *_currentMissions)
    if (mission.Tasks)
      for (const auto& task : *mission.Tasks)
        platform::EngineLog::Log("Beacons: " + FeatureBeaconTypeName(type) + " mission read with task " +
                                 task.Target.value_or("") + " " + std::to_string(task.Progress) + "/" +
                                 std::to_string(task.Amount));
  // Written back only when a count was filled in, so an ordinary load causes no save.
  if (RepairMissionProgressInLevel()) Save();
}

bool BeaconMissionManager::RepairMissionProgressInLevel() {
  bool changed = false;
  for (auto& [type, progress] : *_beaconLevels) {
    if (progress.MissionProgressInLevel >= 0) continue;
    const auto data = GetBeaconDataByTypeFrom(type);
    // Without level data the entry keeps its negative count and is tried again on the next load.
    if (!data || !data->Levels) continue;
    std::int32_t previous = 0;
    for (const auto& level : *data->Levels) {
      // Finds the last threshold below the total and relies on ascending thresholds. With 5, 12
      // and 20 and a total of 14 the loop stops at 20, previous is 12 and the in-level count
      // becomes 2. A total of exactly 12 stops at 12 itself and gives 12 - 5 = 7, a full level
      // rather than the start of the next.
      if (level.MissionThreshold >= progress.MissionProgress) break;
      previous = level.MissionThreshold;
    }
    progress.MissionProgressInLevel = progress.MissionProgress - previous;
    changed = true;
  }
  return changed;
}

std::shared_ptr<SaveData_BeaconMissionProgress> BeaconMissionManager::SaveRecord() const {
  // The live maps are handed over as shared pointers and are not cloned here. The arguments are
  // positional, and several neighbours have the same integer type, so a swapped pair would compile
  // and store values under the wrong names.
  return std::make_shared<SaveData_BeaconMissionProgress>(
      _currentMissions, _beaconLevels, _skippedCompletedSeasonMissions, _claimCount, _lastClaimDay, _missionCursor,
      _claimCountForSeasonBeacon, _lastClaimDayForSeasonBeacon, _didMigrateGrindingEventV4FromControl,
      _didMigrateGrindingEventV4FromV3, LastTimeDiscardChosen, LastTimeDiscardFollowedThrough,
      SkippingGrindingBeaconMission);
}

void BeaconMissionManager::Save() {
  if (m_fileUnreadable) return;
  m_services.save(SaveRecord());
}

void BeaconMissionManager::SaveWithPlayerFile(std::function<void()> ended) {
  if (m_fileUnreadable) return;
  m_services.saveWithPlayerFile(SaveRecord(), std::move(ended));
}

void BeaconMissionManager::LoadMissionsIfEmpty() {
  // Afresh from the experiment configuration on every ask, unless it is the same configuration as
  // the last take (asked every second by each beacon, it would be read and parsed again for nothing).
  if (m_services.missionsVersion) {
    const std::uint64_t version = m_services.missionsVersion();
    // An empty m_missionsVersion equals no number, so the first ask always loads, even at version
    // 0.
    if (m_missionsVersion == version) return;
    m_missionsVersion = version;
  }
  _missions = m_services.missions();
  _seasonMissions = m_services.seasonMissions();
}

bool BeaconMissionManager::MissionsLoaded() {
  LoadMissionsIfEmpty();
  return _missions && !_missions->empty();
}

bool BeaconMissionManager::SeasonMissionsLoaded() {
  LoadMissionsIfEmpty();
  return _seasonMissions && !_seasonMissions->empty();
}

bool BeaconMissionManager::HasMission(FeatureBeaconType type) const {
  return _currentMissions->contains(type);
}

bool BeaconMissionManager::MissionInProgress(FeatureBeaconType type) const {
  const auto found = _currentMissions->find(type);
  // False both when there is no mission and when the current one is completed; HasMission tells
  // the two apart.
  return found != _currentMissions->end() && !BeaconMissionRules::Completed(found->second);
}

BeaconMission* BeaconMissionManager::GetMission(FeatureBeaconType type) {
  // Every type other than Season is served from the grinding event's entry.
  return type == FeatureBeaconType::Season ? GetSeasonBeaconMission() : GetGrindingBeaconMission();
}

BeaconMission* BeaconMissionManager::GetGrindingBeaconMission() {
  constexpr FeatureBeaconType kType = FeatureBeaconType::GrindingEvent;
  // Read before the lookup because GetProgress may create the entry or run the migration, which
  // can raise the level that the choice below depends on. This therefore happens even when a
  // mission already exists.
  const std::int32_t level = GetProgress(kType).Level;
  // The pointer leads into a map node. It survives insertions of other types, but not ResetMission
  // of this type or a ReloadFromSave that replaces the map.
  if (auto found = _currentMissions->find(kType); found != _currentMissions->end()) return &found->second;
  LoadMissionsIfEmpty();
  if (!_missions || _missions->empty()) {
    Log().Error("No live-event beacon missions to choose from for level {0}", level);
    return nullptr;
  }
  std::vector<std::int32_t> candidates;
  // Leaves out the mission at the cursor so that the same one is not offered twice running. If
  // missions 0, 2 and 3 offer the level and the cursor is 2, the candidates are 0 and 3, and a
  // random index of 1 moves the cursor to 3. A saved cursor beyond a shortened list simply
  // excludes nothing.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(_missions->size()); ++i)
    if (i != _missionCursor && BeaconMissionRules::OffersLevel((*_missions)[static_cast<std::size_t>(i)], level))
      candidates.push_back(i);
  if (!candidates.empty()) {
    _missionCursor = candidates[static_cast<std::size_t>(m_services.randomIndex(static_cast<std::int32_t>(candidates.size())))];
  } else {
    // When nothing else fits the level, any mission may be drawn, the previous one included, so
    // that the beacon still gets one.
    _missionCursor = m_services.randomIndex(static_cast<std::int32_t>(_missions->size()));
    Log().Error("Something went terribly wrong!!. Cant find mission for type {0} level {1}",
                FeatureBeaconTypeName(kType), level);
  }
  BeaconMission& current = (*_currentMissions)[kType] = (*_missions)[static_cast<std::size_t>(_missionCursor)];
  // Reset after the copy and before the save, so the stored mission is the one in its starting
  // state.
  BeaconMissionRules::Reset(current);
  Save();
  return &current;
}

BeaconMission* BeaconMissionManager::GetSeasonBeaconMission() {
  constexpr FeatureBeaconType kType = FeatureBeaconType::Season;
  // A single choice draws no random number: the shared random stream stays as it was.
  const auto PickIndex = [this](std::size_t count) {
    return count <= 1 ? std::int32_t{0} : m_services.randomIndex(static_cast<std::int32_t>(count));
  };
  const std::int32_t level = GetProgress(kType).Level;
  if (auto found = _currentMissions->find(kType); found != _currentMissions->end()) return &found->second;
  LoadMissionsIfEmpty();
  // Having no season missions is an ordinary answer here and is not logged, unlike the grinding
  // lookup.
  if (!_seasonMissions || _seasonMissions->empty()) return nullptr;
  // Pruned before the candidates are gathered, so ids of missions that no longer offer this level
  // do not take part in the fallback below.
  ClearOlderMissions(level);
  const auto& missions = *_seasonMissions;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < missions.size(); ++i)
    if (!_skippedCompletedSeasonMissions->Contains(missions[i].Id.value_or("")) &&
        BeaconMissionRules::OffersLevel(missions[i], level))
      candidates.push_back(i);
  std::size_t chosen = 0;
  if (!candidates.empty()) {
    chosen = candidates[static_cast<std::size_t>(PickIndex(candidates.size()))];
  } else {
    // Every mission for this level has been used, or none offers it. With A, B and C all used, one
    // of them, say B, is drawn again; the set is then cleared and holds only B, so the next choice
    // is between A and C.
    if (_skippedCompletedSeasonMissions->Count() > 0) {
      const auto& used = _skippedCompletedSeasonMissions->Members();
      const std::string& id =
          used[static_cast<std::size_t>(PickIndex(used.size()))];
      // The id is a reference into the used set, so this search has to finish before the set is
      // cleared below.
      const auto same = std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m.Id == id; });
      // An id that no longer names a mission falls back to any mission.
      chosen = same != missions.end() ? static_cast<std::size_t>(same - missions.begin())
                                      : static_cast<std::size_t>(PickIndex(missions.size()));
    } else {
      chosen = static_cast<std::size_t>(PickIndex(missions.size()));
    }
    _skippedCompletedSeasonMissions->Clear();
  }
  // Recorded when the mission is handed out, not when it is completed, so a mission that is later
  // dropped also counts as used.
  _skippedCompletedSeasonMissions->Add(missions[chosen].Id.value_or(""));
  BeaconMission& current = (*_currentMissions)[kType] = missions[chosen];
  BeaconMissionRules::Reset(current);
  SendSeasonBeaconMissionEvent("receive", current, {});
  Save();
  return &current;
}

void BeaconMissionManager::ClearOlderMissions(std::int32_t level) {
  if (!_seasonMissions) return;
  StringSet kept;
  for (const std::string& id : *_skippedCompletedSeasonMissions) {
    bool drop = false;
    // An id is dropped only if its mission is still listed, has a Level and does not offer the
    // given level. Unknown ids and missions without a Level stay. The survivors go into a separate
    // set because the original is being iterated.
    for (const auto& mission : *_seasonMissions)
      if (mission.Id == id && mission.Level && !BeaconMissionRules::OffersLevel(mission, level)) drop = true;
    if (!drop) kept.Add(id);
  }
  *_skippedCompletedSeasonMissions = std::move(kept);
}

void BeaconMissionManager::CompleteMission(FeatureBeaconType type) {
  const auto found = _currentMissions->find(type);
  if (found == _currentMissions->end() || !found->second.Tasks) return;
  // Changes the tasks in memory only: no progress event is raised and nothing is saved.
  for (auto& task : *found->second.Tasks) task.Progress = task.Amount;
}

void BeaconMissionManager::ResetMission(FeatureBeaconType type) {
  // Only the current mission is removed; existing levels and totals stay. The next GetMission call
  // chooses a new one, and pointers to the old mission are invalid from here on. Saving is left to
  // the caller.
  _currentMissions->erase(type);
  (void)(*_beaconLevels)[type];
}

void BeaconMissionManager::IncMissionProgress(FeatureBeaconType type) {
  BeaconLevelProgress& progress = (*_beaconLevels)[type];
  // The overall total and the count within the level advance together. Neither the level nor the
  // save file is touched here.
  progress.MissionProgress += 1;
  progress.MissionProgressInLevel += 1;
}

void BeaconMissionManager::OnGameAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount) {
  // Tasks are matched against the target's definition, so an action without one cannot count.
  if (target == nullptr || target->Definition() == nullptr) return;
  const MatchObjectDefinition& definition = *target->Definition();
  bool counted = false;
  for (auto& [type, mission] : *_currentMissions) {
    if (!mission.Tasks) continue;
    // The outer optional tells whether the record has been looked up yet, the inner one whether it
    // was found. The lookup thus waits for the first matching task and runs at most once per
    // mission.
    std::optional<std::optional<FeatureBeaconExperiment>> record;
    for (auto& task : *mission.Tasks) {
      if (BeaconMissionRules::Complete(task) || task.Type != BeaconTaskType::Action ||
          task.Action != static_cast<std::int32_t>(id) || !BeaconMissionRules::IsTargetRelevant(task, definition))
        continue;
      if (!record) record = GetBeaconDataByTypeFrom(type);
      // Actions done below the beacon's dragon power threshold are not counted, and they are not
      // made up for once the threshold is reached.
      if (!*record || m_services.campDragonPower() < (*record)->DpThreshold) continue;
      // The whole count is added without clamping: a task at 4 of 5 with an actionCount of 3 ends
      // at 7.
      task.Progress += actionCount;
      counted = true;
      platform::EngineLog::Log("Beacons: " + FeatureBeaconTypeName(type) + " task " + task.Target.value_or("") + " " +
                               std::to_string(task.Progress) + "/" + std::to_string(task.Amount));
      // Raised in the middle of the loop over the current missions and before the save. A listener
      // must not remove this mission or reload the manager here, as that would invalidate the
      // iteration.
      OnMissionProgress.Invoke(type, BeaconMissionRules::Completed(mission));
      if (type == FeatureBeaconType::Season) OnSeasonMissionProgress.Invoke(task.Type, target, actionCount);
      const auto& levels = (*record)->Levels;
      if (levels && !levels->empty()) {
        SendProgressEvent(type, mission, *levels);
      } else {
        // The step has already been counted and still gets saved; only the analytics event is
        // replaced by this report.
        ErrorReporting::RecordException("MissionProgressFailed", "No beacon level defined for mission",
                                        ErrorKeys{{"beacon_type", FeatureBeaconTypeName(type)}});
      }
    }
  }
  // One save covers the whole action, however many tasks and missions it advanced.
  if (counted) Save();
}

std::optional<FeatureBeaconExperiment> BeaconMissionManager::GetBeaconDataByTypeFrom(FeatureBeaconType type) const {
  // Returns a copy, which stays valid when a later lookup overwrites m_beaconsCopy.
  const FeatureBeaconExperiment* record = BeaconRecordOf(type);
  return record ? std::optional<FeatureBeaconExperiment>(*record) : std::nullopt;
}

const FeatureBeaconExperiment* BeaconMissionManager::BeaconRecordOf(FeatureBeaconType type) const {
  const std::vector<FeatureBeaconExperiment>* records = &m_beaconsCopy;
  if (m_joinedBeaconsData) {
    records = &DataProvider().Data();
  } else {
    // Refills the member that an earlier returned pointer may lead into. The vector is mutable so
    // that this const lookup can keep the caller's records alive after it returns.
    m_beaconsCopy = m_services.beaconsData();
  }
  for (const FeatureBeaconExperiment& record : *records)
    if (FeatureBeaconTypeFromPrefab(record.Prefab) == type) return &record;
  return nullptr;
}

void BeaconMissionManager::SendEventWithCommonBeaconValues(BeaconMissionEventValues values, const std::string& beacon,
                                                           const std::string& step, std::int32_t level,
                                                           const BeaconMission& mission,
                                                           const BeaconLevelProgress& progress, bool readyToUpgrade,
                                                           const std::string& reward) const {
  values.beacon = beacon;
  values.step = step;
  values.level = level;
  // The cursor is moved only by the grinding choice, and season events carry that same value.
  values.missionCursor = _missionCursor;
  values.tasks.clear();
  // Give tasks have no game action to name, so they get a fixed word; for the others the stored
  // number is turned back into an action id. A mission without tasks sends an empty list.
  if (mission.Tasks)
    for (const auto& task : *mission.Tasks)
      values.tasks.push_back({task.Type == BeaconTaskType::Give ? "Give" : ToString(static_cast<GameActionTypeID>(task.Action)),
                              task.Target.value_or(""), task.Amount, task.Progress});
  values.missionId = mission.Id.value_or("");
  values.completed = BeaconMissionRules::Completed(mission);
  values.beaconProgress = progress.MissionProgress;
  values.beaconProgressInLevel = progress.MissionProgressInLevel;
  values.readyToUpgrade = readyToUpgrade;
  values.reward = reward;
  QVAnalyticsHelper::SendBeaconMissionEvent(values);
}

void BeaconMissionManager::SendBeaconMissionEvent(const std::string& beacon, const std::string& step,
                                                  const BeaconMission& mission, const BeaconLevelProgress& progress,
                                                  std::int32_t missionThreshold, std::int32_t dpThreshold,
                                                  std::int32_t maxRewardsPerDay, std::int32_t gemsSpentToComplete) {
  BeaconMissionEventValues values;
  values.gemsSpent = gemsSpentToComplete;
  // Both limits are inclusive: 12 missions against a threshold of 12, with enough dragon power,
  // count as ready.
  const bool ready = progress.MissionProgress >= missionThreshold && m_services.campDragonPower() >= dpThreshold;
  // Past the day's reward cap the beacon hands out the fixed fallback reward instead.
  const std::string reward =
      RewardsClaimed() < maxRewardsPerDay ? mission.RewardPrefab.value_or("") : MaxRewardReachedPrefabName;
  SendEventWithCommonBeaconValues(std::move(values), beacon, step, progress.Level, mission, progress, ready, reward);
}

void BeaconMissionManager::SendMissionEvent(FeatureBeaconType type, const std::string& step,
                                            const BeaconMission& mission, const FeatureBeaconLevelExperiment& entry,
                                            std::int32_t gemsSpent) {
  const BeaconLevelProgress progress = GetProgress(type);
  SendBeaconMissionEvent("live_event", step, mission, progress, entry.MissionThreshold, entry.DpThreshold,
                         entry.MaxRewardsPerDay, gemsSpent);
}

void BeaconMissionManager::SendProgressEvent(FeatureBeaconType type, const BeaconMission& mission,
                                             const std::vector<FeatureBeaconLevelExperiment>& levels) {
  if (type == FeatureBeaconType::Season) {
    SendSeasonBeaconMissionEvent("progress", mission, {});
    return;
  }
  // Other beacon types send no progress event. The check for an empty list also protects
  // levels.size() - 1 below, which would wrap round at zero.
  if (type != FeatureBeaconType::GrindingEvent || levels.empty()) return;
  const BeaconLevelProgress progress = GetProgress(type);
  // The level is used as an index and held within the list. With three entries, level 0 takes the
  // first, level 2 the third, level 7 also the third, and a negative level the first.
  const auto& entry = levels[std::min(static_cast<std::size_t>(std::max(progress.Level, 0)), levels.size() - 1)];
  SendBeaconMissionEvent("live_event", "progress", mission, progress, entry.MissionThreshold, entry.DpThreshold,
                         entry.MaxRewardsPerDay, 0);
}

void BeaconMissionManager::SetSeasonReadinessTest(std::function<bool()> test) { SeasonReadinessTest() = std::move(test); }

std::function<bool()>& BeaconMissionManager::SeasonReadinessTest() {
  // One test serves every manager in the process, and it outlives ResetInstance, which does not
  // clear it.
  static std::function<bool()> s_test;
  return s_test;
}

void BeaconMissionManager::SendSeasonBeaconMissionEvent(const std::string& step, const BeaconMission& mission,
                                                        const std::string& reward) {
  const BeaconLevelProgress progress = GetProgress(FeatureBeaconType::Season);
  const bool ready = SeasonReadinessTest() ? SeasonReadinessTest()() : false;
  SendEventWithCommonBeaconValues(BeaconMissionEventValues{}, "season_beacon", step, progress.Level, mission, progress,
                                  ready, reward.empty() ? mission.RewardPrefab.value_or("") : reward);
}

BeaconMissionManager* BeaconMissionManager::IfCreated() { return InstanceSlot().get(); }

// Runs neither the migration nor a save, unlike GetProgress, so before the migration it can report
// 0 for a player who is about to receive a level.
std::int32_t BeaconMissionManager::PeekLevel(FeatureBeaconType type) const {
  if (!_beaconLevels) return 0;
  const auto found = _beaconLevels->find(type);
  return found == _beaconLevels->end() ? 0 : found->second.Level;
}

BeaconLevelProgress& BeaconMissionManager::GetProgress(FeatureBeaconType type) {
  const auto [entry, created] = _beaconLevels->try_emplace(type);
  if (created) entry->second.MissionProgressInLevel = 0;
  bool migrated = false;
  // Tried on each access to the grinding beacon until it has been decided, since the missions it
  // waits for may arrive later. Creation and migration then share the one save below.
  if (type == FeatureBeaconType::GrindingEvent) migrated = TryMigrateGrindingEventBeaconData();
  if (created || migrated) Save();
  // The reference points at live state: changes made through it need a save by the caller, and it
  // does not outlast a ReloadFromSave that replaces the map.
  return (*_beaconLevels)[type];
}

std::vector<std::pair<std::string, std::int32_t>> BeaconMissionManager::GetFeatureRewards(
    const QVEventRewardTier& rewardDef, FeatureBeaconType type, std::int32_t levelOffset) {
  // A grinding tier of a player of the realm pays the realm's reward and list instead.
  std::optional<QVEventArcadiaRewards::TierOverride> realm;
  if (type == FeatureBeaconType::GrindingEvent)
    realm = QVEventArcadiaRewards::GetTierOverride(rewardDef.level, GetProgress(type).Level);
  // An override replaces the tier completely. If it names no reward, the result is empty and does
  // not fall back to the regular tier.
  if (realm) {
    if (!realm->rewardIdPerLevel.empty()) {
      const auto last = static_cast<std::int32_t>(realm->rewardIdPerLevel.size()) - 1;
      const auto index = std::clamp(GetProgress(type).Level + levelOffset, 0, last);
      return realm->rewardIdPerLevel[static_cast<std::size_t>(index)];
    }
    if (realm->rewardId.empty()) return {};
    return {{realm->rewardId, 1}};
  }
  const auto& list = rewardDef.rewardIdPerLevel;
  if (list && !list->empty()) {
    const auto last = static_cast<std::int32_t>(list->size()) - 1;
    // Clamping keeps the index inside the list at both ends. With three entries, level 2 plus
    // offset 1 gives 3 and is held at 2, while level 0 with offset -1 is held at 0.
    const auto index = std::clamp(GetProgress(type).Level + levelOffset, 0, last);
    return (*list)[static_cast<std::size_t>(index)];
  }
  if (!rewardDef.rewardId || rewardDef.rewardId->empty()) return {};
  return {{*rewardDef.rewardId, 1}};
}

std::pair<std::string, std::int32_t> BeaconMissionManager::GetFeatureRewards(
    const std::optional<std::vector<std::vector<std::pair<std::string, std::int32_t>>>>& rewardIdPerLevel,
    const std::optional<std::string>& rewardId, FeatureBeaconType type, std::int32_t levelOffset) {
  if (rewardIdPerLevel && !rewardIdPerLevel->empty()) {
    const auto last = static_cast<std::int32_t>(rewardIdPerLevel->size()) - 1;
    const auto index = std::clamp(GetProgress(type).Level + levelOffset, 0, last);
    const auto& entry = (*rewardIdPerLevel)[static_cast<std::size_t>(index)];
    // Only the first pair of the level's entry is returned. An empty entry falls through to the
    // single rewardId, whereas the tier overload returns an empty list as it stands.
    if (!entry.empty()) return entry.front();
  }
  return {rewardId.value_or(""), 1};
}

std::int32_t BeaconMissionManager::RewardsClaimed() {
  const std::int32_t today = m_services.localDate();
  // Any change of date clears the count, also when the device's clock is set back.
  // SetRewardsClaimed does not touch the day, so this should be read first: a count set on a new
  // day before any read is zeroed by the next one. The rollover itself is not saved here.
  if (today != _lastClaimDay) _claimCount = 0;
  _lastClaimDay = today;
  return _claimCount;
}

std::int32_t BeaconMissionManager::SeasonBeaconRewardsClaimed() {
  const std::int32_t today = m_services.localDate();
  // The season beacon has its own day and count, so reading one beacon's claims never resets the
  // other's.
  if (today != _lastClaimDayForSeasonBeacon) _claimCountForSeasonBeacon = 0;
  _lastClaimDayForSeasonBeacon = today;
  return _claimCountForSeasonBeacon;
}

void BeaconMissionManager::SetMissionBeaconDiscardUseTimer(FeatureBeaconType) {
  LastTimeDiscardChosen = m_services.nowSeconds();
}

void BeaconMissionManager::SetMissionBeaconDiscardUsedAndProcessedTimer(FeatureBeaconType) {
  // Zero ends the waiting period at once, and the next line starts the longer one during which the
  // daily skip counts as used. Both stay in memory until a save.
  LastTimeDiscardChosen = 0;
  LastTimeDiscardFollowedThrough = m_services.nowSeconds();
}

bool BeaconMissionManager::IsWaitingForGrindingMissionSkipToProcess() const {
  // The wait is three hours with an exclusive end: chosen at T, it still holds at T + 10799 and is
  // over at T + 10800. The initial 0 lies far in the past and never counts as waiting.
  return m_services.nowSeconds() < LastTimeDiscardChosen + WAIT_FOR_SKIP_TO_PROCESS_SECONDS;
}

bool BeaconMissionManager::IsDailySkipInUse() const {
  return m_services.nowSeconds() < LastTimeDiscardFollowedThrough + WAIT_SKIP_REGEN_SECONDS;
}

bool BeaconMissionManager::IsNewGrindingBeaconMissionReadyAfterWait(FeatureBeaconType beaconType) const {
  // An elapsed timer alone is not enough, because it also reads as elapsed when no discard was
  // ever chosen. The skipping flag tells the two cases apart.
  return beaconType == FeatureBeaconType::GrindingEvent && SkippingGrindingBeaconMission &&
         !IsWaitingForGrindingMissionSkipToProcess();
}

}  // namespace ashvale
