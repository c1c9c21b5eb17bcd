#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ashvale {

// Stored caches of three authoring tools (the definition browser, the sprite search and the
// content-server browser). The running game never creates, fills or reads them; they keep the
// shape of the stored tool data.

// Problems the definition browser found with one definition (bit flags).
enum class DefinitionIssue : std::int32_t {
  None = 0,
  MissingPrefab = 1,
  MissingSprite = 2,
  MissingAtlas = 4,
  SpriteDuplication = 8,
  SpriteName = 16,
  Error = 1,
  Warning = 14,
  Info = 16,
};
constexpr DefinitionIssue operator|(DefinitionIssue a, DefinitionIssue b) {
  return static_cast<DefinitionIssue>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr DefinitionIssue operator&(DefinitionIssue a, DefinitionIssue b) {
  return static_cast<DefinitionIssue>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

enum class CachedDefinitionStatus : std::int32_t { Normal = 0, Warning = 1, Error = 2 };

struct CachedDefinitionProperties {
  std::string PrefabName;
  bool HasChain = false;
  std::string ChainLocID;
  std::int32_t ChainPosition = 0;
  std::int32_t ItemLevel = 0;
  bool IsDragon = false;
};

struct CachedDefinitionSpriteData {
  std::string sprite;  // the sprite's name; empty for none
  std::string packingTag;
};

class CachedDefinitionItemData {
 public:
  // True when every bit of the flag is set.
  bool HasIssue(DefinitionIssue flag) const { return (issues & flag) == flag; }
  bool HasError() const { return HasIssue(DefinitionIssue::MissingPrefab); }
  bool HasWarning() const {
    return HasIssue(DefinitionIssue::MissingSprite) || HasIssue(DefinitionIssue::MissingAtlas) ||
           HasIssue(DefinitionIssue::SpriteDuplication);
  }
  bool HasInfo() const { return HasIssue(DefinitionIssue::SpriteName); }

  // The cached tooltip; when empty, the names of the set flags joined with " | " (then cached).
  const std::string& GetTooltip();
  // The distinct non-empty packing tags of the entries that hold a sprite, in list order; rebuilt on
  // every read.
  const std::vector<std::string>& PackingTags();

  std::string _tooltip;
  CachedDefinitionProperties def;
  std::string prefabPath;
  std::string prefab;  // the template object's name
  std::vector<CachedDefinitionSpriteData> sprites;
  std::string isBundled;
  bool isResources = false;
  std::int32_t pageIndex = 0;
  DefinitionIssue issues = DefinitionIssue::None;
  std::vector<std::string> _packingTags;
};

struct CachedDefinitionChainData {
  std::string chainId;
  std::vector<CachedDefinitionItemData> objects;
  bool isExpanded = false;
  bool isDragon = false;
  CachedDefinitionStatus status = CachedDefinitionStatus::Normal;
};

struct CachedDefinitionBrowserData {
  std::vector<CachedDefinitionChainData> chains;
  std::vector<CachedDefinitionChainData> other;
  std::string timestamp;
};

struct CachedFindSprite {
  std::string name;
  bool isOrphan = false;
  std::vector<std::string> assets;        // names of the template objects that use the sprite
  std::vector<std::string> sceneObjects;  // the scene objects that use it
};

struct CachedFindAtlas {
  std::string name;
  std::vector<CachedFindSprite> sprites;
};

struct CachedSpriteSearchData {
  std::vector<CachedFindAtlas> data;
  std::string timestamp;
};

// An asset platform of the content server, defined with the asset subsystem.
class AssetPlatform;

struct CachedBrowseCdnData {
  std::vector<std::shared_ptr<AssetPlatform>> sandbox;
  std::string timestamp_sandbox;
  std::vector<std::shared_ptr<AssetPlatform>> production;
  std::string timestamp_production;
};

}  // namespace ashvale
