#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvents.h"
#include "ui/hooks/UIGameHooks.h"

namespace platform {
class RectTransform;
}

namespace ashvale {

// Where a tooltip is anchored relative to its position.
enum class RectTransformPresets : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

// The base of every engine-UI tooltip panel: places the panel, follows whether the pointer is over
// it, and hides it on the back key or on a tap outside it. Main thread only.
class UGUITooltip : public platform::Component,
                    public platform::IPointerEnterHandler,
                    public platform::IPointerExitHandler {
 public:
  UGUITooltip() : platform::Component(platform::Ticks::Update) {}

  // Activates the panel at the world position (depth 0), then moves it by the offset in UI units.
  // The alignment is taken by the subclasses that lay themselves out by it.
  virtual void Show(const platform::Vector3& position, const platform::Vector2& offset, RectTransformPresets alignment);
  // Deactivates the panel, drops the focus, then runs the hide callback.
  virtual void Hide();

  const std::function<void()>& OnHide() const { return _onHide; }
  void SetOnHide(std::function<void()> onHide) { _onHide = std::move(onHide); }
  bool HasFocus() const { return _hasFocus; }
  // The game's hooks the back key and taps are read through, given by the maker; without them no
  // back key or tap is seen.
  std::shared_ptr<const UIGameHooks> GameHooks;

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Handle<platform::RectTransform> _rectTransform;
  bool _hasFocus = false;
  std::function<void()> _onHide;
};

}  // namespace ashvale
