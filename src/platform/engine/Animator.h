#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {

class Animator;

// What a state behaviour is told of the state it is attached to.
struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;  // seconds of the state's clip; 0: the state holds until it is left
  float time = 0.0f;    // seconds played in the state
};

// A behaviour attached to one state of an animator: called when the state is entered and left.
// Each animator owns its own copies.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
};

// An animation state machine. Its template gives it named states, each with the length of its clip
// and the state that follows when the clip has played, transitions taken on named triggers (from one
// state or from any), and behaviours per state. The first state added is entered when the animator
// starts; every frame the current state plays on by the frame time, and a state whose clip has
// played moves to its next state (one that has none holds on its last frame). Leaving a state calls
// its behaviours' exit, entering one their enter. Headless, it also records every trigger given.
class Animator : public Component {
 public:
  Animator() : Component(Ticks::None) {}

  // Template set-up. A state added twice keeps its first form.
  void AddState(std::string name, float clipSeconds = 0.0f, std::string next = {});
  // A transition on a trigger; an empty source means from any state.
  void AddTransition(std::string from, std::string trigger, std::string to);
  template <class B, class... A>
  B* AddStateBehaviour(std::string_view state, A&&... args) {
    State* found = Find(state);
    if (!found) return nullptr;
    auto behaviour = std::make_unique<B>(std::forward<A>(args)...);
    B* raw = behaviour.get();
    found->behaviours.push_back(std::move(behaviour));
    return raw;
  }

  // A trigger is kept until a transition of the current state takes it, on a later frame.
  void SetTrigger(std::string name);
  void ResetTrigger(std::string_view name);
  // Switches to the state at once (leaving the current one); an unknown state changes nothing.
  void Play(std::string_view state);

  bool HasState(std::string_view state) const;
  // The state played now; empty before the first one is entered.
  const std::string& CurrentState() const;
  float TimeInState() const { return m_time; }
  // Every trigger given, in order.
  const std::vector<std::string>& triggers() const { return m_triggers; }
  // Empties the record of triggers given (its room is kept), for an animator shown again afresh.
  void ForgetTriggers() { m_triggers.clear(); }
  template <class B>
  B* GetStateBehaviour(std::string_view state) const {
    if (const State* found = Find(state))
      for (const auto& behaviour : found->behaviours)
        if (auto* b = dynamic_cast<B*>(behaviour.get())) return b;
    return nullptr;
  }

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct State {
    std::string name;
    float length = 0.0f;
    std::string next;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };
  struct Transition {
    std::string from;
    std::string trigger;
    std::string to;
  };

  State* Find(std::string_view name);
  const State* Find(std::string_view name) const;
  int IndexOf(std::string_view name) const;
  AnimatorStateInfo Info(int index) const;
  void SwitchTo(int index, float carriedTime);
  bool TakeTrigger();

  std::vector<State> m_states;
  std::vector<Transition> m_transitions;
  std::vector<std::string> m_triggers;
  std::vector<std::string> m_pendingTriggers;
  int m_current = -1;
  float m_time = 0.0f;
  bool m_switching = false;
  int m_queuedPlay = -1;  // a Play asked for by a behaviour while a switch ran
};

}  // namespace platform
