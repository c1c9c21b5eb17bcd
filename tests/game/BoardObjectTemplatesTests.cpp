// What the level's templates carry: each kind of board object its idle, and the immune land's popup
// its animation, which scales it in and removes it when played; its label keeps its size on screen
// whatever the zoom; the effects over the HUD remove themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/AnimationStateHooks.h"
#include "board/BoardContext.h"
#include "board/Component_FilledWithDeath.h"
#include "board/MapData.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/BoardObjectIdles.h"
#include "game/CameraManager.h"
#include "game/Component_MaintainScale.h"
#include "game/InWorldLabelTemplates.h"
#include "game/LevelSceneTemplates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Builds a bare definition for each case and works out the kind of idle from which motion values
// are non-zero, because BoardObjectIdles::For returns values and no kind. The cases include pairs
// that differ in one input, such as a flower on and off the grid, and an egg known by its flag or
// by its category.
TEST(BoardObjectIdlesTest, EachKindOfObjectHasItsIdle) {
  enum class Kind { None, Sway, Wobble, Twitch, Bob, Drift };
  struct Case {
    const char* name;
    std::vector<CategoryID> categories;
    // Goes into RequiresCellPlacement. Off the grid, the fog piece is the one case here that still
    // gets an idle.
    bool onGrid;
    bool egg;
    Kind kind;
  };
  const Case cases[] = {
      {"flower", {CategoryID::Flowers, CategoryID::LifeFlowers}, true, false, Kind::Sway},
      {"bush", {CategoryID::Bushes}, true, false, Kind::Sway},
      {"egg by its flag", {}, true, true, Kind::Wobble},
      {"egg by category", {CategoryID::Eggs}, true, false, Kind::Wobble},
      {"chest", {CategoryID::Chest_Red, CategoryID::TreasureChests}, true, false, Kind::Twitch},
      {"nest", {CategoryID::Nests}, true, false, Kind::Twitch},
      {"stone", {CategoryID::StoneBricks}, true, false, Kind::Bob},
      {"plain object", {}, true, false, Kind::Bob},
      {"dead plant", {CategoryID::DeadPlants}, true, false, Kind::None},
      {"loot orb off the grid", {CategoryID::LootOrbs}, false, false, Kind::None},
      {"flower off the grid", {CategoryID::Flowers}, false, false, Kind::None},
      {"fog piece off the grid", {CategoryID::Fog}, false, false, Kind::Drift},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchObjectDefinition definition;
    definition.PrefabName = c.name;
    definition.Categories = c.categories;
    definition.RequiresCellPlacement = c.onGrid;
    definition.IsEgg = c.egg;
    const auto idle = BoardObjectIdles::For(definition);
    // Stays None when no idle is returned, and also when an idle moves none of the values tested
    // below.
    Kind kind = Kind::None;
    if (idle) {
      // The order matters, as the first match wins. Jitter on x alone is a wobble, and on both
      // axes a twitch. Movement along x is tested before y, so an idle that shifts on both axes
      // counts as a drift and not a bob.
      if (idle->tweenRot != 0.0f) kind = Kind::Sway;
      else if (idle->jitterAmount.x != 0.0f && idle->jitterAmount.y == 0.0f) kind = Kind::Wobble;
      else if (idle->jitterAmount.x != 0.0f) kind = Kind::Twitch;
      else if (idle->tweenPosX != 0.0f) kind = Kind::Drift;
      else if (idle->tweenPosY != 0.0f) kind = Kind::Bob;
    }
    EXPECT_EQ(kind, c.kind);
    // Applies to the wobble and the twitch. The shortest delay must be above zero, or shakes could
    // follow each other without a pause, and it may not exceed the longest.
    if (idle && idle->jitterAmount.x != 0.0f) {
      EXPECT_GT(idle->jitterDelayRange.x, 0.0f) << "a jitter waits between shakes";
      EXPECT_LE(idle->jitterDelayRange.x, idle->jitterDelayRange.y);
    }
  }
}

