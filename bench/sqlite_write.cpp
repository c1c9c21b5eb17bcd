// Writing 1,000 save rows of 2 KB each in one batch through the database wrapper, against a raw
// SQLite loop of one prepared statement inside one transaction on a connection with the same settings.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "save/sqlite/SqliteDatabase.h"

namespace {

// Prepares 1,000 ids and texts once, then writes them to two separate database files, through the
// wrapper's batch call and through direct SQLite calls. Both databases are opened by the wrapper
// with one schema, so the difference lies in the writing. Each iteration writes the same ids
// again, so later passes meet rows that the first one stored.
constexpr int kRows = 1000;
constexpr std::size_t kRowBytes = 2048;

std::string FileId(int i) {
  // Starting at 10000 keeps the ids distinct and equally long, from Level_10000 to Level_10999.
  return "Level_" + std::to_string(10000 + i);
}

// A JSON-like save text of 2 KB that differs per row.
std::string RowData(int i) {
  std::string data = "{\"0\":\"" + FileId(i) + "\",\"1\":{";
  // Stops at 2,032 bytes or just above. An entry adds at most 12 bytes here, so the text is at
  // most 2,043 long and the resize to 2,046 only pads; the two closing braces then make exactly
  // 2,048.
  for (int key = 0; data.size() < kRowBytes - 16; ++key) {
    data += "\"" + std::to_string(key) + "\":" + std::to_string((i * 31 + key * 7) % 100000) + ",";
  }
  data.resize(kRowBytes - 2, ' ');
  data += "}}";
  return data;
}

struct Fixture {
  std::filesystem::path folder;
  std::vector<std::string> files;
  std::vector<std::string> data;

  Fixture() {
    // The process id in the name keeps runs going on at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("ashvale-bench-sqlite-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kRows; ++i) {
      files.push_back(FileId(i));
      data.push_back(RowData(i));
    }
  }
  ~Fixture() {
    // The overload with an error code reports a failed removal without throwing, which matters in
    // a destructor.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  // The local save table, opened through the wrapper (its connection settings).
  std::unique_ptr<ashvale::SqliteDatabase> Open(const std::string& name) const {
    // The table and column names are repeated in the raw benchmark's SQL and must match it.
    ashvale::SqliteTable table("storage", "file", ashvale::SqliteFieldType::String);
    table.AddField("data", ashvale::SqliteFieldType::String, false);
    const auto path = (folder / (name + ".db")).string();
    return std::make_unique<ashvale::SqliteDatabase>(
        ashvale::SqliteSchema(ashvale::SqliteDatabaseInfo::FromPath(path), table));
  }
};

const Fixture& Shared() {
  static const Fixture fixture;
  return fixture;
}

void BM_WrapperBatch(benchmark::State& state) {
  const Fixture& fixture = Shared();
  auto database = fixture.Open("wrapper");
  // The fields are built before the loop, so the timing covers the batch call and not this
  // preparation.
  std::vector<std::vector<ashvale::SqliteField>> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back({ashvale::SqliteField("file", ashvale::SqliteFieldType::String, fixture.files[i]),
                    ashvale::SqliteField("data", ashvale::SqliteFieldType::String, fixture.data[i])});
  }
  for (auto _ : state) {
    if (database->ReplaceRowsInTable("storage", rows) != kRows) {
      state.SkipWithError("batch failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kRows * static_cast<std::int64_t>(kRowBytes));
}
BENCHMARK(BM_WrapperBatch)->Unit(benchmark::kMillisecond);

bool Exec(sqlite3* handle, const char* sql) {
  // Passes no place for an error message, so there is none to free afterwards.
  return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_RawPreparedLoop(benchmark::State& state) {
  const Fixture& fixture = Shared();
  auto database = fixture.Open("raw");
  // Borrowed from the wrapper: database has to stay alive while the handle is in use, and the
  // handle is not closed here.
  sqlite3* handle = database->Connection()->NativeHandle();
  const char* sql = "INSERT OR REPLACE INTO storage (file, data) VALUES (?1, ?2);";
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    // One explicit transaction covers all the rows; without it SQLite would commit after each
    // insert. If BEGIN or the prepare fails, ok skips the row loop.
    bool ok = Exec(handle, "BEGIN IMMEDIATE;") && sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < kRows; ++i) {
      // SQLITE_STATIC tells SQLite not to copy the text, so the buffer must stay unchanged until
      // the step is done. The shared fixture is const and lives to the end of the program.
      sqlite3_bind_text(statement, 1, fixture.files[i].data(), static_cast<int>(fixture.files[i].size()),
                        SQLITE_STATIC);
      sqlite3_bind_text(statement, 2, fixture.data[i].data(), static_cast<int>(fixture.data[i].size()), SQLITE_STATIC);
      ok = sqlite3_step(statement) == SQLITE_DONE;
      // A statement that has been stepped must be reset before new values can be bound for the
      // next row.
      sqlite3_reset(statement);
    }
    // Runs on failure too; finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    if (!ok || !Exec(handle, "COMMIT;")) {
      state.SkipWithError("raw loop failed");
      break;
    }
  }
  // Counts the data texts only, 2,048,000 bytes per iteration, without the ids, just as the
  // wrapper benchmark does.
  state.SetBytesProcessed(state.iterations() * kRows * static_cast<std::int64_t>(kRowBytes));
}
BENCHMARK(BM_RawPreparedLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_WrapperBatch", "BM_RawPreparedLoop"}});
}
