// The preset scale sequences stepped frame by frame, and SafeKill of ended and playing sequences.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "ui/anim/TweenPresets.h"

namespace ashvale {
namespace {

// Steps the preset scale sequences in fixed 0.05 s frames and checks the scale, length and
// completion state they leave behind. A test makes a sequence on the fixture's one target object,
// then moves time on through the engine, either with PlayOut or with a counted loop when a moment
// in mid-play matters. Sequences are never stepped directly, so what is seen is what a frame of
// the engine does to them.
constexpr double kStep = 0.05;

class TweenPresetsTest : public ::testing::Test {
 protected:
  // Steps frames until the sequence is no longer active (at most `limit` seconds); the seconds played.
  double PlayOut(const platform::Sequence& sequence, double limit) {
    double played = 0.0;
    // The limit ends the loop for a sequence that stays active for good, such as the idle bounce.
    while (sequence.IsActive() && played < limit) {
      engine.Advance(kStep);
      played += kStep;
    }
    return played;
  }
  float Scale() const { return target->transform().localScale().x; }

  platform::Engine engine;
  // Its initializer calls the engine, so it must stay declared after it.
  platform::GameObject* target = engine.CreateGameObject("Bar");
};

TEST_F(TweenPresetsTest, EachPresetLastsItsTimeAndEndsAtItsScale) {
  struct Case {
    TweenPresetEnum preset;
    double seconds;
    float start;  // the scale right after the preset is made
  };
  const Case cases[] = {
      {TweenPresetEnum::QuickScaleBounce, 0.4, 1.0f},
      {TweenPresetEnum::Show, 0.2, 0.01f},
      {TweenPresetEnum::ShowMedium, 0.5, 0.01f},
      {TweenPresetEnum::FillBarAnimation, 2.1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    target->transform().SetLocalScale(platform::Vector3::One());
    const auto sequence = TweenPresets::GetPreset(c.preset, *target);
    ASSERT_NE(sequence, nullptr);
    // Read before any frame has run: the two Show presets must already have dropped the scale from
    // 1 to 0.01.
    EXPECT_FLOAT_EQ(Scale(), c.start);
    EXPECT_NEAR(sequence->Duration(), c.seconds, 1e-5);
    // PlayOut counts whole frames, so a 0.4 s preset may be seen to end one step late, at 0.45.
    EXPECT_NEAR(PlayOut(*sequence, 10.0), c.seconds, kStep + 1e-6);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
  }
}

TEST_F(TweenPresetsTest, TheFillBarGrowsHoldsThenShrinksBack) {
  const auto sequence = TweenPresets::FillBarAnimation(*target);
  for (int i = 0; i < 20; ++i) engine.Advance(kStep);  // 1 s
  EXPECT_FLOAT_EQ(Scale(), 1.2f);
  for (int i = 0; i < 19; ++i) engine.Advance(kStep);  // 1.95 s
  EXPECT_FLOAT_EQ(Scale(), 1.2f) << "held until 2 s";
  EXPECT_TRUE(sequence->IsPlaying());
}

TEST_F(TweenPresetsTest, TheIdleBounceNeverCompletesAndAnUnknownPresetIsNone) {
  const auto bounce = TweenPresets::GetPreset(TweenPresetEnum::IdleSlowBounce, *target);
  ASSERT_NE(bounce, nullptr);
  // Reaching 30 means the loop stopped at its limit and not because the sequence ended.
  EXPECT_GE(PlayOut(*bounce, 30.0), 30.0);
  EXPECT_TRUE(bounce->IsPlaying());
  EXPECT_EQ(TweenPresets::GetPreset(static_cast<TweenPresetEnum>(9), *target), nullptr);
}

TEST_F(TweenPresetsTest, DisappearShrinksAndMovesThenRunsItsEndAction) {
  int ended = 0;
  const auto sequence = TweenPresets::DisappearSequence(*target, 0.5f, {3.0f, 4.0f, 0.0f}, [&ended] { ++ended; });
  PlayOut(*sequence, 5.0);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FLOAT_EQ(target->transform().position().y, 4.0f);
  EXPECT_EQ(TweenPresets::MoveSequence(*target, {}, 1.0f)->Size(), 0u);
}

TEST_F(TweenPresetsTest, SafeKillLeavesAnEndedSequenceAloneAndStopsAPlayingOneWithoutItsCompletion) {
  int completions = 0;
  const auto done = TweenPresets::SequenceQuickBounceScale(*target);
  done->SetOnComplete([&completions] { ++completions; });
  PlayOut(*done, 5.0);
  ASSERT_EQ(completions, 1);
  TweenExtensions::SafeKill(done);
  EXPECT_TRUE(done->IsComplete()) << "still a completed sequence";

  const auto playing = TweenPresets::SequenceQuickBounceScale(*target);
  playing->SetOnComplete([&completions] { ++completions; });
  engine.Advance(kStep);
  TweenExtensions::SafeKill(playing);
  EXPECT_FALSE(playing->IsActive());
  EXPECT_FALSE(playing->IsComplete());
  PlayOut(*playing, 5.0);
  // PlayOut returns at once for an inactive sequence, so these 20 frames (1 s, longer than the 0.4
  // s bounce) give a late completion time to show up.
  for (int i = 0; i < 20; ++i) engine.Advance(kStep);
  EXPECT_EQ(completions, 1) << "the killed one never completes";
  TweenExtensions::SafeKill(nullptr);
}

}  // namespace
}  // namespace ashvale
