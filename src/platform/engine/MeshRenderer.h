#pragma once

#include <memory>

#include "platform/engine/Renderer.h"

namespace platform {

// Draws a mesh; headless, it records its material, draw order and the mesh's box (SetLocalBounds).
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<MeshRenderer>();
    CopyRendererStateTo(*copy);
    return copy;
  }
};

}  // namespace platform
