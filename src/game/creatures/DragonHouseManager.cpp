/*
 * Holds one house's live save record, configuration and timers, and answers the static calls by
 * looking up the house in use on each call. Configuration text and player data arrive by separate
 * paths and in either order; both end in InitExperimentData, which does its loading work only once
 * IsLoaded holds. Level set-up then selects the house's or the camp's bunny record, and the
 * per-frame updates watch for a lost configuration or an expired mayhem. Mood points keep a
 * running total per loaded scene and copy it into the record. The mayhem is derived from saved
 * timestamps, with no ticking counter, and everything outside the class is reached through the
 * services or the feature hooks.
 */
#include "game/creatures/DragonHouseManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/Logger.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

namespace {

// The logger is created on the first call and the same reference serves all later ones.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseManager");
  return logger;
}

// Holds no house of its own: both calls go through the static functions, so they act on the house
// in use when the save or load happens, not the one in use at installation.
class DragonHousePlayerDataHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { DragonHouseManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { DragonHouseManager::OnLoad(record); }
};

}  // namespace

// The current pointer aims into this same object, at the empty record or at one of the two inside
// saveData. A copied or moved State would still point into the old one, so it lives behind a
// unique_ptr at a fixed address.
struct DragonHouseManager::State {
  SaveData_DragonHouse saveData;
  std::shared_ptr<const DragonHouseConfig> config;
  // The record of the level in use; the empty one until a level is set up.
  SaveData_DustBunnies none;
  SaveData_DustBunnies* current = &none;
  DragonHouseTutorialRecord tutorial;
};

DragonHouseManager::DragonHouseManager() : DragonHouseManager(nullptr) {}

// Null is replaced by default services, so Services() can dereference the pointer without a check.
// InstallServices keeps the same rule.
DragonHouseManager::DragonHouseManager(std::shared_ptr<DragonHouseServices> services)
    : m_state(std::make_unique<State>()),
      m_services(services ? std::move(services) : std::make_shared<DragonHouseServices>()) {}

DragonHouseManager::~DragonHouseManager() = default;

DragonHouseManager::State& DragonHouseManager::Shared() { return *Current().m_state; }

DragonHouseServices& DragonHouseManager::Services() { return *Current().m_services; }

// The house lets go of its previous services here, so a reference taken from Services() must not
// be kept across this call.
void DragonHouseManager::InstallServices(std::shared_ptr<DragonHouseServices> services) {
  Current().m_services = services ? std::move(services) : std::make_shared<DragonHouseServices>();
}

// --- Life cycle, saving and configuration ---

void DragonHouseManager::Init() {
  LoadConfigData();
  // The configuration lives here, not in the experiment record, so a regeneration keeps it.
  if (!s_listeningForRegen) {
    // The flag belongs to the process, not the house: a second house's Init loads its own
    // configuration but adds no second subscription. The callback captures nothing and finds the
    // house in use when it fires.
    s_listeningForRegen = true;
    Services().ListenForExperimentRegen([] { OnExperimentDataRegen(); });
  }
}

// Missing text only logs a warning. The import still runs, on empty text, and its result replaces
// the configuration held until then.
void DragonHouseManager::LoadConfigData() {
  const std::optional<std::string> text = Services().ExperimentDataText();
  if (!text) Log().Warn("DragonHomes remote data does not exist.");
  SetConfig(DragonHouseConfig::Import(text.value_or(std::string())));
  OnExperimentDataRegen();
}

void DragonHouseManager::ImportConfigText(std::string_view text) {
  SetConfig(DragonHouseConfig::Import(text));
  InitExperimentData();
}

void DragonHouseManager::InitExperimentData() {
  // Raised before the loaded check, so the beacons read their record again also when the new
  // configuration has switched the house off.
  Current().m_beaconDirty = true;
  if (!IsLoaded()) return;
  // Here rather than only with the player data's load, which at start-up runs before the
  // configuration exists: the daily deals need the house's offers whenever the house can run.
  Services().LoadDailyDealDefinitions(true);
  Services().PreloadHouseBundle();
}

