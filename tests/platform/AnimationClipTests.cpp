// Named clips of the animation player: they advance with the frame's time, call the events keyed
// in the stretch each frame crosses (once, in time order), stop at their end with a normalised
// time of 1, and a blend moves a clip's weight to its target over the fade time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using platform::Animation;
using platform::AnimationEvent;

class Recorder final : public platform::Component, public platform::AnimationEventReceiver {
 public:
  Recorder() : Component(platform::Ticks::None) {}
  void OnAnimationEvent(const AnimationEvent& event) override {
    lines.push_back(event.functionName + "(" + std::to_string(event.intParameter) + ")");
  }
  std::vector<std::string> lines;
};

class AnimationClipTest : public ::testing::Test {
 protected:
  AnimationClipTest() {
    platform::GameObject* object = engine.CreateGameObject("Animated");
    clips = object->AddComponent<Animation>();
    recorder = object->AddComponent<Recorder>();
    clips->playAutomatically = false;
    clips->AddClip("Open", 1.0f);
    clips->AddClip("Close", 0.5f);
    clips->AddEvent("Open", {0.0f, "ShowMainPanel", 1});
    clips->AddEvent("Open", {1.0f, "DoneOpening", 0});
    clips->AddEvent("Open", {0.5f, "ShowSubPanel", 1});
    clips->AddEvent("Close", {0.5f, "DoneClosing", 0});
  }

  platform::Engine engine;
  Animation* clips = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(AnimationClipTest, AClipAdvancesWithTimeFiresItsEventsOnceInOrderAndStopsAtItsEnd) {
  ASSERT_TRUE(clips->Play("Open"));
  struct Step {
    int frames;
    float normalized;
    bool playing;
    std::vector<std::string> lines;
  };
  const std::vector<Step> steps = {
      {1, 0.25f, true, {"ShowMainPanel(1)"}},
      {1, 0.5f, true, {"ShowMainPanel(1)", "ShowSubPanel(1)"}},
      {1, 0.75f, true, {"ShowMainPanel(1)", "ShowSubPanel(1)"}},
      {1, 1.0f, false, {"ShowMainPanel(1)", "ShowSubPanel(1)", "DoneOpening(0)"}},
      {4, 1.0f, false, {"ShowMainPanel(1)", "ShowSubPanel(1)", "DoneOpening(0)"}},
  };
  int frame = 0;
  for (const Step& step : steps) {
    engine.RunFrames(step.frames, 0.25);
    frame += step.frames;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(clips->NormalizedTime("Open"), step.normalized, 1e-4f);
    EXPECT_EQ(clips->IsPlaying("Open"), step.playing);
    EXPECT_EQ(recorder->lines, step.lines);
  }
  // Played again from its end, it starts over; a rewound clip too.
  recorder->lines.clear();
  clips->Play("Open");
  engine.RunFrames(1, 0.1);
  EXPECT_NEAR(clips->NormalizedTime("Open"), 0.1f, 1e-4f);
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"ShowMainPanel(1)"});
  clips->Rewind("Open");
  EXPECT_EQ(clips->NormalizedTime("Open"), 0.0f);
}

TEST_F(AnimationClipTest, AFrameLongerThanTheClipFiresEveryEventAndEndsIt) {
  clips->Play("Close");
  engine.RunFrames(1, 2.0);
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"DoneClosing(0)"});
  EXPECT_FALSE(clips->IsPlaying("Close"));
  EXPECT_EQ(clips->NormalizedTime("Close"), 1.0f);
  // A stopped clip stands at its start and fires nothing.
  clips->Play("Open");
  clips->Stop("Open");
  engine.RunFrames(2, 0.5);
  EXPECT_EQ(clips->NormalizedTime("Open"), 0.0f);
  EXPECT_EQ(recorder->lines.size(), 1u);
}

TEST_F(AnimationClipTest, ABlendRaisesTheWeightToItsTargetOverTheFadeTime) {
  clips->Play("Open");
  engine.RunFrames(1, 0.25);
  ASSERT_TRUE(clips->Blend("Close", 1.0f, 0.2f));
  EXPECT_EQ(clips->State("Close")->weight, 0.0f);
  engine.RunFrames(1, 0.1);
  EXPECT_NEAR(clips->State("Close")->weight, 0.5f, 1e-4f);
  EXPECT_NEAR(clips->NormalizedTime("Close"), 0.2f, 1e-4f);
  engine.RunFrames(1, 0.1);
  EXPECT_NEAR(clips->State("Close")->weight, 1.0f, 1e-4f);
  engine.RunFrames(1, 0.1);
  EXPECT_NEAR(clips->State("Close")->weight, 1.0f, 1e-4f);
  // The blend leaves the other clip playing; an unknown clip blends nothing.
  EXPECT_TRUE(clips->IsPlaying("Open"));
  EXPECT_FALSE(clips->Blend("Missing"));
}

TEST_F(AnimationClipTest, ACopyKeepsTheClipsAndTheirEvents) {
  platform::GameObject* copy = engine.Instantiate(clips->gameObject());
  auto* copied = copy->GetComponent<Animation>();
  auto* copiedRecorder = copy->AddComponent<Recorder>();
  ASSERT_NE(copied, nullptr);
  copied->Play("Close");
  engine.RunFrames(1, 1.0);
  EXPECT_EQ(copiedRecorder->lines, std::vector<std::string>{"DoneClosing(0)"});
  EXPECT_TRUE(recorder->lines.empty());
}

}  // namespace
