#pragma once

#include <string>

namespace ashvale {

class MatchObjectDefinition;

// The shared scene template of dragons of that definition: "Dragon_Generic_<n>_Root" with n the
// chain position less one, modulo 5 (never negative: chain position 0 gives 4), kept within 1 to
// 4. Board creation, the dragons and the template pictures all use this one rule.
std::string GenericDragonBasePrefabName(const MatchObjectDefinition& definition);

}  // namespace ashvale
