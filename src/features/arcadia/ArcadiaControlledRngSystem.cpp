/*
 * Builds the lists of relic names by rarity from the relic fogs that are no longer hidden on the
 * played board. CreatePools runs the whole chain: fog goals become a list of fog names, and each
 * name is looked up in the availability map for its relic and rarity. The steps pass data through
 * the member lists, so their order matters, and the lists hold the last result until the next
 * rebuild or clear.
 */
#include "features/arcadia/ArcadiaControlledRngSystem.h"

#include <algorithm>
#include <utility>

#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Component_RelicFogArea.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "core/ContextSlot.h"
#include "features/arcadia/ArcadiaRelicAvailabilityData.h"
#include "features/arcadia/ArcadiaUtils.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaControlledRngSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaControlledRngSystem::Services>::Current();
}

ArcadiaControlledRngSystem::Services Completed(ArcadiaControlledRngSystem::Services services) {
  if (!services.relicFogGoals)
    services.relicFogGoals = [] {
      std::vector<ArcadiaControlledRngSystem::RelicFogGoal> goals;
      // The board is read from the slot when the function runs, not captured, so a later UseBoard
      // takes effect without filling the services again.
      const Board* board = InstalledServices().board.Played();
      if (!board) return goals;
      const FogMap* relicMap = board->GetRelicFogMap();
      for (const auto& goal : board->Context().Fog().FogGoals()) {
        if (!goal || !ArcadiaUtils::IsRelicFog(goal->FogGoalGroup())) continue;
        // Without a map or a matching area the pointer is null and hidden is false, so
        // SetUnlockedFogs counts that fog as discovered.
        const auto* area = relicMap ? dynamic_cast<const Component_RelicFogArea*>(relicMap->GetFogArea(goal->FogGoalGroup())) : nullptr;
        goals.push_back({goal->FogGoalGroup(), area && area->GetState() == Component_RelicFogArea::RelicFogState::HIDDEN});
      }
      return goals;
    };
  return services;
}

}  // namespace

const ArcadiaControlledRngSystem::Services& ArcadiaControlledRngSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.relicFogGoals) services = Completed(std::move(services));
  return services;
}

void ArcadiaControlledRngSystem::UseBoard(PlayedBoard board) {
  InstalledServices().board = std::move(board);
}

void ArcadiaControlledRngSystem::CreatePools() {
  ClearPools();
  SetUnlockedFogs();
  // Defaults go in after the clear and ahead of the discovered relics, so each pool starts with
  // its default and is not empty after a rebuild.
  AddDefaultRelicsToPools();
  AddRelicsToPools();
}

void ArcadiaControlledRngSystem::ClearPools() {
  _commonRelicPool.clear();
  _rareRelicPool.clear();
  _legendaryRelicPool.clear();
  _discoveredRelicFogs.clear();
}

void ArcadiaControlledRngSystem::SetUnlockedFogs() {
  _discoveredRelicFogs.clear();
  // Locked, unlocking and opened areas count; only a hidden one keeps its relic out.
  for (const RelicFogGoal& goal : GetServices().relicFogGoals()) {
    if (goal.hidden) continue;
    const std::string name = FogGroupIDName(goal.group);
    // If two goals share a group, its name is kept once.
    if (std::find(_discoveredRelicFogs.begin(), _discoveredRelicFogs.end(), name) == _discoveredRelicFogs.end())
      _discoveredRelicFogs.push_back(name);
  }
}

void ArcadiaControlledRngSystem::AddDefaultRelicsToPools() {
  AddRelicToPool(_commonRelicPool, k_defaultCommonRelic);
  AddRelicToPool(_rareRelicPool, k_defaultRareRelic);
  AddRelicToPool(_legendaryRelicPool, k_defaultLegendaryRelic);
}

void ArcadiaControlledRngSystem::AddRelicsToPools() {
  const ArcadiaRelicAvailabilityData::RelicMap& relics = ArcadiaRelicAvailabilityData::CreateRelicMapData();
  // A fog without an entry in the map adds nothing. One whose relic is Rare and named
  // Winter_Dragon_Relic_1 leaves the rare pool unchanged, since the default already holds that
  // name.
  for (const std::string& fog : _discoveredRelicFogs)
    if (const auto* relic = relics.Find(fog)) AddRelicToPool(MatchRarityPool(relic->second), relic->first);
}

ArcadiaControlledRngSystem::Pool& ArcadiaControlledRngSystem::MatchRarityPool(RarityID rarity) {
  switch (rarity) {
    case RarityID::Rare: return _rareRelicPool;
    case RarityID::Legendary: return _legendaryRelicPool;
    default: return _commonRelicPool;
  }
}

void ArcadiaControlledRngSystem::AddRelicToPool(Pool& pool, const std::string& prefabName) {
  if (std::find(pool.begin(), pool.end(), prefabName) == pool.end()) pool.push_back(prefabName);
}

}  // namespace ashvale
