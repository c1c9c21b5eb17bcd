/*
 * Checks the scene host that carries update and pause listeners, routines and timed calls for code
 * that has no component of its own. The host is created on demand, outlives scene loads and is
 * replaced if it is destroyed. Each test drives time by advancing its own engine frame by frame
 * and reads the effects from a list of recorded calls. The tests also fix what happens when
 * callbacks change the registrations, throw, or cancel one another, and how a routine waits for a
 * tween.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/SceneAttachment.h"
#include "core/TweenWaitExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "support/LogCapture.h"

namespace {

using ashvale::SceneAttachment;
using platform::Engine;
using testing_support::LogCapture;

class SceneAttachmentTest : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> calls;

  SceneAttachment::UpdateListener Recorder(std::string name) {
    // The name is captured by copy, because the parameter is gone when the listener runs. Each
    // call makes a new listener, so two recorders do not count as the same one; to remove a
    // listener, a test must keep the object it added.
    return SceneAttachment::UpdateListener([this, name] { calls.push_back(name); });
  }
};

TEST_F(SceneAttachmentTest, HostIsCreatedOnceAndSurvivesSceneLoads) {
  engine.RegisterScene("Next", [](Engine&) {});
  SceneAttachment* host = SceneAttachment::GetInstance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject().Name(), "_SceneAttachment");
  EXPECT_EQ(SceneAttachment::GetInstance(), host);
  engine.LoadScene("Next");
  engine.Advance(0.1);
  EXPECT_EQ(SceneAttachment::GetInstance(), host);
  // A count of 1 shows that the repeated GetInstance calls and the scene load left no second host.
  EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(SceneAttachmentTest, ListenersAreRegisteredOnceAndCalledInOrderEveryFrame) {
  const auto a = Recorder("a");
  const auto b = Recorder("b");
  SceneAttachment::AddUpdateListener(a);
  SceneAttachment::AddUpdateListener(b);
  SceneAttachment::AddUpdateListener(a);
  SceneAttachment::RemoveUpdateListener(Recorder("never added"));
  engine.RunFrames(2, 0.1);
  // The second registration of "a" was dropped; it neither runs twice per frame nor moves "a"
  // behind "b".
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));

  SceneAttachment::RemoveUpdateListener(a);
  calls.clear();
  engine.Advance(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(SceneAttachmentTest, ChangesDuringANotificationApplyFromTheNextOne) {
  // Declared before it is assigned, because the lambda below captures it by reference in order to
  // remove itself.
  SceneAttachment::UpdateListener self;
  const auto late = Recorder("late");
  const auto added = Recorder("added");
  self = SceneAttachment::UpdateListener([&] {
    calls.push_back("self");
    SceneAttachment::RemoveUpdateListener(self);
    SceneAttachment::RemoveUpdateListener(late);
    SceneAttachment::AddUpdateListener(added);
  });
  SceneAttachment::AddUpdateListener(self);
  SceneAttachment::AddUpdateListener(late);
  engine.Advance(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"})) << "the removed listeners still run this time";
  calls.clear();
  engine.Advance(0.1);
  // Both removals and the addition took effect after the first notification, so "added" is now the
  // sole listener.
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST_F(SceneAttachmentTest, ThrowingListenerEndsThatNotificationAndIsLogged) {
  LogCapture log;
  SceneAttachment::AddUpdateListener(Recorder("first"));
  SceneAttachment::AddUpdateListener(SceneAttachment::UpdateListener([] { throw std::runtime_error("boom"); }));
  SceneAttachment::AddUpdateListener(Recorder("after"));
  engine.RunFrames(2, 0.1);
  // "after" is missing from both frames, since the exception ends each notification at the
  // listener that threw. That listener stays registered, which is why "boom" is logged twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(log.Count("boom"), 2);
}

TEST_F(SceneAttachmentTest, PauseListenersHearPauseAndResume) {
  std::vector<bool> heard;
  const SceneAttachment::PauseListener listener([&](bool paused) { heard.push_back(paused); });
  SceneAttachment::AddPauseListener(listener);
  SceneAttachment::AddPauseListener(listener);
  engine.Advance(0.1);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  SceneAttachment::RemovePauseListener(listener);
  engine.SetApplicationPaused(true);
  // One entry per change although the listener was added twice, and nothing for the second pause,
  // which came after the removal.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// A pause listener that pauses or resumes again hears that change within its own notification,
// and every listener of the outer one is still called.
TEST_F(SceneAttachmentTest, APauseChangeFromWithinAPauseListenerReachesEveryListener) {
  std::vector<std::string> heard;
  const SceneAttachment::PauseListener first([&](bool paused) {
    heard.push_back(std::string("first ") + (paused ? "paused" : "resumed"));
    // Resumes only on hearing a pause, so the nested notification does not ask for another change.
    if (paused) engine.SetApplicationPaused(false);
  });
  const SceneAttachment::PauseListener second(
      [&](bool paused) { heard.push_back(std::string("second ") + (paused ? "paused" : "resumed")); });
  SceneAttachment::AddPauseListener(first);
  SceneAttachment::AddPauseListener(second);
  engine.Advance(0.1);
  engine.SetApplicationPaused(true);
  // The nested resume runs to its end before the outer pause reaches the second listener, which
  // therefore hears "resumed" before "paused". A listener should not take the last value it heard
  // for the current state when another listener may change it.
  EXPECT_EQ(heard, (std::vector<std::string>{"first paused", "first resumed", "second resumed", "second paused"}));
}

// Counts once when it starts and once each time it is resumed, and never ends by itself. The
// counter is held by reference, so it must outlive the routine.
platform::Routine CountFrames(int& frames) {
  for (;;) {
    ++frames;
    co_await platform::NextFrame{};
  }
}

TEST_F(SceneAttachmentTest, RoutinesRunOnTheHostAndCanBeKilled) {
  int a = 0;
  int b = 0;
  const auto handleA = SceneAttachment::AttachRoutine(CountFrames(a));
  const auto handleB = SceneAttachment::AttachRoutine(CountFrames(b));
  engine.RunFrames(2, 0.1);
  // One count from the start and one from each of the two frames.
  EXPECT_EQ(a, 3);
  SceneAttachment::KillRoutine(handleA);
  EXPECT_FALSE(handleA.IsRunning());
  engine.Advance(0.1);
  EXPECT_EQ(a, 3);
  // Killing one routine leaves the other running: its count is 1 for the start plus 3 frames.
  EXPECT_EQ(b, 4);
  SceneAttachment::KillAllRoutines();
  EXPECT_FALSE(handleB.IsRunning());
}

TEST_F(SceneAttachmentTest, DestroyedHostIsReplacedAndItsRoutinesAreGone) {
  int frames = 0;
  const auto handle = SceneAttachment::AttachRoutine(CountFrames(frames));
  SceneAttachment* old = SceneAttachment::GetInstance();
  engine.Destroy(&old->gameObject());
  engine.Advance(0.1);
  EXPECT_FALSE(handle.IsRunning());

  SceneAttachment* fresh = SceneAttachment::GetInstance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(engine.ObjectCount(), 1u);
  // The replacement starts without listeners or routines; nothing is carried over from the old
  // host.
  EXPECT_EQ(fresh->UpdateListenerCount(), 0u);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(SceneAttachmentTest, LeftOverHostObjectIsDestroyedWhenItsComponentIsGone) {
  SceneAttachment* old = SceneAttachment::GetInstance();
  platform::GameObject* oldObject = &old->gameObject();
  platform::Handle<platform::GameObject> oldHandle(oldObject);
  // Removes the component alone, so its game object is left behind without a host on it.
  engine.DestroyImmediate(old);
  SceneAttachment* fresh = SceneAttachment::GetInstance();
  engine.Advance(0.1);
  EXPECT_FALSE(oldHandle) << "the component-less host object is removed";
  ASSERT_NE(fresh, nullptr);
  // The fresh host is still the current one after the frame that removed the old object, so the
  // cleanup did not hit the replacement.
  EXPECT_EQ(SceneAttachment::GetInstance(), fresh);
}

// ---------------------------------------------------------------------------------------------
// Waiting for a tween

TEST_F(SceneAttachmentTest, TweenWaitEndsAfterCompletionAndReplacesTheEarlierAction) {
  platform::Tween tween;
  bool earlierActionRan = false;
  // Set before the wait begins, so the wait overwrites it. Code that needs its own completion
  // action as well has to do that work after the wait instead.
  tween.SetOnComplete([&] { earlierActionRan = true; });
  const auto handle = SceneAttachment::AttachRoutine(ashvale::TweenWaitExtensions::Wait(tween));
  engine.RunFrames(3, 0.1);
  EXPECT_TRUE(handle.IsRunning());
  tween.Complete();
  EXPECT_FALSE(earlierActionRan) << "the wait replaced the tween's completion action";
  // Completing the tween does not end the routine on the spot; it needs the next frame to notice.
  engine.Advance(0.1);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SceneAttachmentTest, TweenCompletingAfterTheWaitWasStoppedIsHarmless) {
  platform::Tween tween;
  const auto handle = SceneAttachment::AttachRoutine(ashvale::TweenWaitExtensions::Wait(tween));
  SceneAttachment::KillRoutine(handle);
  engine.Advance(0.1);
  // The routine is already stopped when the tween completes, so the completion action must not
  // rely on the routine's local variables still existing.
  tween.Complete();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(SceneAttachmentTest, KilledTweenNeverEndsTheWait) {
  platform::Tween tween;
  const auto handle = SceneAttachment::AttachRoutine(ashvale::TweenWaitExtensions::Wait(tween));
  tween.Kill();
  // Completing a killed tween has no effect, so the wait is not released. Whoever kills a tween
  // that a routine waits for must stop that routine too.
  tween.Complete();
  engine.RunFrames(3, 0.1);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace

namespace {

// Timed calls run once their real seconds have passed; a cancelled one never runs, and cancelling
// a call that ran (or an unknown number) does nothing.
TEST_F(SceneAttachmentTest, TimedCallsRunOnceAfterTheirSecondsUnlessCancelled) {
  const int kept = SceneAttachment::CallAfterRealtime(1.0, [this] { calls.push_back("kept"); });
  const int cancelled = SceneAttachment::CallAfterRealtime(1.0, [this] { calls.push_back("cancelled"); });
  EXPECT_NE(kept, cancelled);
  SceneAttachment::CancelCall(cancelled);
  // Three frames make 0.75 seconds. The next three reach 1.5, so the call falls due in the fourth
  // frame and the later ones show that it does not repeat. Steps of 0.25 add up exactly in binary
  // floating point, so the limit is met without rounding.
  engine.RunFrames(3, 0.25);
  EXPECT_TRUE(calls.empty()) << "not before a second has passed";
  engine.RunFrames(3, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
  SceneAttachment::CancelCall(kept);
  SceneAttachment::CancelCall(12345);
  engine.RunFrames(8, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

// A timed call may ask for another (a periodic check asks again from its own call) and cancel one
// due in the same frame after it; a call asked for no time runs in the next frame, not the one that
// asked; killing the host's routines drops the calls still pending.
TEST_F(SceneAttachmentTest, TimedCallsAskedOrCancelledFromATimedCallAndKilledWithTheRoutines) {
  int ticks = 0;
  // A std::function rather than a plain lambda, because the body has to name itself to ask again.
  // It is captured by reference and must live as long as a tick is pending; the limit of 3 ends
  // the chain within this test.
  std::function<void()> tick = [&] {
    calls.push_back("tick " + std::to_string(++ticks));
    if (ticks < 3) SceneAttachment::CallAfterRealtime(0.5, tick);
  };
  SceneAttachment::CallAfterRealtime(0.5, tick);
  // Captured by reference, since the number of the second call is known only after the first has
  // been set up. It is filled in before any frame runs.
  int second = 0;
  SceneAttachment::CallAfterRealtime(0.25, [&] {
    calls.push_back("first");
    SceneAttachment::CancelCall(second);
    SceneAttachment::CallAfterRealtime(0.0, [this] { calls.push_back("asked for no time"); });
  });
  second = SceneAttachment::CallAfterRealtime(0.25, [this] { calls.push_back("cancelled by the first"); });
  engine.RunFrames(1, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "the call asked for no time waits for the next frame";
  engine.RunFrames(1, 0.25);
  // At 0.5 seconds two calls are due, and the tick, asked for earlier, runs first.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "tick 1", "asked for no time"}));
  // Four more frames lead from 0.5 to 1.5 seconds, with tick 2 at 1.0 and tick 3 at 1.5.
  engine.RunFrames(4, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "tick 1", "asked for no time", "tick 2", "tick 3"}));

  calls.clear();
  SceneAttachment::CallAfterRealtime(0.25, [this] { calls.push_back("killed"); });
  SceneAttachment::KillAllRoutines();
  // A call asked for after the kill must still run, so killing the routines may not leave the
  // timing of calls switched off.
  SceneAttachment::CallAfterRealtime(0.25, [this] { calls.push_back("asked after the kill"); });
  engine.RunFrames(4, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"asked after the kill"}));
}

// A timed call that throws is logged, and the others due in that frame still run.
TEST_F(SceneAttachmentTest, AThrowingTimedCallIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  SceneAttachment::CallAfterRealtime(0.25, [] { throw std::runtime_error("timed call failed"); });
  SceneAttachment::CallAfterRealtime(0.25, [this] { calls.push_back("after"); });
  engine.RunFrames(2, 0.25);
  // Unlike an update listener that throws, a failing timed call does not stop those behind it.
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  // Two frames were run but the message appears once, so a call that throws counts as done and is
  // not tried again.
  EXPECT_EQ(log.Count("timed call failed"), 1);
}

}  // namespace
