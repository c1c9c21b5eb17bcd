#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GlobalsSceneHooks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Material;
class Renderer;
class UIWidget;
}  // namespace platform

namespace ashvale {

// Draws the renderers of its tree just in front of (or behind) a widget of the older UI toolkit, or a
// fixed render queue: each renderer gets a copy of its base material at the wanted queue. The copies
// come from one cache shared by every modifier for the life of the process, one per base material
// and queue; materials change only when the wanted queue changes.
class Component_RenderQueueModifier final : public platform::Component {
 public:
  Component_RenderQueueModifier() : Component(platform::Ticks::Update) {}

  // Absolute form: relative to a fixed queue; registers no renderers.
  void Init(int renderQueue, RenderQueueModifierID type);
  // Widget form: relative to the queue of the widget's draw call; registers every renderer below the
  // object (inactive ones included) with its current shared material as its base.
  void Init(platform::Component& widget, RenderQueueModifierID type);

  // Every sprite renderer below the root gets the sorting layer, its order collapsed into depth.
  static void SetSortingLayerOnAll(platform::GameObject& root, std::string_view sortingLayerName);

  // The shared cache: copies by base material and queue.
  static std::size_t CachedMaterialCount();

  int LastQueue() const { return _lastQueue; }

 protected:
  void Update() override;

 private:
  static std::shared_ptr<platform::Material> MaterialAtQueue(const std::shared_ptr<platform::Material>& base,
                                                             int queue);

  platform::Handle<platform::Component> m_relativeWidget;
  int m_renderQueue = 0;
  RenderQueueModifierID m_renderModifierType = RenderQueueModifierID::FRONT;
  int _lastQueue = 0;
  bool useRelativeWidget = false;
  std::vector<std::pair<platform::Handle<platform::Renderer>, std::weak_ptr<platform::Material>>> _defaultMaterialMap;
};

// Gives the renderer of its object (or of its particle effect) its own copy of its material at a fixed
// render queue; the copy goes when the component does.
class Component_SetRenderQueue final : public platform::Component {
 public:
  static constexpr int k_DEFAULT_RENDER_QUEUE = 3000;

  Component_SetRenderQueue() : Component(platform::Ticks::None) {}

  // Before the component starts.
  void Init(int renderQueue) { m_renderQueue = renderQueue; }
  const std::shared_ptr<platform::Material>& MaterialCopy() const { return m_material; }

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int m_renderQueue = k_DEFAULT_RENDER_QUEUE;
  std::shared_ptr<platform::Material> m_material;
};

}  // namespace ashvale
