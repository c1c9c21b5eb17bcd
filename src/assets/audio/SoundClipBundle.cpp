/*
 * Picks one resource name from a bundle by sequence, by chance or by item level.
 */
#include "assets/audio/SoundClipBundle.h"

#include "core/Globals.h"

namespace ashvale {

std::string SoundClipBundle::GetClipResourceName(SoundBundleMode mode, std::int32_t itemLevel) {
  const auto count = static_cast<std::int64_t>(resourceNames.size());
  if (count == 0) return {};
  std::int64_t index = 0;
  switch (mode) {
    case SoundBundleMode::Sequential:
      index = m_nextIndexForSequentialPlay;
      if (index < 0 || index >= count) index = 0;  // a table changed under a running sequence
      // Wraps at the end: three names play as 0, 1, 2, 0.
      m_nextIndexForSequentialPlay = static_cast<std::int32_t>((index + 1) % count);
      break;
    case SoundBundleMode::Random:
      index = Globals::RandomInt(0, static_cast<std::int32_t>(count - 1));
      break;
    case SoundBundleMode::BasedOnItemLevel:
      // With three names, level 5 gives index 1 and level 0 gives index 2. The 64-bit arithmetic
      // keeps the subtraction from overflowing at the lowest level.
      index = ((static_cast<std::int64_t>(itemLevel) - 1) % count + count) % count;
      break;
  }
  return resourceNames[static_cast<std::size_t>(index)];
}

}  // namespace ashvale
