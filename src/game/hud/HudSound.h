#pragma once

#include <functional>

#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"

namespace ashvale {

// The sounds of the HUD's buttons: through the audio manager, or through a listener that takes
// their place (tests hear them there).
struct HudSound {
  static inline std::function<void(SoundClipId)> Listener;
  static void Play(SoundClipId id) {
    if (Listener) {
      Listener(id);
      return;
    }
    AudioManager::Play(id);
  }
  // At an interface element: the sound is heard where the element shows.
  static void PlayAtGui(SoundClipId id, platform::GameObject* uiObject) {
    if (Listener || !uiObject) {
      Play(id);
      return;
    }
    AudioManager::PlayAtGui(id, *uiObject);
  }
};

}  // namespace ashvale
