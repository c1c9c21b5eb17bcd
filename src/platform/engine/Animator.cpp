/*
 * Runs a state machine whose states are found by name but held as indexes into m_states. Update
 * first lets TakeTrigger look for a transition, and only when none is taken adds the frame time
 * and follows the state's next link. Start, Play, triggers and finished clips all change state
 * through SwitchTo, which calls the exit and enter behaviours. A Play made from inside those calls
 * is parked in m_queuedPlay and carried out when the running switch is done.
 */
#include "platform/engine/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

namespace {
// CurrentState returns a reference, so the empty name has to outlive the call.
const std::string kNoState;
}

void Animator::AddState(std::string name, float clipSeconds, std::string next) {
  if (Find(name)) return;
  State state;
  state.name = std::move(name);
  state.length = std::max(0.0f, clipSeconds);
  state.next = std::move(next);
  m_states.push_back(std::move(state));
  // The constructor asks for no ticks; gaining a state or a transition turns the updates on.
  SetTicks(Ticks::Update);
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
  // Names are stored unchecked, so a transition may be added before its states; TakeTrigger looks
  // the target up when it is needed.
  m_transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
  SetTicks(Ticks::Update);
}

void Animator::SetTrigger(std::string name) {
  // The record keeps repeats while the pending list holds a name once: "hit" given twice before a
  // frame is recorded twice but drives one transition.
  m_triggers.push_back(name);
  if (std::find(m_pendingTriggers.begin(), m_pendingTriggers.end(), name) == m_pendingTriggers.end())
    m_pendingTriggers.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase_if(m_pendingTriggers, [name](const std::string& pending) { return pending == name; });
}

void Animator::Play(std::string_view state) {
  const int index = IndexOf(state);
  if (index < 0) return;
  if (m_switching) {
    // Only one request is held, so the last Play made during a switch wins.
    m_queuedPlay = index;
    return;
  }
  SwitchTo(index, 0.0f);
}

bool Animator::HasState(std::string_view state) const { return Find(state) != nullptr; }

const std::string& Animator::CurrentState() const {
  return m_current >= 0 ? m_states[static_cast<std::size_t>(m_current)].name : kNoState;
}

// The copy gets the set-up alone: no current state, played time or triggers, so it enters its
// first state afresh.
std::unique_ptr<Component> Animator::CloneComponent() const {
  auto copy = std::make_unique<Animator>();
  for (const State& state : m_states) {
    copy->AddState(state.name, state.length, state.next);
    // Names in m_states are unique, so AddState has just appended this state and back() is it.
    State& copied = copy->m_states.back();
    for (const auto& behaviour : state.behaviours)
      if (behaviour) copied.behaviours.push_back(behaviour->Clone());
  }
  copy->m_transitions = m_transitions;
  return copy;
}

void Animator::Start() {
  // A Play made before Start has already entered a state, which must not be replaced.
  if (m_current < 0 && !m_states.empty()) SwitchTo(0, 0.0f);
}

void Animator::Update() {
  if (m_current < 0) {
    if (m_states.empty()) return;
    SwitchTo(0, 0.0f);
  }
  if (TakeTrigger()) return;
  m_time += static_cast<float>(engine().clock().deltaTime());
  const State& state = m_states[static_cast<std::size_t>(m_current)];
  if (state.length <= 0.0f || m_time < state.length || state.next.empty()) return;
  const int next = IndexOf(state.next);
  // The overshoot is carried on: with a length of 0.5 and m_time at 0.6, the next state begins at
  // about 0.1.
  if (next >= 0) SwitchTo(next, m_time - state.length);
}

Animator::State* Animator::Find(std::string_view name) {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &m_states[static_cast<std::size_t>(index)];
}

const Animator::State* Animator::Find(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &m_states[static_cast<std::size_t>(index)];
}

int Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorStateInfo Animator::Info(int index) const {
  const State& state = m_states[static_cast<std::size_t>(index)];
  return {state.name, state.length, index == m_current ? m_time : 0.0f};
}

// Transitions are tried in the order they were added, and the first with a pending trigger and a
// known target wins. At most one is taken per call; other triggers stay pending.
bool Animator::TakeTrigger() {
  const std::string& current = CurrentState();
  for (const Transition& transition : m_transitions) {
    if (!transition.from.empty() && transition.from != current) continue;
    const auto pending = std::find(m_pendingTriggers.begin(), m_pendingTriggers.end(), transition.trigger);
    if (pending == m_pendingTriggers.end()) continue;
    const int to = IndexOf(transition.to);
    if (to < 0) continue;
    // Erased before the switch, so the same trigger set again by a behaviour stays pending for a
    // later frame.
    m_pendingTriggers.erase(pending);
    SwitchTo(to, 0.0f);
    return true;
  }
  return false;
}

void Animator::SwitchTo(int index, float carriedTime) {
  // Behaviours may destroy the object or ask for another state: the switch finishes first, and a
  // state asked for meanwhile is entered after it.
  m_switching = true;
  if (m_current >= 0) {
    // Taken before m_current and m_time change, so the exit calls see the time played in the state
    // being left.
    const AnimatorStateInfo left = Info(m_current);
    for (const auto& behaviour : m_states[static_cast<std::size_t>(m_current)].behaviours)
      behaviour->OnStateExit(*this, left);
  }
  m_current = index;
  m_time = carriedTime;
  // An object on its way out enters no new state.
  if (!gameObject().IsDestroyPending()) {
    const AnimatorStateInfo entered = Info(m_current);
    for (const auto& behaviour : m_states[static_cast<std::size_t>(m_current)].behaviours)
      behaviour->OnStateEnter(*this, entered);
  }
  m_switching = false;
  if (m_queuedPlay >= 0) {
    const int queued = m_queuedPlay;
    // Cleared before the nested switch, whose behaviours may queue another Play.
    m_queuedPlay = -1;
    SwitchTo(queued, 0.0f);
  }
}

}  // namespace platform
