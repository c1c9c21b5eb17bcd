#pragma once

#include <filesystem>

#include "app/QVServices.h"

namespace ashvale::host {

// The built-in content as bundles: the packaged folder's asset map, baked-bundle list and bundle
// files become the built-in resources the asset map and the downloaders read. False (logged) when
// the folder holds no asset map; the content is then read from the content folder as it stands.
bool InstallPackagedContent(const std::filesystem::path& packagedDir);

// Without the content network the asset-bundle settings turn downloads off ("downloadEnabledByProject"
// false) before the services put their own keys, so no request is made.
void AllowContentNetwork(bool allow);

// Wraps the services' ready step: once the services are up, loads the asset map and the core
// bundles through the bundle service, points level-map reading at the service, and only then lets
// the game go on to its data load. Until the asset start-up steps run in the load pipeline, this is
// what makes the game read its built-in content through the bundle service.
QVServices::ConfigurationFunction LoadContentThen(QVServices::ConfigurationFunction onServicesReady);

}  // namespace ashvale::host
