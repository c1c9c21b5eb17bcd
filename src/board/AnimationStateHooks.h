#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"

namespace ashvale {

// Removes the animated scene object when the state it is attached to is left (its clip has played
// or another state was asked for).
class DestroyOnAnimationEnd final : public platform::StateMachineBehaviour {
 public:
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
  std::unique_ptr<platform::StateMachineBehaviour> Clone() const override;
};

// Names operations of the animated scene object's components to run when its state is entered and
// when it is left: each name, in order, on every component that has an operation of that name (a
// name none has does nothing).
class AnimationBehaviorMessage final : public platform::StateMachineBehaviour {
 public:
  AnimationBehaviorMessage() = default;
  AnimationBehaviorMessage(std::vector<std::string> onEnter, std::vector<std::string> onExit)
      : OnEnterMessages(std::move(onEnter)), OnExitMessages(std::move(onExit)) {}

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
  std::unique_ptr<platform::StateMachineBehaviour> Clone() const override;

  std::vector<std::string> OnEnterMessages;
  std::vector<std::string> OnExitMessages;
};

}  // namespace ashvale
