#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"

namespace ashvale {

enum class MusicTrackId : std::int32_t {
  Undefined = 0,
  WorldMap = 1,
  LevelFriendly = 2,
  LevelSuspense = 3,
  Home = 4,
  Friend = 5,
  Arcadia = 6,
};

// One music track of the scene: the asset name of its clip and the volume it plays at. The clip is
// fetched by name on every request; where it lives is the asset map's business.
struct MusicTrack : std::enable_shared_from_this<MusicTrack> {
  MusicTrackId trackId = MusicTrackId::Undefined;
  std::string audioClipAssetName;
  float volume = 1.0f;
  bool isAssetBundled = false;  // recorded with the track; the lookup does not read it
  std::shared_ptr<platform::AudioClip> _clip;

  using ClipCallback = std::function<void(std::shared_ptr<platform::AudioClip> clip)>;
  // Fetches the clip and passes a live one on; a missing clip is not passed on. The track is held
  // by a shared pointer; the callback is not called once it is gone.
  void GetAudioClip(ClipCallback callback);
  void OnClipLoaded(std::shared_ptr<platform::AudioClip> clip) { _clip = std::move(clip); }
};

// A request for a track's clip that can be cancelled before the clip arrives.
class MusicTrackLoadingRequest {
 public:
  MusicTrackLoadingRequest(std::shared_ptr<MusicTrack> track, MusicTrack::ClipCallback onLoaded)
      : _track(std::move(track)), _onLoadedCallback(std::move(onLoaded)) {}

  // Asks the track for its clip; without a track nothing more happens.
  static void Load(const std::shared_ptr<MusicTrackLoadingRequest>& request);
  void Cancel() { _canceled = true; }
  bool Canceled() const { return _canceled; }
  void OnClipLoaded(std::shared_ptr<platform::AudioClip> clip);

 private:
  std::shared_ptr<MusicTrack> _track;
  bool _canceled = false;
  MusicTrack::ClipCallback _onLoadedCallback;
};

}  // namespace ashvale
