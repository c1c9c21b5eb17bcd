#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {

// The realm's experiment record ("av_arcadia"): whether the realm exists for this player, its camp
// beacon, and the records of the realm's reward overrides, arcane chests and shop. Each record member
// may come as an object or as a text holding the object's JSON (NestedJsonConverter). The reward,
// chest and shop records are kept as their JSON objects for the features that read them.
struct ArcadiaExperimentData {
  bool IsFeatureEnabled = false;                             // "featureEnabled"
  std::optional<FeatureBeaconExperiment> BeaconData;         // "beacon"
  std::optional<nlohmann::json> SeasonRewardsData;           // "seasonRewardsData"
  std::optional<nlohmann::json> GrindingEventRewardsData;    // "grindingEventRewardsData"
  std::optional<nlohmann::json> ArcaneChestContentData;      // "arcaneChestContentData"
  std::optional<nlohmann::json> ShopData;                    // "shopData"
};

// Reads the record (property names matched ignoring case, unknown ones ignored, null as absent); a
// value of the wrong shape, or a text that is no JSON document, throws ExperimentConfigError naming
// the path, for example "av_arcadia.beacon.DpThreshold".
ArcadiaExperimentData ReadArcadiaExperimentData(const nlohmann::json& value, const std::string& where);

}  // namespace ashvale
