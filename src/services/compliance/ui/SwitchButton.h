#pragma once

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

// The on/off switch of the consent dialog, on a button: a click turns it over; its knob sits at the
// right when on and at the left when off, over the matching background.
class SwitchButton final : public platform::Component {
 public:
  static constexpr float kHandleOn = 46.0f;
  static constexpr float kHandleOff = -2.0f;

  SwitchButton() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> backgroundOff;
  platform::Handle<platform::GameObject> backgroundOn;
  platform::Handle<platform::RectTransform> handle;
  bool InitiallyChecked = false;

  bool IsChecked() const { return _checkedStatus; }
  // A different value is stored and applied (OnToggle hears it).
  void SetIsChecked(bool value);

  void AddOnToggle(const EventHandlerList<bool>::Handler& handler) { m_onToggle.Add(handler); }
  void RemoveOnToggle(const EventHandlerList<bool>::Handler& handler) { m_onToggle.Remove(handler); }

  void OnClick();

 protected:
  void Awake() override;

 private:
  void Apply();

  bool _checkedStatus = false;
  EventHandlerList<bool> m_onToggle;
};

}  // namespace ashvale
