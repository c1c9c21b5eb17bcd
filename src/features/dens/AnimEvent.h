#pragma once

#include <functional>

#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"

namespace ashvale {

// Takes the events the clips of its object's animation call at their keyed moments and hands them
// to the callbacks set here; a callback that is none is skipped.
class AnimEvent final : public platform::Component, public platform::AnimationEventReceiver {
 public:
  AnimEvent() : platform::Component(platform::Ticks::None) {}

  std::function<void(bool)> ShowMainPanel;
  std::function<void(bool)> ShowSubPanel;
  std::function<void()> DoneOpening;
  std::function<void()> DoneClosing;

  void Clear();
  void OnAnimationEvent(const platform::AnimationEvent& event) override;
};

}  // namespace ashvale
