#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace platform {

// How a sprite mask affects a renderer: not at all, or it shows only inside (outside) a mask.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// The part every renderer shares: its material, its place in the draw order and the box it covers.
// Headless, it only records what it would draw with. Enabled state is the component's own.
class Renderer : public Component {
 public:
  // The material renderers may share.
  const std::shared_ptr<Material>& sharedMaterial() const { return m_sharedMaterial; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: on first use a copy of the shared one (named "<name> (Instance)")
  // that replaces it for this renderer alone; none while there is no material.
  std::shared_ptr<Material> material();
  // Makes the given material this renderer's own (later reads of material() answer it as it is).
  void SetMaterial(std::shared_ptr<Material> material);
  bool HasOwnMaterial() const { return m_ownsMaterial; }
  // Every material slot, the first being sharedMaterial(); empty without a material.
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of every slot, each made on first use as material() makes the first.
  std::vector<std::shared_ptr<Material>> materials();

  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // The box in the object's own space (zero-sized at the pivot until set).
  const Bounds& localBounds() const { return m_localBounds; }
  void SetLocalBounds(const Bounds& bounds) { m_localBounds = bounds; }
  // The box in world space, through the object's world position and scale.
  Bounds bounds() const;

 protected:
  Renderer() : Component(Ticks::None) {}
  // Copies the shared state into a renderer of a copied object; the copy shares the material.
  void CopyRendererStateTo(Renderer& copy) const;

 private:
  std::shared_ptr<Material> m_sharedMaterial;
  bool m_ownsMaterial = false;
  // The slots after the first, and whether each is this renderer's own copy.
  std::vector<std::shared_ptr<Material>> m_moreMaterials;
  std::vector<bool> m_ownsMoreMaterials;
  std::string m_sortingLayerName = "Default";
  int m_sortingOrder = 0;
  Bounds m_localBounds;
};

}  // namespace platform
