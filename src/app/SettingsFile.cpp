/*
 * Reads a whole settings file into one JSON tree and answers typed lookups on it. Load checks the
 * path, reads the text and hands it to Parse, which returns either the tree or an error; both
 * report the failures they detect as values. The typed getters go through Find, so a missing path,
 * a malformed pointer and a value of the wrong type look the same to the caller: no value.
 */
#include "app/SettingsFile.h"

#include <limits>
#include "core/JsonInteger.h"
#include "platform/engine/TextNesting.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace ashvale {

SettingsResult SettingsFile::Load(const std::filesystem::path& path) {
  // With an error_code the status query reports failure as false instead of throwing, so a missing
  // path, a directory and a path that cannot be queried all end as FileNotFound.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return SettingsError{SettingsErrorCode::FileNotFound, "Settings file \"" + path.string() + "\" not found"};
  // Binary mode keeps line ends as stored, so the byte count in Parse's message is that of the
  // file's content.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that exists but could not be opened has its fail bit set and stops here. Copying an
  // empty file sets the fail bit of text, not of in, so it goes on to Parse as an empty text.
  if (!in.good() && !in.eof())
    return SettingsError{SettingsErrorCode::ReadFailed, "Settings file \"" + path.string() + "\" could not be read"};
  return Parse(text.str(), path.string());
}

SettingsResult SettingsFile::Parse(std::string_view text, std::string_view origin) {
  // The parser's own messages quote the text near the fault, which may be a secret: report the
  // position only.
  nlohmann::ordered_json root = platform::ParseJson<nlohmann::ordered_json>(text, /*allowExceptions=*/false);
  if (root.is_discarded()) {
    // Both numbers describe the whole text: "{" followed by one line feed is reported as 2 bytes,
    // 2 lines.
    std::size_t line = 1;
    for (const char c : text)
      if (c == '\n') ++line;
    return SettingsError{SettingsErrorCode::InvalidJson, "Settings file \"" + std::string(origin) +
                                                             "\" is not valid JSON (" + std::to_string(text.size()) +
                                                             " bytes, " + std::to_string(line) + " lines)"};
  }
  // Valid JSON such as [] or 3 parses but is refused, so a SettingsFile from here has an object at
  // its root.
  if (!root.is_object())
    return SettingsError{SettingsErrorCode::NotAnObject,
                         "Settings file \"" + std::string(origin) + "\" does not hold a JSON object"};
  return SettingsFile(std::move(root));
}

// The result points into m_root: it is not owned by the caller and must not outlive this object.
const nlohmann::ordered_json* SettingsFile::Find(std::string_view pointer) const {
  try {
    // Building the pointer throws when a non-empty text lacks the leading slash, as in
    // "helpDesk/appId"; the handler turns that into null.
    const nlohmann::ordered_json::json_pointer path{std::string(pointer)};
    if (!m_root.contains(path)) return nullptr;
    return &m_root.at(path);
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

std::optional<std::string> SettingsFile::GetString(std::string_view pointer) const {
  const auto* value = Find(pointer);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> SettingsFile::GetBool(std::string_view pointer) const {
  const auto* value = Find(pointer);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int32_t> SettingsFile::GetInt(std::string_view pointer) const {
  const auto* value = Find(pointer);
  // A number written as 3.0 is stored as floating point and gives none, although its value is
  // whole.
  if (!value || !value->is_number_integer()) return std::nullopt;
  return JsonIntegerOf<std::int32_t>(*value);
}

std::optional<std::vector<std::pair<std::string, std::string>>> SettingsFile::GetStringMap(
    std::string_view pointer) const {
  const auto* value = Find(pointer);
  if (!value || !value->is_object()) return std::nullopt;
  // An object without text members gives an empty list, which differs from none.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, member] : value->items())
    if (member.is_string()) entries.emplace_back(key, member.get<std::string>());
  return entries;
}

}  // namespace ashvale
