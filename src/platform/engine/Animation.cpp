#include "platform/engine/Animation.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {
namespace {

// Calls the event on every receiver of the object; receivers collected first, as one may add or
// remove components while it runs.
void Dispatch(GameObject& object, const AnimationEvent& event) {
  std::vector<std::pair<Handle<Component>, AnimationEventReceiver*>> receivers;
  for (const auto& component : object.components())
    if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.get()))
      receivers.emplace_back(component.get(), receiver);
  for (const auto& [handle, receiver] : receivers) {
    const Component* component = handle.Get();
    if (!component || component->IsDestroyPending()) continue;
    receiver->OnAnimationEvent(event);
  }
}

}  // namespace

void Animation::Update() { Advance(static_cast<float>(engine().clock().deltaTime())); }

void Animation::Advance(float seconds) {
  // The events are gathered first: a receiver may play, stop or rewind clips of this animation.
  std::vector<AnimationEvent> due;
  for (AnimationState& state : m_states) {
    if (!state.enabled) continue;
    if (state.fadeRate > 0.0f) {
      const float step = state.fadeRate * seconds;
      if (std::abs(state.fadeTarget - state.weight) <= step) {
        state.weight = state.fadeTarget;
        state.fadeRate = 0.0f;
      } else {
        state.weight += state.weight < state.fadeTarget ? step : -step;
      }
    }
    const float from = state.time;
    const float to = from + seconds * state.speed;
    const bool ends = to >= state.length;
    // An event at the very start fires on the first frame; one at the end fires as the clip ends.
    for (const AnimationEvent& event : state.events) {
      const bool after = from <= 0.0f ? event.time >= 0.0f : event.time > from;
      const bool before = ends ? event.time <= state.length : event.time <= to;
      if (after && before) due.push_back(event);
    }
    if (ends) {
      state.time = state.length;
      state.atEnd = true;
      state.enabled = false;
      state.fadeRate = 0.0f;
    } else {
      state.time = to;
    }
  }
  if (due.empty()) return;
  for (const AnimationEvent& event : due) Dispatch(gameObject(), event);
}

}  // namespace platform
