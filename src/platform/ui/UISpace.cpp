/*
 * Works out where UI objects lie on the screen and in the world, for canvases and toolkit trees
 * alike. A top is placed from a camera or the screen, and a child from its parent's placement, so
 * parents must be placed first. PlacementOf follows the one chain from top to object, while
 * WalkCanvas and WalkToolkit go through a whole active tree and also hand the visitor inherited
 * state such as alpha. Placing a toolkit child is not a pure read: an anchored widget has its size
 * and position written on the way, and its anchors may ask PlacementOf about other objects.
 */
#include "platform/ui/UISpace.h"

#include <array>
#include <cmath>

#include "platform/engine/FoundComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

GameObject* ParentObject(const GameObject& object) {
  Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

const Canvas* EnabledCanvas(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->enabled() ? canvas : nullptr;
}

bool HasEnabledRaycaster(const GameObject& object) {
  const GraphicRaycaster* raycaster = object.GetComponent<GraphicRaycaster>();
  return raycaster && raycaster->enabled();
}

UIWidget* WidgetOf(const GameObject& object) {
  UIWidget* widget = object.GetComponent<UIWidget>();
  return widget && widget->enabled() ? widget : nullptr;
}

const UIPanel* EnabledPanel(const GameObject& object) {
  const UIPanel* panel = object.GetComponent<UIPanel>();
  return panel && panel->enabled() ? panel : nullptr;
}

// A UIRoot counts even when its component is disabled, a panel only while enabled; ToolkitTopOf
// draws the same line.
bool IsToolkitTopKind(const GameObject& object) {
  return object.GetComponent<UIRoot>() != nullptr || EnabledPanel(object) != nullptr;
}

// The transform and those above it, whose moves move a tree's top in the world.
void WatchWithParents(const Transform& transform) {
  for (const Transform* at = &transform; at; at = at->parent()) at->WatchForUI();
}

// Keeps only x and y of position and scale, so a rotation in the world is not reflected in the
// placement.
UIAffine WorldPlacement(const Transform& transform) {
  const Vector3 scale = transform.lossyScale();
  return {{scale.x, scale.y}, XY(transform.position())};
}

// The parent's rectangle seen from a child placed at `position` with `scale` in it.
Rect RectSeenFromChild(const Rect& parent, const Vector2& position, const Vector3& scale) {
  // A zero scale is taken as 1 to keep the division finite. Example: a parent rectangle {-50, -50,
  // 100, 100} seen from a child at (10, 0) with scale 2 becomes {-30, -25, 50, 50}.
  const float sx = scale.x != 0.0f ? scale.x : 1.0f;
  const float sy = scale.y != 0.0f ? scale.y : 1.0f;
  return {(parent.x - position.x) / sx, (parent.y - position.y) / sy, parent.width / sx, parent.height / sy};
}

// The screen in a placement's local space (what a toolkit panel or root stands for as an anchor).
Rect ScreenInLocal(const UIAffine& toScreen, const Rect& screen) {
  const std::optional<UIAffine> back = toScreen.Inverse();
  return back ? back->ApplyToRect(screen) : Rect{};
}

// Anchors that name objects other than the parent ask for those objects' placements, which may
// anchor in turn: a chain that long is a cycle, and its far targets are left out.
thread_local int s_anchorDepth = 0;
constexpr int kMaxAnchorDepth = 8;

// The target's rectangle in the parent's local space.
std::optional<Rect> AnchorTargetRect(const UIWidget::AnchorPoint& point, const GameObject& child,
                                     const UIPlacement& parent) {
  GameObject* target = point.target.Get();
  // The parent's rectangle is already at hand, so this common case skips PlacementOf, which would
  // place the whole chain above again and rerun the anchors on it.
  if (!target || target == ParentObject(child)) return parent.localRect;
  if (s_anchorDepth >= kMaxAnchorDepth) return std::nullopt;
  // PlacementOf can come back here through ApplyAnchors of the target's own chain. The counter is
  // lowered before any of the returns below, so a failed lookup does not use up depth for later
  // ones.
  ++s_anchorDepth;
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(*target);
  --s_anchorDepth;
  const std::optional<UIAffine> intoParent = parent.toWorld.Inverse();
  if (!placed || !intoParent) return std::nullopt;
  // Goes from the target's local space to the world and from there into the parent's local space,
  // the space in which the child's localPosition is written.
  return intoParent->Compose(placed->toWorld).ApplyToRect(placed->localRect);
}

// Writes the widget's size and local position from its set edges. An axis with no usable edge
// keeps both, and an axis with one edge keeps its size and only moves.
void ApplyAnchors(UIWidget& widget, const UIPlacement& parent) {
  using Edge = UIWidget::Edge;
  GameObject& object = widget.gameObject();
  const auto edgeValue = [&](Edge edge, bool horizontal) -> std::optional<float> {
    const UIWidget::AnchorPoint& point = widget.anchor(edge);
    if (!point.set) return std::nullopt;
    const std::optional<Rect> target = AnchorTargetRect(point, object, parent);
    if (!target) return std::nullopt;
    const float from = horizontal ? target->x : target->y;
    const float span = horizontal ? target->width : target->height;
    // Relative is a share of the target's span and absolute an offset in the parent's units: a
    // target from -100 with width 200, relative 0.5 and absolute 10 gives -100 + 100 + 10 = 10.
    return from + span * point.relative + point.absolute;
  };
  Vector3 position = object.transform().localPosition();
  const Vector2 pivot = widget.pivotOffset();
  const auto place = [&](std::optional<float> low, std::optional<float> high, bool horizontal) {
    float& at = horizontal ? position.x : position.y;
    const float share = horizontal ? pivot.x : pivot.y;
    int size = horizontal ? widget.width() : widget.height();
    if (low && high) {
      // Rounds to the nearest whole size, as widget sizes are integers: edges at -50 and 50.4 ask
      // for 100. The low edge stays exact and the high edge takes up the rounding.
      size = static_cast<int>(std::floor(*high - *low + 0.5f));
      if (horizontal) {
        widget.SetWidth(size);
        // Read back so that the position below follows the size the widget really holds, not the
        // one asked for.
        size = widget.width();
      } else {
        widget.SetHeight(size);
        size = widget.height();
      }
      at = *low + share * static_cast<float>(size);
    } else if (low) {
      at = *low + share * static_cast<float>(size);
    } else if (high) {
      // The pivot's distance from the high edge is the remaining share of the size: a high edge at
      // 100, size 40 and pivot share 0.5 put the position at 80.
      at = *high - (1.0f - share) * static_cast<float>(size);
    }
  };
  place(edgeValue(Edge::Left, true), edgeValue(Edge::Right, true), true);
  place(edgeValue(Edge::Bottom, false), edgeValue(Edge::Top, false), false);
  object.transform().SetLocalPosition(position);
}

// What an object inherits from those above it in a canvas tree. It is passed by value down the
// walk, so a change made for one branch never reaches its siblings.
struct EngineState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  const Canvas* canvas = nullptr;
  int sortingOrder = 0;
  bool raycastable = false;
  Camera* camera = nullptr;
};

