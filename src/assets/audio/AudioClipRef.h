#pragma once

#include <optional>
#include <string_view>

#include "assets/audio/SoundIds.h"

namespace ashvale {

// A sound named in a data-sheet cell: the SoundClipId member of that name, or Undefined (with an
// error line) when there is none.
struct AudioClipRef {
  explicit AudioClipRef(std::string_view text);
  ashvale::SoundClipId SoundClipId = SoundClipId::Undefined;
};

// A cell naming either a bundle (any text containing "Bundle") or a single clip.
struct AudioClipBundleRef {
  explicit AudioClipBundleRef(std::string_view text);
  bool IsBundle = false;
  ashvale::SoundClipId SoundClipId = SoundClipId::Undefined;
  ashvale::SoundBundleId SoundBundleId = SoundBundleId::Undefined;
};

// The member of exactly that name; none otherwise.
std::optional<SoundClipId> ParseSoundClipId(std::string_view text);
std::optional<SoundBundleId> ParseSoundBundleId(std::string_view text);

}  // namespace ashvale
