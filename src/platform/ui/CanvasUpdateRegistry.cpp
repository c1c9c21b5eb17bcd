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

struct Pending {
  std::vector<Handle<Component>> elements;
  std::vector<Handle<Component>> graphics;
  bool rebuilding = false;
};

// One queue per engine (tests run several engines one after another).
std::map<const Engine*, Pending>& Queues() {
  static std::map<const Engine*, Pending> queues;
  return queues;
}

ICanvasElement* Element(const Handle<Component>& handle) {
  return dynamic_cast<ICanvasElement*>(handle.Get());
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Engine& engine, ICanvasElement& element) {
  auto* component = dynamic_cast<Component*>(&element);
  if (component == nullptr) return false;
  std::vector<Handle<Component>>& elements = Queues()[&engine].elements;
  for (const Handle<Component>& waiting : elements)
    if (waiting.Get() == component) return false;
  elements.emplace_back(component);
  return true;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Engine& engine, ICanvasElement& element) {
  const auto found = Queues().find(&engine);
  if (found == Queues().end()) return;
  auto* component = dynamic_cast<Component*>(&element);
  std::erase_if(found->second.elements, [component](const Handle<Component>& h) { return !h || h.Get() == component; });
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Engine& engine, ICanvasElement& element) {
  if (auto* component = dynamic_cast<Component*>(&element)) Queues()[&engine].graphics.emplace_back(component);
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
  std::vector<Handle<Component>> elements;
  elements.swap(pending.elements);
  for (const Handle<Component>& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::Prelayout);
  for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvas->LayOut();
  for (const Handle<Component>& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PostLayout);
  for (const Handle<Component>& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->LayoutComplete();
  std::vector<Handle<Component>> graphics;
  graphics.swap(Queues()[&engine].graphics);
  for (const Handle<Component>& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PreRender);
  for (const Handle<Component>& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->GraphicUpdateComplete();
  // The engine's queue goes with it once nothing waits.
  Pending& after = Queues()[&engine];
  after.rebuilding = false;
  if (after.elements.empty() && after.graphics.empty()) Queues().erase(&engine);
}

}  // namespace platform
