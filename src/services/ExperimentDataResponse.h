#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale {

// One entry of an assignments answer (JSON "error", "experiment", "variant", "variables").
struct ExperimentDataResponse {
  std::optional<std::string> Error;
  std::string ExperimentId;
  std::optional<std::string> Variant;
  nlohmann::json Variables = nlohmann::json::object();  // a JSON object
};

}  // namespace ashvale
