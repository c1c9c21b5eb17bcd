#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Named states of a UI object, each naming a set of scene objects: entering a state activates its
// objects and deactivates the others'. Exclusive: the containers are set one after another (an
// object in several ends as the last container that lists it says). Inclusive: every other state's
// objects are deactivated first, then the chosen one's activated, so objects shared with the chosen
// state end active. A name no container carries deactivates them all. Main thread.
class StateSwitch final : public platform::Component {
 public:
  enum class Mode { Exclusive = 0, Inclusive = 1 };

  struct StateContainer {
    std::string Name;
    std::vector<platform::Handle<platform::GameObject>> GameObjects;
  };

  StateSwitch() : platform::Component(platform::Ticks::None) {}

  // The current state's name.
  const std::string& State() const { return _state; }
  // Enters the state, unless it is the current one and a state has been set before.
  void SetState(std::string state);
  void EnterState(const std::string& stateName, Mode mode);
  // The containers' names in order (empty slots left out).
  std::vector<std::string> GetStates() const;

  Mode _mode = Mode::Exclusive;
  // The template fills the slots; an empty slot is skipped.
  std::vector<std::optional<StateContainer>> States = std::vector<std::optional<StateContainer>>(2);

 private:
  static void SetContainerActive(const StateContainer& container, bool active);

  std::string _state;
  bool _initialized = false;
};

}  // namespace ashvale
