#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class UILabel;
class UISlider;
}  // namespace platform

namespace ashvale {

// What a count-down bar does when its time runs out: goes away, or stays showing that it expired.
enum class TimeDownEndStateID : std::int32_t { KillMeter = 0, ShowExpired = 1 };

// A count-down on a bar's slider object: a shrinking bar with the time left, and once the time left
// goes below zero, the expired state (or the bar goes, as set). The time fields are written from
// outside every frame (the meter's fill callback or the feature's timer); the move to expired
// happens once, in the first frame the time left is negative, and is never undone.
class ProgressMeter_TimeDown final : public platform::Component {
 public:
  static constexpr const char* k_expiredTerm = "Script/Expired";
  static constexpr const char* k_contentsPerishedTerm = "Script/ContentsPerished";

  ProgressMeter_TimeDown() : Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> m_sprite_clock;
  platform::Handle<platform::GameObject> m_sprite_skull;
  platform::Handle<platform::UILabel> m_label_header;
  platform::Handle<platform::UILabel> m_label_timer;
  platform::Handle<platform::UISlider> m_meter;
  TimeDownEndStateID m_endState = TimeDownEndStateID::ShowExpired;
  bool m_expired = false;
  float m_duration = 0.0f;
  float m_secondsLeft = 0.0f;

  void SetExpiredState();
  // Seconds left over the duration, unclamped; a full bar for a duration of exactly 0.
  static float ProgressValue(float secondsLeft, float duration);

 protected:
  void Update() override;
};

}  // namespace ashvale
