// The level background: tinting by an HTML colour (hex or name) switches to the tint shader and the
// defaults restore shader and colour, a text that is no colour keeps the background as it is; the
// background particles switch off without a level and entries without an object are skipped.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/LevelBackground.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

class LevelBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GameObject* object = engine.CreateGameObject("Background");
    object->SetActive(false);
    renderer = object->AddComponent<platform::SpriteRenderer>();
    material = std::make_shared<platform::Material>("Backdrop");
    material->SetShader("Sprites/Default");
    renderer->SetSharedMaterial(material);
    renderer->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    object->AddComponent<LevelBackgroundRenderer>()->_backgroundRenderer = renderer;
    particles = object->AddComponent<LevelBackgroundParticleManager>();
    object->SetActive(true);
  }
  platform::Engine engine;
  platform::SpriteRenderer* renderer = nullptr;
  std::shared_ptr<platform::Material> material;
  LevelBackgroundParticleManager* particles = nullptr;
};

TEST_F(LevelBackgroundTest, TintsByHexOrNamedColoursAndTheDefaultsRestoreShaderAndColour) {
  struct Case {
    const char* text;
    std::optional<platform::Color> color;
  };
  const Case cases[] = {
      {"#FF8000", platform::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"#00ff0080", platform::Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
      {"#f00", platform::Color{1.0f, 0.0f, 0.0f, 1.0f}},
      {"Cyan", platform::Color{0.0f, 1.0f, 1.0f, 1.0f}},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"sunset", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelBackgroundRenderer::SetColor(c.text), c.color.has_value());
    if (c.color) {
      EXPECT_EQ(material->shader(), LevelBackgroundRenderer::k_tintShader);
      EXPECT_EQ(renderer->color(), *c.color);
    } else {
      EXPECT_EQ(material->shader(), "Sprites/Default") << "no colour: the background stays as it is";
      EXPECT_EQ(renderer->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    }
    LevelBackgroundRenderer::SetDefaultColor();
    EXPECT_EQ(material->shader(), "Sprites/Default");
    EXPECT_EQ(renderer->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  }
}

TEST_F(LevelBackgroundTest, SpritesSwapAndComeBack) {
  auto original = std::make_shared<platform::Sprite>("meadow", nullptr, platform::Rect{}, platform::Vector2{});
  renderer->SetSprite(original);
  engine.Destroy(renderer->gameObject().GetComponent<LevelBackgroundRenderer>());
  engine.Advance(0.0);
  renderer->gameObject().SetActive(false);
  renderer->gameObject().AddComponent<LevelBackgroundRenderer>()->_backgroundRenderer = renderer;
  renderer->gameObject().SetActive(true);
  LevelBackgroundRenderer::SetSprite(std::make_shared<platform::Sprite>("sky", nullptr, platform::Rect{}, platform::Vector2{}));
  EXPECT_EQ(renderer->sprite(), "sky");
  LevelBackgroundRenderer::SetDefaultSprite();
  EXPECT_EQ(renderer->sprite(), "meadow");
}

TEST_F(LevelBackgroundTest, WithoutALevelEveryBackgroundParticleGoesOff) {
  platform::GameObject* camp = engine.CreateGameObject("CampLeaves");
  platform::GameObject* event = engine.CreateGameObject("EventSparkles");
  particles->backgroundParticleData = {{CurrentLevelState::Camp, camp},
                                       {CurrentLevelState::EventLevel, event},
                                       {CurrentLevelState::NormalLevel, nullptr}};
  LevelBackgroundParticleManager::UpdateBackgroundParticles(nullptr);
  EXPECT_FALSE(camp->activeSelf());
  EXPECT_FALSE(event->activeSelf());
}

}  // namespace
}  // namespace ashvale
