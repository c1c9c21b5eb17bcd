#pragma once

#include <string_view>

namespace ashvale {

// The packages the build was made with, as its manifest lists them.
class QVPDRepository {
 public:
  static bool IsInstalled(std::string_view packageId);
};

}  // namespace ashvale
