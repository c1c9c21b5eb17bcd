#pragma once

// The two saves of the restore kill test: the local one on the device and the remote one it takes,
// each a set of files of its own (made from a seed), the remote one with its metadata.
#include <map>
#include <random>
#include <string>

#include "backend/cloud/QVSaveMetaData.h"
#include "save/NkStorageUtility.h"

namespace ashvale::install_kill {

inline constexpr int kFiles = 120;

inline std::map<std::string, std::string> MakeFiles(const std::string& tag, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> size(2000, 12000);
  std::map<std::string, std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    const std::string id = i == 0 ? "_playerData" : i == 1 ? "_WorldMap" : "Level_" + tag + "_" + std::to_string(i);
    files[id] = "{\"0\":\"" + tag + std::string(static_cast<std::size_t>(size(random)), 'a' + static_cast<char>(i % 26)) + "\"}";
  }
  return files;
}

inline std::map<std::string, std::string> LocalSave() {
  return MakeFiles("local", 11);
}

inline std::map<std::string, std::string> RemoteFiles() {
  return MakeFiles("remote", 23);
}

inline std::map<std::string, std::string> RemoteRecords() {
  std::map<std::string, std::string> records = RemoteFiles();
  std::map<std::string, std::string> hashes;
  for (const auto& [key, text] : records) hashes[key] = NkStorageUtility::HashLocalValue(text);
  QVSaveMetaData metadata;
  metadata.appVersion = "1.0.0";
  records["save_metadata"] = metadata.ToJson("kill-generation", hashes);
  records["InitializationRecord"] = "{\"created\":1}";
  return records;
}

}  // namespace ashvale::install_kill
