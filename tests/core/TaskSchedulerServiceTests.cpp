/*
 * Steps an engine by hand to check when delayed callbacks and per-frame routines run. Delays are
 * given in milliseconds while frames advance in seconds, so the expected frame numbers follow from
 * simple division. The scheduler tests share a fixture and watch a flag set by the callback, and
 * scheduling returns a function that cancels the call. The last test starts and stops a coroutine
 * through the controller interface.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/RoutineController.h"
#include "core/TaskSchedulerService.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using ashvale::TaskSchedulerService;

class TaskSchedulerServiceTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  TaskSchedulerService service;

  // Frames of the given length until the callback ran; -1 when it did not within the limit.
  int FramesUntil(const bool& ran, double dt, int limit) {
    // The flag is a reference and is read again after each Advance, so the result is the 1-based
    // frame in which the callback was first seen to have run.
    for (int frame = 1; frame <= limit; ++frame) {
      engine.Advance(dt);
      if (ran) return frame;
    }
    return -1;
  }
};

struct ScheduleCase {
  const char* name;
  bool realtime;
  float timeScale;
  int expectedFrame;  // at 0.5 s per frame; -1: never within 10 frames
};

class ScheduleTest : public TaskSchedulerServiceTest, public ::testing::WithParamInterface<ScheduleCase> {};

// A delay of 1500 ms needs three frames of 0.5 s. At double speed the scaled clock gains 1.0 s per
// frame and passes 1.5 s in frame 2; at scale 0 it never moves. The realtime clock ignores the
// scale, so it stays at frame 3.
TEST_P(ScheduleTest, RunsOnceTheDelayHasPassedOnItsClock) {
  const ScheduleCase& c = GetParam();
  engine.clock().SetTimeScale(c.timeScale);
  bool ran = false;
  int calls = 0;
  const auto task = [&] {
    ran = true;
    ++calls;
  };
  if (c.realtime) {
    service.ScheduleTaskRealtime(1500.0f, task);
  } else {
    service.ScheduleTask(1500.0f, task);
  }
  EXPECT_EQ(FramesUntil(ran, 0.5, 10), c.expectedFrame);
  EXPECT_EQ(calls, c.expectedFrame < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ScheduleTest,
                         ::testing::Values(ScheduleCase{"ScaledAtNormalSpeed", false, 1.0f, 3},
                                           ScheduleCase{"ScaledAtDoubleSpeed", false, 2.0f, 2},
                                           ScheduleCase{"ScaledWhileTimeStands", false, 0.0f, -1},
                                           ScheduleCase{"RealtimeWhileTimeStands", true, 0.0f, 3},
                                           ScheduleCase{"RealtimeAtDoubleSpeed", true, 2.0f, 3}),
                         [](const ::testing::TestParamInfo<ScheduleCase>& param) {
                           // The test framework needs these names to be unique and free of spaces
                           // and punctuation.
                           return std::string(param.param.name);
                         });

TEST_F(TaskSchedulerServiceTest, CancellingBeforeTheDelayEndsSuppressesTheCallback) {
  bool ran = false;
  const auto cancel = service.ScheduleTaskRealtime(1000.0f, [&] { ran = true; });
  engine.Advance(0.5);
  cancel();
  cancel();  // a second cancel changes nothing
  // The call was due in the second frame, so six more frames go well past that moment.
  EXPECT_EQ(FramesUntil(ran, 0.5, 6), -1);
}

TEST_F(TaskSchedulerServiceTest, CancellingAfterTheCallbackRanChangesNothing) {
  int calls = 0;
  bool ran = false;
  const auto cancel = service.ScheduleTask(500.0f, [&] {
    ran = true;
    ++calls;
  });
  EXPECT_EQ(FramesUntil(ran, 0.5, 4), 1);
  cancel();
  engine.RunFrames(3, 0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TaskSchedulerServiceTest, AFailingCallbackIsLoggedByTheEngine) {
  testing_support::LogCapture capture;
  service.ScheduleTask(0.0f, [] { throw std::runtime_error("scheduled call failed"); });
  // RunFrames has to return normally here: the callback's exception goes to the log instead of
  // through the frame loop.
  engine.RunFrames(2, 0.1);
  EXPECT_TRUE(capture.Contains("scheduled call failed"));
}

// Runs until it is stopped, as the loop has no exit. The coroutine keeps a reference to count, so
// the variable must outlive the routine.
platform::Routine CountFrames(int& count) {
  for (;;) {
    ++count;
    co_await platform::NextFrame{};
  }
}

TEST(RoutineControllerTest, StartsAndStopsRoutinesOnTheSceneHost) {
  platform::Engine engine;
  ashvale::RoutineController controller;
  ashvale::IRoutineController& routines = controller;
  int count = 0;
  const platform::RoutineHandle handle = routines.Start(CountFrames(count));
  EXPECT_TRUE(handle.IsRunning());
  engine.RunFrames(2, 0.1);
  // One step runs at the start and one in each of the two frames, which makes 3.
  EXPECT_EQ(count, 3);
  routines.Stop(handle);
  engine.RunFrames(2, 0.1);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
