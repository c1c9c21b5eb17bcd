#pragma once

#include <cstdint>

namespace ashvale {

// A yes/no switch that may be left unset.
enum class YesNoUnsetID : std::int32_t { UNSET = 0, Yes = 1, No = 2 };

// Where a fade transition stands.
enum class UIStateTransitionID : std::int32_t {
  DelayBeforeTransitionIn = 0,
  TransitionIn = 1,
  DelayBeforeTransitionOut = 2,
  TransitionOut = 3,
  FullyVisible = 4,
  FullyHidden = 5,
};

}  // namespace ashvale