// Only swaps the pointer and tells nobody; callers that need the follow-up run InitExperimentData
// themselves. A raw pointer from Config() is good only until the next swap, unless someone else
// shares that configuration.
void DragonHouseManager::SetConfig(std::shared_ptr<const DragonHouseConfig> config) {
  Shared().config = std::move(config);
}

const DragonHouseConfig* DragonHouseManager::Config() { return Shared().config.get(); }

// Does nothing without a configuration or gacha record, or for an index past the last tier. Since
// the whole configuration is swapped, pointers obtained from Config() before the call must be
// fetched again.
void DragonHouseManager::ReplaceGachaTierItems(std::size_t tierIndex, std::vector<DragonHouseGachaEntryR0> items) {
  const DragonHouseConfig* config = Config();
  if (!config || !config->GachaData || tierIndex >= config->GachaData->GachaTierMap.size()) return;
  // The configuration is shared read-only: the tier changes in a copy that takes its place.
  auto changed = std::make_shared<DragonHouseConfig>(*config);
  changed->GachaData->GachaTierMap[tierIndex].Items = std::move(items);
  Shared().config = std::move(changed);
}

// The gate for the whole feature. A true result also guarantees that Config() is not null, which
// the mayhem functions rely on when they dereference it unchecked. The level lookup comes last, so
// it is skipped when a cheaper test fails.
bool DragonHouseManager::IsLoaded() {
  const DragonHouseConfig* config = Config();
  return config && config->Active && config->HasDailyDealItems && config->HasGachaTiers &&
         Services().LevelExists(GetDefaultHouseLevelId());
}

// The returned reference points either to the static fallback or into the configuration, so it
// must not outlive a configuration swap.
const std::string& DragonHouseManager::GetDefaultHouseLevelId() {
  static const std::string s_default(DragonHouseConfig::k_defaultLevelId);
  const DragonHouseConfig* config = Config();
  if (!config || config->DragonHouseId.empty()) return s_default;
  return config->DragonHouseId;
}

void DragonHouseManager::ReportDataProblem() { Services().ReportDataProblem(); }

void DragonHouseManager::ShowGenericErrorPopup() { Services().ShowGenericErrorPopup(); }

void DragonHouseManager::Save() { Services().SavePlayerData(); }

void DragonHouseManager::InstallFeatureHooks(FeatureHooks hooks) { Current().m_featureHooks = std::move(hooks); }

void DragonHouseManager::InitMenu() {
  if (Current().m_featureHooks.initMenu) Current().m_featureHooks.initMenu();
}

void DragonHouseManager::OpenMenu() {
  if (Current().m_featureHooks.openMenu) Current().m_featureHooks.openMenu(5);
}

void DragonHouseManager::CloseInventoryUI() {
  if (Current().m_featureHooks.closeMenu) Current().m_featureHooks.closeMenu();
}

// The result tells whether a hook took the call, not whether the button ended up visible.
bool DragonHouseManager::ShowInventoryHud(bool show) {
  if (!Current().m_featureHooks.showInventoryHud) return false;
  Current().m_featureHooks.showInventoryHud(show);
  return true;
}

void DragonHouseManager::RegisterDailyDealDefinitions(bool dragonHouseLoaded) {
  if (Current().m_featureHooks.registerDailyDeals) Current().m_featureHooks.registerDailyDeals(dragonHouseLoaded);
}

void DragonHouseManager::CheckDailyDeals() {
  if (Current().m_featureHooks.checkDailyDeals) Current().m_featureHooks.checkDailyDeals();
}

SaveData_DragonHouse& DragonHouseManager::SaveData() { return Shared().saveData; }

DragonHouseTutorialRecord& DragonHouseManager::TutorialRecord() { return Shared().tutorial; }