void WalkEngineObject(GameObject& object, const UIPlacement& placement, EngineState state, int level,
                      const std::function<void(const UIVisit&)>& visit) {
  // Level 0 is the root canvas, whose sorting order and raycaster WalkCanvas has already put into
  // the state.
  if (level > 0) {
    if (const Canvas* nested = EnabledCanvas(object)) {
      state.canvas = nested;
      if (nested->overrideSorting()) state.sortingOrder = nested->sortingOrder();
      // Decided anew for each nested canvas, whether or not it overrides sorting: without an
      // enabled raycaster of its own, its subtree stops being raycastable even under a root that
      // is.
      state.raycastable = HasEnabledRaycaster(object);
    }
  }
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    // A group that ignores its parents replaces the inherited values; any other narrows them.
    // Alpha 0.5 inside alpha 0.5 gives 0.25, and one group that is not interactable switches off
    // everything below it until a group ignores its parents.
    if (group->ignoreParentGroups()) {
      state.alpha = group->alpha();
      state.interactable = group->interactable();
      state.blocksRaycasts = group->blocksRaycasts();
    } else {
      state.alpha *= group->alpha();
      state.interactable = state.interactable && group->interactable();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
  }
  UIVisit visited{object, 0, UIKind::EngineUI, {}};
  visited.level = level;
  visited.kind = UIKind::EngineUI;
  visited.placement = placement;
  visited.alpha = state.alpha;
  visited.interactable = state.interactable;
  visited.blocksRaycasts = state.blocksRaycasts;
  visited.canvas = state.canvas;
  visited.sortingOrder = state.sortingOrder;
  visited.raycastable = state.raycastable;
  visited.camera = state.camera;
  // The parent is visited before its children and the children in their order, so the visits come
  // depth first.
  visit(visited);
  for (Transform* child : object.transform().children()) {
    GameObject& childObject = child->gameObject();
    if (!childObject.activeInHierarchy()) continue;
    WalkEngineObject(childObject, UISpace::EngineChildPlacement(placement, childObject), state, level + 1, visit);
  }
}

