#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ashvale {

// What the remote save says about the local one it was uploaded from. Its JSON form (field names
// as keys, the date as ISO 8601 local time with its offset) is the record "save_metadata", which
// also names the generation it closes: an id and the MD5 of every remote file of that generation.
struct QVSaveMetaData {
  std::int64_t dateUnixSeconds = 0;  // UTC
  std::int64_t utcOffsetSeconds = 0;
  int stars = 0;
  int dragonPower = 0;
  int moodPoints = 0;
  std::string appVersion;
  std::optional<std::string> friendTag;
  std::optional<std::string> nakamaId;
  // Read from a stored record only: the generation and its files (absent in older saves).
  std::optional<std::string> generation;
  std::optional<std::map<std::string, std::string>> files;

  std::string ToJson(const std::string& generationId, const std::map<std::string, std::string>& fileHashes) const;
  // The record of a "save_metadata" text; none when the text is not a JSON object or a field has the
  // wrong kind. A missing field keeps its default.
  static std::optional<QVSaveMetaData> FromJson(const std::string& text);
  std::string ToString() const;
};

}  // namespace ashvale
