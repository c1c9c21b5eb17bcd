/*
 * Puts the current event's currency icon on three kinds of renderer, one component for each, when
 * the component starts. They share the helpers below, which find the loaded sprite and work out
 * the scale of a portrait one; without an event or a target they leave the object as it is.
 */
#include "features/liveevents/ui/Component_RenderEventCurrency.h"

#include "features/liveevents/QVEventManager.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The loaded currency sprite of the current event; none without.
const platform::Sprite* LoadedCurrencySprite() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& sprite = event ? event->GetEventResourceSprite() : nullptr;
  return sprite && sprite->IsLive() ? sprite.get() : nullptr;
}

// (x, x * height / width, z) of the scale for a portrait sprite.
platform::Vector3 PortraitScale(const platform::Vector3& scale, const platform::Sprite& sprite) {
  // With a scale of 2 and a sprite 50 wide and 100 high, y becomes 4.
  return {scale.x, scale.x * sprite.rect().height / sprite.rect().width, scale.z};
}

// The test for a positive width also protects the division in PortraitScale, so call this first.
bool IsPortrait(const platform::Sprite& sprite) {
  return sprite.rect().width > 0.0f && sprite.rect().width < sprite.rect().height;
}

}  // namespace

void Component_RenderEventCurrency::Start() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event || !LoadedCurrencySprite()) return;
  if (platform::SpriteRenderer* renderer = Renderer.Get()) renderer->SetSprite(event->GetEventResourceSprite());
}

void Component_RenderEventCurrencyImage::Start() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const platform::Sprite* sprite = event ? LoadedCurrencySprite() : nullptr;
  platform::Image* image = Renderer.Get();
  if (!sprite || !image) return;
  image->SetSprite(event->GetEventResourceSprite());
  if (!IsPortrait(*sprite)) return;
  platform::Transform& transform = image->transform();
  transform.SetLocalScale(PortraitScale(transform.localScale(), *sprite));
  // The scale already carries the aspect; keeping it on as well would apply it twice.
  image->SetPreserveAspect(false);
}

void Component_RenderEventCurrencySprite::Start() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  // The atlas icon does not depend on the loaded sprite, which serves below just to measure the
  // aspect.
  if (platform::UISprite* sprite = Sprite.Get(); sprite && event->EventAtlas() && event->GetEventAtlasName()) {
    sprite->SetAtlas(*event->GetEventAtlasName());
    sprite->SetSpriteName(event->GetEventResourceIconSpriteName());
  }
  const platform::Sprite* loaded = LoadedCurrencySprite();
  platform::GameObject* root = SpriteRoot.Get();
  if (!loaded || !root || !IsPortrait(*loaded)) return;
  platform::Vector3 scale = PortraitScale(root->transform().localScale(), *loaded);
  // Brings the scale to length 1 with its proportions kept: (1, 2, 1) becomes about (0.41, 0.82,
  // 0.41). A zero scale is left alone, as it has no length to divide by.
  if (FitPortaitToHeight) {
    const float length = scale.Magnitude();
    if (length > 0.0f) scale = {scale.x / length, scale.y / length, scale.z / length};
  }
  root->transform().SetLocalScale(scale);
}

}  // namespace ashvale
