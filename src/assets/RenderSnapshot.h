#pragma once

#include <memory>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

// Renders a scene object into a texture with an orthographic camera that shows only the snapshot
// layer. A component of the built-in template "RenderCamera". The snapshot moves the object and
// changes the layer of its parts, so callers pass a throw-away object.
class RenderSnapshot final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "RenderCamera";
  // The layer reserved for snapshots; the snapshot camera renders it alone.
  static constexpr int kSnapshotLayer = 14;

  RenderSnapshot() : Component(platform::Ticks::None) {}

  // The built-in template: a camera culling all but the snapshot layer, and this component on it.
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::Camera> SnapshotCamera;
  int SnapshotTextureWidth = 512;
  int SnapshotTextureHeight = 512;

  // The object rendered at width x height (below 1: the defaults above). With best fit the camera
  // frames the object's total bounds at the texture's aspect, otherwise the box of all its
  // renderers. Throws std::logic_error "Object Image Camera must be set" without a camera.
  std::shared_ptr<platform::Texture2D> TakeObjectSnapshot(platform::GameObject& object, int overrideWidth,
                                                          int overrideHeight, bool bestFit);
  // A zero-sized box at the object's position grown over every renderer of the object and its children.
  static platform::Bounds GetMaxBounds(platform::GameObject& object);

  std::unique_ptr<platform::Component> CloneComponent() const override;
};

}  // namespace ashvale
