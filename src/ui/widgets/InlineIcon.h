/*
 * Defines the icon kinds, a table from each to its name as text, and the declaration of the
 * function that makes a text tag from an icon. The names are part of the output: DensIconCoin
 * yields a tag naming the sprite "DensIconCoin", so a member and its sprite have to be renamed
 * together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/EnumMember.h"

namespace ashvale {

// The inline sprites that den texts embed; a member's name is its sprite's name.
enum class InlineIcon : std::int32_t {
  // The zero value, so a value-initialised icon is this one. It has a row in the table like the
  // others.
  Undefined = 0,
  DensIconAddFriend = 1,
  DensIconArrowDown = 2,
  DensIconArrowUp = 3,
  DensIconCoin = 4,
  DensIconDemote = 5,
  DensIconJoin = 6,
  DensIconKick = 7,
  DensIconLeave = 8,
  DensIconMotd = 9,
  DensIconPromote = 10,
  DensIconReport = 11,
  DensIconSearch = 12,
  DensIconSettings = 13,
  DensIconVisitCamp = 14,
  DensNavIconChat = 15,
  DensNavIconCreate = 16,
  DensNavIconMembers = 17,
  // Differs from DensIconSearch by its prefix alone; the two are separate sprites with separate
  // values, 12 and 18.
  DensNavIconSearch = 18,
  DensNavIconEvent = 19,
  // Values do not group by prefix: this one sits between two DensNavIcon members, so a range test
  // cannot tell the two families apart.
  DensIconGem = 20,
  DensNavIconChest = 21,
};

// Only the argument's type is used, to pick the overload for this enum. The array's size follows
// from its rows, so an enumerator added without a row still compiles but has no name in the table.
constexpr auto EnumMembers(InlineIcon) {
  using E = InlineIcon;
  return std::array{EnumMember<E>{"Undefined", E::Undefined},
                    EnumMember<E>{"DensIconAddFriend", E::DensIconAddFriend},
                    EnumMember<E>{"DensIconArrowDown", E::DensIconArrowDown},
                    EnumMember<E>{"DensIconArrowUp", E::DensIconArrowUp},
                    EnumMember<E>{"DensIconCoin", E::DensIconCoin},
                    EnumMember<E>{"DensIconDemote", E::DensIconDemote},
                    EnumMember<E>{"DensIconJoin", E::DensIconJoin},
                    EnumMember<E>{"DensIconKick", E::DensIconKick},
                    EnumMember<E>{"DensIconLeave", E::DensIconLeave},
                    EnumMember<E>{"DensIconMotd", E::DensIconMotd},
                    EnumMember<E>{"DensIconPromote", E::DensIconPromote},
                    EnumMember<E>{"DensIconReport", E::DensIconReport},
                    EnumMember<E>{"DensIconSearch", E::DensIconSearch},
                    EnumMember<E>{"DensIconSettings", E::DensIconSettings},
                    EnumMember<E>{"DensIconVisitCamp", E::DensIconVisitCamp},
                    EnumMember<E>{"DensNavIconChat", E::DensNavIconChat},
                    EnumMember<E>{"DensNavIconCreate", E::DensNavIconCreate},
                    EnumMember<E>{"DensNavIconMembers", E::DensNavIconMembers},
                    EnumMember<E>{"DensNavIconSearch", E::DensNavIconSearch},
                    EnumMember<E>{"DensNavIconEvent", E::DensNavIconEvent},
                    EnumMember<E>{"DensIconGem", E::DensIconGem},
                    EnumMember<E>{"DensNavIconChest", E::DensNavIconChest}};
}

// The rich-text inline sprite tag of an icon: "<sprite name={0}>" with the member's name.
std::string GetInlineIconString(InlineIcon icon);

}  // namespace ashvale
