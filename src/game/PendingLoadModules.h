#pragma once

#include <string_view>

namespace ashvale {

// The parts of the load whose features are not in this build: each step that finds its feature
// missing resolves at once after writing at Info that it is not in this build.
//
// Also not in this build (skipped by the built modules, each with an Info line):
// - finalisation: the attribution launch, the pending cloud upload, the
//   one-time no-purchase-mode and device-information events, the Android path, camp upload and
//   settings events and the force-update check.

// Writes at Info that a part of the load is not in this build.
void LogNotInThisBuild(std::string_view where, std::string_view feature);

}  // namespace ashvale
