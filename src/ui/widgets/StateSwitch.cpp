/*
 * Switches groups of objects on and off by state name. SetState remembers the name, ignores
 * repeats and passes on to EnterState; a direct call to EnterState changes the objects but leaves
 * the remembered name as it was.
 */
#include "ui/widgets/StateSwitch.h"

#include <utility>

namespace ashvale {

void StateSwitch::SetState(std::string state) {
  // The flag lets the first call through even if its name equals the initial value of _state.
  if (_initialized && state == _state) return;
  _initialized = true;
  _state = std::move(state);
  EnterState(_state, _mode);
}

void StateSwitch::EnterState(const std::string& stateName, Mode mode) {
  if (mode == Mode::Exclusive) {
    for (const auto& container : States)
      if (container) SetContainerActive(*container, container->Name == stateName);
    return;
  }
  const StateContainer* chosen = nullptr;
  for (const auto& container : States) {
    if (!container) continue;
    if (container->Name == stateName) {
      chosen = &*container;
    } else {
      SetContainerActive(*container, false);
    }
  }
  if (chosen) SetContainerActive(*chosen, true);
}

std::vector<std::string> StateSwitch::GetStates() const {
  std::vector<std::string> names;
  for (const auto& container : States)
    if (container) names.push_back(container->Name);
  return names;
}

void StateSwitch::SetContainerActive(const StateContainer& container, bool active) {
  for (const auto& handle : container.GameObjects) {
    platform::GameObject* object = handle.Get();
    // Objects already in the wanted state are skipped, so they get no needless SetActive call.
    if (object && object->activeSelf() != active) object->SetActive(active);
  }
}

}  // namespace ashvale
