#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

namespace testing_support {

// A fresh folder under the system temporary folder, unique per process and call, so suites that
// ctest runs in parallel never share one.
inline std::filesystem::path UniqueTempPath(std::string_view prefix) {
  static std::mt19937_64 generator{std::random_device{}()};
  return std::filesystem::temp_directory_path() /
         (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(generator()));
}

}  // namespace testing_support
