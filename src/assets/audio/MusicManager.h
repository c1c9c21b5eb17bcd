#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/audio/MusicTrack.h"
#include "core/Singleton.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_PlayingAudio;

// Where the player is, as the music chooses its track: the game state (GameStateID values), the
// level or camp being played and whether any dragon is active in it. The game fills it.
struct MusicPlace {
  static constexpr std::int32_t kWorldMap = 5;
  static constexpr std::int32_t kInFriendCamp = 7;
  static constexpr std::int32_t kInDragonMissionsWorldMap = 8;
  static constexpr std::int32_t kInTreasureTowerScene = 10;
  static constexpr const char* kArcadiaLevelId = "Level_Arcadia";

  struct Level {
    std::string id;
    bool isHomeArea = false;
    std::int32_t musicTrackIndex = 0;  // 0 friendly, 1 suspense
  };

  std::int32_t gameState = 0;
  std::optional<Level> level;
  bool anyActiveDragon = false;
};

// Plays one music track at a time, chosen by where the player is, on its own audio player: a change
// of track fades the old one out, waits and starts (or fades in) the new one. The music switch
// mutes the source without stopping it. A scene singleton; the static operations do nothing while
// there is none (ToggleMusic always sets the switch). Main thread only.
class MusicManager final : public Singleton<MusicManager> {
 public:
  MusicManager() : Singleton(platform::Ticks::None) {}

  static inline bool IsMusicOn = true;

  // Scene data.
  float DefaultFadeOutTime = 1.0f;
  float DefaultPauseBetweenTracks = 3.0f;
  float DefaultFadeInTime = 1.0f;
  void SetTracks(const std::vector<MusicTrack>& tracks);

  // The place the track is chosen for; until the game sets one: no state, no level.
  static void SetPlaceQuery(std::function<MusicPlace()> query) { s_placeQuery = std::move(query); }
  static MusicPlace CurrentPlace() { return s_placeQuery ? s_placeQuery() : MusicPlace{}; }

  static void ToggleMusic(bool on);
  static void StartTrack();
  static void TryStartOrContinueTrack();
  static void StopTrack();
  static void FadeOutDefault();
  static void FadeOut(float seconds, float fractionOfBaseline);
  static void FadeOutAndPause(float seconds);
  static void FadeInDefault();

  // The scene changes' calls: the world map has finished loading; a level or the camp starts its
  // music.
  static void OnWorldMapLoaded() { StartTrack(); }
  static void OnLevelStarted() { StartTrack(); }

  // The track chosen for the place; Undefined when none is.
  static MusicTrackId ChooseTrack(const MusicPlace& place);

  const std::shared_ptr<platform::AudioClip>& CurrentMusicTrack() const { return m_currentMusicTrack; }
  Component_PlayingAudio* AudioPlayer() const { return _audioPlayer.Get(); }
  bool IsLoadingTrack() const { return _loadingRequest != nullptr; }
  bool HasNextClip() const { return _nextClip != nullptr; }

  void UpdateMute();
  std::shared_ptr<MusicTrack> GetMusicTrack(MusicTrackId id) const;
  void StartTrackInternal(MusicTrackId id);
  void RequestTrackInternal(MusicTrackId id, float fadeOutTime, float fadeInTime, float pauseBetweenTracks,
                            bool overrideVolume, float volume);
  void BeginNextTrack(bool fadeIn, float fadeInTime);
  void Event_FadeOutComplete();

 protected:
  void Awake() override;

 private:
  void OnTrackLoaded(std::shared_ptr<platform::AudioClip> clip, float fadeOutTime, float fadeInTime,
                     float pauseBetweenTracks, float volume);
  std::function<void()> FadeOutHandler();

  static inline std::function<MusicPlace()> s_placeQuery;

  platform::Handle<Component_PlayingAudio> _audioPlayer;
  std::vector<std::shared_ptr<MusicTrack>> _tracks;
  std::shared_ptr<platform::AudioClip> m_currentMusicTrack;
  std::shared_ptr<platform::AudioClip> _nextClip;
  float _nextClipVolume = 0.5f;
  float _delayBetweenTracks = 0.0f;
  bool _fadeInNextTrack = false;
  float _fadeInNextTrackTime = 1.0f;
  std::shared_ptr<MusicTrackLoadingRequest> _loadingRequest;
};

}  // namespace ashvale
