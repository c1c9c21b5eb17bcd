/*
 * Builds and takes apart save file names as text, without touching the disk.
 */
#include "save/local/QVFileUtilities.h"

#include <algorithm>
#include <cctype>

namespace ashvale {

std::string QVFileUtilities::GetFilename(const std::filesystem::path& fullPath) {
  // Only the last extension goes: "a.b.txt" gives "a.b".
  return fullPath.stem().string();
}

std::string QVFileUtilities::AddExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  result += '.';
  result += extension;
  return result;
}

bool QVFileUtilities::HasExtension(const std::filesystem::path& fullPath, std::string_view extension) {
  std::string actual = fullPath.extension().string();
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
  std::transform(actual.begin(), actual.end(), actual.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // For "X.TXT", actual is ".txt", and 4 equals 3 + 1. The size test comes first, so actual[0] is
  // not compared when there is no extension.
  return actual.size() == extension.size() + 1 && actual[0] == '.' && actual.compare(1, std::string::npos, extension) == 0;
}

bool QVFileUtilities::HasSuffix(const std::filesystem::path& fullPath, std::string_view suffix) {
  return GetFilename(fullPath).ends_with(suffix);
}

std::string QVFileUtilities::StripSuffix(std::string_view name, std::string_view suffix) {
  if (!name.ends_with(suffix)) return std::string(name);
  return std::string(name.substr(0, name.size() - suffix.size()));
}

}  // namespace ashvale
