/*
 * Runs the life of a bunny batch: wait, assign, release. Update watches the waiting flag and the
 * elapsed time, clears the old batch and has SpawnNewBunnies choose names, hidden flags and
 * holders. AddBunny then gives a holder its marker and count, while its callers keep the level's
 * saved record in step. A tap or a merge ends in DoesReleaseBunnyOnTap, which takes records,
 * counts and markers down together and announces when no visible bunny is left. The count map, the
 * marker map and the saved record are all keyed by object GUID and have to agree.
 */
#include "game/creatures/DustBunnySpawnHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/ObjectPlacement.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DragonHouse_TapsLeft_Visualizer.h"
#include "game/creatures/DustBunny.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"

namespace ashvale {

namespace {

using Listener = DrawnObject::DrawnObjectHandler::Listener;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DustBunnySpawnHandler");
  return logger;
}

DragonHouseServices& Services() { return DragonHouseManager::Services(); }

void WarnUnknownBunny(std::string_view bunny) {
  Log().Warn("bunny " + std::string(bunny) + " not found in MatchObjectDefinitions");
}

// Objects of these kinds never hold a bunny: coins, chests, nests, eggs, fallen stars, life orbs.
constexpr CategoryID kExcludedCategories[] = {
    CategoryID::Coins,          CategoryID::Chest_Crystal,   CategoryID::Chest_Nature,    CategoryID::Chest_Purple,
    CategoryID::Chest_Red,      CategoryID::Chest_MegaNest,  CategoryID::Chest_SuperNest, CategoryID::Chest_UltraNest,
    CategoryID::DailyChest,     CategoryID::OrnateChest,     CategoryID::StarterChest,    CategoryID::ChestOfStones,
    CategoryID::BabyDragonChest, CategoryID::DangerousChests, CategoryID::EggChests,      CategoryID::GoldChests,
    CategoryID::MoonChests,     CategoryID::OccultChests,    CategoryID::SpectralChests,  CategoryID::TimedChests,
    CategoryID::TreasureChests, CategoryID::Nests,           CategoryID::Eggs,            CategoryID::NormalFallenStars,
    CategoryID::LifeOrbs};

// UsedBunnies returns a reference, so its empty case needs a vector that outlives the call.
const std::vector<std::string>& NoBunnies() {
  static const std::vector<std::string> none;
  return none;
}

}  // namespace

// Asks for the per-frame tick, which Update needs to notice that the waiting time has passed.
DustBunnySpawnHandler::DustBunnySpawnHandler() : LazySingleton(platform::Ticks::Update) {}

void DustBunnySpawnHandler::Awake() {
  DrawnObject::OnMergeStart.AddListener(Listener::Bind<&DustBunnySpawnHandler::HandleMergeStart>(this));
  m_subscribed = true;
  DragonHouseManager::SetBunnySpawner(this);
}

// The listener is removed with the same method and instance it was bound with in Awake. The
// manager's pointer is cleared only while it still points here, so a spawner registered since then
// stays in place.
void DustBunnySpawnHandler::OnDestroy() {
  if (m_subscribed)
    DrawnObject::OnMergeStart.RemoveListener(Listener::Bind<&DustBunnySpawnHandler::HandleMergeStart>(this));
  m_subscribed = false;
  if (DragonHouseManager::BunnySpawner() == this) DragonHouseManager::SetBunnySpawner(nullptr);
  // The next batch is due one waiting time after the current one started.
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (DragonHouseManager::IsLoaded() && m_initialized && config)
    DragonHouseManager::SetDustSpawnTimestamp(DragonHouseManager::GetDustBunniesSpawnTimeRecorded() +
                                              config->DragonDustTimeDelta);
}

// --- Initialisation ---

