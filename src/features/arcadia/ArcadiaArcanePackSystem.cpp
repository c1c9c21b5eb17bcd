/*
 * Turns an arcane chest into relics on the board. The last digit of the chest's name gives a pack
 * level, the level gives a count per rarity from the experiment's contents or the built-in table,
 * and AddLootsToBundle draws that many relics from the pools into the chest's own bundle.
 * OpenArcanePack runs this path: it makes its checks before it changes anything, empties the
 * bundle onto the board or into an orb, raises OnArcaneChestOpened and destroys the chest last.
 * The pools must be created before anything is drawn from them.
 */
#include "features/arcadia/ArcadiaArcanePackSystem.h"

#include <chrono>
#include <random>
#include <utility>

#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/QuorHandler.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcaneChestContentData.h"
#include "game/Game.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaArcanePackSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaArcanePackSystem::Services>::Current();
}

// Fills only the empty members, so a set that brings its own seed or queue keeps it and takes the
// game's for the rest.
ArcadiaArcanePackSystem::Services Completed(ArcadiaArcanePackSystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaArcanePackSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.experimentContents)
    services.experimentContents = []() -> std::optional<std::vector<ArcadiaArcanePackSystem::Counts>> {
      const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
      if (!data || !data->ArcaneChestContentData) return std::nullopt;
      std::string error;
      const auto contents = ArcaneChestContentExperimentData::FromJson(*data->ArcaneChestContentData, &error);
      // Unreadable contents are reported and then treated like no experiment at all: the empty
      // result makes GetArcanePackLootCountPerPool take the fallback table.
      if (!contents) {
        platform::EngineLog::LogError("Arcadia: the experiment's arcane chest contents are unreadable (" + error +
                                      "); the built-in contents are used");
        ErrorReporting::RecordException("ArcaneChestContents", error);
        return std::nullopt;
      }
      return contents->GetChestContentsAsList();
    };
  if (!services.seed)
    services.seed = [] {
      return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    };
  return services;
}

void Refuse(const std::string& prefab, const std::string& why) {
  const std::string message = "Arcadia: the arcane chest " + prefab + " cannot be opened: " + why;
  platform::EngineLog::LogError(message);
  ErrorReporting::RecordException("OpenArcanePack", message);
}

}  // namespace

// Completes the installed set in place on first use; later calls find the members filled and
// return the same object.
const ArcadiaArcanePackSystem::Services& ArcadiaArcanePackSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.experimentContents || !services.seed) services = Completed(std::move(services));
  return services;
}

// The experiment is read once, here. Contents that change afterwards are not picked up by this
// system.
void ArcadiaArcanePackSystem::OnInit() {
  _packsData = GetServices().experimentContents();
}

// Reads one character only, so levels above 9 cannot be told apart: "Arcane_Chest_3" gives 3,
// while a name ending in "10" gives 0, which the count lookup then refuses.
std::optional<std::int32_t> ArcadiaArcanePackSystem::GetArcanePackLevel(std::string_view prefabName) {
  if (prefabName.empty()) return std::nullopt;
  const char last = prefabName.back();
  if (last < '0' || last > '9') return std::nullopt;
  return last - '0';
}

// Pack levels count from 1 and the list from 0. With the five built-in entries, level 5 reads
// index 4, {11, 8, 4}, and levels 0 and 6 give none. The fallback is stored in _packsData on the
// first call that finds it empty, so PacksData shows it from then on.
std::optional<ArcadiaArcanePackSystem::Counts> ArcadiaArcanePackSystem::GetArcanePackLootCountPerPool(std::int32_t packLevel) {
  if (!_packsData) _packsData = GetFallbackPackData();
  if (packLevel < 1 || packLevel > static_cast<std::int32_t>(_packsData->size())) return std::nullopt;
  return (*_packsData)[static_cast<std::size_t>(packLevel - 1)];
}

std::optional<ArcadiaArcanePackSystem::Counts> ArcadiaArcanePackSystem::GetArcanePackRewardSizes(std::string_view prefabName) {
  const std::optional<std::int32_t> level = GetArcanePackLevel(prefabName);
  return level ? GetArcanePackLootCountPerPool(*level) : std::nullopt;
}

// One row per pack level, in the order common, rare, legendary: level 3 is {9, 4, 0}, 13 relics
// with no legendary.
std::vector<ArcadiaArcanePackSystem::Counts> ArcadiaArcanePackSystem::GetFallbackPackData() {
  return {{7, 0, 0}, {8, 1, 0}, {9, 4, 0}, {10, 6, 1}, {11, 8, 4}};
}

void ArcadiaArcanePackSystem::AddLootsToBundle(LootBundle& bundle, const Counts& counts) {
  ArcadiaControlledRngSystem* rng = QuorHandler::GetSystem<ArcadiaControlledRngSystem>();
  if (!rng) return;
  // One generator serves all three rarities, so with the same seed, pools and counts the draw
  // repeats exactly; an installed seed makes an opening predictable in a test.
  std::mt19937_64 random(GetServices().seed());
  const ItemSource source = ItemSource::Custom(k_lootSource);
  const ArcadiaControlledRngSystem::Pool* pools[3] = {&rng->CommonPool(), &rng->RarePool(), &rng->LegendaryPool()};
  for (std::size_t rarity = 0; rarity < 3; ++rarity) {
    const ArcadiaControlledRngSystem::Pool& pool = *pools[rarity];
    // An empty pool has to be skipped before the range is built, as size() - 1 would wrap around
    // to a huge index. Its count is then not made up from another rarity.
    if (pool.empty()) continue;
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    // Each draw is independent and leaves the pool unchanged, so one chest can give the same relic
    // more than once. A count of zero or less draws nothing.
    for (std::int32_t i = 0; i < counts[rarity]; ++i) bundle.AddLoot(pool[pick(random)], source);
  }
}

