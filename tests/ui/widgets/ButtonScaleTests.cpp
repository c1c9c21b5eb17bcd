// The engine-UI button scale: the hover, press and rest scales each reached by a 0.2 s tween, and
// the rest scale restored when the button is disabled in the middle of a tween.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIEvents.h"
#include "ui/widgets/UIButtonScale_UGUI.h"

namespace ashvale {
namespace {

class ButtonScaleTest : public ::testing::Test {
 protected:
  ButtonScaleTest() {
    button = engine.CreateGameObject("Button");
    button->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    scale = button->AddComponent<UIButtonScale_UGUI>();
    Frame();  // starts: the resting scale is taken
  }
  void Frame(double dt = 0.05) { engine.Advance(dt); }
  float ScaleAfter(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) Frame();
    return button->transform().localScale().x;
  }

  platform::Engine engine;
  platform::GameObject* button = nullptr;
  UIButtonScale_UGUI* scale = nullptr;
  platform::PointerEventData pointer;
};

TEST_F(ButtonScaleTest, EnterClickAndExitEachTweenInAFifthOfASecond) {
  EXPECT_FLOAT_EQ(scale->RestingScale().x, 2.0f);
  scale->OnPointerEnter(pointer);
  EXPECT_LT(ScaleAfter(0.1), 2.2f) << "still on its way";
  EXPECT_FLOAT_EQ(ScaleAfter(0.1), 2.2f);
  scale->OnPointerClick(pointer);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.1f);
  EXPECT_FLOAT_EQ(ScaleAfter(0.5), 2.1f) << "stays until the next pointer event";
  scale->OnPointerExit(pointer);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.0f);
}

TEST_F(ButtonScaleTest, ToolkitNotificationsHoverAndPressAndAreIgnoredWhileDisabled) {
  scale->OnHover(true);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.2f);
  scale->OnPress(true);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.1f);
  scale->OnPress(false);  // released with the pointer elsewhere
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.0f);
  scale->OnSelect(true);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.0f) << "a selection by touch does not hover";
  scale->SetEnabled(false);
  scale->OnHover(true);
  EXPECT_FLOAT_EQ(ScaleAfter(0.2), 2.0f);
}

TEST_F(ButtonScaleTest, DisablingInTheMiddleOfAHoverLeavesItAtRest) {
  scale->OnPointerEnter(pointer);
  ScaleAfter(0.1);
  scale->SetEnabled(false);
  EXPECT_FLOAT_EQ(ScaleAfter(0.3), 2.0f);
  EXPECT_FALSE(button->GetComponent<platform::TweenScale>()->enabled());
}

}  // namespace
}  // namespace ashvale
