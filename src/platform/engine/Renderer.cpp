#include "platform/engine/Renderer.h"

#include "platform/engine/GameObject.h"

namespace platform {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  m_sharedMaterial = std::move(material);
  m_ownsMaterial = false;
}

std::shared_ptr<Material> Renderer::material() {
  if (!m_sharedMaterial) return nullptr;
  if (!m_ownsMaterial) {
    auto instance = std::make_shared<Material>(*m_sharedMaterial);
    instance->SetName(m_sharedMaterial->Name() + " (Instance)");
    m_sharedMaterial = std::move(instance);
    m_ownsMaterial = true;
  }
  return m_sharedMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  m_sharedMaterial = std::move(material);
  m_ownsMaterial = m_sharedMaterial != nullptr;
}

Bounds Renderer::bounds() const {
  return Bounds::FromLocal(m_localBounds, transform().position(), transform().lossyScale());
}

void Renderer::CopyRendererStateTo(Renderer& copy) const {
  copy.m_sharedMaterial = m_sharedMaterial;
  copy.m_ownsMaterial = false;
  copy.m_sortingLayerName = m_sortingLayerName;
  copy.m_sortingOrder = m_sortingOrder;
  copy.m_localBounds = m_localBounds;
}

}  // namespace platform