// The source's type decides first; only when it is none of the three listed does the id of the
// shop basket still count as Shop. A null chest and other sources give Unknown.
LootOrbSourceID ArcadiaArcanePackSystem::GetArcaneChestLootOrbSource(const DrawnObject* chest) {
  if (!chest) return LootOrbSourceID::Unknown;
  const ItemSource& source = chest->Source();
  switch (source.Type) {
    case ItemSource::SourceType::RoyalPass: return LootOrbSourceID::RoyalPass;
    case ItemSource::SourceType::LiveEvent: return LootOrbSourceID::EventReward;
    case ItemSource::SourceType::Shop: return LootOrbSourceID::Shop;
    default: break;
  }
  return source.Id == ItemSource::CustomSourceShopV2Basket ? LootOrbSourceID::Shop : LootOrbSourceID::Unknown;
}

bool ArcadiaArcanePackSystem::OpenArcanePack(DrawnObject& chest) {
  const std::string prefab = chest.PrefabName();
  ArcadiaControlledRngSystem* rng = QuorHandler::GetSystem<ArcadiaControlledRngSystem>();
  if (!rng) {
    Refuse(prefab, "there are no relic pools");
    return false;
  }
  const std::optional<std::int32_t> level = GetArcanePackLevel(prefab);
  if (!level) {
    Refuse(prefab, "its name ends in no pack level");
    return false;
  }
  const std::optional<Counts> counts = GetArcanePackLootCountPerPool(*level);
  if (!counts) {
    Refuse(prefab, "the contents have no pack level " + std::to_string(*level));
    return false;
  }
  // Comes after the last check that can refuse the chest and before the draw, which reads the
  // pools as this call leaves them.
  rng->CreatePools();

  LootBundle& bundle = chest.CustomLootBundle();
  // Loot already in the chest's bundle would otherwise be dropped along with the relics drawn now.
  bundle.Clear();
  AddLootsToBundle(bundle, *counts);

  const LootOrbSourceID orbSource = GetArcaneChestLootOrbSource(&chest);
  const ItemSource source = ItemSource::Custom(k_lootSource);
  const platform::Vector3 at{chest.X(), chest.Y(), chest.Z()};
  std::vector<std::string> dropped;
  // Puts what the bundle holds into one orb, set at the chest's position before it swoops to a
  // free cell. If no orb comes back, nothing is placed and the opening goes on.
  const auto intoOneOrb = [&] {
    LootOrb* orb = LootOrb::Create(chest.Site(), bundle, source, orbSource, dropped);
    if (DrawnObject* orbObject = orb ? orb->Object() : nullptr) {
      orbObject->SetRootPosition(at);
      ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
    }
  };
  const MatchObjectDefinition* definition = chest.Definition();
  if (definition && definition->TapBehavior && definition->TapBehavior->UseLootOrb) {
    intoOneOrb();
  } else {
    const int items = bundle.Count();
    // The count is taken before the loop, which limits the tries to the number of relics drawn.
    // The first failed drop ends the loop, and what is still in the bundle goes into one orb
    // below.
    for (int i = 0; i < items; ++i) {
      const LootTableDrop::Outcome outcome = bundle.TryDrop_CheckFreeCells(source);
      if (!outcome.dropped) break;
      dropped.push_back(outcome.prefabName);
      outcome.dropped->SetRootPosition(at);
      ObjectPlacement::SwoopDropToFreeMetaCell(*outcome.dropped);
    }
    if (bundle.Count() > 0) intoOneOrb();
  }
  platform::EngineLog::Log("Arcadia: the arcane chest " + prefab + " opened into " + std::to_string(dropped.size()) +
                           " relics");

  // Raised while the chest still exists, because its source is read here; the event gets its own
  // copy of that source. Without a queue the chest opens all the same.
  if (Bus* bus = GetServices().eventBus())
    bus->RaiseEvent(SystemEventType::OnArcaneChestOpened,
                    BoxedValue::Box(SystemEventsDataModels::OnArcaneChestOpenedData(
                        definition, std::make_shared<const ItemSource>(chest.Source()), dropped)));
  // The selection is released before the chest is destroyed, so it is not left on an object that
  // is going away.
  if (chest.Selected()) chest.Deselect();
  chest.DestroyDrawnObject(DeathReasonID::Tapped);
  return true;
}

void ArcadiaArcanePackSystem::LogPoolContents() {
  ArcadiaControlledRngSystem* rng = QuorHandler::GetSystem<ArcadiaControlledRngSystem>();
  if (!rng) return;
  rng->CreatePools();
  const struct {
    const char* name;
    const ArcadiaControlledRngSystem::Pool& pool;
  } pools[] = {{"Common", rng->CommonPool()}, {"Rare", rng->RarePool()}, {"Legendary", rng->LegendaryPool()}};
  for (const auto& [name, pool] : pools) {
    // Each relic of a pool has the same chance, in percent: a pool of 40 gives 100 / 40 = 2.5. An
    // empty pool gives 0 instead of a division by zero.
    const double chance = pool.empty() ? 0.0 : 100.0 / static_cast<double>(pool.size());
    platform::EngineLog::LogError(std::string(name) + " Relics Pool Size: " + std::to_string(pool.size()) + " " + name +
                                  " Per Relic Chance: " + std::to_string(chance));
    for (const std::string& relic : pool) platform::EngineLog::LogError(relic);
  }
}

}  // namespace ashvale
