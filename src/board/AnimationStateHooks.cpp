/*
 * Turns the entering and leaving of animator states into actions on the animated scene object: its
 * destruction, or messages sent by name to its components.
 */
#include "board/AnimationStateHooks.h"

#include "platform/engine/ComponentMessages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

namespace {

void SendAll(platform::Animator& animator, const std::vector<std::string>& messages) {
  // A copy: an operation run by a message may remove the animator and this behaviour with it.
  const std::vector<std::string> names = messages;
  // The object is looked up again before each name, so if one message removes it, the remaining
  // names are dropped instead of reaching a dead object.
  platform::Handle<platform::GameObject> object(&animator.gameObject());
  for (const std::string& name : names) {
    platform::GameObject* target = object.Get();
    if (!target) return;
    platform::SendMessageToComponents(*target, name);
  }
}

}  // namespace

void DestroyOnAnimationEnd::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/) {
  platform::GameObject& object = animator.gameObject();
  // An object already waiting for destruction is left alone, so leaving the state during its
  // removal does not ask twice.
  if (!object.IsDestroyPending()) object.engine().Destroy(&object);
}

std::unique_ptr<platform::StateMachineBehaviour> DestroyOnAnimationEnd::Clone() const {
  return std::make_unique<DestroyOnAnimationEnd>();
}

void AnimationBehaviorMessage::OnStateEnter(platform::Animator& animator,
                                            const platform::AnimatorStateInfo& /*state*/) {
  SendAll(animator, OnEnterMessages);
}

void AnimationBehaviorMessage::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/) {
  SendAll(animator, OnExitMessages);
}

std::unique_ptr<platform::StateMachineBehaviour> AnimationBehaviorMessage::Clone() const {
  // The clone gets its own copies of both lists, so later changes to one behaviour's names do not
  // reach the other.
  return std::make_unique<AnimationBehaviorMessage>(OnEnterMessages, OnExitMessages);
}

}  // namespace ashvale
