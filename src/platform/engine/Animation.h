#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

namespace platform {

// A keyed moment of a clip: at `time` seconds into it, the named function is called with the
// parameter on the receivers of the animation's object.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  int intParameter = 0;
};

// A component that takes the events of the clips played on its object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// The playing state of one named clip of an Animation: its length, layer, weight, whether it
// takes part in the pose, how far it has played and the events keyed on it.
struct AnimationState {
  std::string name;
  float length = 0.0f;
  int layer = 0;
  float weight = 1.0f;
  bool enabled = false;
  float time = 0.0f;
  float speed = 1.0f;
  std::vector<AnimationEvent> events;
  // A blend in progress: the weight moves towards fadeTarget by fadeRate a second.
  float fadeTarget = 1.0f;
  float fadeRate = 0.0f;

  // How far the clip has played, 0 at its start and 1 at its end (1 for a clip without length
  // once it has been played).
  float normalizedTime() const {
    if (length <= 0.0f) return atEnd ? 1.0f : 0.0f;
    return time / length;
  }
  // A clip without length that has played (its time cannot show it).
  bool atEnd = false;
};

// An animation player. Headless, it records whether it plays, how often it was played, and whether
// its pose is the clip's first frame. Besides its default clip it may hold named clips (each with a
// length), played and stopped by name: each frame an enabled clip advances by the frame's time,
// calls the events keyed in the stretch it crossed and, at its end, stops (its time stays at the
// end until it is rewound or played again). A clip can also be blended in to a weight over a time.
class Animation : public Component {
 public:
  Animation() : Component(Ticks::Update) {}

  void Play() {
    m_playing = true;
    m_atFirstFrame = false;
    ++m_playCount;
  }
  // Stops the default clip and every named one.
  void Stop() {
    m_playing = false;
    for (AnimationState& state : m_states) {
      state.enabled = false;
      state.fadeRate = 0.0f;
    }
  }
  // Back to the clip's first frame; Sample applies that pose.
  void Rewind() {
    m_rewound = true;
    for (AnimationState& state : m_states) {
      state.time = 0.0f;
      state.atEnd = false;
    }
  }
  // The named clip back to its start; false for a clip it does not have.
  bool Rewind(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return false;
    state->time = 0.0f;
    state->atEnd = false;
    return true;
  }
  void Sample() {
    if (m_rewound) m_atFirstFrame = true;
    m_rewound = false;
    ++m_samples;
  }

  // Named clips.
  void AddClip(std::string name, float length) {
    if (AnimationState* existing = State(name)) {
      existing->length = length;
      return;
    }
    AnimationState state;
    state.name = std::move(name);
    state.length = length;
    m_states.push_back(std::move(state));
  }
  // Keys an event on the named clip; false for a clip it does not have.
  bool AddEvent(std::string_view clip, AnimationEvent event) {
    AnimationState* state = State(clip);
    if (!state) return false;
    const auto at = std::upper_bound(state->events.begin(), state->events.end(), event.time,
                                     [](float time, const AnimationEvent& e) { return time < e.time; });
    state->events.insert(at, std::move(event));
    return true;
  }
  AnimationState* State(std::string_view name) {
    const auto it = std::find_if(m_states.begin(), m_states.end(), [name](const AnimationState& s) { return s.name == name; });
    return it == m_states.end() ? nullptr : &*it;
  }
  // Plays the named clip; false (nothing played) for a clip it does not have.
  // A clip that had played to its end starts again from its start.
  bool Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return false;
    if (!state->enabled && state->length > 0.0f && state->time >= state->length) state->time = 0.0f;
    state->enabled = true;
    state->weight = 1.0f;
    state->fadeRate = 0.0f;
    m_lastPlayed = state->name;
    Play();
    return true;
  }
  // Enables the named clip (from where it stands) and moves its weight to targetWeight over
  // fadeLength seconds; false for a clip it does not have.
  bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f) {
    AnimationState* state = State(name);
    if (!state) return false;
    if (!state->enabled) {
      state->weight = 0.0f;
      if (state->length > 0.0f && state->time >= state->length) state->time = 0.0f;
    }
    state->enabled = true;
    state->fadeTarget = targetWeight;
    if (fadeLength <= 0.0f) {
      state->weight = targetWeight;
      state->fadeRate = 0.0f;
    } else {
      state->fadeRate = std::abs(targetWeight - state->weight) / fadeLength;
    }
    m_lastPlayed = state->name;
    Play();
    return true;
  }
  void Stop(std::string_view name) {
    if (AnimationState* state = State(name)) {
      state->enabled = false;
      state->time = 0.0f;
      state->fadeRate = 0.0f;
    }
  }
  // The named clip's normalised time (0 for a clip it does not have).
  float NormalizedTime(std::string_view name) {
    const AnimationState* state = State(name);
    return state ? state->normalizedTime() : 0.0f;
  }
  // Advances every enabled clip by seconds, as a frame does.
  void Advance(float seconds);
  bool IsPlaying(std::string_view name) {
    const AnimationState* state = State(name);
    return state && state->enabled;
  }
  const std::string& lastPlayed() const { return m_lastPlayed; }
  bool playAutomatically = true;

  bool isPlaying() const { return m_playing; }
  int playCount() const { return m_playCount; }
  int sampleCount() const { return m_samples; }
  bool atFirstFrame() const { return m_atFirstFrame; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<Animation>();
    for (const AnimationState& state : m_states) {
      copy->AddClip(state.name, state.length);
      copy->State(state.name)->events = state.events;
    }
    copy->playAutomatically = playAutomatically;
    return copy;
  }

 protected:
  void Update() override;

 private:
  std::vector<AnimationState> m_states;
  std::string m_lastPlayed;
  bool m_playing = false;
  bool m_rewound = false;
  bool m_atFirstFrame = true;
  int m_playCount = 0;
  int m_samples = 0;
};

}  // namespace platform
