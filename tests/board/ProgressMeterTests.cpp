// The in-world bars: placement above the followed object written only when it moved, the fill
// callback and its label, a bar that goes (or never had a slider), the count-down with its expiry,
// the speed-up button, and the board's meter interface over a live bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/PrefabDB.h"
#include "board/BoardServices.h"
#include "board/Component_ProgressMeter.h"
#include "board/ProgressMeter_TimeDown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kBar = "NGUI_InWorld_ProgressMeter_HP_Normal";
constexpr const char* kBuildBar = "NGUI_InWorld_ProgressMeter_Build";
constexpr const char* kCountdown = "NGUI_InWorld_TimedownMeter";

// The prefab cache is static and outlives the engine each test owns, so it is cleared before and
// after every test. The followed object belongs to the engine; a test that destroys it must not
// touch the pointer again.
class ProgressMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefabDB::ClearCache();
    Component_ProgressMeter::RegisterBarTemplatesFor(engine);
    followed = engine.CreateGameObject("Followed");
    followed->transform().SetPosition({2.0f, 3.0f, 5.0f});
  }
  void TearDown() override { PrefabDB::ClearCache(); }

  // Adds another meter to the same followed object on each call, so a test that wants only one
  // must remove the earlier one first. Init has to succeed for any bar passed here, even one
  // without a slider.
  Component_ProgressMeter* Meter(const char* bar, bool searchForLabel = false, float displacement = 0.5f) {
    auto* meter = followed->AddComponent<Component_ProgressMeter>();
    EXPECT_TRUE(meter->Init(*followed, bar, displacement, searchForLabel));
    return meter;
  }

  platform::Engine engine;
  platform::GameObject* followed = nullptr;
};

TEST_F(ProgressMeterTest, TheBarFollowsItsObjectAndIsWrittenOnlyWhenTheObjectMoved) {
  Component_ProgressMeter* meter = Meter(kBar);
  platform::GameObject* bar = meter->ProgressBar();
  ASSERT_NE(bar, nullptr);
  const platform::Vector3 at = bar->transform().position();
  EXPECT_FLOAT_EQ(at.x, 2.0f);
  // The height is the object's 3.0, plus the displacement of 0.5 that Meter passes by default,
  // plus a fixed 0.3, which gives 3.8. The bar also sits one unit lower in z than its object.
  EXPECT_FLOAT_EQ(at.y, 3.0f + 0.5f + 0.3f);
  EXPECT_FLOAT_EQ(at.z, 5.0f - 1.0f);
  EXPECT_FLOAT_EQ(bar->transform().localScale().x, 1.0f / 240.0f);
  engine.Advance(kFrame);
  // The count is taken after one frame, so the writes of the first placement belong to the
  // baseline and only later ones can break the checks below.
  const int writes = meter->PositionWrites();
  engine.RunFrames(10, kFrame);
  EXPECT_EQ(meter->PositionWrites(), writes) << "no writes at rest";
  // A shift of 5e-6 is half the threshold, yet large enough to change a float near 2.0, so it is
  // the threshold and not rounding that holds the bar still.
  followed->transform().SetPosition({2.0f + 5e-6f, 3.0f, 5.0f});
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(meter->PositionWrites(), writes) << "a move below 1e-5 does not move the bar";
  // A real move costs exactly one write, and the bar lands at 0 + 0.5 + 0.3 = 0.8.
  followed->transform().SetPosition({-1.0f, 0.0f, 5.0f});
  engine.Advance(kFrame);
  EXPECT_EQ(meter->PositionWrites(), writes + 1);
  EXPECT_FLOAT_EQ(bar->transform().position().x, -1.0f);
  EXPECT_FLOAT_EQ(bar->transform().position().y, 0.8f);
}

TEST_F(ProgressMeterTest, TheFillCallbackGetsTheLabelOnlyWhenTheMeterLookedForOne) {
  for (const bool search : {false, true}) {
    SCOPED_TRACE(search);
    Component_ProgressMeter* meter = Meter(kBar, search);
    platform::UISlider* seenSlider = nullptr;
    platform::UILabel* seenLabel = nullptr;
    int calls = 0;
    // The call returns the meter itself, so it can be chained. The lambda holds references to
    // locals of this loop pass.
    EXPECT_EQ(meter->CallOnUpdate([&](platform::UISlider* slider, platform::UILabel* label) {
      seenSlider = slider;
      seenLabel = label;
      slider->SetValue(0.25f);
      ++calls;
    }),
              meter);
    engine.Advance(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSlider, meter->ProgressBarSlider());
    EXPECT_EQ(seenLabel != nullptr, search);
    EXPECT_FLOAT_EQ(meter->ProgressBarSlider()->value(), 0.25f);
    // The meter must be gone before the pass ends, because a later frame would otherwise run the
    // callback on locals that no longer exist. The frame after the detach carries out the removal.
    meter->DetachProgressBar();
    engine.Advance(kFrame);
  }
}

