/*
 * Decides which board objects dragons may harvest, build or work on, and keeps their reservations
 * in one static map shared by these functions. Queries read the map through FindUse, which drops
 * stale entries and dead handles, while reservations write through UseOf, which makes an entry
 * when needed. A harvest reservation puts the dragon in both the harvester and the user list, a
 * build reservation in the user list alone. Harvest pays out the loot and spends a charge without
 * looking at the reservations, so callers reserve before it and release afterwards.
 */
#include "game/creatures/MonsterWorkTargets.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_Constructible.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/WorkableOn.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "economy/LootTable.h"
#include "game/creatures/Monster.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The reservations on one object. The size of harvesters is what counts against the kind's limit;
// users has no limit.
struct Use {
  // The object the reservations are on: a later object with the same GUID (a site restored from its
  // record, a replacement) starts without them.
  platform::Handle<const DrawnObject> object;
  std::vector<platform::Handle<Monster>> harvesters;
  std::vector<platform::Handle<Monster>> users;
};

// Built on the first call and kept between calls, so entries last until they are found stale or
// SceneChangeCleanup empties the map.
std::map<std::uint64_t, Use>& Uses() {
  static std::map<std::uint64_t, Use> uses;
  return uses;
}

// Drops handles whose dragon is gone; left in, they would go on filling harvest slots.
void Prune(std::vector<platform::Handle<Monster>>& list) {
  std::erase_if(list, [](const platform::Handle<Monster>& handle) { return handle.Get() == nullptr; });
}

// The reservations of the object, made when there are none; those left by an earlier object with
// the same GUID are dropped first, so they never block the object that has the GUID now.
Use& UseOf(const DrawnObject& object) {
  Use& use = Uses()[object.GUID()];
  // An entry just made by the lookup fails this test too, so new and outdated entries are set up
  // by the same branch.
  if (use.object.Get() != &object) {
    use = Use{};
    use.object = platform::Handle<const DrawnObject>(&object);
  }
  return use;
}

// Never adds an entry, so asking about an unreserved object leaves the map as it was. It can still
// erase an outdated entry, even though the object is const, so a pointer from an earlier call
// should not be kept across other calls.
Use* FindUse(const DrawnObject& object) {
  const auto it = Uses().find(object.GUID());
  if (it == Uses().end()) return nullptr;
  if (it->second.object.Get() != &object) {
    Uses().erase(it);
    return nullptr;
  }
  Prune(it->second.harvesters);
  Prune(it->second.users);
  return &it->second;
}

void Erase(std::vector<platform::Handle<Monster>>& list, const Monster& monster) {
  std::erase_if(list, [&monster](const platform::Handle<Monster>& handle) { return handle.Get() == &monster; });
}

bool Holds(const std::vector<platform::Handle<Monster>>& list, const Monster& monster) {
  return std::any_of(list.begin(), list.end(),
                     [&monster](const platform::Handle<Monster>& handle) { return handle.Get() == &monster; });
}

const Component_Constructible* BuildSite(const DrawnObject& object) {
  return object.gameObject().GetComponent<Component_Constructible>();
}

}  // namespace

// General use, harvest, build and work all pass through this test, so a change here affects all
// four.
bool MonsterWorkTargets::AvailableForGeneralUse(const DrawnObject& object) {
  return object.MatchState() == MatchStateID::Idle && !object.Dead();
}

namespace {

// The sheet's limit as it stands: 0 (an empty cell) takes no harvester at all.
std::size_t MaxHarvesters(const MatchObjectDefinition& definition) {
  // Clamped before the cast: a limit of -1 would otherwise turn into a huge unsigned number and
  // allow unlimited harvesters.
  return static_cast<std::size_t>(std::max(definition.MaxConcurrentHarvesters, 0));
}

bool HoldsAnAutonomousHarvester(const Use& use) {
  return std::any_of(use.harvesters.begin(), use.harvesters.end(), [](const platform::Handle<Monster>& handle) {
    return handle.Get() != nullptr && handle.Get()->AutonomyLevel == AutonomyLevelID::Autonomous;
  });
}

}  // namespace

// With a limit of 2 and two harvesters, one of them autonomous, a player-directed dragon gets true
// and an autonomous one false. True does not promise a slot, since the autonomous harvester may
// refuse to stop when the reservation is tried.
bool MonsterWorkTargets::HarvestSlotsAvailable(const DrawnObject& object, AutonomyLevelID autonomy) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition == nullptr) return false;
  const Use* use = FindUse(object);
  const std::size_t harvesters = use ? use->harvesters.size() : 0;
  if (harvesters < MaxHarvesters(*definition)) return true;
  // A full object: a player-directed dragon may still push an autonomous harvester off it.
  return autonomy == AutonomyLevelID::UserDirected && use != nullptr && HoldsAnAutonomousHarvester(*use);
}

