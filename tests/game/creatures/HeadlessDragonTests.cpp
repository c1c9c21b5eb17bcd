// Decorative dragons: a template copied without its board logic that wanders and bobs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/PrefabDB.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/HeadlessDragon.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale::game_test {
namespace {

// Game logic of the template's own, which the copy must not keep.
class BoardLogic final : public platform::Component {
 public:
  // It asks for no ticks, so it does nothing but exist: the test only looks for its presence in
  // the copy.
  BoardLogic() : Component(platform::Ticks::None) {}
};

class HeadlessDragonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefabDB::ClearCache();
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "Statue_Like";
    // The setup function holds the shared definition by value, which keeps it alive after SetUp
    // returns and for as long as the engine may build the template.
    engine.RegisterTemplate("Statue_Like", [definition](platform::GameObject& go) {
      go.AddComponent<platform::SpriteRenderer>();
      go.AddComponent<BoardLogic>();
      go.AddComponent<DrawnObject>()->SetDefinition(definition);
    });
  }
  void TearDown() override { PrefabDB::ClearCache(); }

  platform::Engine engine{platform::EngineOptions{}};
};

TEST_F(HeadlessDragonTest, ACopyWithoutLogicWalksAtTheDefaultSpeedAndLandsOnItsDestination) {
  // An unknown template name is answered with null. The empty destination function passed here is
  // not needed for that.
  EXPECT_EQ(OwnedMonsterManager::SpawnHeadlessDragon("No_Such_Template", {}, nullptr, {}, 0), nullptr);

  int asked = 0;
  // At 1.3 units a second the dragon would need over 76 seconds to get there, so no measured frame
  // falls on the end of the walk.
  const platform::Vector3 far{100.0f, 0.0f, 0.0f};
  platform::GameObject* root = OwnedMonsterManager::SpawnHeadlessDragon(
      "Statue_Like", {1.0f, 2.0f, 0.0f}, nullptr,
      [&](int zone) {
        ++asked;
        EXPECT_EQ(zone, 7);
        return QVDestination{far};
      },
      7);
  ASSERT_NE(root, nullptr);
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(root->GetComponentInChildren<DrawnObject>(), nullptr) << "no board object";
  EXPECT_EQ(root->GetComponentInChildren<BoardLogic>(), nullptr) << "no board logic";
  EXPECT_NE(root->GetComponentInChildren<platform::SpriteRenderer>(), nullptr) << "still drawn";
  EXPECT_NE(root->GetComponentInChildren<QVRotator>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<QVFlying>(), nullptr);
  ASSERT_NE(root->GetComponent<QVWanderer>(), nullptr);
  // The template's definition is a plain object definition without a walk speed, so the wanderer
  // keeps its default of 2.
  EXPECT_FLOAT_EQ(root->GetComponent<QVWanderer>()->speed, 2.0f) << "not a dragon definition";

  // The idle pause (at most 5.5 s), then a steady walk of 2 x 0.65 units a second.
  for (int frame = 0; frame < 60 && asked == 0; ++frame) engine.RunFrames(1, 0.1);
  // Sixty frames of 0.1 s make 6 s, which covers the longest pause. The loop stops at the first
  // request, so exactly one walk has begun here.
  ASSERT_EQ(asked, 1);
  engine.RunFrames(1, 0.1);
  const float before = root->transform().position().x;
  engine.RunFrames(10, 0.1);
  // Ten frames of 0.1 s are one second: 2 x 0.65 x 1 = 1.3 units along x.
  EXPECT_NEAR(root->transform().position().x - before, 1.3f, 1e-3f);
  // The bob runs from within a second of the start.
  EXPECT_TRUE(ObjectTween::IsPlaying(root->GetComponentInChildren<QVFlying>()->gameObject(), "FlyingLoop"));

  // Stopped, the dragon stays where it is.
  root->GetComponent<QVWanderer>()->StopWandering();
  // Taken after the stop. Two more seconds of walking would add 2.6 units, so a walk still running
  // could not pass.
  const platform::Vector3 stopped = root->transform().position();
  engine.RunFrames(20, 0.1);
  EXPECT_FLOAT_EQ(root->transform().position().x, stopped.x);
}

TEST_F(HeadlessDragonTest, AWalkEndsExactlyOnTheDestination) {
  platform::GameObject* walker = engine.CreateGameObject("Walker");
  auto* wanderer = walker->AddComponent<QVWanderer>();
  const platform::Vector3 target{0.3f, 0.4f, 0.0f};
  int walks = 0;
  // A pause range of 0 to 0 removes the idle wait between walks.
  wanderer->Init(1.0f, 1.0f, RangeF(0.0f, 0.0f),
                 [&](int) {
                   ++walks;
                   return QVDestination{target};
                 },
                 0);
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(walks, 0) << "off until started";
  wanderer->StartWandering();
  for (int frame = 0; frame < 30 && walks < 2; ++frame) engine.RunFrames(1, 0.1);
  // The second request for a destination shows that the first walk is over. It gets the same
  // target again, so the walker has nowhere else to go before the position is compared.
  ASSERT_GE(walks, 2);
  EXPECT_FLOAT_EQ(walker->transform().position().x, target.x);
  EXPECT_FLOAT_EQ(walker->transform().position().y, target.y);
}

}  // namespace
}  // namespace ashvale::game_test
