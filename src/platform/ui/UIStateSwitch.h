#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {

// A widget that shows one of its named looks. Headless, it keeps the name of the look shown and
// counts the switches.
class UIStateSwitch final : public Component {
 public:
  UIStateSwitch() : Component(Ticks::None) {}

  const std::string& state() const { return m_state; }
  void SetState(std::string state) {
    m_state = std::move(state);
    ++m_switches;
  }
  int switches() const { return m_switches; }

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<UIStateSwitch>(); }

 private:
  std::string m_state;
  int m_switches = 0;
};

}  // namespace platform
