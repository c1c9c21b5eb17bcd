#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvents.h"

namespace platform {
class Tweener;
}

namespace ashvale {

// Grows a button to its hover scale while the pointer is over it and shrinks it back when the
// pointer leaves, each a tween of the local scale along its easing (linear unless set); a leave
// kills whatever tween still runs on the object first.
class UGUI_ButtonHover_Effect final : public platform::Component,
                                      public platform::IPointerEnterHandler,
                                      public platform::IPointerExitHandler {
 public:
  UGUI_ButtonHover_Effect() : platform::Component(platform::Ticks::None) {}

  platform::Ease easing = platform::Ease::Linear;
  float tappedDuration = 0.2f;
  float resetDuration = 0.1f;
  platform::Vector3 scaleFactor = platform::Vector3::One();

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;

  bool IsScaling() const;

 protected:
  void Start() override;

 private:
  void ScaleTo(const platform::Vector3& target, float duration);

  platform::Handle<platform::Button> targetButton;
  platform::Vector3 defaultScale = platform::Vector3::One();
  std::weak_ptr<platform::Tweener> m_tween;
};

}  // namespace ashvale