// A toolkit child's placement, its widget (if any) already looked up.
UIPlacement ToolkitPlacementWith(const UIPlacement& parent, GameObject& child, UIWidget* widget) {
  // Must come first: anchors change the local position and the size that are read below.
  if (widget && widget->isAnchored()) ApplyAnchors(*widget, parent);
  UIPlacement placement;
  const Transform& transform = child.transform();
  transform.WatchForUI();
  const Vector3 scale = transform.localScale();
  const Vector2 position = XY(transform.localPosition());
  placement.toScreen = parent.toScreen.Then(position, {scale.x, scale.y});
  placement.toWorld = parent.toWorld.Then(position, {scale.x, scale.y});
  if (widget) {
    placement.localRect = widget->localRect();
    placement.hasRect = true;
    // Follows the anchors as well, so the collider is resized only once the widget's size is
    // settled.
    if (widget->autoResizeBoxCollider()) widget->ResizeCollider();
  } else if (IsToolkitTopKind(child)) {
    // A nested root or panel without an enabled widget stands for the screen, so widgets anchored
    // to it follow the screen's edges and not those of the object above.
    placement.localRect = ScreenInLocal(placement.toScreen, UISpace::ScreenArea(child.engine()));
  } else {
    placement.localRect = RectSeenFromChild(parent.localRect, position, scale);
  }
  return placement;
}

struct ToolkitState {
  float alpha = 1.0f;
  int panelDepth = 0;
  Camera* camera = nullptr;
};

void WalkToolkitObject(GameObject& object, const UIWidget* widget, const UIPlacement& placement, ToolkitState state,
                       int level, const std::function<void(const UIVisit&)>& visit) {
  // The nearest enabled panel sets the depth for its subtree, replacing the outer one, whereas
  // alphas multiply: a panel at 0.5 holding a widget at 0.8 shows it at 0.4.
  if (const UIPanel* panel = EnabledPanel(object)) {
    state.panelDepth = panel->depth();
    state.alpha *= panel->alpha();
  }
  if (widget) state.alpha *= widget->alpha();
  UIVisit visited{object, 0, UIKind::EngineUI, {}};
  visited.level = level;
  visited.kind = UIKind::Toolkit;
  visited.placement = placement;
  visited.alpha = state.alpha;
  visited.camera = state.camera;
  visited.panelDepth = state.panelDepth;
  visit(visited);
  for (Transform* child : object.transform().children()) {
    GameObject& childObject = child->gameObject();
    if (!childObject.activeInHierarchy()) continue;
    UIWidget* childWidget = WidgetOf(childObject);
    // The child is fully placed, anchors included, before the call goes into it, so its own
    // children measure against its final rectangle.
    WalkToolkitObject(childObject, childWidget, ToolkitPlacementWith(placement, childObject, childWidget), state,
                      level + 1, visit);
  }
}

