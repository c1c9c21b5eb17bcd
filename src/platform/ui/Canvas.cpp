#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasUpdateRegistry.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISpace.h"

namespace platform {
namespace {

const Canvas* EnabledCanvasAbove(const Canvas& canvas) {
  const Canvas* found = nullptr;
  for (const Transform* at = canvas.transform().parent(); at; at = at->parent()) {
    const GameObject& object = at->gameObject();
    if (!object.activeInHierarchy()) continue;
    if (const Canvas* above = object.GetComponent<Canvas>(); above && above->enabled()) found = above;
  }
  return found;
}

// Moves every active object's transform below to its rectangle's pivot (the rectangle of an object
// without a rect transform is its parent's, seen from where it stands).
void MoveTransformsBelow(GameObject& object, const UIPlacement& placement) {
  for (Transform* child : object.transform().children()) {
    GameObject& childObject = child->gameObject();
    if (!childObject.activeInHierarchy()) continue;
    if (const RectTransform* rect = childObject.GetComponent<RectTransform>()) {
      const Vector2 at = rect->LocalPositionIn(placement.localRect);
      const Vector3 now = child->localPosition();
      if (now.x != at.x || now.y != at.y) child->SetLocalPosition({at.x, at.y, now.z});
    }
    MoveTransformsBelow(childObject, UISpace::EngineChildPlacement(placement, childObject));
  }
}

}  // namespace

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(*this) == nullptr; }

const Canvas* Canvas::rootCanvas() const {
  const Canvas* above = EnabledCanvasAbove(*this);
  return above ? above : this;
}

int Canvas::EffectiveSortingOrder() const {
  if (isRootCanvas() || m_overrideSorting) return m_sortingOrder;
  return rootCanvas()->sortingOrder();
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera();
    case RenderMode::WorldSpace:
      return root->worldCamera() ? root->worldCamera() : Camera::Main(engine());
  }
  return nullptr;
}

void Canvas::LateUpdate() {
  if (!isRootCanvas()) return;
  // Elements waiting for a layout pass take it with every canvas at once.
  if (CanvasUpdateRegistry::HasPending(engine())) {
    CanvasUpdateRegistry::PerformUpdate(engine());
    return;
  }
  LayOut();
}

void Canvas::ForceUpdateCanvases(Engine& engine) { CanvasUpdateRegistry::PerformUpdate(engine); }

void Canvas::LayOut() {
  if (!isRootCanvas()) return;
  GameObject& object = gameObject();
  // The tree's layout groups and fitters (with its rect transform, the canvas's own too).
  LayoutRebuilder::RebuildLayoutsBelow(engine(), object, object.GetComponent<RectTransform>() != nullptr);
  const UIPlacement placement = UISpace::RootCanvasPlacement(*this);
  // A screen-overlay root's world space is the screen's pixels.
  if (m_renderMode == RenderMode::ScreenSpaceOverlay && !transform().parent()) {
    const Vector2 centre = placement.toScreen.offset;
    transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    transform().SetLocalScale({m_scaleFactor, m_scaleFactor, 1.0f});
  }
  MoveTransformsBelow(object, placement);
}

std::unique_ptr<Component> Canvas::CloneComponent() const {
  auto copy = std::make_unique<Canvas>();
  copy->m_renderMode = m_renderMode;
  copy->m_worldCamera = m_worldCamera;
  copy->m_sortingOrder = m_sortingOrder;
  copy->m_overrideSorting = m_overrideSorting;
  copy->m_sortingLayerName = m_sortingLayerName;
  copy->m_scaleFactor = m_scaleFactor;
  copy->m_planeDistance = m_planeDistance;
  return copy;
}

}  // namespace platform
