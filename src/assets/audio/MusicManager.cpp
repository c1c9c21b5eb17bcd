/*
 * Turns the place the player is in into a track and moves the music over to it. StartTrack chooses
 * the track and requests its clip; when the clip arrives, OnTrackLoaded parks it in _nextClip and
 * fades the old music out, and the end of that fade leads to BeginNextTrack. A filled _nextClip
 * means a change is waiting, while m_currentMusicTrack is what an arriving clip is compared with.
 * A new request cancels the one still loading, so the latest choice wins.
 */
#include "assets/audio/MusicManager.h"

#include <utility>

#include "assets/audio/Component_PlayingAudio.h"
#include "net/Logger.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.MusicManager");
  return s_log;
}

}  // namespace

void MusicManager::Awake() {
  _audioPlayer = gameObject().GetComponent<Component_PlayingAudio>();
  if (!_audioPlayer) {
    auto* source = gameObject().GetComponent<platform::AudioSource>();
    if (!source) source = gameObject().AddComponent<platform::AudioSource>();
    // InitMusic does not touch the loop flag, so this is what makes the music repeat. The source
    // is added before the player, whose Awake takes up an existing one.
    source->SetLoop(true);
    _audioPlayer = gameObject().AddComponent<Component_PlayingAudio>();
  }
}

void MusicManager::SetTracks(const std::vector<MusicTrack>& tracks) {
  _tracks.clear();
  // Shared pointers are required, because GetAudioClip takes a weak tie to its own track. A load
  // already running keeps the old track alive until its clip arrives.
  for (const MusicTrack& track : tracks) _tracks.push_back(std::make_shared<MusicTrack>(track));
}

void MusicManager::ToggleMusic(bool on) {
  IsMusicOn = on;
  if (MusicManager* manager = TryGetInstance()) manager->UpdateMute();
}

// The order of the tests decides: a friend camp wins over a level, and a level over the map
// states. Game state 5 together with an ordinary level of index 1 gives LevelSuspense, not
// WorldMap.
MusicTrackId MusicManager::ChooseTrack(const MusicPlace& place) {
  if (place.gameState == MusicPlace::kInFriendCamp) return MusicTrackId::Friend;
  if (place.level) {
    if (place.level->isHomeArea) return MusicTrackId::Home;
    if (place.level->id == MusicPlace::kArcadiaLevelId) return MusicTrackId::Arcadia;
    switch (place.level->musicTrackIndex) {
      case 1:
        return MusicTrackId::LevelSuspense;
      case 0:
        return MusicTrackId::LevelFriendly;
      default:
        Log().Error("[MusicManager] Unknown music track index: {0}", place.level->musicTrackIndex);
        return MusicTrackId::LevelFriendly;
    }
  }
  if (place.gameState == MusicPlace::kWorldMap) return MusicTrackId::WorldMap;
  if (place.gameState == MusicPlace::kInDragonMissionsWorldMap || place.gameState == MusicPlace::kInTreasureTowerScene)
    return MusicTrackId::LevelFriendly;
  return MusicTrackId::Undefined;
}

void MusicManager::StartTrack() {
  MusicManager* manager = TryGetInstance();
  if (!manager) return;
  const MusicTrackId id = ChooseTrack(CurrentPlace());
  // Undefined leaves the present music as it is.
  if (id != MusicTrackId::Undefined) manager->StartTrackInternal(id);
}

// Only the world map music fades in, over 3 seconds and with no pause; the other tracks start
// without a fade-in. With the default times, a change to a level track takes 1 second of fade-out
// and then 3 seconds of silence.
void MusicManager::StartTrackInternal(MusicTrackId id) {
  const float fadeOut = DefaultFadeOutTime;
  switch (id) {
    case MusicTrackId::WorldMap:
      RequestTrackInternal(id, fadeOut, 3.0f, 0.0f, false, 0.0f);
      break;
    case MusicTrackId::LevelFriendly:
    case MusicTrackId::LevelSuspense:
    case MusicTrackId::Friend:
      RequestTrackInternal(id, fadeOut, 0.0f, DefaultPauseBetweenTracks, false, 0.0f);
      break;
    case MusicTrackId::Home: {
      // The camp stays silent until a dragon is active.
      const bool silent = !CurrentPlace().anyActiveDragon;
      // Silence is an override volume of 0: the track is still loaded and played and becomes the
      // current one.
      RequestTrackInternal(id, fadeOut, 0.0f, DefaultPauseBetweenTracks, silent, 0.0f);
      break;
    }
    case MusicTrackId::Arcadia:
      RequestTrackInternal(id, fadeOut, 0.0f, 0.0f, false, 0.0f);
      break;
    default:
      break;
  }
}

std::shared_ptr<MusicTrack> MusicManager::GetMusicTrack(MusicTrackId id) const {
  for (const auto& track : _tracks) {
    if (track->trackId == id) return track;
  }
  return nullptr;
}

