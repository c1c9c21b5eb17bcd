#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// Three renderers of the current event's currency icon, each set once as it starts: a sprite
// renderer, an engine-UI image and a sprite of the older toolkit. A portrait sprite (narrower than
// high) scales the target's height by its aspect.
class Component_RenderEventCurrency : public platform::Component {
 public:
  Component_RenderEventCurrency() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::SpriteRenderer> Renderer;
  void Start() override;
};

class Component_RenderEventCurrencyImage : public platform::Component {
 public:
  Component_RenderEventCurrencyImage() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::Image> Renderer;
  void Start() override;
};

class Component_RenderEventCurrencySprite : public platform::Component {
 public:
  Component_RenderEventCurrencySprite() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::GameObject> SpriteRoot;
  bool FitPortaitToHeight = false;
  platform::Handle<platform::UISprite> Sprite;
  void Start() override;
};

}  // namespace ashvale
