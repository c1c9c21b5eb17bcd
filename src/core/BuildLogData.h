/*
 * Holds a build report as a tree of plain value records. BuildLogData is the root, with the
 * build's description, its size totals with the asset list, and the atlases, which nest down
 * through pages to sprites. Copying the root copies all of those lists.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace ashvale {

// Records of the editor's build report. Only the editor's build tools fill and read them.

enum class DiffType : std::int32_t { Unmodified = 0, Modified = 1, Added = 2, Removed = 3 };

struct BuildLogInfo {
  std::string header;
  std::string projectName;
  std::string branchName;
  std::string buildVersion;
  std::string buildNumber;
  std::string buildDate;
  std::string engineVersion;

  bool Is2019OrGreater() const { return engineVersion.find("2019") != std::string::npos; }
};

// A fresh record reads as Unmodified with a diffSize of 0, so code that compares builds has to set
// both fields.
struct AssetSizeInfo {
  std::string pathToAsset;
  std::string assetType;
  std::string atlasName;
  std::string atlasSize;
  float size = 0.0f;
  std::string assetBundle;
  DiffType diffType = DiffType::Unmodified;
  float diffSize = 0.0f;
  std::string sprite;  // the sprite's name
  platform::Handle<platform::Object> obj;

  void Load() {}
};

// Nothing here adds up the parts: totalSize and buildSize are stored values, independent of the
// category fields and of the assets list.
struct BuildSizeInfo {
  float textureSize = 0.0f;
  float meshSize = 0.0f;
  float animationSize = 0.0f;
  float soundSize = 0.0f;
  float shaderSize = 0.0f;
  float otherSize = 0.0f;
  float levelSize = 0.0f;
  float scriptSize = 0.0f;
  float dllSize = 0.0f;
  float headerSize = 0.0f;
  float totalSize = 0.0f;
  float buildSize = 0.0f;
  std::vector<AssetSizeInfo> assets;
};

struct BuildSpriteInfo {
  std::string path;
  std::string name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string sprite;  // the sprite's name
};

struct BuildAtlasPageInfo {
  std::int32_t index = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<BuildSpriteInfo> sprites;
  bool isExpanded = false;
};

struct BuildAtlasInfo {
  std::string atlasName;
  std::string settings;
  // Stored separately from the sprite lists in the pages, so a change to those lists does not
  // update it.
  std::int32_t numSprites = 0;
  std::vector<BuildAtlasPageInfo> pages;
  bool isExpanded = false;
};

struct BuildLogData {
  BuildLogInfo buildInfo;
  BuildSizeInfo sizeInfo;
  std::vector<BuildAtlasInfo> atlasInfo;
};

}  // namespace ashvale
