/*
 * Remembers the active flag even when no marker is set, and SetData unpacks the list's value into
 * the same setter.
 */
#include "ui/widgets/Component_ProgressMeterState.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

void Component_ProgressMeterState::SetActive(bool active) {
  _active = active;
  if (platform::GameObject* marker = ActiveMarker.Get()) marker->SetActive(active);
}

void Component_ProgressMeterState::SetData(const std::any& data) {
  SetActive(std::any_cast<bool>(data));
}

}  // namespace ashvale