TEST(InWorldLabelTemplatesTest, TheImmunePopupScalesInAndIsGoneWhenItsAnimationHasPlayed) {
  platform::Engine engine;
  // Registration comes first, since the templates are instantiated by name from this engine.
  InWorldLabelTemplates::RegisterFor(engine);
  platform::GameObject* label = engine.InstantiateTemplate(Component_FilledWithDeath::k_immuneLabelTemplate);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->GetComponent<Component_MaintainScale>(), nullptr) << "the label keeps its size on screen";

  platform::GameObject* popup = engine.InstantiateTemplate(Component_FilledWithDeath::k_immunePopupTemplate);
  ASSERT_NE(popup, nullptr);
  // This is the size the animation has to grow to, so it is set before the first frame runs.
  popup->transform().SetLocalScale(Component_FilledWithDeath::k_inWorldInterfaceScale);
  // The popup destroys itself during the test. The handle then gives null, whereas the raw pointer
  // would dangle.
  platform::Handle<platform::GameObject> handle(popup);
  const float full = Component_FilledWithDeath::k_inWorldInterfaceScale.x;
  // Frame-stepped at 0.1 s: the popup plays 1 s and is gone on the frame its state is left.
  struct Step {
    int frame;
    bool alive;
    bool scaledIn;
  };
  // At 0.1 s the popup is still growing, at 0.4 s and 0.9 s it has its full size, and at 1.0 s it
  // is gone. The last row's scaledIn is never read, because the loop moves on once the popup is
  // dead.
  const Step steps[] = {{1, true, false}, {4, true, true}, {9, true, true}, {10, false, true}};
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    // The frame numbers in the table are totals, so only the difference is run: 1, 3, 5 and then 1
    // frame.
    engine.RunFrames(step.frame - frame, 0.1);
    frame = step.frame;
    ASSERT_EQ(handle.Get() != nullptr, step.alive);
    // Everything below uses the raw popup pointer, which is valid only while the handle still
    // finds the object.
    if (!step.alive) continue;
    EXPECT_EQ(popup->GetComponent<platform::Animator>()->CurrentState(), InWorldLabelTemplates::k_popupState);
    const float x = popup->transform().localScale().x;
    if (step.scaledIn) {
      // The tolerance is a thousandth of the full size, so it holds whatever that constant is.
      EXPECT_NEAR(x, full, full * 1e-3f);
    } else {
      EXPECT_LT(x, full) << "scaling in from nothing";
    }
  }
}

TEST(InWorldLabelTemplatesTest, TheImmuneLabelKeepsItsSizeOnScreenWhateverTheZoom) {
  platform::Engine engine;
  platform::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
  // Size 10 is the reference zoom: at 10 the label keeps exactly the scale it was given.
  cameraObject->AddComponent<platform::Camera>()->SetOrthographicSize(10.0f);
  auto* camera = cameraObject->AddComponent<CameraManager>();
  InWorldLabelTemplates::RegisterFor(engine);
  platform::GameObject* label = engine.InstantiateTemplate(Component_FilledWithDeath::k_immuneLabelTemplate);
  ASSERT_NE(label, nullptr);
  // The x and y values differ, so a mix-up of the axes would show.
  const platform::Vector3 shown{0.5f, 0.25f, 1.0f};
  label->transform().SetLocalScale(shown);
  // Frame-stepped: the scale set before the first frame is the one kept, times the zoom's counter.
  struct Step {
    float zoom;
    float expectedX;
    float expectedY;
  };
  // The expected scale is the given one times zoom / 10: at 20, 0.5 becomes 1.0 and 0.25 becomes
  // 0.5, and at 5 both are halved. Going back to 10 at the end shows that the factors don't pile
  // up from step to step.
  const Step steps[] = {{10.0f, 0.5f, 0.25f}, {20.0f, 1.0f, 0.5f}, {5.0f, 0.25f, 0.125f}, {10.0f, 0.5f, 0.25f}};
  for (const Step& step : steps) {
    SCOPED_TRACE("zoom " + std::to_string(step.zoom));
    camera->SetZoom(step.zoom);
    // The label follows the zoom when a frame runs, not at the moment of SetZoom.
    engine.RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, step.expectedX);
    EXPECT_FLOAT_EQ(label->transform().localScale().y, step.expectedY);
  }
  // A new scale to keep replaces the remembered one.
  label->GetComponent<Component_MaintainScale>()->SetNewScale({1.0f, 1.0f, 1.0f});
  // 15 / 10 times the new scale of 1.0 gives 1.5; the old remembered 0.5 would give 0.75.
  camera->SetZoom(15.0f);
  engine.RunFrames(1, 0.1);
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.5f);
}

// Instantiates the effects one after another in the same engine and holds each by a handle, since
// a raw pointer couldn't tell that the effect has removed itself.
TEST(LevelSceneTemplatesTest, TheEffectsOverTheHudRemoveThemselvesAfterTwoSeconds) {
  platform::Engine engine;
  const MapData map(2, 2);
  LevelSceneTemplates::RegisterFor(engine, map, BoardContext::Defaults());
  for (const char* name : {"ParticleRoot_GoalProgressUI", "ParticleRoot_GoalCompleteUI", "ParticleRoot_StoneHitUI",
                           "ParticleRoot_ChalicePurchase"}) {
    SCOPED_TRACE(name);
    platform::Handle<platform::GameObject> effect(engine.InstantiateTemplate(name));
    ASSERT_NE(effect.Get(), nullptr);
    // 19 frames of 0.1 s make 1.9 s, just before the end.
    engine.RunFrames(19, 0.1);
    EXPECT_NE(effect.Get(), nullptr);
    // Brings the total to 2.1 s. The extra frame past 2.0 s keeps rounding in the summed steps
    // from deciding the result.
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(effect.Get(), nullptr);
  }
}

}  // namespace
}  // namespace ashvale
