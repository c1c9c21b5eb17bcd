/*
 * Rebuilds a board object's sprites as UI images. Create makes an icon and hands it to
 * BuildComposite, at once or when its placeholder is swapped; BuildComposite copies the sprites
 * and then destroys the icon.
 */
#include "features/daily/ui/MultiSpriteUICompositeObject.h"

#include <memory>

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// Stretched over its parent: anchors from (0, 0) to (1, 1), no size offset, scale 1.
platform::RectTransform& Stretch(platform::GameObject& object) {
  // Reuses an existing RectTransform. The position isn't set here, so callers set it afterwards.
  auto* rect = object.GetComponent<platform::RectTransform>();
  if (!rect) rect = object.AddComponent<platform::RectTransform>();
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  object.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  return *rect;
}

}  // namespace

void MultiSpriteUICompositeObject::Create(const BoardSite& site, platform::Image* rootImage,
                                          const std::string& prefabName) {
  _rootImage = rootImage;
  if (rootImage) rootImage->SetEnabled(false);
  if (prefabName.empty()) return;
  DrawnObject::IconOptionsDescription options;
  options.iconMode = DrawnObject::IconMode::ForInWorld;
  // The swap may come after the builder is destroyed, so the callback holds a weak reference
  // rather than a plain this.
  const std::weak_ptr<MultiSpriteUICompositeObject*> alive = m_alive;
  options.onPlaceholderSwapped = [alive](DrawnObject& swapped) {
    if (const auto self = alive.lock(); self && *self) (*self)->BuildComposite(swapped);
  };
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(site, prefabName, options);
  // A placeholder isn't copied; the callback above builds once the real object arrives.
  if (icon && !icon->IsPlaceholder()) BuildComposite(*icon);
}

void MultiSpriteUICompositeObject::BuildComposite(DrawnObject& object) {
  platform::Image* rootImage = _rootImage.Get();
  if (!rootImage) return;
  platform::Engine& engine = rootImage->engine();
  // Removes the previous container so that a second build doesn't stack its layers on the first.
  if (platform::GameObject* old = _compositeContainer.Get()) engine.Destroy(old);
  // With the object at the origin, a renderer's world position equals its offset from the object.
  // The loop below uses it as the layer's local position, so this move must come first.
  object.gameObject().transform().SetPosition({0.0f, 0.0f, 0.0f});
  platform::GameObject* container = engine.CreateGameObject("MultiSpriteUICompositeObject", &rootImage->gameObject().transform());
  Stretch(*container);
  container->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  _compositeContainer = container;
  for (platform::SpriteRenderer* renderer : object.gameObject().GetComponentsInChildren<platform::SpriteRenderer>()) {
    platform::GameObject* layer = engine.CreateGameObject(renderer->sprite(), &container->transform());
    Stretch(*layer);
    auto* image = layer->AddComponent<platform::Image>();
    image->SetSprite(renderer->sprite());
    image->SetPreserveAspect(true);
    layer->transform().SetLocalPosition(renderer->transform().position());
  }
  // Comes last because the loop still reads the icon's renderers. The caller must not use the
  // object after a completed build.
  object.DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
}

}  // namespace ashvale
