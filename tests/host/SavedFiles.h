#pragma once

// A file of a data folder's save database as stored, read through the save tool (ashvale-save rows)
// from another process than the one that wrote it.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

}  // namespace host_test