bool DustBunnySpawnHandler::Initialize() {
  // A repeated call returns true without redoing the work, while a manager that is not loaded
  // gives false, so the caller can try again later.
  if (m_initialized || !DragonHouseManager::IsLoaded()) return m_initialized;
  // Stays as the state when the configuration is missing; on success Init or Update replaces it
  // with LOADED or UPDATE.
  m_initState = InitFrom::NO_EXPERIMENT_DATA;
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config) return false;
  // A recorded time of 0 is taken as no batch timed yet: the clock is started and the waiting flag
  // raised, which lets Update bring the first batch once the delay has passed.
  if (DragonHouseManager::GetDustBunniesSpawnTimeRecorded() == 0) {
    DragonHouseManager::SetDustBunniesSpawnTimeStarted();
    DragonHouseManager::SetBunniesWaitingToRespawn(true);
  }
  m_dustByBunny.clear();
  const std::vector<std::string>& bunnies = UsedBunnies();
  for (auto it = bunnies.rbegin(); it != bunnies.rend(); ++it) {
    if (const std::optional<std::int32_t> dust = DustValueOf(*it)) {
      m_dustByBunny[*it] = *dust;
    } else {
      // An unknown name costs a warning and does not stop the initialisation.
      WarnUnknownBunny(*it);
    }
  }
  m_dustConfig = DragonHouseManager::GetDustConfig();
  m_initialized = true;
  return true;
}

void DustBunnySpawnHandler::Init() {
  if (!Initialize()) return;
  LoadSavedDataIntoItems();
  m_initState = InitFrom::LOADED;
}

// Puts the saved bunnies back without writing to the record, since their entries are already
// there. AddBunny adds to the counts and does not reset them, so this expects the count map to be
// empty on entry.
void DustBunnySpawnHandler::LoadSavedDataIntoItems() {
  bool anyVisible = false;
  std::size_t added = 0;
  // A copy: adding reads the record.
  const std::vector<SaveData_DustBunnyItem> items = DragonHouseManager::CurrentLevelBunnySaveData().o_bunniesData;
  for (const SaveData_DustBunnyItem& item : items) {
    // Items of another level, or whose object is no longer on the board, are passed over here but
    // stay in the record.
    if (!AddBunny(item)) continue;
    ++added;
    RefreshMarker(item.objectId);
    if (!item.isHidden) anyVisible = true;
  }
  if (added > 0)
    platform::EngineLog::Log("DustBunnySpawnHandler: " + std::to_string(added) + " saved bunnies are back in their objects");
  // Hidden bunnies alone do not hold the next batch back. With two hidden ones restored and no
  // visible one, the flag becomes true and the waiting time decides.
  DragonHouseManager::SetBunniesWaitingToRespawn(!anyVisible);
}

const std::vector<std::string>& DustBunnySpawnHandler::UsedBunnies() const {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  return config && config->UsedBunnies ? *config->UsedBunnies : NoBunnies();
}

// --- The per-frame step ---

void DustBunnySpawnHandler::Update() {
  if (!DragonHouseManager::Services().InLevelState() || !DragonHouseManager::IsLoaded()) return;
  // Covers the case where Init has not run or could not finish, for example because the manager
  // was not loaded yet. It is tried each frame until it succeeds.
  if (!m_initialized) {
    if (!Initialize()) return;
    m_initState = InitFrom::UPDATE;
  }
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // Both conditions are needed: elapsed time alone must not replace a batch that is still being
  // searched. With a delay of 3600, an elapsed 3599 waits and 3600 spawns.
  const bool timesUp = DragonHouseManager::BunniesWaitingToRespawn() &&
                       DragonHouseManager::GetDustBunniesElapsedTime() >=
                           static_cast<std::int64_t>(config->DragonDustTimeDelta);
  if (!timesUp) return;
  if (DragonHouseManager::Services().IsInCamp()) {
    // The -1 values let SpawnNewBunnies draw both the dust and the hidden count. On failure the
    // waiting flag is still set, so the next frame tries again.
    SpawnMayhemBunnies();
  } else if (!SpawnHouseBunnies(-1, -1)) {
    return;
  }
  Log().Debug("Time's up! Spawn new bunnies.");
}

void DustBunnySpawnHandler::SpawnMayhemBunnies() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // Checked before the old batch is removed, so an amount below 1 leaves the present bunnies where
  // they are.
  if (!config || config->MayhemConfig.BunnySpawnAmount < 1) return;
  RemoveAllBunnies();
  m_dustConfig = DragonHouseManager::GetDustConfig();
  // Zero dust and zero hidden: the amount alone sets the size of the batch, and all its bunnies
  // are visible.
  SpawnNewBunnies(0, 0, config->MayhemConfig.BunnySpawnAmount);
}

