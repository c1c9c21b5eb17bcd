#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace platform {

// A sprite's rectangle on its atlas page, in texels counted from the page's top-left corner.
struct UISpriteData {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The older toolkit's sprite atlas, carried by the template named after it: the page picture (its
// material's main texture; none without a material) and the named sprites on it. Toolkit sprites
// refer to it by name.
class UIAtlas final : public Component {
 public:
  struct Page {
    std::string name;
    std::shared_ptr<Texture2D> mainTexture;
    std::vector<UISpriteData> spriteList;

    // The sprite of that name; none when the page has none.
    const UISpriteData* GetSprite(std::string_view spriteName) const {
      for (const UISpriteData& sprite : spriteList)
        if (sprite.name == spriteName) return &sprite;
      return nullptr;
    }
  };

  UIAtlas() : Component(Ticks::None) {}

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UIAtlas>();
    copy->page = page;
    return copy;
  }

  Page page;
};

}  // namespace platform
