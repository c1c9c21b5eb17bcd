#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/SoundClipBundle.h"
#include "assets/audio/SoundIds.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_PlayingAudio;

// Plays the game's sound effects by id: once at the camera, at an interface element or at a place
// in the world, or in a loop following an object. Clips come from the built-in resources (never from
// a bundle) by the resource names of the scene's sound tables and stay loaded until the scene is
// left. Each play is a new player made from the "AudioPlayer3D" template. One manager per scene;
// the static operations do nothing while there is none or the sound is off. Main thread only.
class AudioManager final : public platform::Component {
 public:
  static constexpr std::string_view k_prefabName_AudioPlayer3D = "AudioPlayer3D";

  AudioManager() : Component(platform::Ticks::None) {}

  // The live manager, none while there is none.
  static AudioManager* Instance() { return s_instance.Get(); }
  // The sound switch; set from the saved settings and by the settings dialog.
  static inline bool IsSoundOn = true;

  // Registers the effect player template with the engine (an audio source at that volume and a
  // player), unless the engine has one of that name already.
  static void RegisterPlayerTemplate(platform::Engine& engine, float volume = 1.0f);

  // The sound tables of the scene.
  void SetSoundTables(std::vector<SoundClip> clips, std::vector<SoundClipBundle> bundles);
  const std::vector<SoundClipBundle>& SoundClipBundles() const { return _soundClipBundles; }

  static void Play(SoundClipId id);
  static void Play(SoundBundleId id, SoundBundleMode mode);
  // At the world position of an interface object (its own world position: there is no separate
  // interface camera here).
  static void PlayAtGui(SoundClipId id, platform::GameObject& uiObject);
  static void PlayAtGui(SoundBundleId id, SoundBundleMode mode, platform::GameObject& uiObject, std::int32_t itemLevel);
  static void PlayAt(SoundClipId id, platform::GameObject* sourceObject, const platform::Vector3& worldPosition);
  static void PlayAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject,
                     const platform::Vector3& worldPosition, std::int32_t itemLevel);
  // The loop id (from 2 upwards), or -1 when nothing was started.
  static std::int32_t LoopAt(SoundClipId id, platform::GameObject* sourceObject);
  static std::int32_t LoopAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject);
  // Ids below 0 are ignored; works whatever the sound switch says.
  static void StopLoop(std::int32_t loopId);
  // Running sounds keep playing.
  static void ToggleSound(bool on) { IsSoundOn = on; }
  static void ResetSequentialPlayIndicesForAllBundles();
  // A player has finished: a finished loop is forgotten.
  static void AudioStopped(Component_PlayingAudio& player);
  // Unloads every loaded clip and empties the table; needs no manager. Run when a scene is left.
  static void UnloadAllClips();
  // The name of the first clip id whose resource name contains the text; empty when none does.
  static std::string GetClipFromResourceName(std::string_view text);

  // The clips loaded so far, by resource name.
  static const std::map<std::string, std::shared_ptr<platform::AudioClip>, std::less<>>& LoadedClips() {
    return _loadedClips;
  }
  // The players of running loops, by loop id.
  const std::map<std::int32_t, platform::Handle<Component_PlayingAudio>>& LoopedSounds() const {
    return m_loopedSounds;
  }

  void PlaySoundAtPosition(SoundClipId id, platform::GameObject* sourceObject, const platform::Vector2& worldPosition);
  void PlayBundleAtPosition(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject,
                            const platform::Vector2& worldPosition, std::int32_t itemLevel);
  std::int32_t LoopSoundAt(SoundClipId id, platform::GameObject* sourceObject);
  std::int32_t LoopBundleAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The clip of the id's table entry; none (with an error line) when it cannot be had.
  std::shared_ptr<platform::AudioClip> LoadAudioClipWithId(SoundClipId id);
  std::shared_ptr<platform::AudioClip> LoadClipFromResources(const std::string& resourceName);
  SoundClipBundle* GetSoundClipBundle(SoundBundleId id);
  void PlayAudioClip(std::shared_ptr<platform::AudioClip> clip, platform::GameObject* sourceObject,
                     const platform::Vector2& worldPosition);
  std::int32_t LoopAudioClipAt(std::shared_ptr<platform::AudioClip> clip, platform::GameObject* sourceObject);
  static bool CameraPosition(platform::Vector2& out);

  static inline platform::Handle<AudioManager> s_instance;
  static inline std::map<std::string, std::shared_ptr<platform::AudioClip>, std::less<>> _loadedClips;

  std::int32_t m_currentLoopClipGuid = 1;
  std::map<std::int32_t, platform::Handle<Component_PlayingAudio>> m_loopedSounds;
  std::vector<SoundClip> _soundClips;
  std::vector<SoundClipBundle> _soundClipBundles;
};

}  // namespace ashvale
