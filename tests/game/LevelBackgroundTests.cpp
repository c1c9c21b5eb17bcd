// The level background: tinting by an HTML colour (hex or name) switches to the tint shader and the
// defaults restore shader and colour, a text that is no colour keeps the background as it is; the
// background particles switch off without a level and entries without an object are skipped. The
// level's event state picks the background: the live event's backdrop in its own level, the sky in
// the dragon house, the scene's defaults elsewhere.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/LevelBackground.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LiveEventHooks.h"
#include "save/facade/QVSaveLoad.h"
#include "support/OwnSlot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// One object carries the sprite renderer and both components under test. The tests then act
// through static calls on LevelBackgroundRenderer and LevelBackgroundParticleManager and read the
// result from the renderer and the material kept here.
class LevelBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GameObject* object = engine.CreateGameObject("Background");
    // The object is inactive while it is put together, so it is switched on only once
    // _backgroundRenderer has been assigned.
    object->SetActive(false);
    renderer = object->AddComponent<platform::SpriteRenderer>();
    material = std::make_shared<platform::Material>("Backdrop");
    material->SetShader("Sprites/Default");
    // The tests read the shader from this same Material object, so a shader switch must reach the
    // shared material and not a copy of it.
    renderer->SetSharedMaterial(material);
    // A grey that no colour case produces: finding it again after a tint shows that the scene's
    // colour was restored and not simply set to white.
    renderer->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    object->AddComponent<LevelBackgroundRenderer>()->_backgroundRenderer = renderer;
    particles = object->AddComponent<LevelBackgroundParticleManager>();
    object->SetActive(true);
  }
  // Members are destroyed in reverse order, so the material reference is released before the
  // engine goes. The renderer and particles pointers own nothing.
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
  // Three, six and eight digit hex are accepted in either letter case, and so is a name with a
  // capital. An eight digit text carries alpha last: the 80 of #00ff0080 is 128, giving 128/255.
  // Five digits, a letter beyond F and an unknown word are refused.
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
    // This also runs after a refused text, when there is nothing to undo, and it gives each case
    // the same starting point.
    LevelBackgroundRenderer::SetDefaultColor();
    EXPECT_EQ(material->shader(), "Sprites/Default");
    EXPECT_EQ(renderer->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  }
}

TEST_F(LevelBackgroundTest, SpritesSwapAndComeBack) {
  auto original = std::make_shared<platform::Sprite>("meadow", nullptr, platform::Rect{}, platform::Vector2{});
  renderer->SetSprite(original);
  // The component from SetUp started before the renderer had this sprite. It is replaced so that
  // the new one starts with meadow in place and can return to it.
  engine.Destroy(renderer->gameObject().GetComponent<LevelBackgroundRenderer>());
  // A step of no time lets the engine carry out the Destroy before a second component of the type
  // is added.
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
  // The entry with a null object has no expectation of its own; the check is that the update gets
  // through the list with it there.
  particles->backgroundParticleData = {{CurrentLevelState::Camp, camp},
                                       {CurrentLevelState::EventLevel, event},
                                       {CurrentLevelState::NormalLevel, nullptr}};
  LevelBackgroundParticleManager::UpdateBackgroundParticles(nullptr);
  EXPECT_FALSE(camp->activeSelf());
  EXPECT_FALSE(event->activeSelf());
}

TEST_F(LevelBackgroundTest, TheLevelsEventStatePicksTheBackground) {
  engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  testing_support::OwnSlot<QVSaveLoad::State> saveLoad;
  // The level data is static and outlives a test, so it is cleared before loading and again at the
  // end.
  LevelDataManager::Clear();
  ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
  const auto original = std::make_shared<platform::Sprite>("meadow", nullptr, platform::Rect{}, platform::Vector2{});
  renderer->SetSprite(original);
  engine.Destroy(renderer->gameObject().GetComponent<LevelBackgroundRenderer>());
  engine.Advance(0.0);
  renderer->gameObject().SetActive(false);
  renderer->gameObject().AddComponent<LevelBackgroundRenderer>()->_backgroundRenderer = renderer;
  renderer->gameObject().SetActive(true);

  const platform::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  const platform::Color orange{1.0f, 165.0f / 255.0f, 0.0f, 1.0f};
  struct Case {
    const char* name;
    const char* level;  // none: no level
    std::optional<LiveEventInfo> event;
    const char* sprite;
    platform::Color color;
    const char* shader;
  };
  // The other events are copies of this one with a single field changed, so a differing result can
  // be put down to that field.
  const LiveEventInfo harvest{"e1", "Harvest", "Level_Event_Harvest_1", LiveEventState::Live, "Harvest_Backdrop", "orange"};
  LiveEventInfo unshaded = harvest;
  unshaded.BackdropShade.clear();
  LiveEventInfo over = harvest;
  over.State = LiveEventState::Finished;
  LiveEventInfo elsewhere = harvest;
  elsewhere.LevelId = "Level_Event_Puzzle_1";
  // The backdrop needs a live event whose LevelId is the level shown. With harvest in
  // Level_Grasslands_1 the ids differ, so meadow and grey are expected although the event is live.
  const Case cases[] = {
      {"the event's own level", "Level_Event_Harvest_1", harvest, "Harvest_Backdrop", orange, LevelBackgroundRenderer::k_tintShader},
      {"no shade: the scene's tint", "Level_Event_Harvest_1", unshaded, "Harvest_Backdrop", grey, "Sprites/Default"},
      {"the event is over", "Level_Event_Harvest_1", over, "meadow", grey, "Sprites/Default"},
      {"another event level", "Level_Event_Harvest_1", elsewhere, "meadow", grey, "Sprites/Default"},
      {"no event", "Level_Event_Harvest_1", std::nullopt, "meadow", grey, "Sprites/Default"},
      {"an ordinary level", "Level_Grasslands_1", harvest, "meadow", grey, "Sprites/Default"},
      {"the dragon house", "Level_MonsterHouse_1", std::nullopt, LevelBackgroundRenderer::k_dragonHouseSky, grey,
       "Sprites/Default"},
      {"no level", nullptr, harvest, "meadow", grey, "Sprites/Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whatever the level before left behind.
    LevelBackgroundRenderer::SetSprite(std::make_shared<platform::Sprite>("left", nullptr, platform::Rect{}, platform::Vector2{}));
    // The leftover tint makes the grey cases meaningful: the unshaded event must bring back both
    // the grey and the default shader, or #102030 would still show.
    LevelBackgroundRenderer::SetColor("#102030");
    LiveEventHooks hooks = LiveEventHooks::Defaults();
    // The lambda holds its own copy of the case's event, and an empty optional stands for no
    // event. The other hooks keep their defaults.
    hooks.currentEvent = [event = c.event] { return event; };
    LevelBackgroundRenderer::ShowForLevel(c.level ? LevelDataManager::Item(c.level) : nullptr, hooks);
    EXPECT_EQ(renderer->sprite(), c.sprite);
    EXPECT_EQ(renderer->color(), c.color);
    EXPECT_EQ(material->shader(), c.shader);
  }
  LevelDataManager::Clear();
}

}  // namespace
}  // namespace ashvale
