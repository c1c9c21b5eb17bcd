/*
 * Builds SQLite databases from SQL scripts and reads them back as a map, so a test can compare
 * what is on disk without the code under test. A script is read whole, run on a connection opened
 * for that one call, and the connection is closed before any error is thrown.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ashvale::sync_test {

// The fixture save databases, kept as the SQL that makes them (tests/fixtures/SaveDatabases/).
inline constexpr const char* kEmptyDatabase = "empty";
// Each name is also the stem of a script: "one_row" is built from one_row.sql.
inline constexpr const char* kOneRowDatabase = "one_row";
inline constexpr const char* kTwoRowDatabase = "two_rows";
inline constexpr const char* kBadJsonDatabase = "bad_json";

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void RunSql(const std::filesystem::path& dbFile, const std::string& sql) {
  sqlite3* handle = nullptr;
  if (sqlite3_open(dbFile.c_str(), &handle) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so it is closed before the throw.
    sqlite3_close(handle);
    throw std::runtime_error("cannot open " + dbFile.string());
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  // Copied first, because sqlite3_free releases the text that error points to.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(handle);
  if (rc != SQLITE_OK) throw std::runtime_error("SQL failed on " + dbFile.string() + ": " + message);
}

// Makes the fixture database `name` at dbFile.
inline void MakeFixtureDatabase(const std::string& name, const std::filesystem::path& dbFile) {
  RunSql(dbFile, ReadWholeFile(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "SaveDatabases" / (name + ".sql")));
}

// Every row of the table, file -> data, read with plain SQLite.
inline std::map<std::string, std::string> ReadRows(const std::filesystem::path& dbFile) {
  std::map<std::string, std::string> rows;
  sqlite3* handle = nullptr;
  // Read-only without the create flag: a missing file is an error here instead of becoming a new
  // empty database.
  if (sqlite3_open_v2(dbFile.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    throw std::runtime_error("cannot open " + dbFile.string());
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, "SELECT file, data FROM storage", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
  }
  // The statement must be finalized before its connection is closed; a null one is accepted.
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return rows;
}

}  // namespace ashvale::sync_test
