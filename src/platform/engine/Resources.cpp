/*
 * Finds assets by slash-separated key, first among the entries added in memory and then as files
 * under m_root, which are reached only through Resolve and its key check. Materials, clips and
 * atlases are built from small JSON files, and a malformed one answers null. A clip read from a
 * file is kept for later loads, while a material or atlas from a file is built anew each time.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextNesting.h"

namespace platform {
namespace {

// An asset's name: the last segment of its key.
std::string AssetName(std::string_view key) {
  // "ui/click" gives "click"; a key without a slash is its own name.
  const auto slash = key.rfind('/');
  return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

// The JSON object of a resolved file with the given extension; none for another extension, a file
// that cannot be read or text that is not a JSON object.
std::optional<nlohmann::json> ReadJsonObject(const std::optional<std::filesystem::path>& path,
                                             std::string_view extension) {
  // The extension is compared with its dot, as std::filesystem gives it.
  if (!path || path->extension() != extension) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto document = ParseJson<nlohmann::json>(buffer.str(), /*allowExceptions=*/false);
  if (!document.is_object()) return std::nullopt;
  return document;
}

}  // namespace

bool Resources::IsValidKey(std::string_view key) {
  // A leading slash would make the key an absolute path, and joining that to m_root would discard
  // the root.
  if (key.empty() || key.front() == '/' || key.back() == '/') return false;
  if (key.find('\\') != std::string_view::npos || key.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= key.size()) {
    // The last segment has no slash after it, so npos is cut down to the key's size. For "a/b" the
    // segments are [0, 1) and [2, 3), then start becomes 4 and the loop ends.
    const std::size_t end = std::min(key.find('/', start), key.size());
    const std::string_view segment = key.substr(start, end - start);
    // ".." would climb out of the folder the key names, and "a//b" has an empty segment.
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view key) const {
  if (m_root.empty() || !IsValidKey(key)) return std::nullopt;
  const std::filesystem::path exact = m_root / std::filesystem::path(std::string(key));
  std::error_code ec;
  // An exact file name wins over the search by stem below.
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  // Without an extension: the first file in name order whose stem is the key's last segment.
  const auto dir = exact.parent_path();
  const auto stem = exact.filename().string();
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  std::vector<std::filesystem::path> matches;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    // Only the last extension is cut off: for the key "ui/click", click.clip matches but
    // click.v2.clip, whose stem is click.v2, does not.
    if (entry.is_regular_file(ec) && entry.path().stem().string() == stem) matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; sorting makes the choice repeatable, so click.clip comes
  // before click.mat.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::optional<TextAsset> Resources::LoadText(std::string_view key) const {
  const std::string name = AssetName(key);
  // Text in memory hides a file of the same key, and its key does not have to pass IsValidKey.
  if (auto it = m_memory.find(key); it != m_memory.end()) return TextAsset{name, it->second};
  const auto path = Resolve(key);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return TextAsset{name, buffer.str()};
}

bool Resources::Exists(std::string_view key) const {
  return m_memory.find(key) != m_memory.end() || Resolve(key).has_value();
}

void Resources::AddText(std::string key, std::string text) { m_memory[std::move(key)] = std::move(text); }

void Resources::RemoveText(std::string_view key) {
  if (auto it = m_memory.find(key); it != m_memory.end()) m_memory.erase(it);
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view key) const {
  // An added entry is answered as it stands, even a null one, without looking for a file.
  if (auto it = m_materials.find(key); it != m_materials.end()) return it->second;
  const std::optional<nlohmann::json> read = ReadJsonObject(Resolve(key), ".mat");
  if (!read) return nullptr;
  const nlohmann::json& document = *read;
  auto material = std::make_shared<Material>(AssetName(key));
  for (const auto& [property, value] : document.items()) {
    // A single property that is not a number rejects the whole material, so a half-filled one is
    // never returned.
    if (!value.is_number()) return nullptr;
    material->SetFloat(property, value.get<float>());
  }
  return material;
}

void Resources::AddMaterial(std::string key, std::shared_ptr<Material> material) {
  m_materials[std::move(key)] = std::move(material);
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view key) const {
  if (auto it = m_clips.find(key); it != m_clips.end()) {
    // An unloaded clip loads again as a new clip of the same entry.
    if (it->second && !it->second->IsLoaded())
      it->second = std::make_shared<AudioClip>(it->second->name(), it->second->length());
    // Holders of the earlier clip keep that unloaded object; only the entry points to the new one.
    // A null entry is answered as null.
    return it->second;
  }
  const std::optional<nlohmann::json> read = ReadJsonObject(Resolve(key), ".clip");
  if (!read) return nullptr;
  const nlohmann::json& document = *read;
  const auto length = document.find("length");
  // A length of 0 is accepted; a missing, non-numeric or negative one is not.
  if (length == document.end() || !length->is_number() || !(length->get<double>() >= 0.0)) return nullptr;
  auto clip = std::make_shared<AudioClip>(AssetName(key),
                                          length->get<float>());
  // Later loads answer the same clip until it is unloaded.
  m_clips[std::string(key)] = clip;
  return clip;
}

std::shared_ptr<SpriteAtlas> Resources::LoadSpriteAtlas(std::string_view key) const {
  if (auto it = m_atlases.find(key); it != m_atlases.end()) return it->second;
  const std::optional<nlohmann::json> read = ReadJsonObject(Resolve(key), ".spriteatlas");
  if (!read) return nullptr;
  const nlohmann::json& document = *read;
  const auto sprites = document.find("sprites");
  if (sprites == document.end() || !sprites->is_array()) return nullptr;
  std::vector<std::string> names;
  for (const auto& sprite : *sprites) {
    if (!sprite.is_string()) return nullptr;
    names.push_back(sprite.get<std::string>());
  }
  // The atlas is not stored, so two loads of one file give two separate objects.
  return std::make_shared<SpriteAtlas>(AssetName(key),
                                       std::move(names));
}

void Resources::AddSpriteAtlas(std::string key, std::shared_ptr<SpriteAtlas> atlas) {
  m_atlases[std::move(key)] = std::move(atlas);
}

void Resources::AddAudioClip(std::string key, std::shared_ptr<AudioClip> clip) {
  m_clips[std::move(key)] = std::move(clip);
}

void Resources::UnloadAsset(AudioClip& clip) {
  // A clip already unloaded is not counted twice. Its entry stays in m_clips, where the next
  // LoadAudioClip replaces it.
  if (!clip.IsLoaded()) return;
  clip.MarkUnloaded();
  ++m_unloadedClips;
}

}  // namespace platform