TEST_F(ProgressMeterTest, AMeterGoesWithItsBarAndNeverKeepsABarWithoutASlider) {
  Component_ProgressMeter* meter = Meter(kBar);
  // A handle reads null once its component is destroyed, whereas the raw pointer would dangle; the
  // tests below check removal this way.
  const platform::Handle<Component_ProgressMeter> handle(meter);
  engine.Destroy(meter->ProgressBar());
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(handle.Get(), nullptr) << "a bar destroyed by someone else takes its meter";

  engine.RegisterTemplate("NoSlider", [](platform::GameObject& go) { go.AddComponent<platform::UIWidget>(); });
  // Init accepts the bar although it has no slider; the meter is dropped during the next frame
  // instead.
  Component_ProgressMeter* sliderless = Meter("NoSlider");
  const platform::Handle<Component_ProgressMeter> second(sliderless);
  engine.Advance(kFrame);
  EXPECT_EQ(second.Get(), nullptr);

  auto* uninitialised = followed->AddComponent<Component_ProgressMeter>();
  const platform::Handle<Component_ProgressMeter> third(uninitialised);
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(third.Get(), nullptr) << "a meter never initialised removes itself";
}

TEST_F(ProgressMeterTest, DetachLeavesTheBarForItsCallerWhileDetachProgressBarRemovesBoth) {
  Component_ProgressMeter* kept = Meter(kBar);
  const platform::Handle<platform::GameObject> keptBar(kept->ProgressBar());
  kept->Detach();
  engine.Advance(kFrame);
  EXPECT_NE(keptBar.Get(), nullptr);
  EXPECT_EQ(followed->GetComponent<Component_ProgressMeter>(), nullptr);

  Component_ProgressMeter* removed = Meter(kBar);
  const platform::Handle<platform::GameObject> removedBar(removed->ProgressBar());
  // The second call comes before a frame has passed, so a repeated detach on a meter already on
  // its way out must do no harm.
  removed->DetachProgressBar();
  removed->DetachProgressBar();
  engine.Advance(kFrame);
  EXPECT_EQ(removedBar.Get(), nullptr);
  EXPECT_EQ(followed->GetComponent<Component_ProgressMeter>(), nullptr);

  Component_ProgressMeter* orphaned = Meter(kBar);
  const platform::Handle<platform::GameObject> orphanedBar(orphaned->ProgressBar());
  // The object goes first and the bar has to follow, with two frames allowed for it. Nothing may
  // use the followed pointer after this.
  engine.Destroy(followed);
  engine.Advance(kFrame);
  engine.Advance(kFrame);
  EXPECT_EQ(orphanedBar.Get(), nullptr) << "a bar does not outlive the object it follows";
}

TEST_F(ProgressMeterTest, TheCountDownEmptiesAtZeroAndExpiresAtTheFirstNegativeSecond) {
  Component_ProgressMeter* meter = Meter(kCountdown);
  auto* timeDown = meter->ProgressBar()->GetComponent<ProgressMeter_TimeDown>();
  ASSERT_NE(timeDown, nullptr);
  const struct {
    float duration;
    float left;
    float bar;
    bool timerTextEmpty;
    // The rows run in order on one component, so state carries over. 30 of 60 seconds gives 0.5,
    // and a duration of 0 gives a full bar instead of a division by zero. Exactly 0 seconds
    // empties the bar and the text without expiring; -0.01 expires it. The last row shows that
    // expiry sticks: with 20 seconds left again, the bar stays at 0 and the skull stays on.
    bool expired;
  } steps[] = {
      {60.0f, 30.0f, 0.5f, false, false},
      {0.0f, 5.0f, 1.0f, false, false},
      {60.0f, 0.0f, 0.0f, true, false},
      {60.0f, -0.01f, 0.0f, true, true},
      {60.0f, 20.0f, 0.0f, true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.left);
    timeDown->m_duration = step.duration;
    timeDown->m_secondsLeft = step.left;
    engine.Advance(kFrame);
    EXPECT_FLOAT_EQ(meter->ProgressBarSlider()->value(), step.bar);
    EXPECT_EQ(timeDown->m_label_timer.Get()->text().empty(), step.timerTextEmpty);
    EXPECT_EQ(timeDown->m_expired, step.expired);
    EXPECT_EQ(timeDown->m_sprite_skull.Get()->activeSelf(), step.expired);
    EXPECT_EQ(timeDown->m_sprite_clock.Get()->activeSelf(), !step.expired);
  }
  // The static helper gives the plain ratio, 90 / 60 = 1.5, so a caller that needs at most 1 has
  // to limit it.
  EXPECT_FLOAT_EQ(ProgressMeter_TimeDown::ProgressValue(90.0f, 60.0f), 1.5f) << "not clamped";
}

