/*
 * Turns a state into text by using its value as an index into a table of names.
 */
#include "board/MatchStateID.h"

#include <array>
#include <string>
#include <string_view>

namespace ashvale {

std::string ToString(MatchStateID state) {
  // The order must follow the enumeration's values, which start at 0 and have no gaps; a state
  // added in the middle of one list alone would shift the names after it.
  static constexpr std::array<std::string_view, 15> kNames = {"Idle",
                                                              "BeingCarried",
                                                              "SwoopingToCell",
                                                              "SwoopingToOffGridLocation",
                                                              "PostSwoopStillSelected",
                                                              "ReservedForMatch",
                                                              "ReservedForMatchRecheck",
                                                              "ReservedByEnemy",
                                                              "Matching",
                                                              "FlyingToUI",
                                                              "Dying",
                                                              "Death",
                                                              "Icon",
                                                              "Keyhole",
                                                              "DrawOnly"};
  const auto index = static_cast<std::int32_t>(state);
  // The underlying type is signed, so both ends are checked: 14 gives "DrawOnly", while a cast -1
  // or 15 falls through and comes back as "-1" or "15".
  if (index >= 0 && index < static_cast<std::int32_t>(kNames.size()))
    return std::string(kNames[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

}  // namespace ashvale
