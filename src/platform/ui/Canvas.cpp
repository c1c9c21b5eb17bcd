#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasUpdateRegistry.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSchedule.h"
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
// without a rect transform is its parent's, seen from where it stands). An object with no rect
// transform on it or below it is marked layout-neutral: its moves (a board object's idle animation
// in a shop's icon, say) change no rectangle the layout reads. True when a rect transform lies below.
bool MoveTransformsBelow(GameObject& object, const UIPlacement& placement) {
  bool rectBelow = false;
  for (Transform* child : object.transform().children()) {
    GameObject& childObject = child->gameObject();
    if (!childObject.activeInHierarchy()) continue;
    const RectTransform* rect = childObject.GetComponent<RectTransform>();
    if (rect) {
      const Vector2 at = rect->LocalPositionIn(placement.localRect);
      const Vector3 now = child->localPosition();
      if (now.x != at.x || now.y != at.y) {
        const std::uint64_t before = childObject.engine().LayoutChangeStamp();
        child->SetLocalPosition({at.x, at.y, now.z});
        LayoutSchedule::NoteOwnMove(childObject.engine(), before);
      }
    }
    const bool placesRects = MoveTransformsBelow(childObject, UISpace::EngineChildPlacement(placement, childObject));
    child->MarkLayoutNeutral(!rect && !placesRects);
    rectBelow = rectBelow || rect || placesRects;
  }
  return rectBelow;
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
  LayoutSchedule::FindChangedSettingsOncePerFrame(engine());
  LayOutIfDue();
}

void Canvas::ForceUpdateCanvases(Engine& engine) { CanvasUpdateRegistry::PerformUpdate(engine); }

void Canvas::LayOut() {
  if (!isRootCanvas()) return;
  LayoutSchedule::FindChangedSettings(engine());
  LayOutIfDue();
}

void Canvas::LayOutIfDue() {
  if (!isRootCanvas()) return;
  // The root's rectangle follows the screen, its camera and its own settings (and a screen-overlay
  // root's place, the screen's centre): a new one is a change. What else the placement holds (where
  // a camera shows the canvas) is not read by the pass.
  const UIPlacement start = UISpace::RootCanvasPlacement(*this);
  const bool placesItself = m_renderMode == RenderMode::ScreenSpaceOverlay && !transform().parent();
  const Vector2 screenCentre = placesItself ? start.toScreen.offset : Vector2{};
  const bool placedAnew = !(start.localRect == m_laidOutRect) || !(screenCentre == m_laidOutCentre);
  m_laidOutRect = start.localRect;
  m_laidOutCentre = screenCentre;
  // Taken before the pass: what the pass itself changes makes it due once more, until a pass
  // changes nothing.
  if (!LayoutSchedule::TakeLayoutDue(*this) && !placedAnew) return;
  GameObject& object = gameObject();
  // The tree's layout groups and fitters (with its rect transform, the canvas's own too).
  LayoutRebuilder::RebuildLayoutsBelow(engine(), object, object.GetComponent<RectTransform>() != nullptr);
  const UIPlacement placement = UISpace::RootCanvasPlacement(*this);
  // A screen-overlay root's world space is the screen's pixels.
  if (m_renderMode == RenderMode::ScreenSpaceOverlay && !transform().parent()) {
    const Vector2 centre = placement.toScreen.offset;
    const std::uint64_t before = engine().LayoutChangeStamp();
    transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    transform().SetLocalScale({m_scaleFactor, m_scaleFactor, 1.0f});
    LayoutSchedule::NoteOwnMove(engine(), before);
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
