// The challenge timer: the colour bands at their edges, the buy-time button and shake below a
// quarter, the paused text, and the minutes-and-seconds text.

#include <gtest/gtest.h>

#include <string>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TermsForTests.h"
#include "ui/Component_NGUI_LevelTimer.h"

namespace ashvale {
namespace {

// Builds the timer by hand, without a template: each object it drives is created under one root
// and assigned to its field.
class LevelTimerTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
      "Script/Time_Minute_Unit": {"en": "{0}m"}, "Script/Time_Second_Unit": {"en": "{0}s"},
      "Script/Paused": {"en": "Paused"}}})",
                                        "test"));
    platform::GameObject* root = engine.CreateGameObject("LevelTimer");
    timer = root->AddComponent<Component_NGUI_LevelTimer>();
    timer->Slider = engine.CreateGameObject("Slider", &root->transform())->AddComponent<platform::ProgressBar>();
    timer->sliderFill = engine.CreateGameObject("Fill", &root->transform())->AddComponent<platform::UISprite>();
    clock = engine.CreateGameObject("Clock", &root->transform());
    // The clock must be placed before CaptureClockPosition runs, because the shake is measured
    // around the captured place, here x 10 and y 20.
    clock->transform().SetLocalPosition({10.0f, 20.0f, 0.0f});
    timer->ClockTransform = clock;
    timer->TimerLabel = engine.CreateGameObject("Label", &root->transform())->AddComponent<platform::TextLabel>();
    plus = engine.CreateGameObject("Plus", &root->transform());
    // Starts hidden, so the first case, in the red, has to switch it on.
    plus->SetActive(false);
    timer->PlusButtonTransform = plus;
    timer->CaptureClockPosition();
    timer->openBuyTime = [this] { ++buyTimeOpened; };
  }

  platform::Engine engine;
  Component_NGUI_LevelTimer* timer = nullptr;
  platform::GameObject* clock = nullptr;
  platform::GameObject* plus = nullptr;
  int buyTimeOpened = 0;
};

// An exact edge belongs to the upper band: 25 of 100 is already yellow and 50 is already green.
TEST_F(LevelTimerTest, BandsChangeBelowAQuarterAndBelowAHalfWithTheBuyTimeButtonOnlyInTheRed) {
  const struct {
    float left;
    platform::Color colour;
    bool buyTime;
  } cases[] = {
      {24.99f, Component_NGUI_LevelTimer::k_red, true},    {25.0f, Component_NGUI_LevelTimer::k_yellow, false},
      {49.99f, Component_NGUI_LevelTimer::k_yellow, false}, {50.0f, Component_NGUI_LevelTimer::k_green, false},
      {100.0f, Component_NGUI_LevelTimer::k_green, false},  {-5.0f, Component_NGUI_LevelTimer::k_red, true},
  };
  // All cases share one timer, so the order also tests the changes: red to yellow must hide the
  // button again, and the last case goes from green straight back to red.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    timer->SetTimerValue(c.left, 100.0f, false);
    EXPECT_EQ(timer->sliderFill.Get()->color(), c.colour);
    EXPECT_EQ(plus->activeSelf(), c.buyTime);
    EXPECT_EQ(timer->isBuyTimeActive, c.buyTime);
    // Negative time is held at zero before dividing: -5 of 100 gives a fill of 0, not -0.05.
    EXPECT_FLOAT_EQ(timer->Slider.Get()->value(), std::max(c.left, 0.0f) / 100.0f);
    // Clicked in each case, but only 24.99 and -5 are in the red, hence the count of 2 after the
    // loop.
    timer->OnTimerClicked();
  }
  EXPECT_EQ(buyTimeOpened, 2) << "a tap opens the buy-time dialog only in the red";
  EXPECT_EQ(timer->TimerLabel.Get()->text(), "0s") << "time past zero reads as none";
}

TEST_F(LevelTimerTest, TheClockShakesAroundWhereItStartedAndThePausedTextReplacesTheTime) {
  engine.Advance(0.01);
  timer->SetTimerValue(10.0f, 100.0f, false);
  const platform::Vector3 shaken = clock->transform().localPosition();
  // The shake moves x by something other than zero but at most 1 unit, so x stays within 9 to 11,
  // and leaves y alone.
  EXPECT_NE(shaken.x, 10.0f);
  EXPECT_LE(std::abs(shaken.x - 10.0f), 1.0f);
  EXPECT_EQ(shaken.y, 20.0f);
  // Out of the red the clock keeps its last place.
  timer->SetTimerValue(90.0f, 100.0f, true);
  EXPECT_EQ(clock->transform().localPosition().x, shaken.x);
  // The third argument is the paused flag: the same 90 seconds read "Paused" with it and "1m 30s"
  // without.
  EXPECT_EQ(timer->TimerLabel.Get()->text(), "Paused");
  timer->SetTimerValue(90.0f, 100.0f, false);
  EXPECT_EQ(timer->TimerLabel.Get()->text(), "1m 30s");
}

// Part seconds are cut off, not rounded, so 59.9 gives "59s". The minutes part appears from 60
// seconds on and keeps its zero seconds, as in "1m 0s". Hours stay in minutes: 3725 is 62 times 60
// plus 5.
TEST_F(LevelTimerTest, TimeSpansCountWholeMinutesWithoutHours) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.0, "0s"}, {59.0, "59s"}, {59.9, "59s"}, {60.0, "1m 0s"}, {90.0, "1m 30s"}, {3600.0, "60m 0s"},
               {3725.0, "62m 5s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Component_NGUI_LevelTimer::FormatTimeSpan(c.seconds), c.text);
  }
}

}  // namespace
}  // namespace ashvale
