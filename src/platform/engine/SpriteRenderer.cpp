#include "platform/engine/SpriteRenderer.h"

namespace platform {

std::unique_ptr<Component> SpriteRenderer::CloneComponent() const {
  auto copy = std::make_unique<SpriteRenderer>();
  CopyRendererStateTo(*copy);
  copy->m_sprite = m_sprite;
  copy->m_color = m_color;
  copy->m_flipX = m_flipX;
  return copy;
}

}  // namespace platform
