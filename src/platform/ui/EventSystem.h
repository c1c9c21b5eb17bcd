#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/UIEvents.h"

namespace platform {

// The one event system of both UI kinds. Each frame (its Update) it takes the engine's touches: per
// finger it raycasts both kinds at the touch and hands the topmost hit the pointer's events (enter
// and exit, down, up and click, drag begin, drag and drag end) through the handler interfaces of
// UIEvents.h; a turned wheel scrolls what lies under the pointer.
//
// The topmost hit: engine-UI graphics first (their canvases' sorting order, then drawing order,
// later on top), then toolkit colliders (their widget depth, then hierarchy order). A graphic is hit
// where it is active, enabled, a raycast target, not under a canvas group that lets raycasts through
// and on a canvas with a GraphicRaycaster; a toolkit object where it has an enabled BoxCollider.
//
// A touch that begins on UI is the UI's: the object it began on is kept as the finger's pressed
// object until the finger is gone (through the frame it lifts), so the game can leave that touch
// alone (PressedObject).
class EventSystem final : public Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = EventSystem;
  int ListedKindSlot() const override { return ListedKindSlotOf<EventSystem>(); }
  // A hit object with this tag does not count as the engine UI covering a point.
  static constexpr const char* kDontBlockToolkitTag = "UGUI_DontBlockNGUI";
  static constexpr int kDefaultDragThreshold = 10;
  // Presses of the same object this close in time count up clickCount.
  static constexpr double kMultiClickSeconds = 0.3;

  EventSystem() : Component(Ticks::Update) {}

  // The first enabled event system on an active object, or none.
  static EventSystem* Current(const Engine& engine);

  // Pixels a pressed pointer moves before a drag begins.
  int pixelDragThreshold() const { return m_dragThreshold; }
  void SetPixelDragThreshold(int pixels) { m_dragThreshold = pixels < 0 ? 0 : pixels; }

  // Every UI object under the screen point that takes pointers, topmost first.
  static void RaycastAll(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results);
  static void RaycastEngineUI(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results);
  static void RaycastToolkit(Engine& engine, const Vector2& screenPoint, std::vector<RaycastResult>& results);
  // An engine-UI graphic lies under the point (false when any hit object carries the tag above).
  bool IsOverEngineUI(const Vector2& screenPoint);

  // The UI object the finger's touch began on, through the frame it lifts; none when it began off
  // the UI (or, with a kind, on the other kind).
  GameObject* PressedObject(int fingerId) const;
  GameObject* PressedObject(int fingerId, UIKind kind) const;
  // The topmost UI object under the finger this frame, of that kind; none when the topmost is not.
  GameObject* HoveredObject(int fingerId, UIKind kind) const;
  // The pointer record of a finger touching now, or none.
  const PointerEventData* PointerData(int fingerId) const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    Handle<GameObject> pressed;  // the object the touch began on
    UIKind pressedKind = UIKind::EngineUI;
  };

  void ProcessPress(Pointer& pointer, GameObject* over);
  void ProcessMove(Pointer& pointer, GameObject* over);
  void ProcessDrag(Pointer& pointer);
  void ProcessRelease(Pointer& pointer, GameObject* over, bool canceled);
  void ProcessWheel(Input& input);
  static void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

  std::map<int, Pointer> m_pointers;
  std::vector<RaycastResult> m_results;
  int m_dragThreshold = kDefaultDragThreshold;
  // The last press of any pointer, for counting quick presses of the same object.
  Handle<GameObject> m_lastPress;
  double m_lastPressTime = 0.0;
  int m_clickCount = 0;
};

}  // namespace platform
