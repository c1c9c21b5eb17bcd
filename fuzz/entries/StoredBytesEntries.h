#pragma once

#include <array>

#include "FuzzEntries.h"

namespace ashvale::fuzz {

// The entries of the readers of stored or downloaded bytes met at start-up (StoredBytesEntries.cpp).
const std::array<FuzzEntry, 8>& StoredBytesEntries();

}  // namespace ashvale::fuzz
