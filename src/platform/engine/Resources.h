#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AudioClip;
class Material;
class SpriteAtlas;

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

  // A material resource: one added in memory, else the ".mat" file of the key, a JSON object of the
  // material's float properties ({"_Hue": 0, ...}) named after the key's last segment. None when
  // there is neither or the file is not such an object.
  std::shared_ptr<Material> LoadMaterial(std::string_view key) const;
  void AddMaterial(std::string key, std::shared_ptr<Material> material);

  // A sound clip resource: one added in memory, else the ".clip" file of the key, a JSON object
  // {"length": seconds} (no samples: sound is not played here), named after the key's last segment.
  // Loads answer the same clip until it is unloaded; then the next load makes a new one. None when
  // there is neither or the file is not such an object.
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view key) const;
  void AddAudioClip(std::string key, std::shared_ptr<AudioClip> clip);
  // Releases a loaded clip: it is no longer live. Counted, so tests see the unloads.
  void UnloadAsset(AudioClip& clip);
  int UnloadedClipCount() const { return m_unloadedClips; }

  // A sprite atlas resource: one added in memory, else the ".spriteatlas" file of the key, a JSON
  // object {"sprites": ["name", ...]} (no texels), named after the key's last segment. None when
  // there is neither or the file is not such an object.
  std::shared_ptr<SpriteAtlas> LoadSpriteAtlas(std::string_view key) const;
  void AddSpriteAtlas(std::string key, std::shared_ptr<SpriteAtlas> atlas);

  static bool IsValidKey(std::string_view key);

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view key) const;

  std::filesystem::path m_root;
  std::map<std::string, std::string, std::less<>> m_memory;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> m_materials;
  mutable std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> m_clips;
  int m_unloadedClips = 0;
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> m_atlases;
};

}  // namespace platform
