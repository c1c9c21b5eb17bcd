#pragma once

#include <array>

#include "FuzzEntries.h"

namespace ashvale::fuzz {

// The entries of the readers of server answers, downloaded documents and feature rows met after
// start-up, and of the game server's answers and socket messages (OutsideAnswerEntries.cpp).
const std::array<FuzzEntry, 12>& OutsideAnswerEntries();

}  // namespace ashvale::fuzz
