/*
 * Carries a clip from the asset lookup to whoever asked for it, through two steps that can each
 * end the chain: the track drops a missing or unloaded clip, and the request drops one that comes
 * after Cancel. The caller of Load must keep the request, which is held only weakly here.
 */
#include "assets/audio/MusicTrack.h"

#include "assets/audio/AudioClipAssets.h"

namespace ashvale {

void MusicTrack::GetAudioClip(ClipCallback callback) {
  // The track may be replaced while the clip is on its way: the answer holds only a weak tie to it.
  std::weak_ptr<MusicTrack> weak = weak_from_this();
  AudioClipAssets::GetAudioClipAsync(audioClipAssetName,
                                     [weak, callback = std::move(callback)](std::shared_ptr<platform::AudioClip> clip) {
                                       auto self = weak.lock();
                                       if (!self || !clip || !clip->IsLoaded()) return;
                                       self->OnClipLoaded(clip);
                                       if (callback) callback(std::move(clip));
                                     });
}

void MusicTrackLoadingRequest::Load(const std::shared_ptr<MusicTrackLoadingRequest>& request) {
  if (!request || !request->_track) return;
  std::weak_ptr<MusicTrackLoadingRequest> weak = request;
  std::shared_ptr<MusicTrack> track = request->_track;
  track->GetAudioClip([weak, track](std::shared_ptr<platform::AudioClip> clip) {
    // The lock keeps the request alive during the call, since its callback may release the owner's
    // share, as MusicManager does.
    if (auto alive = weak.lock()) alive->OnClipLoaded(std::move(clip));
  });
}

void MusicTrackLoadingRequest::OnClipLoaded(std::shared_ptr<platform::AudioClip> clip) {
  if (_canceled || !_onLoadedCallback) return;
  _onLoadedCallback(std::move(clip));
}

}  // namespace ashvale
