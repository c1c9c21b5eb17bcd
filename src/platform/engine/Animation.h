#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

namespace platform {

// The playing state of one named clip of an Animation: its length, layer, weight and whether it
// takes part in the pose.
struct AnimationState {
  std::string name;
  float length = 0.0f;
  int layer = 0;
  float weight = 1.0f;
  bool enabled = false;
};

// An animation player. Headless, it records whether it plays, how often it was played, and whether
// its pose is the clip's first frame. Besides its default clip it may hold named clips (each with a
// length), played and stopped by name.
class Animation : public Component {
 public:
  Animation() : Component(Ticks::None) {}

  void Play() {
    m_playing = true;
    m_atFirstFrame = false;
    ++m_playCount;
  }
  // Stops the default clip and every named one.
  void Stop() {
    m_playing = false;
    for (AnimationState& state : m_states) state.enabled = false;
  }
  // Back to the clip's first frame; Sample applies that pose.
  void Rewind() { m_rewound = true; }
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
    m_states.push_back({std::move(name), length, 0, 1.0f, false});
  }
  AnimationState* State(std::string_view name) {
    const auto it = std::find_if(m_states.begin(), m_states.end(), [name](const AnimationState& s) { return s.name == name; });
    return it == m_states.end() ? nullptr : &*it;
  }
  // Plays the named clip; false (nothing played) for a clip it does not have.
  bool Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return false;
    state->enabled = true;
    m_lastPlayed = state->name;
    Play();
    return true;
  }
  void Stop(std::string_view name) {
    if (AnimationState* state = State(name)) state->enabled = false;
  }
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
    for (const AnimationState& state : m_states) copy->AddClip(state.name, state.length);
    copy->playAutomatically = playAutomatically;
    return copy;
  }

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