bool DustBunnySpawnHandler::SpawnHouseBunnies(std::int32_t dust, std::int32_t hidden) {
  RemoveAllBunnies();
  // Read again for each batch, so tuning that has changed since initialisation applies to this
  // one.
  m_dustConfig = DragonHouseManager::GetDustConfig();
  return SpawnNewBunnies(dust, hidden, 0);
}

// --- Assigning a batch ---

bool DustBunnySpawnHandler::ObjectIsValidForBunny(const DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  // Tested first because the checks below read the definition.
  if (definition == nullptr) return false;
  if (object.IsAnEnemy() || object.IsIcon || object.IsABeing() || object.IsAMonster()) return false;
  // Bunnies are put back by object GUID after a load, so a holder has to be of a kind that is
  // saved.
  if (definition->ConfirmOnTap || !definition->Saves) return false;
  for (const CategoryID category : kExcludedCategories)
    if (object.HasCategory(category)) return false;
  if (object.Dead() || !object.RequiresCellPlacement() || definition->IsFog || definition->HasDragonPower() ||
      definition->IsDeadThing || definition->IsDecayObject())
    return false;
  // Matches anywhere in the name and minds the case: "Oak_Premium_2" is refused, "OakPremium" is
  // not.
  const std::string& name = object.PrefabName();
  return name.find("Premium_") == std::string::npos && name.find("Fallen_Star_") == std::string::npos;
}

// Draws without putting back, which spreads a batch evenly. With 3 objects and 5 bunnies, the
// first three draws use each object once, then the cache refills and two objects get a second
// bunny. The result can be null if the object behind the handle is gone, so the caller has to test
// it.
DrawnObject* DustBunnySpawnHandler::NextSuitableObject() {
  if (m_suitableDrawnObjects.empty()) return nullptr;
  if (m_idxCache.empty())
    for (int i = 0; i < static_cast<int>(m_suitableDrawnObjects.size()); ++i) m_idxCache.push_back(i);
  const int pick = platform::Random::Range(0, static_cast<int>(m_idxCache.size()));
  const int index = m_idxCache[static_cast<std::size_t>(pick)];
  m_idxCache.erase(m_idxCache.begin() + pick);
  return m_suitableDrawnObjects[static_cast<std::size_t>(index)].Get();
}

