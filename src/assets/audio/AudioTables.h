#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/MusicTrack.h"
#include "assets/audio/SoundClipBundle.h"

namespace platform {
class Resources;
}

namespace ashvale {

// The scene's sound and music tables, read from the built-in resource "Audio/AudioTables" (the
// file content/Audio/AudioTables.json):
//   {"soundClips": [{"id": "SFX_ButtonClick1", "resourceName": "Audio/Sounds/button_click"}],
//    "soundClipBundles": [{"id": "SFX_Bundle_PageFlipSound", "resourceNames": ["...", "..."]}],
//    "musicTracks": [{"trackId": 1, "audioClipAssetName": "Music_WorldMap", "volume": 0.6,
//                     "isAssetBundled": false}]}
// Ids are member names (sound tables) and numbers (tracks), as the managers read them.
struct AudioTables {
  static constexpr std::string_view kResourceKey = "Audio/AudioTables";

  std::vector<SoundClip> soundClips;
  std::vector<SoundClipBundle> soundClipBundles;
  std::vector<MusicTrack> musicTracks;

  struct Result {
    enum class Code { Ok, Missing, Malformed };
    Code code = Code::Ok;
    std::string message;
    bool Ok() const { return code == Code::Ok; }
  };
  // Fills the tables from the text; on failure the tables are left empty and the result says why.
  [[nodiscard]] Result Parse(std::string_view text);
  [[nodiscard]] Result Load(const platform::Resources& resources);
};

}  // namespace ashvale
