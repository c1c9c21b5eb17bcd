#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AudioClip.h"

namespace ashvale {

// Fetches a clip by plain asset name the way every named asset goes: a name the asset map lists
// comes from its bundle through the asset-bundle service (which loads or downloads the bundle
// first), any other from the built-in resources under "Audio/Music/<name>"; there is no second try
// in the other store. A clip in a bundle is an asset whose data is the clip entry ({"length": s}).
// The answer always comes later (the next frame at the earliest), with none when there is no such
// clip. Main thread only.
class AudioClipAssets {
 public:
  static constexpr std::string_view kBuiltInFolder = "Audio/Music";

  using ClipCallback = std::function<void(std::shared_ptr<platform::AudioClip> clip)>;
  static void GetAudioClipAsync(const std::string& assetName, ClipCallback onLoaded);

  // The clip that a bundle asset's data describes; none when it is not a clip entry.
  static std::shared_ptr<platform::AudioClip> ClipFromEntry(const std::string& name, std::string_view data);
};

}  // namespace ashvale
