#pragma once

#include <string>

namespace ashvale {

// Adds a live event's shout (category number, text term, owner) to the creatures' shout texts; false
// (nothing added) for a number that is no shout category.
bool AddEventShout(int category, const std::string& locKey, const std::string& owner);

}  // namespace ashvale