void DragonHouseManager::OnSave(SaveData_PlayerData& record) {
  State& state = Shared();
  // The tutorial flags exist twice, and the board's calls change the copy in the tutorial record.
  // They must be copied over before Export, or the saved data would carry the old values.
  state.saveData.Tutorial.DidSpawnRiggedItem = state.tutorial.DidSpawnRiggedItem;
  state.saveData.Tutorial.DidPurchaseRiggedGacha = state.tutorial.DidPurchaseRiggedGacha;
  record.DragonHouseData = state.saveData.Export();
}

void DragonHouseManager::OnLoad(const SaveData_PlayerData& record) {
  State& state = Shared();
  // Player data without a house record keeps the live one as it is.
  if (record.DragonHouseData) {
    // Imports into the existing record, so the pointer to the level's current bunny record stays
    // valid across a load. The tutorial flags are then copied back, the reverse of OnSave.
    state.saveData.Import(*record.DragonHouseData);
    state.tutorial.DidSpawnRiggedItem = state.saveData.Tutorial.DidSpawnRiggedItem;
    state.tutorial.DidPurchaseRiggedGacha = state.saveData.Tutorial.DidPurchaseRiggedGacha;
  }
  // Runs even when the player data has no house record.
  InitExperimentData();
}

void DragonHouseManager::InstallPlayerDataHook() {
  PlayerDataHooks::Install(PlayerDataPart::DragonHouse, std::make_shared<DragonHousePlayerDataHook>());
}

// --- Levels ---

void DragonHouseManager::UseHouseBunnies() {
  State& state = Shared();
  // From here on the calls on the current level's record read and write the house's bunnies. The
  // waiting flag is derived anew from the record, so it does not carry over from the previous
  // level.
  state.current = &state.saveData.dustBunniesInDragonHouse;
  Current().bunniesWaitingToRespawn = state.current->GetVisibleBunniesCount() == 0;
}

void DragonHouseManager::UseCampBunnies() {
  State& state = Shared();
  state.current = &state.saveData.dustBunniesInCamp;
  Current().bunniesWaitingToRespawn = state.current->GetVisibleBunniesCount() == 0;
}

// Clears only the running figures. The saved total stays, so ActiveMoodPoints still answers
// outside the house. The next count starts from 0: with a saved total of 50, a first object worth
// 3 sets the saved total to 3, and it climbs back as the other objects are added.
void DragonHouseManager::SceneChangeCleanup() {
  DragonHouseManager& house = Current();
  house.m_playingLoadedHouse = false;
  house.m_activeMoodPoints = 0;
  house.m_roomMoodPoints.clear();
}

void DragonHouseManager::LoadDefaultHouseLevel() { Services().LoadLevel(GetDefaultHouseLevelId()); }

void DragonHouseManager::UpdateCamp() {
  // A start time of 0 means no mayhem is recorded. The remaining time is -1 while the feature is
  // off, so a recorded mayhem also ends here if its configuration is disabled. StopMayhem zeroes
  // the start time, so the messages below go out once per mayhem.
  if (!IsLoaded() || SaveData().MayhemStartTimestamp == 0 || GetMayhemSecondsRemaining() >= 1) return;
  Services().SendMayhemFunnelEvent("expired", "");
  Services().TryRegisterMayhemFtueEvent("camp_dialogue", "fail");
  StopMayhem();
  Services().ShowBannerDustBunnies(Services().LocalisedTerm("Script/DH_BM_Ends"));
}

void DragonHouseManager::UpdateDragonHouse() {
  DragonHouseManager& house = Current();
  if (IsLoaded()) {
    // Remembers that the house was seen loaded, which tells a configuration lost during play from
    // one that was not there to begin with.
    house.m_playingLoadedHouse = true;
    return;
  }
  // The configuration went away while the house plays: back to the camp. A house level opened
  // without the feature (a developer's start on the level) plays on.
  if (!house.m_playingLoadedHouse) return;
  // Cleared before the request, so the following frames do not report the problem and ask for the
  // camp again.
  house.m_playingLoadedHouse = false;
  ReportDataProblem();
  Services().RequestLoadHome();
}

