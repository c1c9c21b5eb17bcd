#pragma once

#include <string>
#include <vector>

#include "services/IAssignementsAdapter.h"

namespace ashvale {

// The local stand-in of the assignment adapter: every request completes at once with no
// assignments, and nothing is sent.
class MockVireqAssignementsAdapter final : public IAssignementsAdapter {
 public:
  platform::Task<Answer> GetAssignments(const std::string&, const std::vector<std::string>&,
                                        GameWideExperiments) override {
    co_return Answer(std::vector<ExperimentDataResponse>{});
  }
};

}  // namespace ashvale
