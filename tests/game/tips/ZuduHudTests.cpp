// The guide's HUD on its template: bubbles that hide after 5 s unless the player is in an event
// area, and expressions that bounce, change the face and end with the normal face, never in home
// or event areas and never two at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/DrawnObject.h"
#include "board/PlacementTestSupport.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/tips/QVSpeechBubbles.h"
#include "game/tips/QVZuduHud.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Expression = QVZuduHud::Expression;

// Plays bubbles and expressions on a HUD made from its registered template, and tells the hooks
// where the player is through two flags that a test can flip at any moment. Time moves only
// through Seconds, so the tests can look just before and just after a wait ends. A second fixture
// builds the goal bubble by hand on a test board, to check the live icon inside it.
class ZuduHudTest : public testing::Test {
 protected:
  void SetUp() override {
    // The definitions are shared by the whole program, so they are emptied before and after each
    // test; Flower_1 is then the one known object.
    MatchObjectDefinition::Definitions.Clear();
    MatchObjectDefinition::Definitions.Set("Flower_1", std::make_shared<MatchObjectDefinition>());
    // The template has to be registered before AddChild asks for it by name.
    QVZuduHud::RegisterTemplate(engine);
    platform::GameObject* root = engine.CreateGameObject("HUD");
    root->AddComponent<platform::UIRoot>();
    platform::GameObject* object = platform::UIToolkit::AddChild(*root, QVZuduHud::kPrefabName);
    ASSERT_NE(object, nullptr);
    hud = object->GetComponent<QVZuduHud>();
    ASSERT_NE(hud, nullptr);
    Seconds(0.1);
  }
  void TearDown() override {
    MatchObjectDefinition::Definitions.Clear();
  }
  void Seconds(double seconds) {
    // Counts in steps of 0.05 s. Repeated sums of 0.05 can land a hair below the target, and the
    // small margin keeps that from adding a step: 0.2 s is four steps.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) engine.Advance(0.05);
  }
  // Reads the bubble's own flag, so the answer does not depend on whether the HUD above it is
  // active.
  bool GoalShown() const { return hud->goalBubble.Get()->gameObject().activeSelf(); }
  bool GenericShown() const { return hud->genericBubble.Get()->gameObject().activeSelf(); }
  std::string Face() const { return hud->faceSprite.Get()->spriteName(); }

  // Where the player is, the test's answers.
  testing_support::OwnSlot<QVZuduHud::Hooks> zuduHooks{
      QVZuduHud::Hooks{[this] { return eventArea; }, [this] { return homeArea; }}};
  // Declared after the hooks and so destroyed before them: the HUD's objects end while the hooks
  // are still installed.
  platform::Engine engine;
  QVZuduHud* hud = nullptr;
  bool eventArea = false;
  bool homeArea = false;
};

TEST_F(ZuduHudTest, BubblesShowForFiveSecondsOnlyForKnownObjectsAndNeverInAnEventArea) {
  EXPECT_FALSE(GoalShown());
  EXPECT_FALSE(GenericShown());
  for (const char* name : {"", "NoSuchObject"}) {
    hud->ShowGoalBubble(name, 3);
    EXPECT_FALSE(GoalShown()) << name;
  }
  hud->ShowGoalBubble("Flower_1", 3);
  ASSERT_TRUE(GoalShown());
  EXPECT_EQ(hud->goalBubble.Get()->m_countLabel.Get()->text(), "3");
  hud->ShowGenericBubble("Icon_Star", "Well done", "");
  ASSERT_TRUE(GenericShown());
  EXPECT_FALSE(hud->genericBubble.Get()->m_infoLabel.Get()->gameObject().activeSelf()) << "an empty info line hides";
  // Stops at 4.9 s, just short of the 5 s limit; the next 0.2 s lead to 5.1 s, just past it.
  Seconds(4.9);
  EXPECT_TRUE(GoalShown());
  Seconds(0.2);
  EXPECT_FALSE(GoalShown());
  EXPECT_FALSE(GenericShown());

  // A bubble tapped away drops its wait: shown again, it stays its own 5 s.
  hud->ShowGoalBubble("Flower_1", 1);
  // The first wait has 2 s left when the bubble is tapped away. Were it kept, it would hide the
  // new bubble 2 s after its showing; 4 s after it the bubble must still be up, as its own 5 s are
  // not over.
  Seconds(3.0);
  hud->OnTapGoalBubble();
  hud->ShowGoalBubble("Flower_1", 2);
  Seconds(4.0);
  EXPECT_TRUE(GoalShown());

  eventArea = true;
  // The goal bubble is still up from the step before, so it is tapped away first; otherwise the
  // check below could not tell a refused bubble from an old one.
  hud->OnTapGoalBubble();
  hud->ShowGoalBubble("Flower_1", 1);
  hud->ShowGenericBubble("Icon_Star", "Hi", "more");
  EXPECT_FALSE(GoalShown());
  EXPECT_FALSE(GenericShown());
}

