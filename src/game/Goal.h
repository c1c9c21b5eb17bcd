#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The goal chains of camps and event levels; NONE for a goal outside any chain.
enum class GoalChainID : std::int32_t {
  NONE = -1,
  A = 0,
  B = 1,
  C = 2,
};

// One objective of a level: what its level's star counts and chains read of it. The goal loader
// builds goals from the goal sheet and attaches them to their level's data.
class Goal {
 public:
  // Identifies the goal within its level and in the save file.
  std::string LocalID;
  GoalChainID ChainID = GoalChainID::NONE;
  // 1-based position of the goal in its chain, set when it joins the chain.
  std::int32_t ChainQuestNumber = 0;
  bool m_completed = false;
};

}  // namespace ashvale
