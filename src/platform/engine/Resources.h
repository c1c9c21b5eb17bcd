#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A text resource: its name (the last part of its path) and its contents.
struct TextAsset {
  std::string name;
  std::string text;
};

// Named built-in resources read from the content folder. A name is a resource key such as
// "Levels/camp": a relative path of plain segments, matched with or without a file extension;
// keys that would leave the folder are refused.
class Resources {
 public:
  void SetRoot(std::filesystem::path root) { m_root = std::move(root); }
  const std::filesystem::path& root() const { return m_root; }

  std::optional<TextAsset> LoadText(std::string_view key) const;
  bool Exists(std::string_view key) const;
  // Resources held in memory take precedence over files (tests, downloaded content).
  void AddText(std::string key, std::string text);
  void RemoveText(std::string_view key);

  static bool IsValidKey(std::string_view key);

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view key) const;

  std::filesystem::path m_root;
  std::map<std::string, std::string, std::less<>> m_memory;
};

}  // namespace platform
