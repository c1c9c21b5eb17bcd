#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ashvale {

// Path texts of the older save files.
class QVFileUtilities {
 public:
  // The file name without its extension.
  static std::string GetFilename(const std::filesystem::path& fullPath);
  static std::string AddExtension(std::string_view path, std::string_view extension);
  // The extension, in lower case, is "." + extension (given in lower case): "X.TXT" has extension txt.
  static bool HasExtension(const std::filesystem::path& fullPath, std::string_view extension);
  // The file name without extension ends with suffix (case-sensitive).
  static bool HasSuffix(const std::filesystem::path& fullPath, std::string_view suffix);
  // The name with one trailing suffix removed; unchanged when it does not end with it.
  static std::string StripSuffix(std::string_view name, std::string_view suffix);
};

}  // namespace ashvale