// --- Mood points ---

std::int32_t DragonHouseManager::GetRoomMoodPoints(std::int32_t zoneId) {
  // Uses find because the index operator would add an entry for each room merely asked about, and
  // NotifyAllMoodPoints would then announce it.
  const auto found = Current().m_roomMoodPoints.find(zoneId);
  return found != Current().m_roomMoodPoints.end() ? found->second : 0;
}

void DragonHouseManager::AddMoodPoints(const DrawnObject& object) {
  if (const MatchObjectDefinition* definition = object.Definition()) ChangeMoodPoints(&object, definition->MoodPoints);
}

void DragonHouseManager::ReduceMoodPoints(const DrawnObject& object) {
  if (const MatchObjectDefinition* definition = object.Definition()) ChangeMoodPoints(&object, -definition->MoodPoints);
}

void DragonHouseManager::ChangeMoodPoints(const DrawnObject* sourceObject, std::int32_t delta) {
  DragonHouseManager& house = Current();
  if (delta == 0) return;
  // Clamped at 0, while listeners get the delta as requested: a total of 5 changed by -8 becomes 0
  // and is announced with -8. The deltas therefore need not add up to the total.
  house.m_activeMoodPoints = std::max(0, house.m_activeMoodPoints + delta);
  SaveData_DragonHouse& save = SaveData();
  save.TotalMoodPoints = house.m_activeMoodPoints;
  if (house.m_activeMoodPoints > save.MaximumMoodPoints) save.MaximumMoodPoints = house.m_activeMoodPoints;
  // The house's load counts its objects silently; the set-up tells everyone once it is done.
  const bool notify = Services().InADragonHouseArea() && !Services().IsLoadingLevel();
  if (notify) {
    // The total is already stored, so a listener may read ActiveMoodPoints. The room's points are
    // written further down, so GetRoomMoodPoints still returns the old value during this call.
    house.m_moodPointsChanged.Invoke(0, delta, house.m_activeMoodPoints);
    if (auto* bus = Services().EventBus()) bus->RaiseEvent(SystemEventType::MoodPointsChanged);
  }
  const Board* board = sourceObject != nullptr ? sourceObject->GetBoard() : nullptr;
  const Cell* anchor = nullptr;
  if (board != nullptr && sourceObject != nullptr && sourceObject->GetMetaCell())
    anchor = sourceObject->GetMetaCell()->Anchor();
  // Zone 0 is no room (and in the notifications the whole house): an object outside every room
  // changes no room.
  const std::int32_t room =
      anchor != nullptr ? board->GetZoneIdFromCellCoordinates(anchor->XIndex(), anchor->YIndex()) : 0;
  // The room is clamped on its own, so the rooms' sum can differ from the house total.
  if (room != 0) {
    const std::int32_t points = std::max(0, GetRoomMoodPoints(room) + delta);
    house.m_roomMoodPoints[room] = points;
    if (notify) house.m_moodPointsChanged.Invoke(room, delta, points);
  }
  if (notify) Services().GoalsMoodPointsChanged(house.m_activeMoodPoints);
}

void DragonHouseManager::ListenForMoodPoints(const MoodPointsChangedDelegate& listener) {
  Current().m_moodPointsChanged.AddListener(listener);
}

void DragonHouseManager::StopListeningForMoodPoints(const MoodPointsChangedDelegate& listener) {
  Current().m_moodPointsChanged.RemoveListener(listener);
}

