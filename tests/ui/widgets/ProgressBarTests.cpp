// The engine-UI progress bar: its fill and text set at once and tweened over frames.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/ProgressBar.h"

namespace ashvale {
namespace {

// Builds one bar from a slider image and a text label, calls its set methods directly and reads
// fill and text back between simulated frames. The constructor wires the bar's fields before a
// test touches them. Seconds is what moves a tween on, since engine time passes only through
// Advance. GoogleTest makes a new fixture, and so a new engine and bar, for each test.
class WidgetProgressBarTest : public testing::Test {
 protected:
  WidgetProgressBarTest() {
    platform::GameObject* root = engine.CreateGameObject("Bar");
    bar = root->AddComponent<ProgressBar>();
    bar->_slider = engine.CreateGameObject("Slider", &root->transform())->AddComponent<platform::Image>();
    bar->_text = engine.CreateGameObject("Text", &root->transform())->AddComponent<platform::TextLabel>();
    bar->_fullBarFillDuration = 2.0f;
    bar->_slider.Get()->SetFillAmount(0.0f);
  }
  void Seconds(double seconds) {
    // The 1e-9 absorbs rounding in the summed 0.05 steps, so Seconds(0.5) runs ten frames and not
    // an eleventh.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) engine.Advance(0.05);
  }

  platform::Engine engine;
  ProgressBar* bar = nullptr;
};

TEST_F(WidgetProgressBarTest, SetFillsByTheRatioAndWritesBothNumbersWithoutAText) {
  struct Case {
    int current, total;
    std::string text;
    float fill;
    std::string shown;
  };
  // 7 of 5 stops at a full 1.0 while the text keeps 7/5, and a total of 0 gives an empty bar.
  const Case cases[] = {
      {3, 5, "", 0.6f, "3/5"},
      {3, 5, "Ready", 0.6f, "Ready"},
      {7, 5, "", 1.0f, "7/5"},
      {2, 0, "", 0.0f, "2/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    bar->Set(c.current, c.total, c.text);
    EXPECT_FLOAT_EQ(bar->Fill(), c.fill);
    EXPECT_EQ(bar->Text(), c.shown);
  }
}

TEST_F(WidgetProgressBarTest, AnAnimationFromAPointStartsThereAndEndsAtTheNewValueAfterItsDuration) {
  bar->Set(1, 1);
  bar->SetWithAnimationFromPoint(0.2f, 0.6f, "", 1.0f);
  EXPECT_EQ(bar->Text(), "");
  EXPECT_FLOAT_EQ(bar->Fill(), 0.2f);
  Seconds(0.5);
  EXPECT_GT(bar->Fill(), 0.2f);
  EXPECT_LT(bar->Fill(), 0.6f);
  Seconds(0.7);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.6f);

  // Without an override the full bar's duration holds.
  bar->SetWithAnimationFromPoint(0.0f, 1.0f, "Fulfilled");
  EXPECT_EQ(bar->Text(), "Fulfilled");
  Seconds(1.0);
  EXPECT_LT(bar->Fill(), 1.0f);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
}

TEST_F(WidgetProgressBarTest, AnAnimatedSetWritesItsTextOnlyWhenTheFillArrives) {
  bar->Set(0, 4, "start");
  bar->SetWithAnimation(2, 4);
  EXPECT_EQ(bar->Text(), "start");
  // Half the bar takes half the full duration.
  Seconds(0.8);
  EXPECT_EQ(bar->Text(), "start");
  Seconds(0.4);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
  EXPECT_EQ(bar->Text(), "2/4");
  // A set while a tween runs stops it.
  bar->SetWithAnimation(4, 4);
  // From 0.5 to 1.0 the tween needs 1 s; the 1.5 s below outlast it, so a tween still running
  // would overwrite 0.25 and 1/4.
  bar->Set(1, 4);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.25f);
  EXPECT_EQ(bar->Text(), "1/4");
}

}  // namespace
}  // namespace ashvale