TEST_F(ProgressMeterTest, AKillMeterCountDownTakesItsBarAndThenItsMeter) {
  Component_ProgressMeter* meter = Meter(kCountdown);
  const platform::Handle<Component_ProgressMeter> handle(meter);
  auto* timeDown = meter->ProgressBar()->GetComponent<ProgressMeter_TimeDown>();
  // With the time already negative, the count-down expires on its first update. It removes the
  // bar, and the meter then goes because its bar is gone, so several frames are allowed.
  timeDown->m_endState = TimeDownEndStateID::KillMeter;
  timeDown->m_duration = 10.0f;
  timeDown->m_secondsLeft = -1.0f;
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ProgressMeterTest, TheSpeedUpButtonRunsItsMetersActionAndHidesWithoutASavedCamp) {
  Component_ProgressMeter* meter = Meter(kBuildBar);
  int clicks = 0;
  meter->TryInitSpeedUpButton([&clicks] { ++clicks; });
  Component_SpeedUpButton* button = meter->SpeedUpComponent();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "no saved camp: hidden, though its action is kept";
  // Clicking the button and calling the meter's own method reach the same stored action, so the
  // shared counter goes from 1 to 2, even with the button inactive.
  button->Clicked();
  EXPECT_EQ(clicks, 1);
  meter->SpeedUpButtonClicked();
  EXPECT_EQ(clicks, 2);

  Component_ProgressMeter* plain = Meter(kBar);
  plain->TryInitSpeedUpButton([&clicks] { ++clicks; });
  EXPECT_EQ(plain->SpeedUpComponent(), nullptr);
  plain->SpeedUpButtonClicked();
  EXPECT_EQ(clicks, 2) << "a bar without a button keeps no action";
}

TEST_F(ProgressMeterTest, TheBoardsMeterWritesItsBarAndKeepsItsValuesWhenTheBarIsGone) {
  // Attach hands back the board's interface, while the component that draws the bar sits on the
  // followed object. The test writes through the first and reads the result from the second.
  std::unique_ptr<IProgressMeter> meter =
      Component_ProgressMeter::Attach(*followed, kBar, 0.0f, LabelSearch::On);
  auto* live = followed->GetComponent<Component_ProgressMeter>();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(meter->Width(), 200) << "the template's width";
  meter->SetValue(0.4f);
  meter->SetLabel("Life 4/10");
  meter->SetWidth(120);
  EXPECT_FLOAT_EQ(live->ProgressBarSlider()->value(), 0.4f);
  EXPECT_EQ(live->OptionalLabel()->text(), "Life 4/10");
  EXPECT_EQ(live->ProgressBar()->GetComponent<platform::UIWidget>()->width(), 120);
  engine.Destroy(live->ProgressBar());
  engine.RunFrames(2, kFrame);
  // The bar and its component are gone by now, so live must not be used; the interface still takes
  // a value and returns it.
  meter->SetValue(0.7f);
  EXPECT_FLOAT_EQ(meter->Value(), 0.7f);

  // An unknown template still yields a usable meter rather than null, so callers can write to it
  // without a check.
  std::unique_ptr<IProgressMeter> missing =
      Component_ProgressMeter::Attach(*followed, "NGUI_InWorld_ProgressMeter_Unknown", 0.0f, LabelSearch::Off);
  missing->SetValue(0.3f);
  EXPECT_FLOAT_EQ(missing->Value(), 0.3f) << "without a template the board's logic still reads its value";
}

}  // namespace
}  // namespace ashvale
