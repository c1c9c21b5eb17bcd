#pragma once

#include <cstdint>

namespace ashvale {

// The kind of event a level belongs to; a dragon-house level's map has zones.
enum class EventTypeID : std::int32_t {
  NONE = 0,
  Type1_ResourceCollection = 1,
  Type2_ScorePuzzle = 2,
  DragonHouse = 3,
};

}  // namespace ashvale
