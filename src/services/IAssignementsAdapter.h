#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "services/ExperimentDataResponse.h"

namespace ashvale {

// Whether an assignments request also asks for every game-wide experiment.
enum class GameWideExperiments { No, Yes };

// Where the experiment resolver gets the player's experiment assignments.
class IAssignementsAdapter {
 public:
  using Answer = std::optional<std::vector<ExperimentDataResponse>>;

  virtual ~IAssignementsAdapter() = default;
  // The assignments of the experiments (and, when asked, the game-wide ones) for the player id;
  // none when the answer carried no data.
  virtual platform::Task<Answer> GetAssignments(const std::string& bxid, const std::vector<std::string>& experiments,
                                                GameWideExperiments global) = 0;
};

}  // namespace ashvale
