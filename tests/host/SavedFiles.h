#pragma once

// A file of a data folder's save database as stored, read through the save tool (ashvale-save rows)
// from another process than the one that wrote it; a file written into it between runs; and the
// board objects a saved level file holds.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/FileText.h"

namespace host_test {

// The JSON text of the file, as stored; empty when it is not there or the tool fails. The tool's
// output goes to rows.txt in the scratch folder.
inline std::string SavedFileText(const std::filesystem::path& dataDir, const std::filesystem::path& scratch,
                                 const std::string& fileId) {
  const std::filesystem::path out = scratch / "rows.txt";
  const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + dataDir.string() +
                              "' rows > '" + out.string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::istringstream rows(testing_support::ReadFileText(out));
  const std::string prefix = fileId + "\t";
  for (std::string line; std::getline(rows, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

// The same file parsed; null when it is not there.
inline nlohmann::json SavedFile(const std::filesystem::path& dataDir, const std::filesystem::path& scratch,
                                const std::string& fileId) {
  const std::string text = SavedFileText(dataDir, scratch, fileId);
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

// Writes the file's text into the data folder's save database in place of what it held, as a saved
// game between two runs would have it; false when the database cannot be opened or written.
inline bool SeedSavedFile(const std::filesystem::path& dataDir, const std::string& fileId, const std::string& text) {
  const std::filesystem::path db = dataDir / "files" / "av_db.db";
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  bool written =
      sqlite3_prepare_v2(handle, "DELETE FROM storage WHERE file = ?;", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(statement, 1, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  statement = nullptr;
  written = written && sqlite3_prepare_v2(handle, "INSERT INTO storage (file, data) VALUES (?, ?);", -1, &statement,
                                          nullptr) == SQLITE_OK;
  written = written && sqlite3_bind_text(statement, 1, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return written;
}

// The records of board objects in a saved file (a level's board, an orb's contents) whose prefab (key
// "1") is `prefab` (or, with `prefixOnly`, starts with it), not counting the records inside an
// object's loot (key "11"): those are what a chest or orb holds, not objects on the board.
inline std::size_t ObjectRecords(const nlohmann::json& node, const std::string& prefab, bool prefixOnly = false) {
  std::size_t count = 0;
  if (node.is_object()) {
    if (const auto name = node.find("1"); name != node.end() && name->is_string()) {
      const std::string& text = name->get_ref<const std::string&>();
      if (prefixOnly ? text.rfind(prefab, 0) == 0 : text == prefab) ++count;
    }
    for (const auto& [key, child] : node.items())
      if (key != "11") count += ObjectRecords(child, prefab, prefixOnly);
  } else if (node.is_array()) {
    for (const nlohmann::json& child : node) count += ObjectRecords(child, prefab, prefixOnly);
  }
  return count;
}

}  // namespace host_test
