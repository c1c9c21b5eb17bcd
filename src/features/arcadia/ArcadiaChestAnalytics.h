#pragma once

#include <string>
#include <vector>

namespace ashvale {

class MatchObjectDefinition;
struct ItemSource;

// "arcadia_chest" of an arcane chest claimed ("claim") or opened ("open"), at the saved arcane
// level (0 without the realm's save system), with the loot it dropped when opened.
void SendArcaneChestEvent(const std::string& type, const MatchObjectDefinition* chest, const ItemSource& source,
                          const std::vector<std::string>* droppedLoots);

}  // namespace ashvale
