/*
 * Defines the arrow kinds and a table pairing each with its name as text.
 * BouncingArrow::TypeFromName parses names into these kinds, so renaming a member changes which
 * text is accepted.
 */
#pragma once

#include <array>
#include <cstdint>

#include "core/EnumMember.h"

namespace ashvale {

// The kinds of help arrow; tips and callers name the arrow they show or hide by its kind.
enum class HelpArrowTypeID : std::int32_t {
  // Doubles as the result for unknown names; arrows of this kind are not registered, and enabling
  // or disabling it does nothing.
  NONE = 0,
  ExitLevel = 1,
  LevelWinGoal = 2,
  InWorld_Generic = 3,
  TomeTipPointer = 4,
  MapButton = 5,
  QuestStar = 6,
  ScrollLock = 7,
  ShopButton = 8,
  DragonBook = 9,
  Friends = 10,
  RoyalPass = 11,
  DragonHouseBeacon = 12,
  GrindingBeacon = 13,
};

// The parameter is unnamed because only its type counts: it selects this overload for the enum. A
// new kind needs a row here as well as its enumerator, since nothing ties the two lists together.
constexpr auto EnumMembers(HelpArrowTypeID) {
  using E = HelpArrowTypeID;
  return std::array{EnumMember<E>{"NONE", E::NONE},
                    EnumMember<E>{"ExitLevel", E::ExitLevel},
                    EnumMember<E>{"LevelWinGoal", E::LevelWinGoal},
                    EnumMember<E>{"InWorld_Generic", E::InWorld_Generic},
                    EnumMember<E>{"TomeTipPointer", E::TomeTipPointer},
                    EnumMember<E>{"MapButton", E::MapButton},
                    EnumMember<E>{"QuestStar", E::QuestStar},
                    EnumMember<E>{"ScrollLock", E::ScrollLock},
                    EnumMember<E>{"ShopButton", E::ShopButton},
                    EnumMember<E>{"DragonBook", E::DragonBook},
                    EnumMember<E>{"Friends", E::Friends},
                    EnumMember<E>{"RoyalPass", E::RoyalPass},
                    EnumMember<E>{"DragonHouseBeacon", E::DragonHouseBeacon},
                    EnumMember<E>{"GrindingBeacon", E::GrindingBeacon}};
}

}  // namespace ashvale