// The objects from the top down to the object, the top first. Asked for every rectangle read (a
// label's mesh, a layout): a chain as deep as UI trees go is kept on the stack, a deeper one on the heap.
class ChainFrom {
 public:
  // Collects upwards from the object, so the pointers are stored bottom first and operator[] turns
  // the index round. The top has to be the object itself or one above it; otherwise the chain
  // would run to the end of the hierarchy.
  ChainFrom(const GameObject& top, GameObject& object) {
    for (GameObject* at = &object; at; at = ParentObject(*at)) {
      if (m_count < m_near.size()) {
        m_near[m_count] = at;
      } else {
        // The 33rd object moves the first 32 over in order; from then on m_far holds the whole
        // chain and is the one read.
        if (m_far.empty()) m_far.assign(m_near.begin(), m_near.end());
        m_far.push_back(at);
      }
      ++m_count;
      if (at == &top) break;
    }
  }
  std::size_t size() const { return m_count; }
  // The i-th object from the top.
  GameObject& operator[](std::size_t i) const {
    // In a chain of three, index 0 reads slot 2, the top, and index 2 reads slot 0, the object.
    const std::size_t up = m_count - 1 - i;
    return m_far.empty() ? *m_near[up] : *m_far[up];
  }

 private:
  std::array<GameObject*, 32> m_near{};
  std::vector<GameObject*> m_far;
  std::size_t m_count = 0;
};

}  // namespace

// Derives scale and offset from two points on the plane z = 0, which describes an unrotated
// camera's view of that plane. If (0, 0) lands on pixel (400, 300) and (1, 1) on (500, 400), the
// scale is 100 and the offset (400, 300).
UIAffine CameraWorldToScreen(const Camera& camera) {
  const Vector3 origin = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
  const Vector3 unit = camera.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
  return {{unit.x - origin.x, unit.y - origin.y}, {origin.x, origin.y}};
}

Rect UISpace::ScreenArea(const Engine& engine) {
  ApplicationInfo& app = const_cast<Engine&>(engine).application();
  // At least one pixel each way, so a screen size still at zero does not give an empty rectangle
  // and a zero scale.
  return {0.0f, 0.0f, static_cast<float>(std::max(1, app.screenWidth)), static_cast<float>(std::max(1, app.screenHeight))};
}

Rect UISpace::SafeArea(const Engine& engine) { return const_cast<Engine&>(engine).application().SafeArea(); }

std::vector<Canvas*> UISpace::RootCanvases(const Engine& engine) {
  std::vector<Canvas*> roots;
  ForEachRootCanvas(engine, [&roots](Canvas& canvas) { roots.push_back(&canvas); });
  return roots;
}

void UISpace::ForEachRootCanvas(const Engine& engine, const std::function<void(Canvas&)>& visit) {
  // Asked on every raycast: the canvases of the last search are kept while nothing new can be found.
  thread_local FoundComponents<Canvas> canvases;
  canvases.FindFirst(engine, [&visit](Canvas& canvas) {
    if (canvas.enabled() && !canvas.gameObject().IsDestroyPending() && canvas.isRootCanvas()) visit(canvas);
    // False keeps the search going, so every canvas is looked at and not just the first.
    return false;
  });
}

std::vector<GameObject*> UISpace::ToolkitTops(const Engine& engine) {
  thread_local FoundComponents<UIRoot> roots;
  thread_local FoundComponents<UIPanel> panels;
  std::vector<GameObject*> tops;
  const auto add = [&](GameObject& object) {
    // Keeps only objects that are their own top, which drops a panel inside a root or another
    // panel. The loop below drops an object found twice, once for its root and once for its panel.
    if (object.IsDestroyPending() || ToolkitTopOf(object) != &object) return;
    for (GameObject* known : tops)
      if (known == &object) return;
    tops.push_back(&object);
  };
  roots.FindFirst(engine, [&](UIRoot& root) {
    add(root.gameObject());
    return false;
  });
  panels.FindFirst(engine, [&](UIPanel& panel) {
    if (panel.enabled()) add(panel.gameObject());
    return false;
  });
  return tops;
}