// Works in stages: settle the dust, collect the holders, choose the names, choose which are
// hidden, then assign. It adds to the record and does not clear it, so callers that want a fresh
// batch run RemoveAllBunnies first.
bool DustBunnySpawnHandler::SpawnNewBunnies(std::int32_t dustAmount, std::int32_t hiddenAmount,
                                            std::int32_t campAmount) {
  if (dustAmount == -1) {
    const std::int32_t low = m_dustConfig ? m_dustConfig->DailyDustMin : 0;
    const std::int32_t high = m_dustConfig ? m_dustConfig->DailyDustMax : 0;
    // The upper bound is exclusive, as in the index draws below: limits of 10 and 15 give 10 to
    // 14.
    dustAmount = platform::Random::Range(low, high);
  }
  DrawnObject::ObjectList all;
  if (const Board* board = Services().CurrentBoard()) board->Registries().GetAllDrawnObjectsNonAlloc(all);
  m_suitableDrawnObjects.clear();
  // The cache holds positions in the list just cleared, so both have to be reset together or old
  // indexes could point past the new end.
  m_idxCache.clear();
  for (const auto& handle : all)
    if (const DrawnObject* object = handle.Get(); object && ObjectIsValidForBunny(*object))
      m_suitableDrawnObjects.push_back(handle);
  // Leaves before the waiting flag is touched, so a board without a fitting object keeps waiting
  // for its batch.
  if (m_suitableDrawnObjects.empty()) return false;

  std::vector<std::string> names;
  const std::vector<std::string>& used = UsedBunnies();
  if (campAmount >= 1) {
    // Each name is drawn from the full list, so the same kind can come up several times in one
    // batch.
    if (!used.empty())
      for (std::int32_t i = 0; i < campAmount; ++i)
        names.push_back(used[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(used.size())))]);
  } else {
    names = GetBunniesFromDust(dustAmount);
  }
  // Signed, so that n - 1 gives -1 for an empty list and is clamped to 0 below instead of wrapping
  // round.
  const auto n = static_cast<std::int32_t>(names.size());

  if (hiddenAmount == -1) {
    const std::int32_t chanceMin = m_dustConfig ? m_dustConfig->HiddenBunnyChanceMin : 0;
    const std::int32_t chanceMax = m_dustConfig ? m_dustConfig->HiddenBunnyChanceMax : 0;
    // Caps the draw at one less than the batch. With chances 1 to 4 and 3 bunnies, b is 2 and the
    // draw gives 1 or 2. With a single bunny b is 0, the lower bound drops to 0 as well, and none
    // is hidden.
    const std::int32_t b = std::max(std::min(chanceMax, n - 1), 0);
    hiddenAmount = platform::Random::Range(std::min(chanceMin, b), b + 1);
  }
  std::vector<bool> hidden(names.size(), false);
  if (hiddenAmount >= 1) {
    if (names.empty()) {
      Log().Error("bunnies can't be ZERO.");
      return false;
    }
    // At least one bunny of a batch stays visible.
    const std::int32_t h = std::max(0, std::min(hiddenAmount, n - 1));
    // Positions not hidden yet; each pick is erased, so no bunny is chosen twice and exactly h
    // flags are set. A request for 5 hidden out of 3 bunnies makes h 2.
    std::vector<int> free;
    for (int i = 0; i < n; ++i) free.push_back(i);
    for (std::int32_t i = 0; i < h; ++i) {
      const int pick = platform::Random::Range(0, static_cast<int>(free.size()));
      hidden[static_cast<std::size_t>(free[static_cast<std::size_t>(pick)])] = true;
      free.erase(free.begin() + pick);
    }
  }

  SaveData_DustBunnies& save = DragonHouseManager::CurrentLevelBunnySaveData();
  const std::string levelId = DragonHouseManager::Services().CurrentLevelId();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Drawn before the name is checked, so an unknown name still uses up one turn of the holder
    // rotation.
    DrawnObject* object = NextSuitableObject();
    const std::optional<std::int32_t> dust = DustValueOf(names[i]);
    if (!dust) {
      WarnUnknownBunny(names[i]);
      continue;
    }
    if (object == nullptr) continue;
    SaveData_DustBunnyItem item;
    item.objectId = object->GUID();
    item.bunny = names[i];
    item.dust = *dust;
    item.isHidden = hidden[i];
    item.levelId = levelId;
    // The record gets the item only after the holder has taken it, which keeps saved entries and
    // counts equal. The marker is refreshed last, when both are in place.
    if (AddBunny(item)) {
      save.o_bunniesData.push_back(item);
      RefreshMarker(item.objectId);
    } else {
      Log().Warn("failed adding dust bunny {0} to object guid {1}", names[i], std::to_string(item.objectId));
    }
  }
  // Cleared before the event goes out, so its listeners find the batch complete and the waiting
  // over.
  DragonHouseManager::SetBunniesWaitingToRespawn(false);
  platform::EngineLog::Log("DustBunnySpawnHandler: " + std::to_string(save.o_bunniesData.size()) +
                           " bunnies hidden in " + levelId);
  if (auto* bus = DragonHouseManager::Services().EventBus()) bus->RaiseEvent(SystemEventType::NewBatchOfDustBunniesAssigned);
  return true;
}

// Greedy walk that starts again from the end of the configured list after each bunny taken. With
// values 1, 3, 5 in that order and 9 dust it takes 5, then 3, then 1. With only 3 and 5 it takes 5
// and 3, and the last 1 is dropped because nothing fits. The list is not sorted here, so its order
// decides what is tried first.
std::vector<std::string> DustBunnySpawnHandler::GetBunniesFromDust(std::int32_t dust) const {
  std::vector<std::string> list;
  if (dust < 1) return list;
  const std::vector<std::string>& used = UsedBunnies();
  std::int32_t left = dust;
  while (left > 0) {
    bool took = false;
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
      const std::optional<std::int32_t> value = DustValueOf(*it);
      if (!value) {
        WarnUnknownBunny(*it);
        continue;
      }
      // A bunny worth nothing (or less) fills nothing: taking it would never end the walk.
      if (*value < 1 || *value > left) continue;
      list.push_back(*it);
      left -= *value;
      took = true;
      break;
    }
    // A full pass in which nothing fitted ends the walk; the rest of the dust stays unspent.
    if (!took) break;
  }
  return list;
}

