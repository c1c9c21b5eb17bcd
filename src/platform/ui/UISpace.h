#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

class Canvas;

// Where a UI object lies: its rectangle in its own local space and the mappings of that space to
// the screen and to the world. Objects without a rectangle of their own (plain objects on a canvas,
// toolkit objects without a widget) carry the rectangle their children anchor to.
struct UIPlacement {
  Rect localRect;
  bool hasRect = false;
  UIAffine toScreen;
  UIAffine toWorld;

  Rect ScreenRect() const { return toScreen.ApplyToRect(localRect); }
};

// One object met by a walk over a UI tree, with what it inherits from above.
struct UIVisit {
  GameObject& object;
  int level = 0;  // 0 for the tree's top
  UIKind kind = UIKind::EngineUI;
  UIPlacement placement;
  // Engine UI: the canvas groups' alpha, interactability and raycast blocking down to this object
  // (its own group included); the nearest canvas, its drawing order, whether its graphics take
  // raycasts and the camera that shows it.
  // Toolkit: alpha is the final alpha (the widget's and the panels' above it multiplied); the
  // nearest panel's depth.
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  const Canvas* canvas = nullptr;
  int sortingOrder = 0;
  bool raycastable = false;
  Camera* camera = nullptr;
  int panelDepth = 0;
};

// The UI's geometry over both kinds: the trees (active root canvases; active toolkit roots and the
// panels not under one), each object's placement, and walks over a tree in hierarchy order (which
// is the drawing order of the engine UI).
class UISpace {
 public:
  // The screen (pixels, origin lower left).
  static Rect ScreenArea(const Engine& engine);
  // The part of the screen clear of cut-outs and rounded corners (pixels, origin lower left): the
  // application info's safe area.
  static Rect SafeArea(const Engine& engine);

  // The tops of the trees, in creation order.
  static std::vector<Canvas*> RootCanvases(const Engine& engine);
  // Calls visit(Canvas&) for each root canvas RootCanvases would list, in its order, making no list.
  static void ForEachRootCanvas(const Engine& engine, const std::function<void(Canvas&)>& visit);
  static std::vector<GameObject*> ToolkitTops(const Engine& engine);

  // The canvas tree or toolkit tree the object is in (its root canvas, its toolkit top), and its
  // placement there; none for an object in neither.
  static std::optional<UIPlacement> PlacementOf(GameObject& object);
  static std::optional<UIKind> KindOf(const GameObject& object);
  static const Canvas* RootCanvasOf(const GameObject& object);
  static GameObject* ToolkitTopOf(const GameObject& object);

  // Walks the active objects of a tree, parents before children, in child order.
  static void WalkCanvas(const Canvas& root, const std::function<void(const UIVisit&)>& visit);
  static void WalkToolkit(GameObject& top, const std::function<void(const UIVisit&)>& visit);

  // The placements of a tree's top and of a child from its parent's.
  static UIPlacement RootCanvasPlacement(const Canvas& root);
  static UIPlacement EngineChildPlacement(const UIPlacement& parent, const GameObject& child);
  static UIPlacement ToolkitTopPlacement(GameObject& top);
  // Applies the child's anchors first.
  static UIPlacement ToolkitChildPlacement(const UIPlacement& parent, GameObject& child);
};

}  // namespace platform
