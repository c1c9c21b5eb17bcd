// Small behaviours of object and effect templates: blinking eyes, timed removal and frame-delayed
// calls.

#include <gtest/gtest.h>

#include <string>

#include "board/SmallBehaviours.h"
#include "core/Globals.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// Steps a small engine frame by frame and watches timed behaviours through flags, counters and
// handles. Each test builds its own engine, gives it a component or a callback, and lets RunFrames
// move time on, so the expected results follow from the number of frames times k_dt. One frame is
// 0.05 s, so 20 frames make a second.
constexpr double k_dt = 0.05;

TEST(BlinkerTest, TheFirstUnblinkOnTheThirdFrameReplacesTheLongPause) {
  platform::Engine engine;
  Globals::SeedRandom(3);
  platform::GameObject* eyes = engine.CreateGameObject("Eyes");
  auto* overlay = eyes->AddComponent<platform::SpriteRenderer>();
  auto* blinker = eyes->AddComponent<Component_Blinker>();
  EXPECT_FALSE(overlay->enabled()) << "hidden when created";
  engine.RunFrames(1, k_dt);
  EXPECT_GE(blinker->BlinkDelay().TimeLeft(), 10.0f) << "the long pause at start";
  engine.RunFrames(2, k_dt);
  // OriginalTime is the full length of the pause and TimeLeft what remains of it, so the drawn
  // length can be checked after frames have passed.
  const float pause = blinker->BlinkDelay().OriginalTime();
  const bool fromBag = (pause >= 0.1f && pause <= 0.2f) || (pause >= 3.0f && pause <= 5.0f) ||
                       (pause >= 10.0f && pause <= 12.0f);
  EXPECT_TRUE(fromBag) << pause;
  EXPECT_FALSE(blinker->Blinking());

  // After the pause the overlay shows for 0.2 s.
  int shownFrames = 0;
  int frames = 0;
  // 400 frames are 20 s, more than the longest pause of 12 s, so the limit ends the loop if no
  // blink comes.
  while (!overlay->enabled() && frames < 400) {
    engine.RunFrames(1, k_dt);
    ++frames;
  }
  ASSERT_TRUE(overlay->enabled()) << "a blink came";
  while (overlay->enabled() && shownFrames < 100) {
    engine.RunFrames(1, k_dt);
    ++shownFrames;
  }
  EXPECT_GE(shownFrames, 4);
  EXPECT_LE(shownFrames, 6);
}

TEST(BlinkerTest, WithoutASpriteTheBlinkerRemovesItself) {
  platform::Engine engine;
  platform::GameObject* eyes = engine.CreateGameObject("Eyes");
  // The handle gives null once the component is destroyed, where a raw pointer would dangle.
  platform::Handle<Component_Blinker> blinker(eyes->AddComponent<Component_Blinker>());
  engine.RunFrames(1, k_dt);
  EXPECT_EQ(blinker.Get(), nullptr);
}

TEST(AutoKillTimerTest, RemovesOrSwitchesOffWhenItsTimeRunsOut) {
  for (const bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "switched off" : "removed");
    platform::Engine engine;
    platform::GameObject* effect = engine.CreateGameObject("Effect");
    platform::Handle<platform::GameObject> handle(effect);
    auto* timer = effect->AddComponent<Component_AutoKillTimer>();
    timer->Init(0.5f);
    timer->DisableOnDeath = disable;
    // 9 frames are 0.45 s, just short of 0.5 s; two more make 0.55 s, past the limit even if the
    // sum is rounded.
    engine.RunFrames(9, k_dt);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_TRUE(effect->activeSelf());
    engine.RunFrames(2, k_dt);
    EXPECT_EQ(handle.Get() != nullptr, disable);
    if (handle.Get()) EXPECT_FALSE(handle.Get()->activeSelf());
  }
}

TEST(DelayedCallTest, RunsAtOnceOrThatManyFramesLater) {
  platform::Engine engine;
  int ranAtOnce = 0;
  DelayedCall::CallFrameDelayed(0, [&] { ++ranAtOnce; });
  EXPECT_EQ(ranAtOnce, 1) << "before returning";
  int ranLater = 0;
  DelayedCall::CallFrameDelayed(2, [&] { ++ranLater; });
  EXPECT_EQ(ranLater, 0);
  // Nothing has run after one frame and the call has run after three, so the test leaves open
  // which of the last two frames makes it.
  engine.RunFrames(1, k_dt);
  EXPECT_EQ(ranLater, 0);
  engine.RunFrames(2, k_dt);
  EXPECT_EQ(ranLater, 1);
  engine.RunFrames(3, k_dt);
  EXPECT_EQ(ranLater, 1) << "once";
}

}  // namespace
}  // namespace ashvale