// --- Holders and markers ---

bool DustBunnySpawnHandler::AddBunny(const SaveData_DustBunnyItem& item) {
  if (!item.levelId || *item.levelId != Services().CurrentLevelId()) return false;
  const Board* board = Services().CurrentBoard();
  if (board == nullptr || !board->Registries().GuidExists(item.objectId)) return false;
  DrawnObject* object = board->Registries().TryGetFromGuidMap(item.objectId);
  if (object == nullptr) return false;
  // One marker serves all bunnies of an object; a second bunny raises just the count.
  if (!m_visualizersByGuid.contains(item.objectId)) {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return false;
    platform::Transform& parent = object->Root().transform();
    DragonHouse_TapsLeft_Visualizer::RegisterTemplate(*engine);
    platform::GameObject* marker = engine->InstantiateTemplate(DragonHouse_TapsLeft_Visualizer::k_markerTemplate, &parent);
    if (marker == nullptr) return false;
    if (marker->transform().parent() != &parent) marker->transform().SetParent(&parent);
    marker->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* visualizer = marker->GetComponent<DragonHouse_TapsLeft_Visualizer>();
    if (visualizer == nullptr) visualizer = marker->AddComponent<DragonHouse_TapsLeft_Visualizer>();
    // Set before Init, so the marker already knows its object when it starts.
    visualizer->m_drawnObject = object;
    visualizer->Init();
    m_visualizersByGuid[item.objectId] = visualizer;
  }
  ++m_bunniesInGUID[item.objectId];
  return true;
}

void DustBunnySpawnHandler::RefreshMarker(std::uint64_t guid) {
  const auto found = m_visualizersByGuid.find(guid);
  if (found == m_visualizersByGuid.end()) return;
  if (DragonHouse_TapsLeft_Visualizer* visualizer = found->second.Get()) visualizer->TapAmountChanged();
}

std::int32_t DustBunnySpawnHandler::BunniesIn(std::uint64_t guid) const {
  const auto found = m_bunniesInGUID.find(guid);
  // Looks up with find because operator[] would insert a zero entry, and HasBunnies, which tests
  // only for the key, would then report bunnies in an empty object.
  return found == m_bunniesInGUID.end() ? 0 : found->second;
}

// Places one chosen bunny outside the batch logic. It skips ObjectIsValidForBunny, raises no event
// and leaves the waiting flag as it is.
bool DustBunnySpawnHandler::AddBunnyForced(DrawnObject& object, std::string_view bunny, bool hidden) {
  const std::optional<std::int32_t> dust = DustValueOf(bunny);
  if (!dust) {
    WarnUnknownBunny(bunny);
    return false;
  }
  SaveData_DustBunnyItem item;
  item.objectId = object.GUID();
  item.bunny = std::string(bunny);
  item.dust = *dust;
  item.isHidden = hidden;
  item.levelId = DragonHouseManager::Services().CurrentLevelId();
  if (!AddBunny(item)) return false;
  DragonHouseManager::CurrentLevelBunnySaveData().o_bunniesData.push_back(item);
  RefreshMarker(item.objectId);
  return true;
}

// Clears markers, counts and record in one go, since any of them left behind would disagree with
// the others. The waiting flag is not changed, and the bunnies do not come out.
void DustBunnySpawnHandler::RemoveAllBunnies() {
  platform::Engine* engine = platform::Engine::Current();
  for (auto& [guid, handle] : m_visualizersByGuid)
    if (DragonHouse_TapsLeft_Visualizer* visualizer = handle.Get(); visualizer && engine)
      engine->Destroy(&visualizer->gameObject());
  m_visualizersByGuid.clear();
  m_bunniesInGUID.clear();
  DragonHouseManager::CurrentLevelBunnySaveData().ClearItems();
}

std::optional<std::pair<std::string, DragonHouseMPRangeEntryR0>> DustBunnySpawnHandler::GetCurrentMPRange() const {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config) return std::nullopt;
  const auto* pair = config->GetMPRangePair(DragonHouseManager::ActiveMoodPoints());
  if (!pair) return std::nullopt;
  // Hands out a copy, so the caller keeps no pointer into the configuration.
  return *pair;
}

