#pragma once

// The device id a data folder holds, as the game stores it at its first start: a test that makes the
// player's account on the server before the game starts gives the folder the id of that account.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/DeviceIdStore.h"
#include "support/FileText.h"

namespace host_test {

// Stores the id in the data folder as an earlier start of the game would have.
inline void StoreDeviceId(const std::filesystem::path& dataDir, const std::string& id) {
  std::filesystem::create_directories(dataDir);
  const std::filesystem::path file = dataDir / platform::DeviceIdStore::kFileName;
  std::ofstream(file, std::ios::binary) << id;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
}

// The id the data folder holds; empty when it holds none.
inline std::string StoredDeviceId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / platform::DeviceIdStore::kFileName;
  return std::filesystem::exists(file) ? testing_support::ReadFileText(file) : std::string();
}

}  // namespace host_test
