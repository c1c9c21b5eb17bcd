/*
 * Keeps, for each thread, the screen rectangles that can take a press, sorted topmost first within
 * each UI kind, so that a hit test need not walk the UI again. For returns the list after Current
 * has compared it with the engine's state, and Build walks both UIs anew when something differs.
 * Collect then turns the rectangles that contain a point into raycast results, in list order. A
 * kind's `rects` and `entries` are parallel arrays: what adds to or reorders one must do the same
 * to the other.
 */
#include "platform/ui/UIHitList.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

// A collider's object without a widget of its own is as deep as the deepest widget below it.
int ToolkitRaycastDepth(const UIVisit& visit) {
  // With panel depth 2 and widget depth 5 this gives 2005. A disabled widget counts as none, so
  // the search below takes over.
  if (const UIWidget* widget = visit.object.GetComponent<UIWidget>(); widget && widget->enabled())
    return visit.panelDepth * 1000 + widget->depth();
  int deepest = visit.panelDepth * 1000;
  bool found = false;
  for (const UIWidget* widget : visit.object.GetComponentsInChildren<UIWidget>()) {
    if (!widget->enabled()) continue;
    // The first enabled widget replaces the panel's value instead of competing with it: a panel
    // depth of 1 starts at 1000, but a lone widget at 990 makes the result 990.
    deepest = found ? std::max(deepest, widget->raycastDepth()) : widget->raycastDepth();
    found = true;
  }
  return deepest;
}

// Compares exactly, without tolerance, so even the smallest camera move makes the list out of
// date.
bool SameView(const UIAffine& a, const UIAffine& b) {
  return a.scale == b.scale && a.offset == b.offset;
}

// Orders a kind's entries topmost first by `above` (a strict order), keeping walk order among equals
// as the hit test's stable sort of its hits did.
template <class Above>
void SortTopmostFirst(UIHitList::Kind& kind, Above above) {
  // Indices are sorted, not the entries, because `above` reads the entries by their old positions
  // while the sort runs. The finished order is then applied to both arrays.
  std::vector<std::size_t> order(kind.entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return above(a, b); });
  UIHitList::Kind sorted;
  sorted.rects.reserve(order.size());
  sorted.entries.reserve(order.size());
  for (std::size_t i : order) {
    sorted.rects.push_back(kind.rects[i]);
    sorted.entries.push_back(std::move(kind.entries[i]));
  }
  kind = std::move(sorted);
}

}  // namespace

const UIHitList& UIHitList::For(Engine& engine) {
  // One list per thread, for one engine at a time: asking for another engine rebuilds it. The
  // returned reference stays the same object, so its contents change with the next rebuild.
  thread_local UIHitList list;
  if (!list.Current(engine)) list.Build(engine);
  return list;
}

void UIHitList::Collect(const Kind& kind, UIKind which, const Vector2& screenPoint,
                        std::vector<RaycastResult>& results) {
  for (std::size_t i = 0; i < kind.rects.size(); ++i) {
    // Edges count as inside, so a point on the border shared by two rectangles hits both.
    if (!RectContains(kind.rects[i], screenPoint)) continue;
    const Entry& entry = kind.entries[i];
    RaycastResult hit;
    hit.gameObject = entry.object;
    hit.kind = which;
    hit.sortingOrder = entry.sortingOrder;
    hit.depth = entry.depth;
    hit.screenPosition = screenPoint;
    hit.camera = entry.camera;
    results.push_back(std::move(hit));
  }
}

UIHitList::CameraView UIHitList::ViewOf(Camera& camera) {
  return {&camera, CameraWorldToScreen(camera), camera.pixelWidth(), camera.pixelHeight(), camera.rect()};
}

void UIHitList::NoteCamera(Camera* camera) {
  if (!camera) return;
  // The same camera is often met several times, as the main one and through canvases; one view of
  // it is enough.
  for (const CameraView& view : m_views)
    if (view.camera.Get() == camera) return;
  m_views.push_back(ViewOf(*camera));
}

