#pragma once

#include <array>

#include "FuzzEntries.h"

namespace ashvale::fuzz {

// The entries of the player's taps on the screen (UiTapEntries.cpp).
const std::array<FuzzEntry, 1>& UiTapEntries();

}  // namespace ashvale::fuzz
