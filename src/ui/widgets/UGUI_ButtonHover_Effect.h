#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvents.h"

namespace ashvale {

// Grows a button to its hover scale while the pointer is over it and shrinks it back when the
// pointer leaves; a leave stops a grow that is still running. The scale runs over the duration in
// frame time along its easing (linear unless set).
class UGUI_ButtonHover_Effect final : public platform::Component,
                                      public platform::IPointerEnterHandler,
                                      public platform::IPointerExitHandler {
 public:
  UGUI_ButtonHover_Effect() : platform::Component(platform::Ticks::Update) {}

  platform::Ease easing = platform::Ease::Linear;
  float tappedDuration = 0.2f;
  float resetDuration = 0.1f;
  platform::Vector3 scaleFactor = platform::Vector3::One();

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;

  bool IsScaling() const { return m_running; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ScaleTo(const platform::Vector3& target, float duration);

  platform::Handle<platform::Button> targetButton;
  platform::Vector3 defaultScale = platform::Vector3::One();
  bool m_running = false;
  platform::Vector3 m_from;
  platform::Vector3 m_to;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
};

}  // namespace ashvale
