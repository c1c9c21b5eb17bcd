#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvents.h"

namespace platform {

// The base of the engine UI's controls: interactable unless switched off or under a canvas group
// that is not interactable; it tracks the pointer over it and pressing it, which make its state.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool value) { m_interactable = value; }
  // Its own switch and every canvas group above it (up to one that ignores its parents).
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }
  SelectionState currentSelectionState() const;

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  Selectable() : Component(Ticks::None) {}
  void OnDisable() override;
  void CopySelectableStateTo(Selectable& copy) const {
    copy.m_interactable = m_interactable;
    copy.m_targetGraphic = m_targetGraphic;
  }
  // Active, enabled and interactable: what a press or click needs.
  bool AcceptsPointer() const { return isActiveAndEnabled() && IsInteractable(); }

 private:
  bool m_interactable = true;
  Handle<Graphic> m_targetGraphic;
  bool m_pointerInside = false;
  bool m_pointerDown = false;
};

// A button: a click (press and release on it) while it is interactable calls onClick.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;

  SerialEvent<>& onClick() { return m_onClick; }
  void OnPointerClick(PointerEventData& eventData) override;

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  SerialEvent<> m_onClick;
};

// A switch that a click turns over; its graphic (the check mark) shows while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  Toggle() = default;

  bool isOn() const { return m_isOn; }
  // Changes the state; onValueChanged hears a change.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  Graphic* graphic() const { return m_graphic.Get(); }
  void SetGraphic(Graphic* graphic);
  SerialEvent<bool>& onValueChanged() { return m_onValueChanged; }

  void OnPointerClick(PointerEventData& eventData) override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void ShowGraphic() const;

  bool m_isOn = false;
  Handle<Graphic> m_graphic;
  SerialEvent<bool> m_onValueChanged;
};

// A value between minValue and maxValue set by pressing or dragging along the slider's rectangle
// (the handle's or the fill's parent rectangle when it has one); the fill rectangle stretches to the
// value and the handle sits at it.
class Slider final : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;

  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool value);
  Direction direction() const { return m_direction; }
  void SetDirection(Direction direction) { m_direction = direction; }
  float value() const { return m_value; }
  // Clamped to the range (and rounded with whole numbers); onValueChanged hears a change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value's share of the range, 0 to 1.
  float normalizedValue() const;
  void SetNormalizedValue(float share);
  RectTransform* fillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);
  SerialEvent<float>& onValueChanged() { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals() const;
  void SetFromPointer(const Vector2& screenPoint);
  bool ReverseValue() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
  int AxisIndex() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }

  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  Direction m_direction = Direction::LeftToRight;
  float m_value = 0.0f;
  Handle<RectTransform> m_fillRect;
  Handle<RectTransform> m_handleRect;
  SerialEvent<float> m_onValueChanged;
};

}  // namespace platform
