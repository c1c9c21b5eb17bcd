#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale {

// The error of one assignment entry (JSON "code", "message").
struct VireqAssignmentsError {
  std::string code;
  std::string message;
};

// One entry of an assignments answer (JSON "error", "experiment", "variant", "variables").
struct ExperimentDataResponse {
  std::optional<VireqAssignmentsError> Error;
  std::string ExperimentId;
  std::optional<std::string> Variant;
  nlohmann::json Variables = nlohmann::json::object();  // a JSON object
};

}  // namespace ashvale
