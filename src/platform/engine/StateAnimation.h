#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace platform {

// An animation of named states: Play switches to a state at once. Headless, a state that was given a
// length plays for that many seconds of game time and then ends, calling the end listener once with
// its name (the end event of its clip); a state without a length holds until the next Play.
class StateAnimation : public Component {
 public:
  StateAnimation() : Component(Ticks::Update) {}

  void Play(std::string state) {
    m_state = std::move(state);
    ++m_plays;
    const auto length = m_lengths.find(m_state);
    m_left = length == m_lengths.end() ? -1.0 : length->second;
  }
  const std::string& CurrentState() const { return m_state; }
  int playCount() const { return m_plays; }

  // Template set-up: the length of a state's clip, in seconds.
  void SetStateLength(std::string state, double seconds) { m_lengths[std::move(state)] = seconds; }
  // Called when a state with a length has played to its end.
  std::function<void(const std::string&)> onStateEnded;

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<StateAnimation>();
    copy->m_lengths = m_lengths;
    return copy;
  }

 protected:
  void Update() override {
    if (m_left < 0.0) return;
    m_left -= engine().clock().deltaTime();
    if (m_left > 0.0) return;
    m_left = -1.0;
    const std::string ended = m_state;
    if (onStateEnded) onStateEnded(ended);
  }

 private:
  std::string m_state;
  int m_plays = 0;
  double m_left = -1.0;
  std::map<std::string, double> m_lengths;
};

}  // namespace platform
