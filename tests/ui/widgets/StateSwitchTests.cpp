// The state switch over a few scene objects: exclusive and inclusive entering, objects shared
// between states, a name no state carries, and entering a state once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using platform::GameObject;
using platform::Handle;

class StateSwitchTest : public testing::Test {
 protected:
  // States "On" {a, shared}, an empty slot, "Off" {b, shared}.
  void SetUp() override {
    stateSwitch = engine.CreateGameObject("Switch")->AddComponent<StateSwitch>();
    a = engine.CreateGameObject("A");
    b = engine.CreateGameObject("B");
    shared = engine.CreateGameObject("Shared");
    stateSwitch->States = {StateSwitch::StateContainer{"On", {Handle<GameObject>(a), Handle<GameObject>(shared)}},
                           std::nullopt,
                           StateSwitch::StateContainer{"Off", {Handle<GameObject>(b), Handle<GameObject>(shared)}}};
  }
  std::vector<bool> Active() const { return {a->activeSelf(), b->activeSelf(), shared->activeSelf()}; }

  platform::Engine engine;
  StateSwitch* stateSwitch = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* shared = nullptr;
};

TEST_F(StateSwitchTest, EnteringAStateSetsItsObjectsByMode) {
  struct Case {
    StateSwitch::Mode mode;
    const char* state;
    std::vector<bool> active;  // a, b, shared
  };
  const Case cases[] = {
      // Exclusive: the last container listing the shared object decides ("Off" is last).
      {StateSwitch::Mode::Exclusive, "On", {true, false, false}},
      {StateSwitch::Mode::Exclusive, "Off", {false, true, true}},
      {StateSwitch::Mode::Exclusive, "Nowhere", {false, false, false}},
      // Inclusive: the others go first, so what the chosen state shares stays on.
      {StateSwitch::Mode::Inclusive, "On", {true, false, true}},
      {StateSwitch::Mode::Inclusive, "Off", {false, true, true}},
      {StateSwitch::Mode::Inclusive, "Nowhere", {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.mode == StateSwitch::Mode::Exclusive ? " exclusive" : " inclusive"));
    for (GameObject* object : {a, b, shared}) object->SetActive(true);
    stateSwitch->EnterState(c.state, c.mode);
    EXPECT_EQ(Active(), c.active);
  }
}

TEST_F(StateSwitchTest, TheSameStateIsEnteredOnceButTheFirstSetAlwaysEnters) {
  // The first set enters even with the name the switch starts with.
  stateSwitch->SetState("");
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
  UIUtils::SafeSetState(stateSwitch, "On");
  EXPECT_EQ(stateSwitch->State(), "On");
  EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
  // Setting "On" again does not enter it: what was changed by hand stays.
  b->SetActive(true);
  UIUtils::SafeSetState(stateSwitch, "On");
  EXPECT_TRUE(b->activeSelf());
  UIUtils::SafeSetState(stateSwitch, "Off");
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(stateSwitch->GetStates(), (std::vector<std::string>{"On", "Off"}));
}

TEST_F(StateSwitchTest, ADestroyedObjectInAStateIsSkipped) {
  engine.Destroy(a);
  engine.Advance(0.0);
  stateSwitch->SetState("On");
  EXPECT_FALSE(shared->activeSelf());
  stateSwitch->SetState("Off");
  EXPECT_TRUE(b->activeSelf());
}

}  // namespace
}  // namespace ashvale
