#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/Base64.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_Settings.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale::facade_test {

using Bytes = std::vector<std::uint8_t>;

// The older save of the migration crash test: level boards of random bytes, the tutorial and the
// settings, the home statistics that are never migrated, and statistics no reader converts.
inline constexpr int kCrashLevelFiles = 40;
inline constexpr const char* kUnconvertibleFile = "Level_Broken_stats";

// Level boards have no binary reader in the library yet; the test reads one as its bytes in Base64.
inline void RegisterTestLevelReader() {
  QVSaveLoad::RegisterBinaryRecordType(QVSaveLoad::kLevelRecordType,
                                       [](std::span<const std::uint8_t> bytes) -> std::optional<QVSyncObject> {
                                         if (bytes.empty()) return std::nullopt;
                                         QVSyncObject object;
                                         object.SetValue(0, Base64::Encode(bytes));
                                         return object;
                                       });
}

inline std::map<std::string, Bytes> MakeBinarySave(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> size(2000, 9000);
  std::uniform_int_distribution<int> byte(0, 255);
  std::map<std::string, Bytes> files;
  for (int i = 1; i <= kCrashLevelFiles; ++i) {
    Bytes bytes(static_cast<std::size_t>(size(random)));
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    files["Level_" + std::to_string(i)] = std::move(bytes);
  }
  SaveData_Tutorial tutorial;
  tutorial.m_tipsShownBefore = std::vector<std::string>{"tip_" + std::to_string(seed)};
  files["Tutorial"] = WriteBinaryRecord(tutorial).Value();
  SaveData_Settings settings;
  settings.m_musicOn = true;
  files["_Settings"] = WriteBinaryRecord(settings).Value();
  files[QVSaveLoad::kSkippedHomeStatsFile] = Bytes{1, 2, 3};
  files[kUnconvertibleFile] = Bytes{4, 5, 6};
  return files;
}

inline void WriteBinarySave(const std::filesystem::path& folder, const std::map<std::string, Bytes>& files) {
  std::filesystem::create_directories(folder);
  for (const auto& [fileId, bytes] : files) {
    std::ofstream out(folder / (fileId + ".txt"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// One start of the save as the save step runs it: load when migrated (finishing the deletion of
// migrated files), else migrate first. True when the save is loaded.
inline bool BootOnce(platform::Engine& engine) {
  IQVSyncManager* manager = QVSyncManager::Peek();
  const bool migrated = QVSaveLoad::IsMigrated();
  if (!migrated) {
    platform::Task<bool> migration = QVSaveLoad::MigrateAllSaveFilesAsync();
    for (int frame = 0; frame < 200 && !migration.IsCompleted(); ++frame) engine.RunFrames(1, 0.016);
    if (!migration.IsCompleted() || !migration.Result()) return false;
  }
  std::optional<bool> loaded;
  manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
  for (int frame = 0; frame < 200 && !loaded; ++frame) engine.RunFrames(1, 0.016);
  if (!loaded.value_or(false)) return false;
  if (migrated) QVSaveLoad::DeleteMigratedBinaryFiles();
  return true;
}

}  // namespace ashvale::facade_test
