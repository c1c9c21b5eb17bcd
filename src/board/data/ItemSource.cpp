/*
 * Hashes item sources and names their types.
 */
#include "board/data/ItemSource.h"

#include <array>
#include <string>

namespace ashvale {
namespace {

// 32-bit FNV-1a over the text's bytes: the same hash for the same text in every run.
std::uint32_t TextHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Without the unsigned cast, a negative char would sign-extend and flip the upper bits too.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::int32_t ItemSource::GetHashCode() const {
  // Unsigned arithmetic wraps without undefined behaviour. Merged stays out because Equals ignores
  // it, and equal sources must hash alike.
  std::uint32_t hash = static_cast<std::uint32_t>(static_cast<std::int32_t>(Type)) * 397u;
  if (Id) hash ^= TextHash(*Id);
  return static_cast<std::int32_t>(hash);
}

std::string ToString(ItemSource::SourceType type) {
  // Indexed by enum number, so the order must follow SourceType; other numbers come back as
  // decimal text.
  static constexpr std::array<std::string_view, 16> kNames = {
      "Untracked", "Custom", "TimedBundle", "DailyChest", "RoyalPass", "LiveEvent", "Harvest", "Redeem",
      "Level",     "Goal",   "Shop",        "Vavu",       "Dupe",      "Loot",      "Crm",     "BunnyMayhem"};
  const auto index = static_cast<std::int32_t>(type);
  if (index >= 0 && index < static_cast<std::int32_t>(kNames.size()))
    return std::string(kNames[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

}  // namespace ashvale