void DragonHouseManager::NotifyAllMoodPoints() {
  DragonHouseManager& house = Current();
  // A copy: a listener may change the points it hears of.
  const std::map<std::int32_t, std::int32_t> rooms = house.m_roomMoodPoints;
  // A delta of 0 means the points are only restated. The house follows its rooms, so a listener
  // that acts on zone 0 has heard the rooms by then.
  for (const auto& [room, points] : rooms) house.m_moodPointsChanged.Invoke(room, 0, points);
  house.m_moodPointsChanged.Invoke(0, 0, house.m_activeMoodPoints);
  if (auto* bus = Services().EventBus()) bus->RaiseEvent(SystemEventType::MoodPointsChanged);
  Services().GoalsMoodPointsChanged(house.m_activeMoodPoints);
}

// --- Dust bunnies ---

SaveData_DustBunnies& DragonHouseManager::CurrentLevelBunnySaveData() { return *Shared().current; }

// Uses the saved total, so it also works in the camp. With overlapping ranges the earlier entry
// wins, and the result is a copy that survives a configuration swap.
std::optional<DragonHouseDustEntryR0> DragonHouseManager::GetDustConfig() {
  const DragonHouseConfig* config = Config();
  if (!config || config->DustEntries.empty()) return std::nullopt;
  const std::int32_t points = ActiveMoodPoints();
  for (const DragonHouseDustEntryR0& entry : config->DustEntries) {
    // A key the range map lacks names no range.
    const DragonHouseMPRangeEntryR0* range = config->GetMPRange(entry.MPRange);
    if (range && range->InRange(points)) return entry;
  }
  return config->DustEntries.front();
}

std::optional<std::int32_t> DragonHouseManager::GetBunnyTimeOutSeconds() {
  const std::optional<DragonHouseDustEntryR0> dust = GetDustConfig();
  if (!dust) return std::nullopt;
  return dust->TimeOutSeconds;
}

void DragonHouseManager::SetDustBunniesSpawnTimeStarted() {
  CurrentLevelBunnySaveData().m_timestamp = static_cast<std::uint64_t>(Now());
}

std::uint64_t DragonHouseManager::GetDustBunniesSpawnTimeRecorded() { return CurrentLevelBunnySaveData().m_timestamp; }

// With a timer that was never started the timestamp is 0, and the result is the full Unix time.
std::int64_t DragonHouseManager::GetDustBunniesElapsedTime() {
  return Now() - static_cast<std::int64_t>(CurrentLevelBunnySaveData().m_timestamp);
}

// Reads the house's record whichever level is in use. With a delta of 300 and a start at 1000, the
// result is 200 at time 1100 and -50 at 1350. A timer that was never started gives a large
// negative number, so callers must test the timestamp too, as IsTimeToClean does.
std::int64_t DragonHouseManager::GetSecondsUntilNextDustBunnySpawn() {
  const DragonHouseConfig* config = Config();
  if (!config) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(config->DragonDustTimeDelta) -
         (Now() - static_cast<std::int64_t>(GetHouseBunniesSave().m_timestamp));
}

float DragonHouseManager::GetDustSpawnTimeRemaining() {
  // Subtracts in double and narrows only the difference. Floats near today's Unix time are 128
  // seconds apart, so converting first would lose short waits.
  return static_cast<float>(static_cast<double>(DustSpawnTimestamp()) - static_cast<double>(Now()));
}

bool DragonHouseManager::IsTimeToClean() {
  const SaveData_DustBunnies& house = GetHouseBunniesSave();
  if (house.GetVisibleBunniesCount() > 0) return true;
  return house.IsWaitingDustBunniesRespawn() && GetSecondsUntilNextDustBunnySpawn() < 1 && house.m_timestamp != 0;
}

std::int32_t DragonHouseManager::GetVisibleBunniesCount() { return CurrentLevelBunnySaveData().GetVisibleBunniesCount(); }

void DragonHouseManager::ClearBunniesFromCamp() {
  // In a camp being played the spawner has to do it, since clearing only the record would leave
  // the bunnies on the board.
  if (Services().IsInCamp() && Current().m_bunnySpawner != nullptr) {
    Current().m_bunnySpawner->RemoveAllBunnies();
  } else {
    GetCampBunniesSave().ClearItems();
  }
}

