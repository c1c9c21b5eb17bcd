#include "game/creatures/MonsterWorkTargets.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Component_Constructible.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "economy/LootTable.h"
#include "game/creatures/Monster.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

struct Use {
  // The object the reservations are on: a later object with the same GUID (a site restored from its
  // record, a replacement) starts without them.
  platform::Handle<const DrawnObject> object;
  std::vector<platform::Handle<Monster>> harvesters;
  std::vector<platform::Handle<Monster>> users;
};

std::map<std::uint64_t, Use>& Uses() {
  static std::map<std::uint64_t, Use> uses;
  return uses;
}

void Prune(std::vector<platform::Handle<Monster>>& list) {
  std::erase_if(list, [](const platform::Handle<Monster>& handle) { return handle.Get() == nullptr; });
}

// The reservations of the object, made when there are none; those left by an earlier object with
// the same GUID are dropped first, so they never block the object that has the GUID now.
Use& UseOf(const DrawnObject& object) {
  Use& use = Uses()[object.GUID()];
  if (use.object.Get() != &object) {
    use = Use{};
    use.object = platform::Handle<const DrawnObject>(&object);
  }
  return use;
}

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

bool MonsterWorkTargets::AvailableForGeneralUse(const DrawnObject& object) {
  return object.MatchState() == MatchStateID::Idle && !object.Dead();
}

bool MonsterWorkTargets::Harvest_IsAvailable(const DrawnObject& object, AutonomyLevelID autonomy) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition == nullptr || !definition->HarvestLoot()) return false;
  if (object.MatchState() != MatchStateID::Idle || object.IsPlaceholder()) return false;
  if (definition->HarvestRequiresDeadLand != object.Dead()) return false;
  const bool autonomous = autonomy == AutonomyLevelID::Autonomous;
  if (autonomous && definition->PreventHomeAutonomyHarvest && Board::SceneContext().Game().InAHomeArea()) return false;
  if (definition->HarvestIsExhaustible() && object.HarvestChargesLeft() <= 0) return false;
  const Use* use = FindUse(object);
  const std::size_t harvesters = use ? use->harvesters.size() : 0;
  const std::size_t limit = static_cast<std::size_t>(std::max(definition->MaxConcurrentHarvesters, 1));
  if (harvesters < limit) return true;
  // A full object: a player-directed dragon may still push an autonomous harvester off it.
  if (autonomous || use == nullptr) return false;
  return std::any_of(use->harvesters.begin(), use->harvesters.end(), [](const platform::Handle<Monster>& handle) {
    return handle.Get() != nullptr && handle.Get()->AutonomyLevel == AutonomyLevelID::Autonomous;
  });
}

bool MonsterWorkTargets::TryReserveForHarvest(DrawnObject& object, Monster& dragon, AutonomyLevelID autonomy) {
  if (!Harvest_IsAvailable(object, autonomy)) return false;
  Use& use = UseOf(object);
  Prune(use.harvesters);
  if (Holds(use.harvesters, dragon)) return true;
  const std::size_t limit = static_cast<std::size_t>(std::max(object.Definition()->MaxConcurrentHarvesters, 1));
  if (use.harvesters.size() >= limit) {
    // Only a player-directed reserve gets here: the first autonomous harvester that can stop gives
    // its slot up.
    Monster* displaced = nullptr;
    for (const auto& handle : use.harvesters) {
      Monster* harvester = handle.Get();
      if (harvester != nullptr && harvester->AutonomyLevel == AutonomyLevelID::Autonomous) {
        displaced = harvester;
        break;
      }
    }
    if (displaced == nullptr || !displaced->SetToIdleIfInterruptible(false)) return false;
    Erase(use.harvesters, *displaced);
  }
  use.harvesters.emplace_back(&dragon);
  return true;
}

void MonsterWorkTargets::ReleaseFromHarvestReservation(DrawnObject& object, const Monster& dragon) {
  if (Use* use = FindUse(object)) Erase(use->harvesters, dragon);
}

DrawnObject* MonsterWorkTargets::Harvest(DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition == nullptr) return nullptr;
  Board::SceneContext().Services().RegisterGameAction(BoardActionID::HarvestFrom, object, 1);
  std::optional<std::string> dropped;
  if (const std::shared_ptr<LootTable> loot = definition->HarvestLoot()) dropped = loot->DropPrefab();
  DrawnObject* made = nullptr;
  if (dropped && !dropped->empty()) {
    made = DrawnObject::Create(*dropped, object.Source());
    if (made != nullptr) {
      made->SetRootPosition(object.Position2D());
      made->MainInitialization();
    }
  }
  if (definition->HarvestIsExhaustible()) {
    object.SetHarvestChargesLeft(std::max(object.HarvestChargesLeft() - 1, 0));
    object.RefreshShrinkScaleFromTapOrHarvest();
    if (object.HarvestChargesLeft() <= 0) object.TrySetToSetToDying(DeathReasonID::HarvestedAway);
  }
  return made;
}

bool MonsterWorkTargets::Build_IsAvailable(const DrawnObject& object) {
  const Component_Constructible* site = BuildSite(object);
  if (site == nullptr || site->Done() || !AvailableForGeneralUse(object)) return false;
  const Use* use = FindUse(object);
  return use == nullptr || use->users.empty();
}

bool MonsterWorkTargets::TryReserveForBuild(DrawnObject& object, Monster& user) {
  if (!Build_IsAvailable(object)) return false;
  UseOf(object).users.emplace_back(&user);
  return true;
}

void MonsterWorkTargets::ReleaseFromUse(DrawnObject& object, const Monster& user) {
  if (Use* use = FindUse(object)) Erase(use->users, user);
}

bool MonsterWorkTargets::BuildingAvailableForWork() {
  for (const auto& handle : DrawnObject::Buildables())
    if (const DrawnObject* site = handle.Get(); site != nullptr && Build_IsAvailable(*site)) return true;
  return false;
}

bool MonsterWorkTargets::TryReserveABuildTarget(Monster& dragon, AutonomyLevelID autonomy) {
  std::vector<platform::Handle<DrawnObject>> sites = DrawnObject::Buildables();
  while (!sites.empty()) {
    DrawnObject* site = Globals::RemoveRandomElement(sites).Get();
    if (site == nullptr || !TryReserveForBuild(*site, dragon)) continue;
    dragon.InitiateBuildOnReservedObject(*site, autonomy);
    return true;
  }
  return false;
}

bool MonsterWorkTargets::WorkOnIsAvailable(const DrawnObject& /*object*/) {
  return false;
}

bool MonsterWorkTargets::HasActionsAvailable(const DrawnObject& object, AutonomyLevelID autonomy) {
  const MatchObjectDefinition* definition = object.Definition();
  if (definition != nullptr && definition->DragonBreakable && AvailableForGeneralUse(object)) return true;
  return Harvest_IsAvailable(object, autonomy) || Build_IsAvailable(object);
}

bool MonsterWorkTargets::HasUsers(const DrawnObject& object) {
  const Use* use = FindUse(object);
  return object.HasUsers() || (use != nullptr && (!use->users.empty() || !use->harvesters.empty()));
}

std::vector<Monster*> MonsterWorkTargets::Harvesters(const DrawnObject& object) {
  std::vector<Monster*> list;
  if (const Use* use = FindUse(object))
    for (const auto& handle : use->harvesters) list.push_back(handle.Get());
  return list;
}

void MonsterWorkTargets::SceneChangeCleanup() {
  Uses().clear();
}

}  // namespace ashvale
