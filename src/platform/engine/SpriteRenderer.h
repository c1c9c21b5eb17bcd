#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace platform {

// Draws a sprite; headless, it only records what it would draw with. Enabled state is the
// component's own (enabled / SetEnabled).
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() : Component(Ticks::None) {}

  const std::shared_ptr<Material>& sharedMaterial() const { return m_sharedMaterial; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { m_sharedMaterial = std::move(material); }

  const std::string& sprite() const { return m_sprite; }  // the sprite's name; empty for none
  void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }

  Color color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }

  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // A copy shares the material, as copied scene objects do.
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  std::shared_ptr<Material> m_sharedMaterial;
  std::string m_sprite;
  Color m_color = Color::White();
  std::string m_sortingLayerName = "Default";
  int m_sortingOrder = 0;
};

}  // namespace platform
