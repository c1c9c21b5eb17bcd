#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

namespace platform {

// Draws a sprite; headless, it only records what it would draw with. Enabled state is the
// component's own (enabled / SetEnabled).
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;

  const std::string& sprite() const { return m_sprite; }  // the sprite's name; empty for none
  void SetSprite(std::string sprite) {
    m_sprite = std::move(sprite);
    m_spriteObject.reset();
  }
  // The sprite itself: the one set, else (for a sprite set by name) one of that name without a
  // texture, made once; none while no sprite is set.
  std::shared_ptr<Sprite> spriteObject() const;
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    m_sprite = sprite ? sprite->name() : std::string();
    m_spriteObject = std::move(sprite);
  }
  // The sprite's size in world units at scale 1, centred on the pivot (sets the local bounds).
  void SetSpriteSize(const Vector2& size) { SetLocalBounds(Bounds({}, Vector3(size.x, size.y, 0.0f))); }

  Color color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }

  // Drawn mirrored left to right.
  bool flipX() const { return m_flipX; }
  void SetFlipX(bool value) { m_flipX = value; }

  // How a sprite mask affects the sprite.
  using MaskInteraction = SpriteMaskInteraction;
  MaskInteraction maskInteraction() const { return m_maskInteraction; }
  void SetMaskInteraction(MaskInteraction value) { m_maskInteraction = value; }

  // A copy shares the material, as copied scene objects do.
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  std::string m_sprite;
  mutable std::shared_ptr<Sprite> m_spriteObject;
  Color m_color = Color::White();
  bool m_flipX = false;
  MaskInteraction m_maskInteraction = MaskInteraction::None;
};

}  // namespace platform
