#pragma once

// What the victory chest crash test and its child agree on.

#include <cstdint>

namespace ashvale::chest_crash {

// The gems a new player of the test starts with.
constexpr std::int64_t kStartGems = 1'000'000;
// A chest that is ready the moment it starts (collected free) and one opened at once for gems.
constexpr const char* kFreeChest = "Chest_Crash_Free";
constexpr const char* kPaidChest = "Chest_Crash_Paid";
constexpr std::int32_t kPaidChestGems = 7;
// The file in which the child saves the camp's objects (the records of a camp board's objects).
constexpr const char* kCampFile = "Level_Home";

}  // namespace ashvale::chest_crash
