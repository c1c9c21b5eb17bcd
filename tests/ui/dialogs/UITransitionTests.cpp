// The engine-UI fade stepped frame by frame: the six states, the mirrored reversal of a fade, the
// delays, the self-closing banner and the removal of a transition that has nothing to fade.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/Component_UGUI_UITransition.h"

namespace ashvale {
namespace {

using S = UIStateTransitionID;

class UITransitionTest : public ::testing::Test {
 protected:
  // A panel with its rectangle and canvas group; the fades last 1 s, frames are 0.25 s.
  Component_UGUI_UITransition& Panel(float delayIn = 0.0f, float delayOut = 0.0f, bool selfClosing = false) {
    platform::GameObject* object = engine.CreateGameObject("Panel");
    object->AddComponent<platform::RectTransform>();
    group = object->AddComponent<platform::CanvasGroup>();
    auto* t = object->AddComponent<Component_UGUI_UITransition>();
    t->m_transInSeconds = 1.0f;
    t->m_transOutSeconds = 1.0f;
    t->m_delayTransInBySeconds = delayIn;
    t->m_delayTransOutBySeconds = delayOut;
    t->m_triggerTransOutAfterTransIn = selfClosing;
    return *t;
  }
  void Frames(int count) { engine.RunFrames(count, 0.25); }

  platform::Engine engine;
  platform::CanvasGroup* group = nullptr;
};

TEST_F(UITransitionTest, FadesInThenOutAndDeactivatesThePanel) {
  Component_UGUI_UITransition& t = Panel();
  t.Show();
  EXPECT_EQ(t.State(), S::TransitionIn);
  EXPECT_TRUE(t.IsShowing());
  Frames(2);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
  Frames(2);
  EXPECT_EQ(t.State(), S::FullyVisible);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  t.Hide();
  EXPECT_EQ(t.State(), S::TransitionOut);
  EXPECT_FALSE(t.IsShowing()) << "a closing panel no longer counts as showing";
  Frames(4);
  EXPECT_EQ(t.State(), S::FullyHidden);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(t.gameObject().activeSelf());
}

TEST_F(UITransitionTest, AReversalResumesFromTheCurrentAlpha) {
  Component_UGUI_UITransition& t = Panel();
  t.Show();
  Frames(2);  // half in
  t.Hide();
  Frames(1);  // the mirrored fade-out starts at one half and runs a quarter
  EXPECT_EQ(t.State(), S::TransitionOut);
  EXPECT_NEAR(group->alpha(), 0.25f, 1e-4);

  Component_UGUI_UITransition& u = Panel();
  u.Show();
  Frames(4);
  u.Hide();
  Frames(1);  // three quarters left
  u.Show();
  EXPECT_EQ(u.State(), S::TransitionIn);
  Frames(1);
  EXPECT_NEAR(group->alpha(), 1.0f, 1e-4) << "the fade-in picked up at three quarters";
}

TEST_F(UITransitionTest, DelaysAndTheirInterruptions) {
  {
    SCOPED_TRACE("a hide during the fade-in delay ends hidden but active");
    Component_UGUI_UITransition& t = Panel(1.0f);
    t.Show();
    EXPECT_EQ(t.State(), S::DelayBeforeTransitionIn);
    EXPECT_TRUE(t.UseDelay_TransitionIn());
    t.Hide();
    EXPECT_EQ(t.State(), S::FullyHidden);
    EXPECT_TRUE(t.gameObject().activeSelf());
    EXPECT_FALSE(t.IsShowing());
  }
  {
    SCOPED_TRACE("a show during the fade-out delay keeps the panel up");
    Component_UGUI_UITransition& t = Panel(0.0f, 1.0f);
    t.Show();
    Frames(4);
    t.Hide();
    EXPECT_EQ(t.State(), S::DelayBeforeTransitionOut);
    t.Show();
    EXPECT_EQ(t.State(), S::FullyVisible);
  }
  {
    SCOPED_TRACE("an immediate hide skips the fade-out delay; a plain one waits");
    Component_UGUI_UITransition& t = Panel(0.0f, 1.0f);
    t.Show();
    Frames(4);
    t.Hide();
    t.Hide();
    EXPECT_EQ(t.State(), S::DelayBeforeTransitionOut) << "a second plain hide changes nothing";
    t.HideWithParamsEx(false, true);
    EXPECT_EQ(t.State(), S::TransitionOut);
  }
  {
    SCOPED_TRACE("a self-closing banner stays up for the fade-out delay, then fades out");
    Component_UGUI_UITransition& t = Panel(0.0f, 1.0f, true);
    t.Show();
    Frames(4);
    EXPECT_EQ(t.State(), S::FullyVisible);
    Frames(1);
    EXPECT_EQ(t.State(), S::DelayBeforeTransitionOut);
    Frames(3);
    EXPECT_EQ(t.State(), S::DelayBeforeTransitionOut);
    Frames(1);
    EXPECT_EQ(t.State(), S::TransitionOut);
    Frames(4);
    EXPECT_EQ(t.State(), S::FullyHidden);
  }
}

TEST_F(UITransitionTest, APanelWithoutCanvasGroupLosesItsTransition) {
  platform::GameObject* object = engine.CreateGameObject("Bare");
  object->AddComponent<platform::RectTransform>();
  auto* t = object->AddComponent<Component_UGUI_UITransition>();
  t->Show();
  EXPECT_EQ(t->State(), S::FullyHidden);
  Frames(1);
  EXPECT_EQ(object->GetComponent<Component_UGUI_UITransition>(), nullptr);
}

// The older toolkit's fade runs the same machine on the alpha of its own panel (or widget).
TEST_F(UITransitionTest, TheToolkitFadeFadesItsPanelAndAnImmediateHideStartsTheFadeOutWithWhatWasLeft) {
  platform::GameObject* object = engine.CreateGameObject("ToolkitPanel");
  auto* panel = object->AddComponent<platform::UIPanel>();
  auto* t = object->AddComponent<Component_NGUI_UITransition>();
  t->m_transInSeconds = 1.0f;
  t->m_transOutSeconds = 1.0f;
  t->m_delayTransOutBySeconds = 1.0f;
  t->Show();
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f) << "the first use starts from transparent";
  Frames(2);
  EXPECT_NEAR(panel->alpha(), 0.5f, 1e-4);
  t->Hide();
  EXPECT_EQ(t->State(), S::TransitionOut) << "half faded in: fades out from there";
  Frames(1);
  EXPECT_NEAR(panel->alpha(), 0.25f, 1e-4);
  t->Show();
  Frames(3);
  EXPECT_EQ(t->State(), S::FullyVisible);

  // Fully visible: a hide waits out the fade-out delay, an immediate hide skips what is left of it
  // and fades out with the time the fade-out timer had left (its last run went to zero).
  t->Hide();
  EXPECT_EQ(t->State(), S::DelayBeforeTransitionOut);
  Frames(1);
  t->HideImmediate();
  EXPECT_EQ(t->State(), S::TransitionOut);
  Frames(1);
  EXPECT_EQ(t->State(), S::FullyHidden);
  EXPECT_FALSE(object->activeSelf());

  // Without a panel or widget the toolkit fade removes itself.
  platform::GameObject* bare = engine.CreateGameObject("Bare");
  auto* lost = bare->AddComponent<Component_NGUI_UITransition>();
  lost->Show();
  Frames(1);
  EXPECT_EQ(bare->GetComponent<Component_NGUI_UITransition>(), nullptr);
}

}  // namespace
}  // namespace ashvale
