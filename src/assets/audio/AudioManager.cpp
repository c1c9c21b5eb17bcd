/*
 * Plays sounds by id through short-lived player objects. The static calls check the sound switch
 * and the current manager, then pass to the member functions, which look the id up in the sound
 * tables, fetch the clip through a cache and create a player from the template. Loops are also
 * entered in a map under a fresh id, which StopLoop uses to end them and AudioStopped clears when
 * they finish. The clip cache is static and outlives any one manager, whereas tables and loops
 * belong to the instance.
 */
#include "assets/audio/AudioManager.h"

#include <utility>

#include "assets/audio/Component_PlayingAudio.h"
#include "core/GlobalsSceneUtils.h"
#include "net/Logger.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.AudioManager");
  return s_log;
}

// Live: there and not unloaded.
bool IsLive(const std::shared_ptr<platform::AudioClip>& clip) {
  return clip && clip->IsLoaded();
}

}  // namespace

void AudioManager::RegisterPlayerTemplate(platform::Engine& engine, float volume) {
  // The first registration wins: a later call with another volume changes nothing.
  if (engine.HasTemplate(k_prefabName_AudioPlayer3D)) return;
  engine.RegisterTemplate(std::string(k_prefabName_AudioPlayer3D), [volume](platform::GameObject& object) {
    object.AddComponent<platform::AudioSource>()->SetVolume(volume);
    object.AddComponent<Component_PlayingAudio>();
  });
}

void AudioManager::Awake() {
  // A second manager is reported but still takes over as the current one.
  if (s_instance && s_instance.Get() != this) Log().Error("[AudioManager] Instance already exists!");
  s_instance = this;
}

void AudioManager::OnDestroy() {
  // Only the current manager clears the handle; if a newer one has already taken over, destroying
  // the older must not unset it.
  if (s_instance.Get() == this) s_instance.Reset();
}

void AudioManager::SetSoundTables(std::vector<SoundClip> clips, std::vector<SoundClipBundle> bundles) {
  // Replacing the tables also replaces the bundles' sequence state and invalidates pointers
  // obtained from GetSoundClipBundle.
  _soundClips = std::move(clips);
  _soundClipBundles = std::move(bundles);
}

bool AudioManager::CameraPosition(platform::Vector2& out) {
  platform::Camera* camera = GlobalsSceneUtils::GetMainCamera();
  // Without a main camera there is no place to play at, and the caller drops the sound.
  if (!camera) return false;
  const platform::Vector3 position = camera->transform().position();
  out = {position.x, position.y};
  return true;
}

void AudioManager::Play(SoundClipId id) {
  AudioManager* manager = Instance();
  platform::Vector2 at;
  if (!IsSoundOn || !manager || !CameraPosition(at)) return;
  manager->PlaySoundAtPosition(id, nullptr, at);
}

void AudioManager::Play(SoundBundleId id, SoundBundleMode mode) {
  AudioManager* manager = Instance();
  platform::Vector2 at;
  if (!IsSoundOn || !manager || !CameraPosition(at)) return;
  // With no item to take a level from, the bundle is asked for a clip at level 0.
  manager->PlayBundleAtPosition(id, mode, nullptr, at, 0);
}

void AudioManager::PlayAtGui(SoundClipId id, platform::GameObject& uiObject) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return;
  const platform::Vector3 position = uiObject.transform().position();
  manager->PlaySoundAtPosition(id, nullptr, {position.x, position.y});
}

void AudioManager::PlayAtGui(SoundBundleId id, SoundBundleMode mode, platform::GameObject& uiObject,
                             std::int32_t itemLevel) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return;
  const platform::Vector3 position = uiObject.transform().position();
  manager->PlayBundleAtPosition(id, mode, nullptr, {position.x, position.y}, itemLevel);
}

void AudioManager::PlayAt(SoundClipId id, platform::GameObject* sourceObject, const platform::Vector3& worldPosition) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return;
  // The position matters only when the source object is null; otherwise the player is set up with
  // the object instead.
  manager->PlaySoundAtPosition(id, sourceObject, {worldPosition.x, worldPosition.y});
}

