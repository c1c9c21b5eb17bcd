#pragma once

namespace ashvale {

// Where the experiment resolver gets the player's experiment assignments.
class IAssignementsAdapter {
 public:
  virtual ~IAssignementsAdapter() = default;
};

}  // namespace ashvale