bool MonsterWorkTargets::Harvest_IsAvailable(const DrawnObject& object, AutonomyLevelID autonomy) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition == nullptr || !definition->HarvestLoot()) return false;
  if (!AvailableForGeneralUse(object) || object.IsPlaceholder()) return false;
  const bool autonomous = autonomy == AutonomyLevelID::Autonomous;
  // These two conditions bind autonomous dragons alone; a player's order skips them.
  if (autonomous) {
    const BoardContext& context = object.Context();
    if (definition->HarvestRequiresDeadLand) {
      const Board* board = object.GetBoard();
      if (board == nullptr || !board->HasDeadCells()) return false;
    }
    if (definition->PreventHomeAutonomyHarvest && (context.Game().InAHomeArea() || context.Game().InAnEventArea()))
      return false;
  }
  if (!HarvestSlotsAvailable(object, autonomy)) return false;
  if (!object.HarvestTimeoutDone()) return false;
  if (definition->HarvestIsExhaustible()) {
    const Use* use = FindUse(object);
    const int harvesters = use ? static_cast<int>(use->harvesters.size()) : 0;
    // With no harvesters and no charges the object is refused to everyone. With 2 charges and 2
    // harvesters, the next test turns an autonomous dragon away, while a player-directed one
    // passes if a slot can be had.
    if (harvesters == 0 && object.HarvestChargesLeft() <= 0) return false;
    // Autonomous dragons never line up for more harvests than are left.
    if (autonomous && harvesters >= object.HarvestChargesLeft()) return false;
  }
  return true;
}

bool MonsterWorkTargets::TryReserveForHarvest(DrawnObject& object, Monster& dragon, AutonomyLevelID autonomy) {
  if (!Harvest_IsAvailable(object, autonomy)) return false;
  // Fetched after the availability test, so a refused dragon does not create an entry.
  Use& use = UseOf(object);
  Prune(use.harvesters);
  // A dragon that already holds a slot keeps that one, so repeated calls do not count it twice.
  if (Holds(use.harvesters, dragon)) return true;
  bool added = false;
  if (use.harvesters.size() < MaxHarvesters(*object.Definition())) {
    use.harvesters.emplace_back(&dragon);
    added = true;
  } else if (autonomy == AutonomyLevelID::UserDirected) {
    // The first autonomous harvester that can stop gives its slot up.
    const std::vector<platform::Handle<Monster>> harvesters = use.harvesters;
    // Walks a copy, because the list itself changes once a harvester is displaced.
    for (const auto& handle : harvesters) {
      Monster* harvester = handle.Get();
      if (harvester == nullptr || harvester == &dragon || harvester->AutonomyLevel != AutonomyLevelID::Autonomous) continue;
      // A harvester that cannot be interrupted keeps its slot, and the search moves on to the
      // next.
      if (!harvester->SetToIdleIfInterruptible(false)) continue;
      // Looked up again because setting the other dragon idle runs its own code, which may touch
      // the reservations. Erasing a dragon that is already out of a list does nothing.
      Use& after = UseOf(object);
      Erase(after.harvesters, *harvester);
      Erase(after.users, *harvester);
      after.harvesters.emplace_back(&dragon);
      added = true;
      break;
    }
  }
  if (!added) return false;
  // General use as well: an object that is no longer free takes no harvester, and leaves no trace.
  if (!TryReserveForGeneralUse(object, dragon)) {
    Erase(UseOf(object).harvesters, dragon);
    return false;
  }
  return true;
}

// Does nothing when the dragon holds no reservation, so it may be called more than once.
void MonsterWorkTargets::ReleaseFromHarvestReservation(DrawnObject& object, const Monster& dragon) {
  if (Use* use = FindUse(object)) {
    Erase(use->harvesters, dragon);
    Erase(use->users, dragon);
  }
}

// Adding a user twice leaves one entry, and the result is still true.
bool MonsterWorkTargets::TryReserveForGeneralUse(DrawnObject& object, Monster& user) {
  if (!AvailableForGeneralUse(object)) return false;
  Use& use = UseOf(object);
  if (!Holds(use.users, user)) use.users.emplace_back(&user);
  return true;
}