void AudioManager::PlayAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject,
                          const platform::Vector3& worldPosition, std::int32_t itemLevel) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return;
  manager->PlayBundleAtPosition(id, mode, sourceObject, {worldPosition.x, worldPosition.y}, itemLevel);
}

std::int32_t AudioManager::LoopAt(SoundClipId id, platform::GameObject* sourceObject) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return -1;
  return manager->LoopSoundAt(id, sourceObject);
}

std::int32_t AudioManager::LoopAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject) {
  AudioManager* manager = Instance();
  if (!IsSoundOn || !manager) return -1;
  return manager->LoopBundleAt(id, mode, sourceObject);
}

void AudioManager::StopLoop(std::int32_t loopId) {
  AudioManager* manager = Instance();
  if (loopId < 0 || !manager) return;
  auto it = manager->m_loopedSounds.find(loopId);
  if (it == manager->m_loopedSounds.end()) return;
  // Copied out of the map because erasing the entry invalidates the iterator, while the player is
  // still needed below.
  platform::Handle<Component_PlayingAudio> player = it->second;
  // The entry goes also when the player has gone already or never started (a silent loop whose
  // clip was missing): its done handler would not find it under the id.
  manager->m_loopedSounds.erase(it);
  if (player) player->KillAudioManually();
}

void AudioManager::ResetSequentialPlayIndicesForAllBundles() {
  AudioManager* manager = Instance();
  if (!manager) return;
  // By reference, since the sequence position is kept in the bundle itself.
  for (SoundClipBundle& bundle : manager->_soundClipBundles) bundle.ResetSequence();
}

void AudioManager::AudioStopped(Component_PlayingAudio& player) {
  AudioManager* manager = Instance();
  if (!manager || !player.IsLooped()) return;
  auto it = manager->m_loopedSounds.find(player.ClipLoopID());
  // The id alone is not enough: the entry goes only if it still refers to this very player, so a
  // player of an earlier manager whose id matches cannot remove a running loop.
  if (it != manager->m_loopedSounds.end() && it->second.Get() == &player) manager->m_loopedSounds.erase(it);
}

void AudioManager::UnloadAllClips() {
  platform::Engine* engine = platform::Engine::Current();
  for (auto& [name, clip] : _loadedClips) {
    // Players may still share a clip, so clearing the map alone need not free it; the engine is
    // told to unload it explicitly.
    if (clip && engine) engine->resources().UnloadAsset(*clip);
  }
  _loadedClips.clear();
}

std::string AudioManager::GetClipFromResourceName(std::string_view text) {
  AudioManager* manager = Instance();
  if (!manager) return {};
  // Members are tried in enum order, not table order, so with two matching entries the id listed
  // first in the enum is returned. An empty text matches the first id that has an entry.
  for (const auto& member : SoundClipIdMembers()) {
    for (const SoundClip& entry : manager->_soundClips) {
      if (entry.id != member.name) continue;
      if (entry.resourceName.find(text) != std::string::npos) return std::string(member.name);
      break;  // the first entry of the id decides
    }
  }
  return {};
}

void AudioManager::PlaySoundAtPosition(SoundClipId id, platform::GameObject* sourceObject,
                                       const platform::Vector2& worldPosition) {
  // A missing clip has been logged by the loader, so nothing more is done here.
  if (auto clip = LoadAudioClipWithId(id)) PlayAudioClip(std::move(clip), sourceObject, worldPosition);
}

void AudioManager::PlayBundleAtPosition(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject,
                                        const platform::Vector2& worldPosition, std::int32_t itemLevel) {
  SoundClipBundle* bundle = GetSoundClipBundle(id);
  if (!bundle) return;
  if (auto clip = LoadClipFromResources(bundle->GetClipResourceName(mode, itemLevel)))
    PlayAudioClip(std::move(clip), sourceObject, worldPosition);
}

std::int32_t AudioManager::LoopSoundAt(SoundClipId id, platform::GameObject* sourceObject) {
  // These members are public and can be reached without LoopAt, so the switch is checked here as
  // well.
  if (!IsSoundOn) return -1;
  return LoopAudioClipAt(LoadAudioClipWithId(id), sourceObject);
}

