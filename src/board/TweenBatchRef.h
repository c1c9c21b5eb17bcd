#pragma once

#include <cstdint>

namespace ashvale {

// A tween run by a TweenBatch (board/ObjectTween.h): its entry there, valid while the generation is
// that entry's.
struct TweenBatchRef {
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
  std::uint32_t slot = kNone;
  std::uint32_t generation = 0;
};

}  // namespace ashvale
