/*
 * Turns each frame's touches into pointer events for the UI objects beneath them. Update first
 * forgets fingers that are gone, then raycasts at each touch, runs the press step for a new one,
 * and ends with either the release step or the move and drag steps; the wheel comes last.
 * m_pointers carries a finger's press, drag and hover state between frames. m_results is a scratch
 * list that several methods refill, so the front hit is copied into the event data before handlers
 * run.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/engine/FoundComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitList.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

GameObject* ParentObject(const GameObject& object) {
  Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
  for (const GameObject* at = &object; at; at = ParentObject(*at))
    if (at == &ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::Current(const Engine& engine) {
  thread_local FoundComponents<EventSystem> systems;
  return systems.FindFirst(engine, [](const EventSystem& system) { return system.enabled(); });
}

void EventSystem::RaycastEngineUI(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  UIHitList::Collect(UIHitList::For(engine).engineUI(), UIKind::EngineUI, screenPoint, results);
}

void EventSystem::RaycastToolkit(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  UIHitList::Collect(UIHitList::For(engine).toolkit(), UIKind::Toolkit, screenPoint, results);
}

// Engine UI is collected before the toolkit, because Update and ProcessWheel take the front hit as
// the topmost.
void EventSystem::RaycastAll(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  RaycastEngineUI(engine, screenPoint, results);
  RaycastToolkit(engine, screenPoint, results);
}

bool EventSystem::IsOverEngineUI(const Vector2& screenPoint) {
  m_results.clear();
  RaycastEngineUI(engine(), screenPoint, m_results);
  if (m_results.empty()) return false;
  // One tagged hit at any depth decides the answer: an untagged panel lying above a tagged one
  // still gives false.
  for (const RaycastResult& hit : m_results)
    if (const GameObject* object = hit.gameObject.Get(); object && object->tag() == kDontBlockToolkitTag) return false;
  return true;
}

GameObject* EventSystem::PressedObject(int fingerId) const {
  const auto it = m_pointers.find(fingerId);
  return it == m_pointers.end() ? nullptr : it->second.pressed.Get();
}

GameObject* EventSystem::PressedObject(int fingerId, UIKind kind) const {
  const auto it = m_pointers.find(fingerId);
  if (it == m_pointers.end() || it->second.pressedKind != kind) return nullptr;
  return it->second.pressed.Get();
}

GameObject* EventSystem::HoveredObject(int fingerId, UIKind kind) const {
  const auto it = m_pointers.find(fingerId);
  if (it == m_pointers.end()) return nullptr;
  const RaycastResult& current = it->second.data.pointerCurrentRaycast;
  return current.kind == kind ? current.gameObject.Get() : nullptr;
}

// Points into the map's own entry, so it holds only until that record is erased: when the finger
// is gone, when its id begins a new touch, or on disable.
const PointerEventData* EventSystem::PointerData(int fingerId) const {
  const auto it = m_pointers.find(fingerId);
  return it == m_pointers.end() ? nullptr : &it->second.data;
}

// No handlers are called here. A finger still down after enabling again gets a fresh record with
// no press or drag target.
void EventSystem::OnDisable() { m_pointers.clear(); }

void EventSystem::Update() {
  Input& input = engine().input();
  // Fingers lifted before this frame are gone, and with them the UI's hold on their touches.
  std::erase_if(m_pointers, [&](const auto& entry) {
    for (const Touch& touch : input.touches())
      if (touch.fingerId == entry.first) return false;
    return true;
  });
  // The touches of this frame, copied: handlers may script more input.
  const std::vector<Touch> touches = input.touches();
  for (const Touch& touch : touches) {
    const bool pressed = touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // A finger id can return for a new touch; erasing the old record keeps its press and hover
    // state out of the new one.
    if (pressed) m_pointers.erase(touch.fingerId);
    Pointer& pointer = m_pointers[touch.fingerId];
    PointerEventData& data = pointer.data;
    data.pointerId = touch.fingerId;
    data.button = PointerButton::Left;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    RaycastAll(engine(), touch.position, m_results);
    data.pointerCurrentRaycast = m_results.empty() ? RaycastResult{} : m_results.front();
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
      // This is the hit object itself, while data.pointerPress is the object whose handler took
      // the press: for a label inside a button, the label here and the button there.
      pointer.pressed = over;
      pointer.pressedKind = data.pointerCurrentRaycast.kind;
      ProcessPress(pointer, over);
    }
    // A lifting frame skips move and drag. The record stays until an Update no longer sees the
    // touch, so PressedObject still answers during this frame.
    if (released) {
      ProcessRelease(pointer, over, touch.phase == TouchPhase::Canceled);
    } else {
      ProcessMove(pointer, over);
      ProcessDrag(pointer);
    }
  }
  ProcessWheel(input);
}

void EventSystem::ProcessPress(Pointer& pointer, GameObject* over) {
  PointerEventData& data = pointer.data;
  data.eligibleForClick = true;
  // ProcessDrag runs later in the same Update; a zero delta makes it return without starting a
  // drag on the press frame.
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.pressEventCamera = data.pointerCurrentRaycast.camera;
  if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);
  GameObject* newPressed = UIEventRouting::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
  // Without a down handler the click handler's object counts as pressed, since ProcessRelease
  // clicks only when the two match.
  if (!newPressed) newPressed = UIEventRouting::GetEventHandler<IPointerClickHandler>(over);
  const double now = engine().clock().unscaledTime();
  // Each press is measured against the one before it, whichever finger made it: presses of one
  // object at 1.0, 1.2 and 1.6 seconds count 1, 2, 1.
  if (newPressed && newPressed == m_lastPress.Get() && now - m_lastPressTime < kMultiClickSeconds)
    m_clickCount += 1;
  else
    m_clickCount = 1;
  m_lastPress = newPressed;
  m_lastPressTime = now;
  data.clickCount = m_clickCount;
  data.clickTime = now;
  data.pointerPress = newPressed;
  data.rawPointerPress = over;
  // Sought apart from the press, so a button inside a scrolling list can be the press target while
  // the list is the drag target.
  data.pointerDrag = UIEventRouting::GetEventHandler<IDragHandler>(over);
  UIEventRouting::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessMove(Pointer& pointer, GameObject* over) { HandlePointerExitAndEnter(pointer.data, over); }

void EventSystem::ProcessDrag(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  GameObject* dragged = data.pointerDrag.Get();
  if (!dragged) return;
  // A finger resting in mid-drag sends no drag event for that frame.
  const bool moving = data.delta.x != 0.0f || data.delta.y != 0.0f;
  if (!moving) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const float threshold = static_cast<float>(m_dragThreshold);
    // Squares are compared, over the whole way from the press position: with a threshold of 10, a
    // move of (6, 8) gives 100 and begins the drag, while (7, 7) gives 98 and does not.
    if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
      UIEventRouting::Execute<IBeginDragHandler>(dragged, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag taken by another object than the press ends the press: no click follows.
  if (GameObject* press = data.pointerPress.Get(); press != dragged) {
    // When one object takes both press and drag this branch is skipped, so lifting over it can
    // still click after the drag.
    UIEventRouting::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
  }
  UIEventRouting::Execute<IDragHandler>(dragged, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

// The up event goes to the pressed object wherever the finger lifts; a click also needs that
// object to be the click handler for what is now under the finger. A canceled touch gets the up
// and end-drag events but no click.
void EventSystem::ProcessRelease(Pointer& pointer, GameObject* over, bool canceled) {
  PointerEventData& data = pointer.data;
  GameObject* press = data.pointerPress.Get();
  UIEventRouting::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
  GameObject* clickHandler = UIEventRouting::GetEventHandler<IPointerClickHandler>(over);
  if (!canceled && press && press == clickHandler && data.eligibleForClick)
    UIEventRouting::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  if (GameObject* dragged = data.pointerDrag.Get(); dragged && data.dragging)
    UIEventRouting::Execute<IEndDragHandler>(dragged, [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag.Reset();
  // A lifted finger leaves everything it was over.
  HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessWheel(Input& input) {
  const Vector2 scroll = input.mouseScrollDelta();
  if (scroll.x == 0.0f && scroll.y == 0.0f) return;
  // A local record with id -1 keeps the wheel out of m_pointers, so scrolling changes no finger's
  // state.
  PointerEventData data;
  data.pointerId = -1;
  data.position = input.mousePosition();
  data.scrollDelta = scroll;
  RaycastAll(engine(), data.position, m_results);
  if (m_results.empty()) return;
  data.pointerCurrentRaycast = m_results.front();
  UIEventRouting::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                                   [&](IScrollHandler& handler) { handler.OnScroll(data); });
}

// Moves the hover from one object chain to another. From panel/rowA/label to panel/rowB/icon,
// label and rowA are left, icon and rowB are entered, and panel hears nothing. If the old object
// is gone its handle reads null, so the rest of the hovered chain is left and the new chain is
// entered in full.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.Get();
  if (!newEnter || !oldEnter) {
    // Everything hovered is left (innermost first).
    const std::vector<Handle<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const Handle<GameObject>& left : hovered)
      UIEventRouting::Execute<IPointerExitHandler>(left.Get(), [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
    data.pointerEnter.Reset();
    if (!newEnter) return;
  }
  if (oldEnter == newEnter && oldEnter) return;
  // The objects above both stay entered; the old chain below them is left, the new one entered.
  GameObject* commonRoot = nullptr;
  // Climbing from the new object, the first ancestor that also holds the old one is the nearest
  // shared one; with none, both chains are handled up to their roots.
  for (GameObject* at = newEnter; at && !commonRoot; at = ParentObject(*at))
    if (oldEnter && IsAncestorOrSelf(*at, *oldEnter)) commonRoot = at;
  if (oldEnter) {
    for (GameObject* at = oldEnter; at && at != commonRoot; at = ParentObject(*at)) {
      UIEventRouting::Execute<IPointerExitHandler>(at, [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
      std::erase_if(data.hovered, [at](const Handle<GameObject>& h) { return h.Get() == at || !h; });
    }
  }
  data.pointerEnter = newEnter;
  // The chain is gathered before any enter handler runs, so a handler that moves objects cannot
  // alter the walk.
  std::vector<GameObject*> entered;
  for (GameObject* at = newEnter; at && at != commonRoot; at = ParentObject(*at)) entered.push_back(at);
  for (GameObject* at : entered)
    UIEventRouting::Execute<IPointerEnterHandler>(at, [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
  // Inserting at the front keeps the list innermost first, the order in which leaving everything
  // walks it.
  data.hovered.insert(data.hovered.begin(), entered.begin(), entered.end());
  data.enterEventCamera = data.pointerCurrentRaycast.camera;
}

}  // namespace platform
