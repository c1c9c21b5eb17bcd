#pragma once

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

// The two UI kinds the event system serves: the engine UI (canvases of rect transforms and
// graphics) and the older toolkit (widgets under a toolkit root or panel, hit through box colliders).
enum class UIKind { EngineUI, Toolkit };

// The pointer's button: touches press the left one.
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One object a raycast hit, with what orders it among the others.
struct RaycastResult {
  Handle<GameObject> gameObject;
  UIKind kind = UIKind::EngineUI;
  // Engine UI: the canvas's sorting order and the graphic's place in drawing order (later is on
  // top). Toolkit: the widget's depth (its panel's depth times 1000 plus its own) and its place in
  // the hierarchy.
  int sortingOrder = 0;
  int depth = 0;
  Vector2 screenPosition;
  // The camera that shows the hit object; none for a screen-overlay canvas or a toolkit root
  // without a camera of its own.
  Handle<Camera> camera;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

// What a pointer did, handed to the handlers: the finger (or mouse button) and where it is, where it
// went down and what it pressed, entered and drags.
struct PointerEventData {
  int pointerId = 0;  // the finger id of a touch
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;  // the move since the last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;  // the wheel's turn (scroll events only)
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;     // the object entered last
  Handle<GameObject> pointerPress;     // the object that took the press (a down or click handler)
  Handle<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  Handle<GameObject> pointerDrag;      // the object that takes the drag
  Handle<Camera> pressEventCamera;
  Handle<Camera> enterEventCamera;
  std::vector<Handle<GameObject>> hovered;  // entered objects, innermost first
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;
};

// Handler interfaces: a component that implements one receives that event when the event's object
// is the component's object or lies below it (the nearest object with such a handler takes it).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// The press of what may become a drag, delivered to the drag's target when the pointer goes down.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Event delivery through the hierarchy.
class UIEventRouting {
 public:
  // The object from `start` up to its root that has an active and enabled handler of that kind.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* object = start; object;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr)
      if (HasHandler<Handler>(*object)) return object;
    return nullptr;
  }

  template <class Handler>
  static bool HasHandler(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& component : object.components())
      if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return true;
    return false;
  }

  // Calls `call` on every active and enabled handler of that kind on the object (in component
  // order); false when it has none.
  template <class Handler, class Call>
  static bool Execute(GameObject* object, Call&& call) {
    if (!object || !object->activeInHierarchy()) return false;
    // Handlers may add components; an index loop over a copy of the pointers stays valid.
    std::vector<Handle<Component>> targets;
    for (const auto& component : object->components())
      if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
    for (const Handle<Component>& target : targets)
      if (Component* component = target.Get(); component && component->isActiveAndEnabled())
        call(*dynamic_cast<Handler*>(component));
    return !targets.empty();
  }

  // Execute on the nearest handler from `start` up; the object that handled it, or none.
  template <class Handler, class Call>
  static GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* handler = GetEventHandler<Handler>(start);
    if (handler) Execute<Handler>(handler, std::forward<Call>(call));
    return handler;
  }
};

}  // namespace platform