TEST_F(ZuduHudTest, AnExpressionPlaysAloneAndNotInHomeOrEventAreasAndEndsWithTheNormalFace) {
  homeArea = true;
  hud->SetExpression(Expression::Happy);
  EXPECT_FALSE(hud->isAnimating) << "home areas show bubbles but no expressions";
  homeArea = false;
  eventArea = true;
  hud->SetExpression(Expression::Happy);
  EXPECT_FALSE(hud->isAnimating);
  eventArea = false;

  hud->SetExpression(Expression::Worried);
  // The face changes as the expression plays, not within the call, so one step is run before
  // looking.
  Seconds(0.05);
  EXPECT_TRUE(hud->isAnimating);
  EXPECT_EQ(Face(), "worried");
  EXPECT_FALSE(hud->eyelids.Get()->activeSelf());
  hud->SetExpression(Expression::Excited);
  Seconds(0.05);
  EXPECT_EQ(Face(), "worried") << "a second expression is ignored";
  // Long enough for the expression to finish; the normal face and the eyelids must both be back by
  // then.
  Seconds(5.0);
  EXPECT_FALSE(hud->isAnimating);
  EXPECT_EQ(Face(), "normal");
  EXPECT_TRUE(hud->eyelids.Get()->activeSelf());

  // A chance of 1 always plays; an unknown expression is logged and plays nothing.
  hud->SetExpression(Expression::Surprised, 1.0f);
  Seconds(0.05);
  EXPECT_EQ(Face(), "surprised");
  // Lets the expression end first. While one plays, another is ignored, so the unknown value would
  // not be looked at and the last check would see the old one still playing.
  Seconds(5.0);
  testing_support::LogCapture log;
  hud->SetExpression(static_cast<Expression>(9));
  EXPECT_TRUE(log.Contains("[ZuduHUD] Expression is not found: 9"));
  EXPECT_FALSE(hud->isAnimating);
}

TEST_F(ZuduHudTest, DisablingTheHudHidesTheGenericBubbleAndEndsAPlayingExpression) {
  hud->ShowGoalBubble("Flower_1", 1);
  hud->ShowGenericBubble("Icon_Star", "Hi", "");
  hud->SetExpression(Expression::Impressed);
  Seconds(0.05);
  ASSERT_TRUE(hud->isAnimating);
  // Off and on again with no frame between, so the bubble and the expression must be ended by the
  // switching itself and not by a later update.
  hud->gameObject().SetActive(false);
  hud->gameObject().SetActive(true);
  EXPECT_FALSE(GenericShown());
  EXPECT_TRUE(GoalShown()) << "the goal bubble is left as it is";
  EXPECT_FALSE(hud->isAnimating);
  EXPECT_EQ(Face(), "normal");
  // An expression cut short must not leave its playing mark set, or this one would be ignored as a
  // second.
  hud->SetExpression(Expression::Happy);
  Seconds(0.05);
  EXPECT_EQ(Face(), "happy") << "the guide can express again";
}

// The goal bubble on a test board: the icon holder shows a live icon of the template, without its
// particles; an unknown template leaves the holder empty, and the count shows either way.
class GoalBubbleIconTest : public board_test::PlacementFixture {
 protected:
  void SetUp() override {
    PlacementFixture::SetUp();
    // The icons of the test's engine make their objects on the test board.
    DrawnObjectIconSite::Install(engine, [this] { return BoardSite(*board); });
    // The icon site reads the board only when it is asked for, so installing it before the board
    // is filled is fine.
    BuildFullBoard(2, 2);
    Define("Flower_1");
    // The template gets a particle child on purpose, so that the test has something whose removal
    // it can check.
    engine.RegisterTemplate("Flower_1", [](platform::GameObject& go) {
      go.AddComponent<DrawnObject>();
      go.engine().CreateGameObject("Sparkle", &go.transform())->AddComponent<platform::ParticleSystem>();
    });
    platform::GameObject* root = engine.CreateGameObject("HUD");
    root->AddComponent<platform::UIRoot>();
    platform::GameObject* object = platform::UIToolkit::AddChild(*root);
    bubble = object->AddComponent<QVGoalSpeechBubble>();
    // No HUD template is used here, so the icon holder and the count label that SetInfo fills are
    // made and attached by hand.
    bubble->m_icon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*platform::UIToolkit::AddChild(*object), 96.0f, 2);
    bubble->m_countLabel = platform::UIToolkit::AddWidget<platform::UILabel>(*object, 3);
  }

  QVGoalSpeechBubble* bubble = nullptr;
};

TEST_F(GoalBubbleIconTest, TheIconHolderShowsTheTemplatesObjectWithoutParticles) {
  bubble->SetInfo("Flower_1", 4);
  engine.Advance(0.05);
  const Component_NGUI_DrawnObjectIcon* holder = bubble->m_icon.Get();
  ASSERT_TRUE(holder->HasDrawnObject());
  EXPECT_EQ(holder->PrefabNameOfDrawnObject(), "Flower_1");
  EXPECT_TRUE(holder->DrawnObj()->gameObject().GetComponentsInChildren<platform::ParticleSystem>().empty());
  EXPECT_EQ(bubble->m_countLabel.Get()->text(), "4");

  // The same bubble is used again, so the flower from the first call must be gone as soon as
  // SetInfo returns, with no frame run, while the count still changes from 4 to 2.
  bubble->SetInfo("NoSuchObject", 2);
  EXPECT_FALSE(holder->HasDrawnObject());
  EXPECT_EQ(bubble->m_countLabel.Get()->text(), "2");
}

}  // namespace
}  // namespace ashvale
