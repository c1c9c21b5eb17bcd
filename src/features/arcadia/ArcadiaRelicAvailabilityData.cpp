/*
 * Builds a lookup from fog name to chain-head relic and rarity in one pass over the object
 * definitions, and hands out the same map from then on.
 */
#include "features/arcadia/ArcadiaRelicAvailabilityData.h"

#include "board/data/MatchObjectDefinition.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

const ArcadiaRelicAvailabilityData::RelicMap& ArcadiaRelicAvailabilityData::CreateRelicMapData() {
  RelicMap& map = ContextSlot<ArcadiaRelicAvailabilityData>::Current().m_map;
  // An empty map counts as not built: if no definition qualified, the next call walks the
  // definitions again instead of keeping an empty answer.
  if (map.Count() > 0) return map;
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || definition->ChainPosition != 1 || !ArcadiaUtils::IsRelicObject(definition->PrefabName)) continue;
    if (definition->RequiredFogDiscovery.empty()) continue;
    // A relic without a rarity entry is still listed, as Common.
    const RarityID rarity = definition->Rarity ? definition->Rarity->Rareness : RarityID::Common;
    if (const auto* held = map.Find(definition->RequiredFogDiscovery)) {
      platform::EngineLog::LogError("Arcadia: the relic fog " + definition->RequiredFogDiscovery + " is named by " +
                                    held->first + " and " + definition->PrefabName + "; " + held->first + " is kept");
      continue;
    }
    map.Add(definition->RequiredFogDiscovery, {definition->PrefabName, rarity});
  }
  return map;
}

}  // namespace ashvale
