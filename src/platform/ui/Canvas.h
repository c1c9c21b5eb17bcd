#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {

class RectTransform;

// Where a canvas draws: over the whole screen, in front of a camera filling its view, or as a
// rectangle placed in the world.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of an engine-UI hierarchy. A root canvas's rectangle is the screen's (ScreenSpaceCamera:
// the camera's viewport) divided by scaleFactor; a world-space canvas's is its own rect transform's
// size. Canvases are drawn in sorting order; a nested canvas draws with its root's order unless it
// overrides the sorting. Late in a frame in which something its layout reads changed
// (LayoutSchedule), a root canvas lays out its tree (layout groups and content size fitters) and
// moves each object's transform to where its rectangle puts it.
class Canvas final : public Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = Canvas;
  int ListedKindSlot() const override { return ListedKindSlotOf<Canvas>(); }
  Canvas() : Component(Ticks::LateUpdate) {}

  RenderMode renderMode() const { return m_renderMode; }
  void SetRenderMode(RenderMode mode) { SetHitField(m_renderMode, mode); }
  // The camera of ScreenSpaceCamera and the event camera of WorldSpace (none: the main camera).
  Camera* worldCamera() const { return m_worldCamera.Get(); }
  void SetWorldCamera(Camera* camera) {
    m_worldCamera = camera;
    NoteUIChange();
  }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { SetHitField(m_sortingOrder, order); }
  bool overrideSorting() const { return m_overrideSorting; }
  void SetOverrideSorting(bool value) { SetHitField(m_overrideSorting, value); }
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  // Screen pixels per canvas unit; values that are not above zero are refused.
  float scaleFactor() const { return m_scaleFactor; }
  void SetScaleFactor(float factor) {
    if (factor > 0.0f) SetHitField(m_scaleFactor, factor);
  }
  // ScreenSpaceCamera: the canvas's distance in front of its camera.
  float planeDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float distance) { m_planeDistance = distance; }

  // No enabled canvas on an active parent above it.
  bool isRootCanvas() const;
  // The root canvas of this one's hierarchy (itself for a root).
  const Canvas* rootCanvas() const;
  // The order it draws with: its own for a root or an overriding canvas, else its root's.
  int EffectiveSortingOrder() const;
  // The camera that shows it: none for a screen-overlay root, the world camera (world space: or the
  // main camera) otherwise.
  Camera* EventCamera() const;

  // Lays out the canvas's tree and moves its transforms to their rectangles (a root canvas), when
  // something the layout reads changed since its last pass (LayoutSchedule); a tree at rest is left
  // as it is, as a pass would leave it.
  void LayOut();
  // What LayOut does, the layout components' settings already compared this pass.
  void LayOutIfDue();
  // Every root canvas laid out now, with the pre- and post-layout rebuilds of the elements waiting.
  static void ForceUpdateCanvases(Engine& engine);
  // Its tree is laid out at the next pass (a change below it that the layout reads).
  void MarkLayoutChanged() { m_layoutChanged = true; }
  // Whether a change was marked or the schedule's epoch moved since the last pass; clears it.
  bool TakeLayoutChange(std::uint64_t epoch) {
    const bool due = m_layoutChanged || epoch != m_layoutEpoch;
    m_layoutChanged = false;
    m_layoutEpoch = epoch;
    return due;
  }

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void LateUpdate() override;

 private:
  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> m_worldCamera;
  int m_sortingOrder = 0;
  bool m_overrideSorting = false;
  std::string m_sortingLayerName = "Default";
  float m_scaleFactor = 1.0f;
  float m_planeDistance = 100.0f;
  // The layout schedule's state: a change marked, the epoch and the root's rectangle (with its
  // screen centre) of the last pass.
  bool m_layoutChanged = true;
  std::uint64_t m_layoutEpoch = 0;
  Rect m_laidOutRect;
  Vector2 m_laidOutCentre;
};

// Fades and gates a subtree: its alpha multiplies into the graphics below; a group that is not
// interactable makes the selectables below not interactable; a group that does not block raycasts
// lets pointers through its graphics to what lies under them. Groups multiply down the hierarchy
// unless one ignores its parents' groups.
class CanvasGroup final : public Component {
 public:
  CanvasGroup() : Component(Ticks::None) {}

  float alpha() const { return m_state.alpha; }
  void SetAlpha(float alpha) { m_state.alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
  bool interactable() const { return m_state.interactable; }
  void SetInteractable(bool value) { m_state.interactable = value; }
  bool blocksRaycasts() const { return m_state.blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { SetHitField(m_state.blocksRaycasts, value); }
  bool ignoreParentGroups() const { return m_state.ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { SetHitField(m_state.ignoreParentGroups, value); }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<CanvasGroup>();
    copy->m_state = m_state;
    return copy;
  }

 private:
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
  };
  State m_state;
};

// Lets the event system hit the graphics of its canvas (the nearest canvas of a graphic; a nested
// canvas needs a raycaster of its own). A graphic on a canvas without one takes no pointer.
class GraphicRaycaster final : public Component {
 public:
  GraphicRaycaster() : Component(Ticks::None) {}
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<GraphicRaycaster>(); }
};

}  // namespace platform