std::int32_t AudioManager::LoopBundleAt(SoundBundleId id, SoundBundleMode mode, platform::GameObject* sourceObject) {
  if (!IsSoundOn) return -1;
  SoundClipBundle* bundle = GetSoundClipBundle(id);
  if (!bundle) return -1;
  return LoopAudioClipAt(LoadClipFromResources(bundle->GetClipResourceName(mode, 0)), sourceObject);
}

std::shared_ptr<platform::AudioClip> AudioManager::LoadAudioClipWithId(SoundClipId id) {
  const std::string_view name = MemberName(id);
  for (const SoundClip& entry : _soundClips) {
    if (entry.id != name) continue;
    // An empty resource name counts as undefined and ends in the same error as a missing entry.
    // Later entries with the same id are not tried.
    if (entry.resourceName.empty()) break;
    return LoadClipFromResources(entry.resourceName);
  }
  Log().Error("[AudioManager] Tried to load undefined AudioClip: {0}", name);
  return nullptr;
}

std::shared_ptr<platform::AudioClip> AudioManager::LoadClipFromResources(const std::string& resourceName) {
  // A cached clip is reused only while it is loaded; one unloaded elsewhere is fetched again and
  // its entry overwritten below.
  if (auto it = _loadedClips.find(resourceName); it != _loadedClips.end() && IsLive(it->second)) return it->second;
  platform::Engine* engine = platform::Engine::Current();
  std::shared_ptr<platform::AudioClip> clip;
  if (engine && !resourceName.empty()) clip = engine->resources().LoadAudioClip(resourceName);
  if (!clip) {
    // Failures are not cached, so each further request for the name tries the load and logs again.
    Log().Error("[AudioManager] Failed to load AudioClip from Resources: {0}", resourceName);
    return nullptr;
  }
  _loadedClips[resourceName] = clip;
  return clip;
}

SoundClipBundle* AudioManager::GetSoundClipBundle(SoundBundleId id) {
  const std::string_view name = MemberName(id);
  for (SoundClipBundle& bundle : _soundClipBundles) {
    // The result points into the table and is not const, because choosing a clip may advance the
    // bundle's sequence.
    if (bundle.id == name) return &bundle;
  }
  Log().Error("[AudioManager] Tried to load undefined AudioBundle: {0}", name);
  return nullptr;
}

void AudioManager::PlayAudioClip(std::shared_ptr<platform::AudioClip> clip, platform::GameObject* sourceObject,
                                 const platform::Vector2& worldPosition) {
  platform::GameObject* object = GlobalsSceneUtils::CreateFromPrefab(k_prefabName_AudioPlayer3D);
  // Without the template, or without a player component on it, the sound is dropped silently.
  auto* player = object ? object->GetComponent<Component_PlayingAudio>() : nullptr;
  if (!player) return;
  if (sourceObject) {
    player->Init(std::move(clip), *sourceObject, 1.0f);
  } else {
    player->Init(std::move(clip), platform::Vector3(worldPosition.x, worldPosition.y, 0.0f), 1.0f);
  }
}

std::int32_t AudioManager::LoopAudioClipAt(std::shared_ptr<platform::AudioClip> clip,
                                           platform::GameObject* sourceObject) {
  platform::GameObject* object = GlobalsSceneUtils::CreateFromPrefab(k_prefabName_AudioPlayer3D);
  auto* player = object ? object->GetComponent<Component_PlayingAudio>() : nullptr;
  if (!player) return -1;
  // The counter starts at 1 and is raised first, so the ids run 2, 3, 4 and so on; one manager
  // does not hand out the id of a finished loop again.
  const std::int32_t loopId = ++m_currentLoopClipGuid;
  // The clip may be null here: the caller still gets an id, which StopLoop accepts like any other.
  player->InitLoop(std::move(clip), sourceObject, platform::Vector3(0.0f, 0.0f, 0.0f), loopId);
  m_loopedSounds[loopId] = player;
  return loopId;
}

}  // namespace ashvale