// Does not test availability itself. The time-out and the charge are applied even when no object
// is made, so a null result still counts as a harvest.
DrawnObject* MonsterWorkTargets::Harvest(DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition == nullptr) return nullptr;
  object.Context().Services().RegisterGameAction(BoardActionID::HarvestFrom, object, 1);
  std::optional<std::string> dropped;
  if (const std::shared_ptr<LootTable> loot = definition->HarvestLoot()) dropped = loot->DropPrefab();
  DrawnObject* made = nullptr;
  if (dropped && !dropped->empty()) {
    const MatchObjectDefinition* original = object.OriginalDefinition();
    // Falls back to the current definition's name when the object has no original one.
    const ItemSource source = ItemSource::FromHarvest(original != nullptr ? original->PrefabName : definition->PrefabName);
    made = DrawnObject::Create(object.Site(), *dropped, source);
    if (made != nullptr) {
      // Placed before its main initialization, so that step runs with the object already at its
      // position.
      made->SetRootPosition(object.Position2D());
      made->MainInitialization();
    }
  }
  if (definition->HarvestTimeoutSeconds > 0.0f) object.StartHarvestTimeout(definition->HarvestTimeoutSeconds);
  if (definition->HarvestIsExhaustible()) {
    // Stored before the shrink scale is refreshed and the count tested: 3 charges become 2 and the
    // object stays, 1 becomes 0 and it starts dying. The count never drops below 0.
    object.SetHarvestChargesLeft(std::max(object.HarvestChargesLeft() - 1, 0));
    object.RefreshShrinkScaleFromTapOrHarvest();
    if (object.HarvestChargesLeft() < 1)
      object.TrySetToSetToDying(DeathReasonID::HarvestedAway, Instakill::No, DrawnObject::k_timeToShrinkAndDie);
  }
  return made;
}

bool MonsterWorkTargets::Build_IsAvailable(const DrawnObject& object) {
  const Component_Constructible* site = BuildSite(object);
  return site != nullptr && !site->Done() && AvailableForGeneralUse(object);
}

// Availability is tested first, so an object that is no open build site gets no reservation entry.
bool MonsterWorkTargets::TryReserveForBuild(DrawnObject& object, Monster& user) {
  return Build_IsAvailable(object) && TryReserveForGeneralUse(object, user);
}

// Leaves the harvester list alone; a harvesting dragon needs ReleaseFromHarvestReservation to free
// its slot.
void MonsterWorkTargets::ReleaseFromUse(DrawnObject& object, const Monster& user) {
  if (Use* use = FindUse(object)) Erase(use->users, user);
}

bool MonsterWorkTargets::BuildingAvailableForWork(BoardRegistries& registries) {
  for (const auto& handle : registries.buildables)
    if (const DrawnObject* site = handle.Get(); site != nullptr && Build_IsAvailable(*site)) return true;
  return false;
}

bool MonsterWorkTargets::TryReserveABuildTarget(Monster& dragon, AutonomyLevelID autonomy) {
  // A copy, so drawing sites out of it leaves the registry whole. Each draw removes one element,
  // so the loop ends even when no site can be reserved.
  std::vector<platform::Handle<DrawnObject>> sites = dragon.Registries().buildables;
  while (!sites.empty()) {
    DrawnObject* site = Globals::RemoveRandomElement(sites).Get();
    if (site == nullptr || !TryReserveForBuild(*site, dragon)) continue;
    // Runs after the reservation is held, as the call expects a reserved object.
    dragon.InitiateBuildOnReservedObject(*site, autonomy);
    return true;
  }
  return false;
}

bool MonsterWorkTargets::WorkOnIsAvailable(const DrawnObject& object) {
  return AvailableForGeneralUse(object) && object.gameObject().GetComponent<WorkableOn>() != nullptr;
}

// An object without a work counter ignores the progress.
void MonsterWorkTargets::AddWorkProgress(DrawnObject& object, float progress) {
  if (WorkableOn* work = object.gameObject().GetComponent<WorkableOn>()) work->AddWorkProgress(progress);
}

// A breakable object needs only to be available; slots, time-outs and charges matter for the
// harvest part alone.
bool MonsterWorkTargets::HasActionsAvailable(const DrawnObject& object, AutonomyLevelID autonomy) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition != nullptr && definition->DragonBreakable && AvailableForGeneralUse(object)) return true;
  return Harvest_IsAvailable(object, autonomy) || Build_IsAvailable(object);
}

// Joins the object's own users with the reservations kept here; either is enough.
bool MonsterWorkTargets::HasUsers(const DrawnObject& object) {
  const Use* use = FindUse(object);
  return object.HasUsers() || (use != nullptr && (!use->users.empty() || !use->harvesters.empty()));
}

// Listed in the order the slots were taken, without nulls, since FindUse has just pruned the list.
// The pointers are not owned and should be used at once.
std::vector<Monster*> MonsterWorkTargets::Harvesters(const DrawnObject& object) {
  std::vector<Monster*> list;
  if (const Use* use = FindUse(object))
    for (const auto& handle : use->harvesters) list.push_back(handle.Get());
  return list;
}

// Any Use pointer or reference obtained earlier is invalid after this.
void MonsterWorkTargets::SceneChangeCleanup() {
  Uses().clear();
}

}  // namespace ashvale
