#include "board/PlacementServices.h"

#include <utility>

namespace ashvale {
namespace {

std::shared_ptr<PlacementServices>& Installed() {
  static std::shared_ptr<PlacementServices> services = std::make_shared<PlacementServices>();
  return services;
}

}  // namespace

PlacementServices& PlacementServices::Current() {
  return *Installed();
}

void PlacementServices::Install(std::shared_ptr<PlacementServices> services) {
  Installed() = services ? std::move(services) : std::make_shared<PlacementServices>();
}

}  // namespace ashvale