// --- Bunny mayhem ---

bool DragonHouseManager::IsMayhemFeatureEnabled() {
  // IsLoaded must come first: it makes the dereference of Config() below valid, and callers that
  // got true rely on the same.
  if (!IsLoaded() || !SaveData().BeaconUnlocked || !IsTutorialComplete()) return false;
  const DragonHouseMayhemR0& mayhem = Config()->MayhemConfig;
  if (!mayhem.Enabled) return false;
  if (!mayhem.IsValid()) {
    Log().Error("Mayhem feature is disabled because the MayhemConfig is invalid!");
    return false;
  }
  return true;
}

bool DragonHouseManager::IsMayhemActive() {
  return IsMayhemFeatureEnabled() && SaveData().MayhemStartTimestamp != 0 && GetMayhemSecondsRemaining() > 0;
}

bool DragonHouseManager::IsMayhemAvailable() {
  return IsMayhemFeatureEnabled() && !IsMayhemActive() && !DidCollectMayhemCrateToday();
}

bool DragonHouseManager::DidCollectMayhemCrateToday() {
  // Compares calendar days, so a crate collected just before midnight UTC no longer blocks a new
  // mayhem a few minutes later.
  return SaveData().MayhemCrateCollectedDay == UtcDate(Now());
}

bool DragonHouseManager::TryStartMayhem() {
  if (!IsMayhemAvailable()) return false;
  SaveData_DragonHouse& save = SaveData();
  // Only marks the intro as due; TryPlayMayhemIntroSequence plays it once the player is in the
  // camp.
  save.MayhemCampIntroIsPending = true;
  const std::int64_t now = Now();
  save.MayhemStartTimestamp = static_cast<std::uint64_t>(now);
  // The camp's batch is due at once.
  const auto delta = static_cast<std::int64_t>(Config()->DragonDustTimeDelta);
  // Backdates the camp timer by one full interval: at time 10000 with a delta of 300 it stores
  // 9700. The floor of 0 matters because the field is unsigned and a negative value would wrap to
  // a huge one.
  save.dustBunniesInCamp.m_timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(now - delta, 0));
  ClearBunniesFromCamp();
  Services().SendMayhemFunnelEvent("start", "");
  return true;
}

// Leaves the pending intro, the stamps and the crate records alone. An intro still pending is
// dropped later, when it finds no active mayhem.
void DragonHouseManager::StopMayhem() {
  SaveData().MayhemStartTimestamp = 0;
  ClearBunniesFromCamp();
}

std::int64_t DragonHouseManager::GetMayhemSecondsRemaining() {
  if (!IsMayhemFeatureEnabled()) return -1;
  // Not clamped: a start at 1000 with a duration of 600 gives 1 at 1599, 0 at 1600 and negative
  // values after that. Callers compare against 1 or 0 and do not look for -1.
  return static_cast<std::int64_t>(SaveData().MayhemStartTimestamp) + Config()->MayhemConfig.MayhemDuration - Now();
}

std::int64_t DragonHouseManager::GetMayhemSecondsElapsed() {
  return Now() - static_cast<std::int64_t>(SaveData().MayhemStartTimestamp);
}

std::int32_t DragonHouseManager::GetMayhemStampCount() {
  return IsMayhemFeatureEnabled() ? SaveData().MayhemStampCount : 0;
}

std::int32_t DragonHouseManager::GetMayhemBunniesRemaining() {
  if (!IsMayhemFeatureEnabled()) return -1;
  return GetCampBunniesSave().GetVisibleBunniesCount();
}

std::int32_t DragonHouseManager::GetMayhemBunniesCollected() {
  if (!IsMayhemFeatureEnabled()) return -1;
  // Derived from what is still visible: a batch of 10 with 4 left gives 6. With no bunny visible
  // it gives the full amount, also before the batch has appeared.
  return Config()->MayhemConfig.BunnySpawnAmount - GetCampBunniesSave().GetVisibleBunniesCount();
}

