#pragma once

#include <string_view>

namespace ashvale {

// The parts of the load whose features are not in this build: each step that finds its feature
// missing resolves at once after writing at Info that it is not in this build.

// Writes at Info that a part of the load is not in this build.
void LogNotInThisBuild(std::string_view where, std::string_view feature);

}  // namespace ashvale
