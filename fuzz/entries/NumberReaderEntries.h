#pragma once

#include <array>

#include "FuzzEntries.h"

namespace ashvale::fuzz {

// The entries of the readers whose numbers size, count or price something: the den chest's set-up
// data, points and cached thresholds, the daily gem pass row, the season record, the competition's
// notices, the local notifications' times, the realm's experiment data, the China back end's counters
// and the account token (NumberReaderEntries.cpp).
const std::array<FuzzEntry, 8>& NumberReaderEntries();

}  // namespace ashvale::fuzz
