#pragma once

#include <memory>

#include "platform/engine/Renderer.h"

namespace platform {

// Draws the particles of the particle system on its object; headless, it records its material, draw
// order and how a sprite mask affects it.
class ParticleSystemRenderer final : public Renderer {
 public:
  ParticleSystemRenderer() = default;

  using MaskInteraction = SpriteMaskInteraction;
  MaskInteraction maskInteraction() const { return m_maskInteraction; }
  void SetMaskInteraction(MaskInteraction value) { m_maskInteraction = value; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<ParticleSystemRenderer>();
    CopyRendererStateTo(*copy);
    copy->m_maskInteraction = m_maskInteraction;
    return copy;
  }

 private:
  MaskInteraction m_maskInteraction = MaskInteraction::None;
};

}  // namespace platform
