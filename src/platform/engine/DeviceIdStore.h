#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The install's own device id: 128 random bits as 32 lowercase hex characters, made at the first
// start and kept in a file of the data folder, private to the player from the moment it is made.
// The game server knows a device by this id, so no two installs may share one.
class DeviceIdStore {
 public:
  static constexpr const char* kFileName = "device-id";
  // The id every install once signed in with; a store holding it is given an id of its own.
  static constexpr std::string_view kSharedId = "0000000000000000";
  static constexpr std::size_t kIdLength = 32;

  enum class Origin {
    Stored,    // read back from the file
    Created,   // there was none: a first start (or an install from before ids were stored)
    Replaced,  // the file held the shared id, or could not be read or used: a fresh id replaced it
  };

  struct Result {
    // Empty only when no random bits could be had; the device then cannot sign in.
    std::string id;
    Origin origin = Origin::Created;
    // False when a fresh id could not be written: it serves this run only.
    bool kept = true;
  };

  explicit DeviceIdStore(std::filesystem::path dataDir);

  // The stored id, or a fresh one written in its place. Every problem is logged as an error; the id
  // itself is never logged.
  [[nodiscard]] Result LoadOrCreate() const;

  // 32 lowercase hex characters.
  static bool IsWellFormed(std::string_view id);

  const std::filesystem::path& file() const { return m_file; }

 private:
  // Fresh random bits as an id; empty when the system has none to give.
  static std::string NewId();
  // Writes the id under a temporary name and renames it over the file, so a kill leaves the old
  // file or the new one, never a half-written one.
  bool Write(const std::string& id) const;

  std::filesystem::path m_file;
};

}  // namespace platform
