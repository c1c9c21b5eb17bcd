// The animator's state machine: the first state is entered when it starts, a state whose clip has
// played moves to its next state, triggers take transitions, and state behaviours are told of every
// entering and leaving; named messages reach the components that answer them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/ComponentMessages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using platform::Animator;
using platform::AnimatorStateInfo;

// Writes "enter <state>" and "exit <state> <time>" into a shared journal.
class Journal final : public platform::StateMachineBehaviour {
 public:
  explicit Journal(std::shared_ptr<std::vector<std::string>> lines) : m_lines(std::move(lines)) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& state) override { m_lines->push_back("enter " + state.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& state) override {
    m_lines->push_back("exit " + state.name + " " + std::to_string(static_cast<int>(state.time * 100.0f + 0.5f)));
  }
  std::unique_ptr<platform::StateMachineBehaviour> Clone() const override { return std::make_unique<Journal>(m_lines); }

 private:
  std::shared_ptr<std::vector<std::string>> m_lines;
};

// Plays another state from inside its enter call.
class Redirect final : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.Play("Idle"); }
  std::unique_ptr<platform::StateMachineBehaviour> Clone() const override { return std::make_unique<Redirect>(); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Appear (1 s) -> Idle (holds); Idle --"Drag"--> Drag (0.5 s) -> Idle; any --"Hide"--> Hidden.
  Animator* Make() {
    animator = engine.CreateGameObject("Animated")->AddComponent<Animator>();
    animator->AddState("Appear", 1.0f, "Idle");
    animator->AddState("Idle");
    animator->AddState("Drag", 0.5f, "Idle");
    animator->AddState("Hidden");
    animator->AddTransition("Idle", "Drag", "Drag");
    animator->AddTransition("", "Hide", "Hidden");
    for (const char* state : {"Appear", "Idle", "Drag", "Hidden"}) animator->AddStateBehaviour<Journal>(state, lines);
    return animator;
  }

  platform::Engine engine;
  Animator* animator = nullptr;
  std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
};

TEST_F(AnimatorTest, StatesPlayTheirClipAndMoveOnFrameByFrame) {
  Make();
  // Frame-stepped at 0.25 s: the first state is entered on the first frame and plays 1 s.
  struct Step {
    int frame;
    const char* state;
    float time;
    std::size_t lines;
  };
  const Step steps[] = {{1, "Appear", 0.25f, 1}, {3, "Appear", 0.75f, 1}, {4, "Idle", 0.0f, 3}, {12, "Idle", 2.0f, 3}};
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    engine.RunFrames(step.frame - frame, 0.25);
    frame = step.frame;
    EXPECT_EQ(animator->CurrentState(), step.state);
    EXPECT_NEAR(animator->TimeInState(), step.time, 1e-4f);
    EXPECT_EQ(lines->size(), step.lines);
  }
  EXPECT_EQ(*lines, (std::vector<std::string>{"enter Appear", "exit Appear 100", "enter Idle"}));
}

TEST_F(AnimatorTest, TriggersTakeTheTransitionsOfTheCurrentStateOrOfAnyState) {
  Make();
  // A trigger the current state has no transition for waits until one has.
  animator->SetTrigger("Drag");
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Appear");
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  engine.RunFrames(1, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Drag") << "taken as soon as Idle plays";
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Idle") << "the drag clip played and moved on";
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Idle") << "a trigger is taken once";

  // A reset trigger is forgotten; a trigger of any state is taken from wherever the animator is.
  animator->SetTrigger("Drag");
  animator->ResetTrigger("Drag");
  animator->SetTrigger("Hide");
  engine.RunFrames(1, 0.25);
  EXPECT_EQ(animator->CurrentState(), "Hidden");
  EXPECT_EQ(animator->triggers(), (std::vector<std::string>{"Drag", "Drag", "Hide"}));
  EXPECT_EQ(lines->back(), "enter Hidden");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndAStateAskedForWhileSwitchingFollows) {
  Make();
  animator->AddState("Bounce", 1.0f);
  animator->AddStateBehaviour<Redirect>("Bounce");
  engine.RunFrames(1, 0.25);
  animator->Play("Nowhere");
  EXPECT_EQ(animator->CurrentState(), "Appear") << "an unknown state changes nothing";
  animator->Play("Bounce");
  EXPECT_EQ(animator->CurrentState(), "Idle") << "Bounce's enter asked for Idle";
  EXPECT_EQ(*lines, (std::vector<std::string>{"enter Appear", "exit Appear 25", "enter Idle"}));
}

TEST_F(AnimatorTest, ACopyHasItsOwnStatesAndBehaviours) {
  Make();
  platform::GameObject* copy = engine.Instantiate(animator->gameObject());
  Animator* copied = copy->GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->HasState("Drag"));
  EXPECT_NE(copied->GetStateBehaviour<Journal>("Idle"), animator->GetStateBehaviour<Journal>("Idle"));
  engine.RunFrames(4, 0.25);
  EXPECT_EQ(copied->CurrentState(), "Idle");
  EXPECT_EQ(lines->size(), 6u) << "both animators told their journals";
}

TEST_F(AnimatorTest, AnAnimatorWithoutStatesOnlyRecordsItsTriggers) {
  animator = engine.CreateGameObject("Hand")->AddComponent<Animator>();
  animator->SetTrigger("Drag");
  engine.RunFrames(3, 0.25);
  EXPECT_EQ(animator->CurrentState(), "");
  EXPECT_EQ(animator->triggers(), std::vector<std::string>{"Drag"});
}

// Answers "Ping" and, once, removes its fellow component.
class Pinged final : public platform::Component, public platform::MessageReceiver {
 public:
  Pinged() : Component(platform::Ticks::None) {}
  bool ReceiveMessage(std::string_view name) override {
    if (name != "Ping") return false;
    ++pings;
    if (victim) {
      engine().DestroyImmediate(victim);
      victim = nullptr;
    }
    return true;
  }
  int pings = 0;
  platform::Component* victim = nullptr;
};

TEST(ComponentMessages, ANameRunsOnEveryComponentThatAnswersItAndOnNoOther) {
  platform::Engine engine;
  platform::GameObject* object = engine.CreateGameObject("Target");
  auto* first = object->AddComponent<Pinged>();
  auto* second = object->AddComponent<Pinged>();
  auto* third = object->AddComponent<Pinged>();
  EXPECT_EQ(platform::SendMessageToComponents(*object, "Ping"), 3);
  EXPECT_EQ(platform::SendMessageToComponents(*object, "Pong"), 0) << "a name none has does nothing";
  EXPECT_EQ(first->pings + second->pings + third->pings, 3);
  // A receiver that removes a later one: that one is skipped, not called after its removal.
  first->victim = third;
  EXPECT_EQ(platform::SendMessageToComponents(*object, "Ping"), 2);
  EXPECT_EQ(second->pings, 2);
}

}  // namespace
