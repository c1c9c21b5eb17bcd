/*
 * Keeps a renderer's material slots, the first in m_sharedMaterial and the rest in
 * m_moreMaterials, each with a flag telling whether the material is this renderer's own. The
 * shared setters clear the flags; material() and materials() replace a slot that is not owned with
 * a copy and set its flag, so later calls answer the same copy.
 */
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
  // Setting null leaves the flag false, so a material shared later is still copied on first use.
  m_ownsMaterial = m_sharedMaterial != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> all;
  if (!m_sharedMaterial && m_moreMaterials.empty()) return all;
  // An empty first slot is kept as null when later slots exist, so positions in the list match the
  // slots.
  all.push_back(m_sharedMaterial);
  all.insert(all.end(), m_moreMaterials.begin(), m_moreMaterials.end());
  return all;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_moreMaterials.clear();
  m_ownsMoreMaterials.clear();
  if (materials.empty()) {
    SetSharedMaterial(nullptr);
    return;
  }
  SetSharedMaterial(materials.front());
  m_moreMaterials.assign(materials.begin() + 1, materials.end());
  // The flags run parallel to m_moreMaterials and must keep its size, as materials() reads both by
  // one index.
  m_ownsMoreMaterials.assign(m_moreMaterials.size(), false);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> all;
  if (!m_sharedMaterial && m_moreMaterials.empty()) return all;
  all.push_back(material());
  for (std::size_t i = 0; i < m_moreMaterials.size(); ++i) {
    // A null slot is not copied; it is answered as null in its place.
    if (m_moreMaterials[i] && !m_ownsMoreMaterials[i]) {
      auto instance = std::make_shared<Material>(*m_moreMaterials[i]);
      instance->SetName(m_moreMaterials[i]->Name() + " (Instance)");
      m_moreMaterials[i] = std::move(instance);
      m_ownsMoreMaterials[i] = true;
    }
    all.push_back(m_moreMaterials[i]);
  }
  return all;
}

Bounds Renderer::bounds() const {
  return Bounds::FromLocal(m_localBounds, transform().position(), transform().lossyScale());
}

void Renderer::CopyRendererStateTo(Renderer& copy) const {
  copy.m_sharedMaterial = m_sharedMaterial;
  // Even a material this renderer owns is only shared with the copy, so the copy's first
  // material() call makes its own instead of changing this one's.
  copy.m_ownsMaterial = false;
  copy.m_moreMaterials = m_moreMaterials;
  copy.m_ownsMoreMaterials.assign(m_moreMaterials.size(), false);
  copy.m_sortingLayerName = m_sortingLayerName;
  copy.m_sortingOrder = m_sortingOrder;
  copy.m_localBounds = m_localBounds;
}

}  // namespace platform