bool UIHitList::Current(Engine& engine) const {
  if (m_engine != &engine || m_stamp != engine.UIChangeStamp()) return false;
  const ApplicationInfo& app = engine.application();
  if (app.screenWidth != m_screenWidth || app.screenHeight != m_screenHeight) return false;
  if (Camera::Main(engine) != m_mainCamera) return false;
  // Camera views are compared by value, so a changed placement, pixel size or viewport is noticed
  // here even when the UI stamp has stayed the same.
  for (const CameraView& was : m_views) {
    Camera* camera = was.camera.Get();
    if (!camera) return false;
    const CameraView now = ViewOf(*camera);
    if (!SameView(was.worldToScreen, now.worldToScreen) || was.pixelWidth != now.pixelWidth ||
        was.pixelHeight != now.pixelHeight || !(was.viewport == now.viewport))
      return false;
  }
  return true;
}

void UIHitList::Build(Engine& engine) {
  ++m_builds;
  // Taken before the walk: a walk that changes the UI leaves the list to be built again.
  const std::uint64_t stamp = engine.UIChangeStamp();
  m_views.clear();
  m_mainCamera = Camera::Main(engine);
  NoteCamera(Camera::Main(engine));
  BuildEngineUI(engine);
  BuildToolkit(engine);
  m_engine = &engine;
  m_stamp = stamp;
  m_screenWidth = engine.application().screenWidth;
  m_screenHeight = engine.application().screenHeight;
}

void UIHitList::BuildEngineUI(Engine& engine) {
  Kind& kind = m_engineUI;
  kind.rects.clear();
  kind.entries.clear();
  const int graphicSlot = ListedKindSlotOf<Graphic>();
  int drawIndex = 0;
  UISpace::ForEachRootCanvas(engine, [&](Canvas& root) {
    // Both cameras are noted, so a change to either one makes the list out of date.
    NoteCamera(root.worldCamera());
    NoteCamera(root.EventCamera());
    UISpace::WalkCanvas(root, [&](const UIVisit& visit) {
      for (const auto& component : visit.object.components()) {
        // Graphics by their kind slot: a cast search per component costs more than the rest.
        if (component->ListedKindSlot() != graphicSlot) continue;
        const auto* graphic = static_cast<const Graphic*>(component.get());
        // Counted before the filters, and across all canvases, so it is the graphic's place among
        // all the graphics walked, not its place in the list.
        const int index = drawIndex++;
        if (!visit.raycastable || !visit.blocksRaycasts || !visit.placement.hasRect) continue;
        if (!graphic->enabled() || !graphic->raycastTarget()) continue;
        kind.rects.push_back(visit.placement.ScreenRect());
        kind.entries.push_back({&visit.object, visit.camera, visit.sortingOrder, index});
      }
    });
  });
  // Higher sorting orders first, then later drawn first.
  SortTopmostFirst(kind, [&kind](std::size_t a, std::size_t b) {
    const Entry& x = kind.entries[a];
    const Entry& y = kind.entries[b];
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder > y.sortingOrder;
    return x.depth > y.depth;
  });
}

void UIHitList::BuildToolkit(Engine& engine) {
  Kind& kind = m_toolkit;
  kind.rects.clear();
  kind.entries.clear();
  // The walk index of each entry, kept beside the list because `depth` holds the widget depth
  // here. It stays in the old order, which is what the comparison's indices refer to.
  std::vector<int> order;
  int visited = 0;
  for (GameObject* top : UISpace::ToolkitTops(engine)) {
    if (const UIRoot* root = top->GetComponent<UIRoot>()) NoteCamera(root->camera());
    UISpace::WalkToolkit(*top, [&](const UIVisit& visit) {
      const int index = visited++;
      const BoxCollider* collider = visit.object.GetComponent<BoxCollider>();
      if (!collider || !collider->enabled()) return;
      kind.rects.push_back(visit.placement.toScreen.ApplyToRect(collider->localRect()));
      // Toolkit entries have no canvas order, so `sortingOrder` is 0 and depth alone ranks them
      // before the hierarchy does.
      kind.entries.push_back({&visit.object, visit.camera, 0, ToolkitRaycastDepth(visit)});
      order.push_back(index);
    });
  }
  // Deeper widgets first, then later in the hierarchy first.
  SortTopmostFirst(kind, [&kind, &order](std::size_t a, std::size_t b) {
    const int x = kind.entries[a].depth;
    const int y = kind.entries[b].depth;
    if (x != y) return x > y;
    return order[a] > order[b];
  });
}

}  // namespace platform
