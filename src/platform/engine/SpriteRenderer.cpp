/*
 * Clones sprite renderers and builds a named sprite's object on demand.
 */
#include "platform/engine/SpriteRenderer.h"

namespace platform {

std::unique_ptr<Component> SpriteRenderer::CloneComponent() const {
  auto copy = std::make_unique<SpriteRenderer>();
  CopyRendererStateTo(*copy);
  copy->m_sprite = m_sprite;
  // Both renderers share this sprite; if not made yet, each later makes its own.
  copy->m_spriteObject = m_spriteObject;
  copy->m_color = m_color;
  copy->m_flipX = m_flipX;
  copy->m_maskInteraction = m_maskInteraction;
  return copy;
}

std::shared_ptr<Sprite> SpriteRenderer::spriteObject() const {
  // Without a texture, only Destroy ends its liveness.
  if (!m_spriteObject && !m_sprite.empty()) m_spriteObject = std::make_shared<Sprite>(m_sprite, nullptr, Rect{}, Vector2{0.5f, 0.5f});
  return m_spriteObject;
}

}  // namespace platform
