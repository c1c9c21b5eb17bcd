#include "platform/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

// A waiting element: its component, checked for life, and the element it is, kept so that a pass
// reads it without a cast search.
struct Waiting {
  Handle<Component> component;
  ICanvasElement* element = nullptr;
};

struct Pending {
  std::vector<Waiting> elements;
  std::vector<Waiting> graphics;
  bool rebuilding = false;
};

// One queue per engine (tests run several engines one after another).
std::map<const Engine*, Pending>& Queues() {
  static std::map<const Engine*, Pending> queues;
  return queues;
}

ICanvasElement* Element(const Waiting& waiting) {
  return waiting.component.Get() ? waiting.element : nullptr;
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Engine& engine, ICanvasElement& element) {
  auto* component = dynamic_cast<Component*>(&element);
  if (component == nullptr) return false;
  std::vector<Waiting>& elements = Queues()[&engine].elements;
  for (const Waiting& waiting : elements)
    if (waiting.component.Get() == component) return false;
  elements.push_back({component, &element});
  return true;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Engine& engine, ICanvasElement& element) {
  const auto found = Queues().find(&engine);
  if (found == Queues().end()) return;
  auto* component = dynamic_cast<Component*>(&element);
  std::erase_if(found->second.elements,
                [component](const Waiting& w) { return !w.component || w.component.Get() == component; });
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Engine& engine, ICanvasElement& element) {
  if (auto* component = dynamic_cast<Component*>(&element)) Queues()[&engine].graphics.push_back({component, &element});
}

bool CanvasUpdateRegistry::IsRebuildingLayout(const Engine& engine) {
  const auto found = Queues().find(&engine);
  return found != Queues().end() && found->second.rebuilding;
}

bool CanvasUpdateRegistry::HasPending(const Engine& engine) {
  const auto found = Queues().find(&engine);
  return found != Queues().end() && (!found->second.elements.empty() || !found->second.graphics.empty());
}

void CanvasUpdateRegistry::PerformUpdate(Engine& engine) {
  Pending& pending = Queues()[&engine];
  if (pending.rebuilding) return;
  pending.rebuilding = true;
  std::vector<Waiting> elements;
  elements.swap(pending.elements);
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::Prelayout);
  // The engine keeps its canvases listed: no search of the objects.
  engine.ForEachObjectOfType<Canvas>([](Canvas& canvas) {
    if (canvas.isActiveAndEnabled() && canvas.isRootCanvas()) canvas.LayOut();
  });
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PostLayout);
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->LayoutComplete();
  std::vector<Waiting> graphics;
  graphics.swap(Queues()[&engine].graphics);
  for (const Waiting& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PreRender);
  for (const Waiting& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->GraphicUpdateComplete();
  // The engine's queue goes with it once nothing waits.
  Pending& after = Queues()[&engine];
  after.rebuilding = false;
  if (after.elements.empty() && after.graphics.empty()) Queues().erase(&engine);
}

}  // namespace platform
