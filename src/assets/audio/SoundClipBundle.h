#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/audio/SoundIds.h"

namespace ashvale {

// One entry of the sound table: a SoundClipId member name and the clip's built-in resource name.
struct SoundClip {
  std::string id;
  std::string resourceName;
};

// One entry of the bundle table: a SoundBundleId member name and its interchangeable clips.
struct SoundClipBundle {
  std::string id;
  std::vector<std::string> resourceNames;
  // The next name a Sequential play takes; kept with the entry from play to play.
  std::int32_t m_nextIndexForSequentialPlay = 0;

  // The resource name to play; empty when the bundle has no names. BasedOnItemLevel takes
  // (itemLevel - 1) modulo the count; levels below 1 wrap from the end.
  std::string GetClipResourceName(SoundBundleMode mode, std::int32_t itemLevel);
  void ResetSequence() { m_nextIndexForSequentialPlay = 0; }
};

}  // namespace ashvale
