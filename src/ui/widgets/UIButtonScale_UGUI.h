#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvents.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// The older toolkit's hover and press feedback on an engine-UI button: the target grows to its
// hover factor while the pointer is over it (or the toolkit highlights it), to its pressed factor
// while pressed, and returns to its resting scale, each an eased scale tween of the older toolkit
// over `duration`. The resting scale is taken once, when it starts.
class UIButtonScale_UGUI final : public platform::Component,
                                 public platform::IPointerEnterHandler,
                                 public platform::IPointerExitHandler,
                                 public platform::IPointerClickHandler {
 public:
  UIButtonScale_UGUI() : platform::Component(platform::Ticks::None) {}

  // The object scaled (its transform); the button's own object when none is set.
  platform::Handle<platform::GameObject> tweenTarget;
  platform::Vector3 hover{1.1f, 1.1f, 1.1f};
  platform::Vector3 pressed{1.05f, 1.05f, 1.05f};
  float duration = 0.2f;

  // The older toolkit's notifications.
  void OnHover(bool isOver);
  void OnPress(bool isPressed);
  void OnSelect(bool isSelected);

  // The engine UI's pointer notifications.
  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  const platform::Vector3& RestingScale() const { return mScale; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartOnce();
  void TweenTo(const platform::Vector3& scale);
  // The older toolkit's input highlights the button's object (the pointer rests on it).
  bool IsHighlighted() const;

  platform::Vector3 mScale = platform::Vector3::One();
  bool mStarted = false;
};

}  // namespace ashvale
