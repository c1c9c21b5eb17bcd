// One level save set (the eight essential files, the level's board and its statistics) through the
// save facade and the SQLite sync manager, against the same rows written by a raw SQLite loop of one
// prepared statement inside one transaction on a connection with the same settings. Both export each
// record and write it as text on every save; the records change from one save to the next.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/AshvaleAppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sync/QVSyncManager.h"

namespace {

using namespace ashvale;

struct Host : platform::Component {};

// A record of a few hundred numbers; the board record is larger than the others.
class BenchRecord : public ISyncObject {
 public:
  BenchRecord(std::string fileId, int values) : m_fileId(std::move(fileId)), m_values(values) {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  // Each export holds other values, so every save writes changed rows.
  QVSyncObject Export() const override { return ExportOfRound(++m_round); }
  void Import(const QVSyncObject&) override {}

  // The record as the export of that round made it; the last round's is what the save must have written.
  QVSyncObject ExportOfRound(int round) const {
    QVSyncObject object;
    for (int key = 0; key < m_values; ++key) object.SetValue(key, (key * 37 + round) % 100000);
    return object;
  }
  int Rounds() const { return m_round; }

 private:
  std::string m_fileId;
  int m_values;
  mutable int m_round = 0;
};

SaveSet LevelSet(std::shared_ptr<BenchRecord> level = std::make_shared<BenchRecord>("Level_Bench", 400)) {
  SaveSet set;
  for (std::string_view id : QVSaveLoad_Generated::groupedFiles) set.Add(std::string(id), std::make_shared<BenchRecord>(std::string(id), 40));
  set.Add("Level_Bench", std::move(level));
  set.Add("Level_Bench_stats", std::make_shared<BenchRecord>("Level_Bench_stats", 40));
  return set;
}

// The data column of a file's row in a save database; none when it has no row.
std::optional<std::string> StoredData(const std::filesystem::path& database, const std::string& fileId) {
  sqlite3* handle = nullptr;
  std::optional<std::string> data;
  if (sqlite3_open_v2(database.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT data FROM storage WHERE file = ?1;", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, fileId.data(), static_cast<int>(fileId.size()), SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW)
        data = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return data;
}

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ashvale-bench-save-set-" + std::to_string(::getpid()));
  return folder;
}

void BM_FacadeSaveSet(benchmark::State& state) {
  std::filesystem::create_directories(Folder() / "facade");
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = Folder() / "facade", .contentDir = {}});
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* manager =
      QVSyncManager::CreateLegacyInstance((Folder() / "facade" / "av_db.db").string(), "av_db", host, true);
  manager->LoadGameState([](bool) {});
  const auto level = std::make_shared<BenchRecord>("Level_Bench", 400);
  const SaveSet set = LevelSet(level);
  for (auto _ : state) {
    platform::Task<bool> saved = QVSaveLoad::TrySaveAsync(set, false);
    while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
    if (manager->ErrorCode()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  // The last save reached the database: the level's row holds the last round's record.
  if (StoredData(Folder() / "facade" / "av_db.db", "Level_Bench") != level->ExportOfRound(level->Rounds()).WriteToJson())
    state.SkipWithError("the level's row does not hold the last save");
  QVSyncManager::ResetInstance();
}
BENCHMARK(BM_FacadeSaveSet)->Unit(benchmark::kMillisecond);

bool Exec(sqlite3* handle, const char* sql) {
  return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_RawTransaction(benchmark::State& state) {
  std::filesystem::create_directories(Folder() / "raw");
  SqliteTable table("storage", "file", SqliteFieldType::String);
  table.AddField("data", SqliteFieldType::String, false);
  SqliteDatabase database(SqliteSchema(SqliteDatabaseInfo::FromPath((Folder() / "raw" / "av_db.db").string()), table));
  sqlite3* handle = database.Connection()->NativeHandle();
  std::vector<std::pair<std::string, std::string>> rows;
  const SaveSet set = LevelSet();
  const char* sql = "INSERT OR REPLACE INTO storage (file, data) VALUES (?1, ?2);";
  for (auto _ : state) {
    // Each record exported and written as text, as the save does for every file of its set.
    rows.clear();
    for (const auto& [id, record] : set.Entries()) rows.emplace_back(id, record->Export().WriteToJson());
    sqlite3_stmt* statement = nullptr;
    bool ok = Exec(handle, "BEGIN IMMEDIATE;") && sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
      sqlite3_bind_text(statement, 1, rows[i].first.data(), static_cast<int>(rows[i].first.size()), SQLITE_STATIC);
      sqlite3_bind_text(statement, 2, rows[i].second.data(), static_cast<int>(rows[i].second.size()), SQLITE_STATIC);
      ok = sqlite3_step(statement) == SQLITE_DONE;
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    if (!ok || !Exec(handle, "COMMIT;")) {
      state.SkipWithError("raw transaction failed");
      break;
    }
  }
}
BENCHMARK(BM_RawTransaction)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench_support::RunWithRatios(argc, argv, {{"BM_FacadeSaveSet", "BM_RawTransaction"}});
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return result;
}
