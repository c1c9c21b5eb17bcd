/*
 * Keeps one checked state and pushes it to the knob, the two backgrounds and the listeners through
 * Apply, the shared last step of the start, a click and SetIsChecked.
 */
#include "services/compliance/ui/SwitchButton.h"

#include "platform/ui/Selectable.h"

namespace ashvale {

void SwitchButton::Awake() {
  // A switch that starts off raises no toggle event here, and one already turned on is not applied
  // twice.
  if (InitiallyChecked && !_checkedStatus) {
    _checkedStatus = true;
    Apply();
  }
  if (auto* button = gameObject().GetComponent<platform::Button>())
    button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&SwitchButton::OnClick>(this));
}

void SwitchButton::SetIsChecked(bool value) {
  if (value == _checkedStatus) return;
  _checkedStatus = value;
  Apply();
}

void SwitchButton::OnClick() {
  _checkedStatus = !_checkedStatus;
  Apply();
}

void SwitchButton::Apply() {
  if (platform::RectTransform* knob = handle.Get())
    knob->SetAnchoredPosition({_checkedStatus ? kHandleOn : kHandleOff, knob->anchoredPosition().y});
  if (platform::GameObject* on = backgroundOn.Get()) on->SetActive(_checkedStatus);
  if (platform::GameObject* off = backgroundOff.Get()) off->SetActive(!_checkedStatus);
  m_onToggle.Invoke(_checkedStatus);
}

}  // namespace ashvale
