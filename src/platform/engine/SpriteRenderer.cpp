#include "platform/engine/SpriteRenderer.h"

namespace platform {

std::unique_ptr<Component> SpriteRenderer::CloneComponent() const {
  auto copy = std::make_unique<SpriteRenderer>();
  copy->m_sharedMaterial = m_sharedMaterial;
  copy->m_sprite = m_sprite;
  copy->m_color = m_color;
  copy->m_sortingLayerName = m_sortingLayerName;
  copy->m_sortingOrder = m_sortingOrder;
  return copy;
}

}  // namespace platform