// --- Releasing ---

bool DustBunnySpawnHandler::DoesReleaseBunnyOnTap(DrawnObject& object) {
  const std::uint64_t guid = object.GUID();
  if (!HasBunnies(guid)) return false;
  SaveData_DustBunnies& save = DragonHouseManager::CurrentLevelBunnySaveData();
  bool released = false;
  while (std::optional<SaveData_DustBunnyItem> item = save.ConsumeBunnyFor(guid)) {
    ReleaseBunny(object, *item);
    released = true;
    Log().Debug("released Bunny from item: " + object.gameObject().Name());
    const std::int32_t left = --m_bunniesInGUID[guid];
    RefreshMarker(guid);
    if (left <= 0) {
      if (auto found = m_visualizersByGuid.find(guid); found != m_visualizersByGuid.end()) {
        if (DragonHouse_TapsLeft_Visualizer* visualizer = found->second.Get())
          if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(&visualizer->gameObject());
        m_visualizersByGuid.erase(found);
      }
      // The key itself has to go, because HasBunnies looks at its presence and not at the number.
      m_bunniesInGUID.erase(guid);
    }
    if (DragonHouseManager::Services().IsInCamp() && DragonHouseManager::IsMayhemActive()) {
      DragonHouseManager::Services().SendMayhemFunnelEvent("release_bunny", object.PrefabName());
      DragonHouseManager::Services().SendMayhemFunnelEvent("collect_bunny", item->bunny.value_or(std::string()));
    }
    // Tested after each release, so the event carries the bunny that has just come out. Bunnies
    // still hidden elsewhere do not delay it, and nothing is raised while the next batch is
    // already awaited.
    if (!DragonHouseManager::BunniesWaitingToRespawn() && DragonHouseManager::GetVisibleBunniesCount() == 0) {
      if (auto* bus = DragonHouseManager::Services().EventBus())
        bus->RaiseEvent(SystemEventType::AllVisibleDustBunniesDiscovered, m_lastReleased);
    }
    if (!HasBunnies(guid)) return true;
  }
  Log().Error("Bunny not found for object {0}", std::to_string(guid));
  // The count no record backs is dropped with its marker, so the object is not asked again.
  if (auto found = m_visualizersByGuid.find(guid); found != m_visualizersByGuid.end()) {
    if (DragonHouse_TapsLeft_Visualizer* visualizer = found->second.Get())
      if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(&visualizer->gameObject());
    m_visualizersByGuid.erase(found);
  }
  m_bunniesInGUID.erase(guid);
  return released;
}

void DustBunnySpawnHandler::ReleaseBunny(DrawnObject& holder, const SaveData_DustBunnyItem& item) {
  // Reset first, so that a failed creation leaves an empty handle for the event instead of the
  // bunny of an earlier release.
  m_lastReleased = platform::Handle<DrawnObject>();
  const platform::Vector3 at = holder.Root().transform().position();
  DrawnObject* bunny = DrawnObject::CreateAtPointAndSwoopToFreeCell(holder.Site(), item.bunny.value_or(std::string()),
                                                                    platform::Vector2{at.x, at.y}, ItemSource::Untracked);
  if (bunny == nullptr) return;
  // The bunny templates carry the component; a kind made without one gets it here.
  if (bunny->gameObject().GetComponent<DustBunny>() == nullptr) bunny->gameObject().AddComponent<DustBunny>();
  platform::Transform& root = bunny->Root().transform();
  const platform::Vector3 position = root.position();
  // Puts the bunny at the holder's x and y but keeps its own z, so the swoop below starts from the
  // holder without changing the bunny's depth.
  root.SetPosition({at.x, at.y, position.z});
  ObjectPlacement::SwoopOffGridObjectToLocationInCellRadius(*bunny, 3.0f, platform::Vector2{at.x, at.y});
  m_lastReleased = bunny;
}

void DustBunnySpawnHandler::HandleMergeStart(DrawnObject& object) {
  // The listener is called for merging objects in general; those without a marker hold no bunny
  // and are left alone.
  if (!m_visualizersByGuid.contains(object.GUID())) return;
  DoesReleaseBunnyOnTap(object);
}

}  // namespace ashvale
