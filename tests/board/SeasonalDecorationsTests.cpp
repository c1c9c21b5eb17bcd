// Seasonal decorations and the camera's shake probe: a snow globe reports a shake on the second of
// two moving frames, its flakes bounce back from its wall, a hat never shows; a shake tween moves an
// object and puts it back, and the probe measures each frame's movement.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/Component_ShakeWatcher.h"
#include "board/ObjectTween.h"
#include "board/SeasonalDecorations.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr double k_dt = 0.1;

class SeasonalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::SeedRandom(99);
    platform::Random::InitState(5);
  }

  // A globe whose markers sit `width` local units apart, with one flake.
  SnowGlobeSnowSystem* MakeGlobe(float width) {
    platform::GameObject* root = engine.CreateGameObject("Globe");
    platform::GameObject* left = engine.CreateGameObject("Left", &root->transform());
    platform::GameObject* right = engine.CreateGameObject("Right", &root->transform());
    left->transform().SetLocalPosition({-width * 0.5f, 0.0f, 0.0f});
    right->transform().SetLocalPosition({width * 0.5f, 0.0f, 0.0f});
    flake = engine.CreateGameObject("Flake", &root->transform())->AddComponent<SnowGlobeSnowParticle>();
    auto* globe = root->AddComponent<SnowGlobeSnowSystem>();
    globe->m_sideMarker_left = left;
    globe->m_sideMarker_right = right;
    return globe;
  }

  platform::Engine engine;
  SnowGlobeSnowParticle* flake = nullptr;
};

TEST_F(SeasonalTest, AGlobeReportsAShakeOnTheSecondOfTwoMovingFrames) {
  struct Case {
    const char* name;
    std::vector<float> moves;  // world x movement before each frame
    std::vector<bool> shaken;
  };
  const Case cases[] = {
      {"four moving frames", {0.03f, 0.03f, 0.03f, 0.03f}, {false, true, false, true}},
      {"single moves between still frames", {0.03f, 0.0f, 0.03f, 0.0f, 0.03f}, {false, false, false, false, false}},
      {"exactly the threshold", {0.02f, 0.02f}, {false, true}},
      {"just below it", {0.019f, 0.019f}, {false, false}},
      {"six moving frames", {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {false, true, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnowGlobeSnowSystem* globe = MakeGlobe(3.0f);
    engine.RunFrames(1, k_dt);  // starts, still
    ASSERT_FALSE(globe->WasShaken);
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const platform::Vector3 at = globe->transform().position();
      // Whole hundredths, so that the threshold case is not lost to rounding.
      globe->transform().SetPosition({std::round((at.x + c.moves[i]) * 1000.0f) / 1000.0f, at.y, at.z});
      engine.RunFrames(1, k_dt);
      EXPECT_EQ(globe->WasShaken, c.shaken[i]);
    }
    engine.Destroy(&globe->gameObject());
    engine.RunFrames(1, k_dt);
  }
}

TEST_F(SeasonalTest, AFlakeOutsideTheWallReturnsWithItsVelocityTurnedBack) {
  SnowGlobeSnowSystem* globe = MakeGlobe(3.0f);
  engine.RunFrames(1, k_dt);
  EXPECT_FLOAT_EQ(globe->GlobeRadius(), 1.5f);
  // Resting at (0.5, 0) last step, then heading out fast.
  flake->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
  flake->m_previousLocalPosition = {0.5f, 0.0f, 0.0f};
  flake->m_velocity = {2.0f, 0.0f};
  const platform::Vector2 turn = flake->m_turn;
  engine.RunFrames(1, k_dt);
  const platform::Vector3 at = flake->transform().localPosition();
  EXPECT_FLOAT_EQ(at.x, 0.5f) << "back at the previous point";
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  // Reversed, times a factor in [0.3, 0.6] and the frame time, plus the turn times the frame time.
  const float vx = (flake->m_velocity.x - turn.x * static_cast<float>(k_dt)) / static_cast<float>(k_dt);
  EXPECT_LE(vx, -0.3f * 1.9f);
  EXPECT_GE(vx, -0.6f * 2.0f);
}

TEST_F(SeasonalTest, AHatNeverShows) {
  platform::GameObject* hat = engine.CreateGameObject("Hat");
  auto* sprite = hat->AddComponent<platform::SpriteRenderer>();
  hat->AddComponent<ChristmasHat>();
  EXPECT_FALSE(hat->activeSelf());
  engine.Destroy(hat->GetComponent<ChristmasHat>());
  engine.RunFrames(1, k_dt);
  EXPECT_FALSE(sprite->enabled());
}

TEST_F(SeasonalTest, AShakeMovesItsObjectAndPutsItBackWhileTheProbeMeasuresEachFrame) {
  platform::GameObject* camera = engine.CreateGameObject("Camera");
  platform::GameObject* probeObject = engine.CreateGameObject("Probe", &camera->transform());
  auto* probe = probeObject->AddComponent<Component_ShakeWatcher>();
  engine.RunFrames(1, k_dt);
  ObjectTween::ShakePosition(*probeObject, {}, 0.5f, 0.0f, 0.075f);
  float sum = 0.0f;
  bool moved = false;
  bool probed = false;
  for (int frame = 0; frame < 8; ++frame) {
    engine.RunFrames(1, k_dt);
    const platform::Vector3 at = probeObject->transform().localPosition();
    EXPECT_EQ(at.x, 0.0f) << "a vertical shake";
    EXPECT_LE(std::fabs(at.y), 0.075f);
    moved = moved || at.y != 0.0f;
    probed = probed || probe->ShakeAmountThisFrame.y != 0.0f;
    sum += probe->ShakeAmountThisFrame.y;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(probed) << "the probe saw the movement";
  EXPECT_NEAR(probeObject->transform().localPosition().y, 0.0f, 1e-6f) << "back where it started";
  EXPECT_NEAR(sum, 0.0f, 1e-6f) << "so the camera, adding up the probe's movements, is back too";

  // A shake stopped early, or replaced by another, leaves no offset behind.
  ObjectTween::ShakePosition(*camera, {}, 5.0f, 0.1f, 0.1f);
  engine.RunFrames(3, k_dt);
  const platform::Vector3 shaken = camera->transform().localPosition();
  camera->transform().SetLocalPosition({shaken.x + 3.0f, shaken.y, 0.0f});  // something else moves it meanwhile
  ObjectTween::ShakePosition(*camera, {}, 5.0f, 0.1f, 0.1f);
  engine.RunFrames(2, k_dt);
  ObjectTween::Stop(*camera);
  EXPECT_FLOAT_EQ(camera->transform().localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 0.0f);
}

}  // namespace
}  // namespace ashvale
