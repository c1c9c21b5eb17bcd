#include "platform/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutSchedule.h"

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
  // The lists a pass took, emptied, kept for the next pass's room.
  std::vector<Waiting> takenElements;
  std::vector<Waiting> takenGraphics;
  bool rebuilding = false;
};

using QueueMap = std::map<const Engine*, Pending>;

// One queue per engine (tests run several engines one after another).
QueueMap& Queues() {
  static QueueMap queues;
  return queues;
}

// The last emptied queue, its map entry and its lists' room kept for the next queue made: a frame
// whose graphics wait for a rebuild makes its queue and empties it again without allocating.
QueueMap::node_type& SpareQueue() {
  static QueueMap::node_type spare;
  return spare;
}

Pending& QueueOf(const Engine& engine) {
  QueueMap& queues = Queues();
  if (const auto found = queues.find(&engine); found != queues.end()) return found->second;
  QueueMap::node_type& spare = SpareQueue();
  if (spare.empty()) return queues[&engine];
  spare.key() = &engine;
  return queues.insert(std::move(spare)).position->second;
}

// The engine's queue goes once nothing waits (its entry kept as the spare).
void DropQueueOf(const Engine& engine) {
  QueueMap::node_type node = Queues().extract(&engine);
  if (node.empty()) return;
  Pending& pending = node.mapped();
  pending.elements.clear();
  pending.graphics.clear();
  pending.takenElements.clear();
  pending.takenGraphics.clear();
  pending.rebuilding = false;
  SpareQueue() = std::move(node);
}

ICanvasElement* Element(const Waiting& waiting) {
  return waiting.component.Get() ? waiting.element : nullptr;
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Engine& engine, ICanvasElement& element) {
  auto* component = dynamic_cast<Component*>(&element);
  if (component == nullptr) return false;
  std::vector<Waiting>& elements = QueueOf(engine).elements;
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
  if (auto* component = dynamic_cast<Component*>(&element)) QueueOf(engine).graphics.push_back({component, &element});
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
  // The entry stays while the pass runs: only a pass drops it, and a nested pass returns at once.
  Pending& pending = QueueOf(engine);
  if (pending.rebuilding) return;
  pending.rebuilding = true;
  // The waiting lists are taken in exchange for the room of the last pass's lists: what registers
  // during the pass waits for the next one.
  std::vector<Waiting> elements = std::move(pending.takenElements);
  elements.clear();
  elements.swap(pending.elements);
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::Prelayout);
  // The engine keeps its canvases listed: no search of the objects.
  LayoutSchedule::FindChangedSettings(engine);
  engine.ForEachObjectOfType<Canvas>([](Canvas& canvas) {
    if (canvas.isActiveAndEnabled() && canvas.isRootCanvas()) canvas.LayOutIfDue();
  });
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PostLayout);
  for (const Waiting& handle : elements)
    if (ICanvasElement* element = Element(handle)) element->LayoutComplete();
  std::vector<Waiting> graphics = std::move(pending.takenGraphics);
  graphics.clear();
  graphics.swap(pending.graphics);
  for (const Waiting& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->Rebuild(CanvasUpdate::PreRender);
  for (const Waiting& handle : graphics)
    if (ICanvasElement* element = Element(handle)) element->GraphicUpdateComplete();
  pending.rebuilding = false;
  elements.clear();
  graphics.clear();
  pending.takenElements = std::move(elements);
  pending.takenGraphics = std::move(graphics);
  // The engine's queue goes once nothing waits.
  if (pending.elements.empty() && pending.graphics.empty()) DropQueueOf(engine);
}

}  // namespace platform
