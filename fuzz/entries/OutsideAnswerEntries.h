#pragma once

#include <array>

#include "FuzzEntries.h"

namespace ashvale::fuzz {

// The entries of the readers of server answers, downloaded documents and feature rows met after
// start-up (OutsideAnswerEntries.cpp).
const std::array<FuzzEntry, 10>& OutsideAnswerEntries();

}  // namespace ashvale::fuzz
