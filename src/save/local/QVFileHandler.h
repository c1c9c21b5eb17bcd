#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

// File operations of the older save folder (and the image download cache). The guarded operations
// catch every file error, report it to crash reporting and answer false or none; Exists,
// ExistsFolder, CreateFolder and GetAllFiles let std::filesystem errors reach the caller.
class QVFileHandler {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Creates or replaces the file with exactly data.
  [[nodiscard]] static bool Write(const std::filesystem::path& path, const Bytes& data);
  // The whole file; none when it cannot be read.
  [[nodiscard]] static std::optional<Bytes> Read(const std::filesystem::path& path);
  // Deleting a file that does not exist also succeeds.
  [[nodiscard]] static bool Delete(const std::filesystem::path& path);
  [[nodiscard]] static bool DeleteFolder(const std::filesystem::path& folder, bool recursive);
  // Fails when toPath exists.
  [[nodiscard]] static bool Move(const std::filesystem::path& fromPath, const std::filesystem::path& toPath);
  // Overwrites toPath.
  [[nodiscard]] static bool Copy(const std::filesystem::path& fromPath, const std::filesystem::path& toPath);

  static bool Exists(const std::filesystem::path& path);
  static bool ExistsFolder(const std::filesystem::path& folder);
  // Creates the folder with its missing parents.
  static void CreateFolder(const std::filesystem::path& folder);
  // The folder's regular files, in listing order; throws for a missing folder.
  static std::vector<std::filesystem::path> GetAllFiles(const std::filesystem::path& folder);
};

}  // namespace ashvale
