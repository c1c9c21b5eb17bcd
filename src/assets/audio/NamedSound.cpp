/*
 * Resolves a sound name to a bundle or clip id and passes it to the audio manager, at the camera
 * or at a position.
 */
#include "assets/audio/NamedSound.h"

#include "assets/audio/AudioClipRef.h"
#include "assets/audio/AudioManager.h"

namespace ashvale {

void NamedSound::Play(std::string_view name, SoundBundleMode mode) {
  const AudioClipBundleRef ref(name);
  if (ref.IsBundle) {
    // An undefined id stops here and never reaches the manager.
    if (ref.SoundBundleId != SoundBundleId::Undefined) AudioManager::Play(ref.SoundBundleId, mode);
  } else if (ref.SoundClipId != SoundClipId::Undefined) {
    AudioManager::Play(ref.SoundClipId);
  }
}

void NamedSound::PlayAt(std::string_view name, platform::GameObject* source, const platform::Vector3& position,
                        SoundBundleMode mode, std::int32_t itemLevel) {
  const AudioClipBundleRef ref(name);
  if (ref.IsBundle) {
    if (ref.SoundBundleId != SoundBundleId::Undefined)
      AudioManager::PlayAt(ref.SoundBundleId, mode, source, position, itemLevel);
  } else if (ref.SoundClipId != SoundClipId::Undefined) {
    // The mode and item level matter only to bundles, so a single clip drops them.
    AudioManager::PlayAt(ref.SoundClipId, source, position);
  }
}

}  // namespace ashvale
