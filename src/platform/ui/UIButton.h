#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIWidget.h"

namespace platform {

// The box the older toolkit's pointer hits: a box of `size` around `center` in the object's local
// space (toolkit pixels under a toolkit root). Only the x-y face counts. Toolkit objects take
// pointers only where they have an enabled collider.
class BoxCollider final : public Component {
 public:
  BoxCollider() : Component(Ticks::None) {}

  Vector3 center() const { return m_center; }
  void SetCenter(const Vector3& center) { SetHitField(m_center, center); }
  Vector3 size() const { return m_size; }
  void SetSize(const Vector3& size) { SetHitField(m_size, size); }
  // The x-y face in the object's local space.
  Rect localRect() const {
    return {m_center.x - m_size.x * 0.5f, m_center.y - m_size.y * 0.5f, m_size.x, m_size.y};
  }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<BoxCollider>();
    copy->m_center = m_center;
    copy->m_size = m_size;
    return copy;
  }

 private:
  Vector3 m_center;
  Vector3 m_size{1.0f, 1.0f, 0.0f};
};

// A toolkit button: it needs a collider on its object, is enabled while both are, and calls its
// onClick on a click (press and release on it). The state follows the pointer.
class UIButton final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  UIButton() : Component(Ticks::None) {}

  // The button and its collider are enabled.
  bool isEnabled() const;
  // Switches the collider (the toolkit's way to switch a button).
  void SetIsEnabled(bool value);
  State state() const;
  SerialEvent<>& onClick() { return m_onClick; }
  // The button whose onClick runs, during the call.
  static UIButton* current() { return s_current; }

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<UIButton>(); }

 protected:
  void OnDisable() override;

 private:
  SerialEvent<> m_onClick;
  bool m_hovered = false;
  bool m_pressed = false;
  static inline UIButton* s_current = nullptr;
};

// A toolkit slider: a value from 0 to 1 (in numberOfSteps steps when above 1) set by pressing or
// dragging along its background widget (its own widget when none is named); the foreground sprite
// fills to the value and the thumb sits at it.
class UISlider final : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UISlider() : Component(Ticks::None) {}

  float value() const { return m_value; }
  // Clamped (and stepped); onChange hears a change.
  void SetValue(float value);
  int numberOfSteps() const { return m_numberOfSteps; }
  void SetNumberOfSteps(int steps) { m_numberOfSteps = steps < 0 ? 0 : steps; }
  FillDirection fillDirection() const { return m_fillDirection; }
  void SetFillDirection(FillDirection direction) { m_fillDirection = direction; }
  UIWidget* backgroundWidget() const { return m_background.Get(); }
  void SetBackgroundWidget(UIWidget* widget) { m_background = widget; }
  UIWidget* foregroundWidget() const { return m_foreground.Get(); }
  void SetForegroundWidget(UIWidget* widget);
  GameObject* thumb() const { return m_thumb.Get(); }
  void SetThumb(GameObject* thumb);
  SerialEvent<float>& onChange() { return m_onChange; }
  // The collider is enabled.
  bool isEnabled() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void SetFromScreenPoint(const Vector2& screenPoint);
  void UpdateVisuals() const;

  float m_value = 1.0f;
  int m_numberOfSteps = 0;
  FillDirection m_fillDirection = FillDirection::LeftToRight;
  Handle<UIWidget> m_background;
  Handle<UIWidget> m_foreground;
  Handle<GameObject> m_thumb;
  SerialEvent<float> m_onChange;
};

}  // namespace platform