void MusicManager::RequestTrackInternal(MusicTrackId id, float fadeOutTime, float fadeInTime, float pauseBetweenTracks,
                                        bool overrideVolume, float volume) {
  if (_loadingRequest) {
    _loadingRequest->Cancel();
    _loadingRequest.reset();
  }
  std::shared_ptr<MusicTrack> track = GetMusicTrack(id);
  // The volume passed in counts for an override or an unknown id; otherwise the track's own volume
  // does.
  const float trackVolume = overrideVolume || !track ? volume : track->volume;
  // The clip may arrive after the manager is gone, so the callback holds a handle and checks it
  // instead of keeping a raw pointer.
  platform::Handle<MusicManager> self = this;
  auto request = std::make_shared<MusicTrackLoadingRequest>(
      track, [self, fadeOutTime, fadeInTime, pauseBetweenTracks, trackVolume](std::shared_ptr<platform::AudioClip> c) {
        if (MusicManager* manager = self.Get())
          manager->OnTrackLoaded(std::move(c), fadeOutTime, fadeInTime, pauseBetweenTracks, trackVolume);
      });
  // Stored before Load because OnTrackLoaded clears it: a clip delivered within the call would
  // otherwise leave a finished request behind. This member also keeps the request alive while it
  // loads.
  _loadingRequest = request;
  MusicTrackLoadingRequest::Load(request);
}

void MusicManager::OnTrackLoaded(std::shared_ptr<platform::AudioClip> clip, float fadeOutTime, float fadeInTime,
                                 float pauseBetweenTracks, float volume) {
  _loadingRequest.reset();
  if (!clip || !clip->IsLoaded() || clip == m_currentMusicTrack) return;  // the current music goes on
  // These fields are filled before the fade starts, since FadeOut may call its handler at once,
  // for example when the old track plays at volume 0.
  _nextClip = std::move(clip);
  _nextClipVolume = volume;
  _delayBetweenTracks = pauseBetweenTracks;
  _fadeInNextTrack = fadeInTime > 0.0f;
  _fadeInNextTrackTime = fadeInTime;
  Component_PlayingAudio* player = _audioPlayer.Get();
  if (fadeOutTime > 0.0f && m_currentMusicTrack && player) {
    player->FadeOut(fadeOutTime, 0.0f, false, FadeOutHandler());
    return;
  }
  // For music this stops the source and marks the player finished without destroying it, so
  // BeginNextTrack can use it again.
  if (m_currentMusicTrack && player) player->KillAudioManually();
  BeginNextTrack(_fadeInNextTrack, _fadeInNextTrackTime);
}

std::function<void()> MusicManager::FadeOutHandler() {
  platform::Handle<MusicManager> self = this;
  return [self] {
    if (MusicManager* manager = self.Get()) manager->Event_FadeOutComplete();
  };
}

void MusicManager::Event_FadeOutComplete() {
  // Fades that are not part of a track change share this handler; with no clip waiting they change
  // nothing here.
  if (_nextClip) BeginNextTrack(_fadeInNextTrack, _fadeInNextTrackTime);
}

void MusicManager::BeginNextTrack(bool fadeIn, float fadeInTime) {
  m_currentMusicTrack.reset();
  Component_PlayingAudio* player = _audioPlayer.Get();
  if (!_nextClip || !player) return;
  player->InitMusic(_nextClip, _nextClipVolume, _delayBetweenTracks, fadeIn, fadeInTime);
  m_currentMusicTrack = std::move(_nextClip);
  _nextClip.reset();
  UpdateMute();
}

void MusicManager::UpdateMute() {
  if (Component_PlayingAudio* player = _audioPlayer.Get()) {
    if (platform::AudioSource* source = player->Source()) source->SetMute(!IsMusicOn);
  }
}

void MusicManager::TryStartOrContinueTrack() {
  MusicManager* manager = TryGetInstance();
  if (!manager) return;
  Component_PlayingAudio* player = manager->_audioPlayer.Get();
  if (!player) return;
  switch (player->AudioState()) {
    case AudioStateID::NotStarted:
      StartTrack();
      break;
    case AudioStateID::PlayingNormally:
      // A fade to a fraction of the baseline ends in this state with the volume still low; this
      // brings it back up.
      if (player->Source() && player->Source()->volume() < player->BaselineVolume())
        player->FadeIn(manager->DefaultFadeInTime, false);
      break;
    case AudioStateID::FadingOut:
      player->FadeIn(manager->DefaultFadeInTime, false);
      break;
    case AudioStateID::Paused:
      player->UnPause(true);
      break;
    case AudioStateID::FadingIn:
    case AudioStateID::Finished:
      break;
  }
}

void MusicManager::StopTrack() {
  MusicManager* manager = TryGetInstance();
  if (!manager) return;
  FadeOutDefault();
  // Forgotten at once, while the sound is still fading, so a later request for the same clip
  // counts as new and is not skipped by OnTrackLoaded.
  manager->m_currentMusicTrack.reset();
}

void MusicManager::FadeOutDefault() {
  FadeOut(1.0f, 0.0f);
}

// The fraction is taken of the player's baseline: 0.5 of a baseline of 0.8 fades to 0.4, and the
// music goes on at that volume.
void MusicManager::FadeOut(float seconds, float fractionOfBaseline) {
  MusicManager* manager = TryGetInstance();
  if (!manager || !manager->_audioPlayer) return;
  manager->_audioPlayer->FadeOut(seconds, fractionOfBaseline, false, manager->FadeOutHandler());
}

void MusicManager::FadeOutAndPause(float seconds) {
  MusicManager* manager = TryGetInstance();
  if (!manager || !manager->_audioPlayer) return;
  // Ends in the Paused state, from which TryStartOrContinueTrack resumes the same clip.
  manager->_audioPlayer->FadeOut(seconds, 0.0f, true, manager->FadeOutHandler());
}

void MusicManager::FadeInDefault() {
  MusicManager* manager = TryGetInstance();
  if (!manager || !manager->_audioPlayer) return;
  manager->_audioPlayer->FadeIn(manager->DefaultFadeInTime, false);
}

}  // namespace ashvale
