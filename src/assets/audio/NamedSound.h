#pragma once

#include <cstdint>
#include <string_view>

#include "assets/audio/SoundIds.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// Sounds named as the data sheets and the board name them, played through the audio manager: a
// name containing "Bundle" is a sound bundle, any other a single clip. A name that is neither is
// reported on the log (by its reference) and plays nothing.
class NamedSound {
 public:
  // Once at the camera; a bundle in the given mode.
  static void Play(std::string_view name, SoundBundleMode mode = SoundBundleMode::Random);
  // Once at the world position, following the source object while it is live; a bundle in the
  // given mode with the item level.
  static void PlayAt(std::string_view name, platform::GameObject* source, const platform::Vector3& position,
                     SoundBundleMode mode = SoundBundleMode::Random, std::int32_t itemLevel = 0);
};

}  // namespace ashvale