const Canvas* UISpace::RootCanvasOf(const GameObject& object) {
  const Canvas* root = nullptr;
  // Runs to the end of the hierarchy without stopping at a hit, so the last canvas found, the
  // outermost enabled one, wins.
  for (const GameObject* at = &object; at; at = ParentObject(*at))
    if (const Canvas* canvas = EnabledCanvas(*at)) root = canvas;
  return root;
}

GameObject* UISpace::ToolkitTopOf(const GameObject& object) {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  for (GameObject* at = const_cast<GameObject*>(&object); at; at = ParentObject(*at)) {
    if (at->GetComponent<UIRoot>()) root = at;
    if (EnabledPanel(*at)) panel = at;
  }
  // The outermost root wins over any panel, even a panel above it; the outermost enabled panel
  // counts only where there is no root.
  return root ? root : panel;
}

std::optional<UIKind> UISpace::KindOf(const GameObject& object) {
  // Canvases are asked first, here and in PlacementOf, so an object below both a canvas and a
  // toolkit top is engine UI in both answers.
  if (RootCanvasOf(object)) return UIKind::EngineUI;
  if (ToolkitTopOf(object)) return UIKind::Toolkit;
  return std::nullopt;
}

std::optional<UIPlacement> UISpace::PlacementOf(GameObject& object) {
  if (const Canvas* root = RootCanvasOf(object)) {
    const ChainFrom chain(root->gameObject(), object);
    UIPlacement placement = RootCanvasPlacement(*root);
    // Starts at 1 because chain[0] is the top, which already has its placement.
    for (std::size_t i = 1; i < chain.size(); ++i) placement = EngineChildPlacement(placement, chain[i]);
    return placement;
  }
  if (GameObject* top = ToolkitTopOf(object)) {
    const ChainFrom chain(*top, object);
    UIPlacement placement = ToolkitTopPlacement(*top);
    for (std::size_t i = 1; i < chain.size(); ++i) placement = ToolkitChildPlacement(placement, chain[i]);
    return placement;
  }
  return std::nullopt;
}

UIPlacement UISpace::RootCanvasPlacement(const Canvas& root) {
  UIPlacement placement;
  placement.hasRect = true;
  WatchWithParents(root.transform());
  Camera* camera = root.worldCamera();
  if (root.renderMode() == RenderMode::WorldSpace) {
    const RectTransform* rect = root.gameObject().GetComponent<RectTransform>();
    const Vector2 size = rect ? rect->sizeDelta() : Vector2{100.0f, 100.0f};
    const Vector2 pivot = rect ? rect->pivot() : Vector2{0.5f, 0.5f};
    placement.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    placement.toWorld = WorldPlacement(root.transform());
    Camera* eventCamera = root.EventCamera();
    // Without an event camera, world units are taken as screen pixels.
    placement.toScreen = eventCamera ? CameraWorldToScreen(*eventCamera).Compose(placement.toWorld) : placement.toWorld;
    return placement;
  }
  // Screen space: the canvas covers the screen (a camera canvas its camera's viewport), its centre
  // at the centre, scaleFactor pixels to the unit. A camera canvas without a camera covers the screen.
  const Rect screen = ScreenArea(root.engine());
  Rect view = screen;
  const bool onCamera = root.renderMode() == RenderMode::ScreenSpaceCamera && camera;
  if (onCamera) {
    const Rect share = camera->rect();
    view = {share.x * screen.width, share.y * screen.height, static_cast<float>(camera->pixelWidth()),
            static_cast<float>(camera->pixelHeight())};
  }
  const float scale = root.scaleFactor();
  // Example: a 1920 by 1080 view at scale 2 gives a local rectangle {-480, -270, 960, 540}, and
  // its centre lands on pixel (960, 540).
  const Vector2 size{view.width / scale, view.height / scale};
  placement.localRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  placement.toScreen = {{scale, scale}, RectCenter(view)};
  placement.toWorld = placement.toScreen;
  if (onCamera) {
    // Takes the screen placement back through the camera into the world. If the view cannot be
    // inverted, toWorld stays equal to toScreen, as on a canvas without a camera.
    if (const std::optional<UIAffine> back = CameraWorldToScreen(*camera).Inverse())
      placement.toWorld = back->Compose(placement.toScreen);
  }
  return placement;
}

