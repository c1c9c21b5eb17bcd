#pragma once

#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "core/Rarity.h"
#include "core/UberDictionary.h"

namespace ashvale {

// Which relic a relic fog holds: the chain-head relic (chain position 1) of every relic chain, by the
// name of the relic fog it belongs to, with its rarity. Built from the object definitions on first
// use and kept for the life of the game context's instance (ContextSlot); a fog named by a second
// chain head keeps the first (logged).
class ArcadiaRelicAvailabilityData {
 public:
  using RelicMap = UberDictionary<std::string, std::pair<std::string, RarityID>>;
  static const RelicMap& CreateRelicMapData();

 private:
  RelicMap m_map{"mapOfRelics", "ArcadiaRelicAvailabilityData"};
};

}  // namespace ashvale
