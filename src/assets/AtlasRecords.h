#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class SpriteRenderer;
}

namespace ashvale {

// Sprite data exported by the atlas build tools; data only at run time.
struct ExportedSpriteData {
  bool RotationEnabled = false;
  bool TightlyPacked = false;
  float SpriteHeight = 0.0f;
  float SpriteWidth = 0.0f;
  std::string AtlasFolder;
  std::string AtlasName;
  std::string AtlasRuntimeTextureName;
  std::string PrefabId;
  std::string RelativeLocation;
  std::string SpriteName;
  bool IsUI = false;

  std::string ToString() const {
    return "PrefabId: " + PrefabId + ", SpriteName: " + SpriteName + ", RelativeLocation: " + RelativeLocation +
           ", AtlasName: " + AtlasName + ", AtlasFolder: " + AtlasFolder +
           ", AtlasRuntimeTextureName: " + AtlasRuntimeTextureName;
  }
};

// Where a template's sprite sits in an atlas; the size is read when needed.
class AtlasedSpriteInfo {
 public:
  AtlasedSpriteInfo(std::string prefabName, std::string spriteName, std::string spriteFolder,
                    std::function<float()> width, std::function<float()> height)
      : PrefabName(std::move(prefabName)),
        SpriteName(std::move(spriteName)),
        SpriteFolder(std::move(spriteFolder)),
        m_width(std::move(width)),
        m_height(std::move(height)) {}

  std::string PrefabName;
  std::string AtlasRuntimeTextureName;
  std::string SpriteName;
  std::string SpriteFolder;
  float Width() const { return m_width ? m_width() : 0.0f; }
  float Height() const { return m_height ? m_height() : 0.0f; }

  // Equal when the same object, or both present with equal template and sprite names.
  struct SpriteNameAndPrefabNameComparer {
    bool operator()(const AtlasedSpriteInfo* a, const AtlasedSpriteInfo* b) const {
      if (a == b) return true;
      if (!a || !b) return false;
      return a->PrefabName == b->PrefabName && a->SpriteName == b->SpriteName;
    }
    std::size_t Hash(const AtlasedSpriteInfo* info) const {
      if (!info) return 0;
      return (std::hash<std::string>{}(info->PrefabName) * 397) ^ std::hash<std::string>{}(info->SpriteName);
    }
  };
  static inline const SpriteNameAndPrefabNameComparer s_SpriteNameAndPrefabNameComparer{};

 private:
  std::function<float()> m_width;
  std::function<float()> m_height;
};

// A scene component of the atlas tools: one sprite renderer; it gathers nothing at run time.
class AtlasPageRuntimeProcessor final : public platform::Component {
 public:
  AtlasPageRuntimeProcessor() : Component(platform::Ticks::None) {}
  platform::SpriteRenderer* spriteRenderer = nullptr;
  void GetAllSpritePages(std::map<std::string, std::shared_ptr<AtlasedSpriteInfo>>&) const {}
  std::unique_ptr<platform::Component> CloneComponent() const override {
    auto copy = std::make_unique<AtlasPageRuntimeProcessor>();
    copy->spriteRenderer = spriteRenderer;
    return copy;
  }
};

}  // namespace ashvale