UIPlacement UISpace::EngineChildPlacement(const UIPlacement& parent, const GameObject& child) {
  UIPlacement placement;
  const Transform& transform = child.transform();
  transform.WatchForUI();
  const Vector3 scale = transform.localScale();
  Vector2 position;
  if (const RectTransform* rect = child.GetComponent<RectTransform>()) {
    position = rect->LocalPositionIn(parent.localRect);
    placement.localRect = rect->RectIn(parent.localRect);
    placement.hasRect = true;
  } else {
    position = XY(transform.localPosition());
    // A plain transform passes its parent's rectangle on in its own units, so a RectTransform
    // below it still has something to anchor to.
    placement.localRect = RectSeenFromChild(parent.localRect, position, scale);
  }
  placement.toScreen = parent.toScreen.Then(position, {scale.x, scale.y});
  placement.toWorld = parent.toWorld.Then(position, {scale.x, scale.y});
  return placement;
}

UIPlacement UISpace::ToolkitTopPlacement(GameObject& top) {
  UIPlacement placement;
  WatchWithParents(top.transform());
  placement.toWorld = WorldPlacement(top.transform());
  const UIRoot* root = top.GetComponent<UIRoot>();
  Camera* camera = root ? root->camera() : nullptr;
  if (!root) {
    const UIPanel* panel = top.GetComponent<UIPanel>();
    if (panel && panel->inWorld()) camera = Camera::Main(top.engine());
  }
  const Rect screen = ScreenArea(top.engine());
  if (camera) {
    placement.toScreen = CameraWorldToScreen(*camera).Compose(placement.toWorld);
  } else {
    // The stand-in view: a camera at the top showing 720 of its toolkit pixels on the screen's height.
    const float k = screen.height / static_cast<float>(UIRoot::kManualHeight);
    // Here the top's own position and scale go only into toWorld; on the screen its origin is the
    // centre.
    placement.toScreen = {{k, k}, RectCenter(screen)};
  }
  // The top's widget is measured as it stands: its anchors are not applied, as there is no parent
  // placement to apply them against.
  if (UIWidget* widget = WidgetOf(top)) {
    placement.localRect = widget->localRect();
    placement.hasRect = true;
  } else {
    placement.localRect = ScreenInLocal(placement.toScreen, screen);
  }
  return placement;
}

UIPlacement UISpace::ToolkitChildPlacement(const UIPlacement& parent, GameObject& child) {
  return ToolkitPlacementWith(parent, child, WidgetOf(child));
}

void UISpace::WalkCanvas(const Canvas& root, const std::function<void(const UIVisit&)>& visit) {
  GameObject& object = root.gameObject();
  if (!object.activeInHierarchy()) return;
  EngineState state;
  state.canvas = &root;
  // The root's own sorting order is the starting value, which holds below it until a nested canvas
  // overrides it.
  state.sortingOrder = root.sortingOrder();
  state.raycastable = HasEnabledRaycaster(object);
  state.camera = root.EventCamera();
  WalkEngineObject(object, RootCanvasPlacement(root), state, 0, visit);
}

void UISpace::WalkToolkit(GameObject& top, const std::function<void(const UIVisit&)>& visit) {
  if (!top.activeInHierarchy()) return;
  ToolkitState state;
  if (const UIRoot* root = top.GetComponent<UIRoot>()) state.camera = root->camera();
  WalkToolkitObject(top, WidgetOf(top), ToolkitTopPlacement(top), state, 0, visit);
}

}  // namespace platform
