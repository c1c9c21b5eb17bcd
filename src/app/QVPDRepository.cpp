#include "app/QVPDRepository.h"

#include <algorithm>
#include <array>

namespace ashvale {
namespace {

// The maker's packages of this build. The China analytics start-up extension is not among them: the
// attribution SDK is started by the game itself.
constexpr std::array<std::string_view, 3> kInstalledPackages = {
    "quorvane/analytics",
    "quorvane/compliance",
    "quorvane/crm",
};

}  // namespace

bool QVPDRepository::IsInstalled(std::string_view packageId) {
  return std::find(kInstalledPackages.begin(), kInstalledPackages.end(), packageId) != kInstalledPackages.end();
}

}  // namespace ashvale
