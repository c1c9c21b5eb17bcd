#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ashvale {

// The attributes an offer request carries about the player, in the order they were added.
using CRMAttributeMap = nlohmann::ordered_map<std::string, nlohmann::ordered_json>;
// One assignment asked for with a request, e.g. {"experiment": "av_level_complete_offer"}.
using CRMAssignment = std::map<std::string, std::string>;
using CRMAssignmentList = std::vector<CRMAssignment>;

}  // namespace ashvale