std::optional<std::string> DragonHouseManager::GetNextMayhemRewardId() {
  if (!IsMayhemFeatureEnabled()) {
    Log().Error("Tried to get Mayhem rewardID when feature is not active!");
    return std::nullopt;
  }
  const DragonHouseMayhemR0& mayhem = Config()->MayhemConfig;
  // Counts the crate about to be earned: with an interval of 5, 4 collected crates make the next
  // one special, and 5 collected give the default again. Testing the interval first prevents a
  // remainder by zero; an interval below 1 or an empty special ID leaves the default crate.
  if (mayhem.SpecialCrateInterval >= 1 && (SaveData().MayhemCrateCollectedCount + 1) % mayhem.SpecialCrateInterval == 0 &&
      !mayhem.SpecialCrateID.empty())
    return mayhem.SpecialCrateID;
  return mayhem.DefaultCrateId;
}

std::int32_t DragonHouseManager::UtcDate(std::int64_t unixSeconds) {
  using namespace std::chrono;
  // Rounds down to the start of the day, also before 1970: 86400 gives 19700102 and -1 gives
  // 19691231.
  const year_month_day date(floor<days>(sys_seconds(seconds(unixSeconds))));
  return static_cast<std::int32_t>(date.year()) * 10000 + static_cast<std::int32_t>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
}

bool DragonHouseManager::TryPlayMayhemIntroSequence(platform::Component& handler) {
  SaveData_DragonHouse& save = SaveData();
  if (!IsLoaded() || !Services().IsInCamp() || !save.MayhemCampIntroIsPending) return false;
  // Cleared only once the camp is reached, so an attempt elsewhere keeps the intro pending. It
  // comes before the active check, so an intro whose mayhem has ended is discarded and not tried
  // again.
  save.MayhemCampIntroIsPending = false;
  if (!IsMayhemActive()) return false;
  handler.StartRoutine(DoBunnyMayhemIntroSequence());
  return true;
}

// Spread over many frames, so the services and the beacon are looked up anew after each wait
// instead of being held across it.
platform::Routine DragonHouseManager::DoBunnyMayhemIntroSequence() {
  Services().ShowBanner(Services().LocalisedTerm("Script/DH_BM_Banner"));
  co_await platform::NextFrame{};
  while (!Services().HouseBeacon()) co_await platform::NextFrame{};
  if (platform::GameObject* beacon = Services().HouseBeacon()) {
    // A beacon without a DrawnObject skips the camera visit and its one-second pause, and the tip
    // follows directly.
    if (DrawnObject* drawn = beacon->GetComponent<DrawnObject>()) {
      Services().SetCameraFollowTarget(drawn);
      co_await platform::WaitForSeconds{1.0f};
    }
  }
  // A tip never waits behind another, and the intro asks for its own once: it waits for a tip
  // already up (another feature's, shown as the camp loaded) to go first.
  while (Services().AnyTutorialShowing()) co_await platform::NextFrame{};
  const bool shown = Services().ShowGameTip("DH_BM_Tutorial_InCamp");
  if (shown) Services().TryRegisterMayhemFtueEvent("camp_dialogue", "start");
  // Lets a frame pass before polling, so a tip that only comes up on the next frame is still
  // waited for.
  co_await platform::NextFrame{};
  while (Services().AnyTutorialShowing()) co_await platform::NextFrame{};
  // The arrow depends on the tip having been accepted; when it was refused, the intro ends without
  // one.
  if (shown) Services().EnableHelpArrow("DragonHouseBeacon");
}

// The timers, the mayhem and the crate's day all take their time from here, so their saved
// timestamps can be compared with each other.
std::int64_t DragonHouseManager::Now() { return DateTimeUtils::GetCurrentEpochSeconds(); }

}  // namespace ashvale
