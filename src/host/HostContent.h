#pragma once

#include <filesystem>

namespace ashvale::host {

// The built-in content as bundles: the packaged folder's asset map, baked-bundle list and bundle
// files become the built-in resources the asset map and the downloaders read. False, with an error
// line that says why, when the folder is not set, does not exist or holds no asset map.
bool InstallPackagedContent(const std::filesystem::path& packagedDir);

// Without the content network the asset-bundle settings turn downloads off ("downloadEnabledByProject"
// false) before the services put their own keys, so no request is made.
void AllowContentNetwork(bool allow);

}  // namespace ashvale::host
