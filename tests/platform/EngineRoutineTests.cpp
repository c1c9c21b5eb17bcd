/*
 * Drives coroutine routines through a real engine by stepping its clock frame by frame, and checks
 * at which frame each one resumes, ends or is stopped. The coroutines at file level record
 * progress in counters, frame lists or logs passed by reference, and the tests compare those
 * records after advancing the engine. A shared fixture supplies the engine and one component that
 * owns the routines, with the clock already at frame 1. Since a started routine runs up to its
 * first wait inside the start call, each test expects that first record before any further frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Routine;

struct Host : Component {};

// Collects the frame numbers at which a routine's steps ran.
struct Steps {
  std::vector<int> frames;
};

// The parameters are references, so the coroutine keeps no copies: the engine and the record must
// outlive its last step. One entry in the record means it is still waiting, two mean it has
// resumed.
Routine WaitScaled(Engine& e, Steps& s, double seconds) {
  s.frames.push_back(e.clock().frameCount());
  co_await platform::WaitForSeconds{seconds};
  s.frames.push_back(e.clock().frameCount());
}

Routine WaitReal(Engine& e, Steps& s, double seconds) {
  s.frames.push_back(e.clock().frameCount());
  co_await platform::WaitForSecondsRealtime{seconds};
  s.frames.push_back(e.clock().frameCount());
}

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  Host* host = nullptr;
  void SetUp() override {
    host = engine.CreateGameObject("host")->AddComponent<Host>();
    // Expected frame numbers such as 5 or "inner-end@3" count from this frame, so another advance
    // here would shift them.
    engine.Advance(0.25);  // frame 1
  }
};

struct TimedCase {
  // Used as the test name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool realTime;
  float timeScale;
  double seconds;
  int expectedResumeFrame;  // -1: never within the run
};

class TimedRoutine : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedRoutine, ResumesAtTheFirstFrameThatReachesTheWait) {
  const TimedCase& c = GetParam();
  engine.clock().SetTimeScale(c.timeScale);
  Steps steps;
  host->StartRoutine(c.realTime ? WaitReal(engine, steps, c.seconds) : WaitScaled(engine, steps, c.seconds));
  ASSERT_EQ(steps.frames, (std::vector<int>{1})) << "the first step runs inside the start call";
  engine.RunFrames(12, 0.25);  // frames 2..13, 0.25 s each
  if (c.expectedResumeFrame < 0) {
    EXPECT_EQ(steps.frames.size(), 1u);
  } else {
    EXPECT_EQ(steps.frames, (std::vector<int>{1, c.expectedResumeFrame}));
  }
}

// Scaled waits add 0.25 times the scale per frame from frame 2 on. At scale 1, four frames make
// 1.0 s, hence frame 5; at 0.5 each adds 0.125, so eight are needed, hence frame 9. Real waits
// ignore the scale: 0.5 s takes two frames, hence frame 3. These steps are exact in binary, so no
// rounding pushes a resume one frame later.
INSTANTIATE_TEST_SUITE_P(
    Waits, TimedRoutine,
    ::testing::Values(TimedCase{"scaled_one_second", false, 1.0f, 1.0, 5},
                      TimedCase{"scaled_half_speed", false, 0.5f, 1.0, 9},
                      TimedCase{"scaled_zero_waits_next_frame", false, 1.0f, 0.0, 2},
                      TimedCase{"scaled_paused_never", false, 0.0f, 1.0, -1},
                      TimedCase{"real_ignores_paused_time", true, 0.0f, 1.0, 5},
                      TimedCase{"real_ignores_fast_time", true, 4.0f, 0.5, 3}),
    [](const ::testing::TestParamInfo<TimedCase>& p) { return std::string(p.param.name); });

// Has no end of its own, so it runs until it is stopped; the counter equals one for the start plus
// one per resumed frame.
Routine CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await platform::NextFrame{};
  }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndStopEndsIt) {
  int counter = 0;
  auto handle = host->StartRoutine(CountFrames(counter));
  EXPECT_EQ(counter, 1);
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(counter, 4);
  EXPECT_TRUE(handle.IsRunning());
  host->StopRoutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(counter, 4);
}

Routine WaitForFlag(bool& flag, std::vector<std::string>& log, bool until) {
  log.push_back("begin");
  if (until) {
    co_await platform::WaitUntil{[&flag] { return flag; }};
  } else {
    // The negation makes both forms let go when the flag is true, so one test body serves both.
    co_await platform::WaitWhile{[&flag] { return !flag; }};
  }
  log.push_back("end");
}

TEST_F(RoutineTest, UntilAndWhileConditionsAreCheckedEachFrame) {
  for (bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    bool flag = true;  // already true when yielded: still resumes no earlier than the next frame
    std::vector<std::string> log;
    host->StartRoutine(WaitForFlag(flag, log, until));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.Advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));

    flag = false;
    log.clear();
    host->StartRoutine(WaitForFlag(flag, log, until));
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    flag = true;
    engine.Advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
  }
}

Routine Inner(Engine& e, std::vector<std::string>& log) {
  log.push_back("inner-start@" + std::to_string(e.clock().frameCount()));
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  log.push_back("inner-end@" + std::to_string(e.clock().frameCount()));
}

Routine Outer(Engine& e, std::vector<std::string>& log) {
  log.push_back("outer-start@" + std::to_string(e.clock().frameCount()));
  // Awaiting a routine runs its first step at once, within the same frame.
  co_await Inner(e, log);
  log.push_back("outer-resumed@" + std::to_string(e.clock().frameCount()));
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndIsWaitedFor) {
  std::vector<std::string> log;
  host->StartRoutine(Outer(engine, log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start@1", "inner-start@1"}));
  engine.RunFrames(4, 0.1);
  // The inner routine waits two frames from frame 1 and ends at 3; the outer one resumes a frame
  // later, at 4.
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start@1", "inner-start@1", "inner-end@3", "outer-resumed@4"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  int counter = 0;
  host->StartRoutine(CountFrames(counter));
  host->gameObject().SetActive(false);
  engine.RunFrames(2, 0.1);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);

  // Reactivating does not revive the stopped routine: the counter goes from 1 to 2 only through
  // the new start below.
  host->gameObject().SetActive(true);
  host->StartRoutine(CountFrames(counter));
  engine.Destroy(host);
  engine.RunFrames(2, 0.1);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAnError) {
  testing_support::LogCapture log;
  host->gameObject().SetActive(false);
  int counter = 0;
  auto handle = host->StartRoutine(CountFrames(counter));
  EXPECT_FALSE(handle.IsRunning());
  // Zero shows that not even the first step ran: calling the coroutine only creates it, and the
  // refused start never enters its body.
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(log.Contains("is inactive"));
}

Routine ThrowAfterAFrame() {
  co_await platform::NextFrame{};
  throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
  testing_support::LogCapture log;
  auto handle = host->StartRoutine(ThrowAfterAFrame());
  // The exception is thrown during this advance but does not leave it; its text reaches the log
  // instead.
  engine.Advance(0.1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Contains("routine failed"));
}

// The handle is taken by reference because it is assigned only after the first step has returned.
// The wait before its use is therefore required. Stopping does not cut off the running step, which
// goes on to its next wait and is never resumed, so steps ends at 2.
Routine StopSelf(Component& owner, platform::RoutineHandle& self, int& steps) {
  ++steps;
  co_await platform::NextFrame{};
  ++steps;
  owner.StopRoutine(self);
  co_await platform::NextFrame{};
  ++steps;
}

TEST_F(RoutineTest, RoutineCanStopItself) {
  int steps = 0;
  platform::RoutineHandle self;
  self = host->StartRoutine(StopSelf(*host, self, steps));
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

}  // namespace

namespace {

// Each condition captures a shared_ptr by value, so destroying it has a real effect, unlike the
// reference captures above. With the value 1, both let go at their first check: 1 > 0 holds and 1
// < 0 does not.
platform::Routine WaitOnStatefulConditions(int& steps) {
  auto flag = std::make_shared<int>(1);
  co_await platform::WaitUntil{[flag] { return *flag > 0; }};
  ++steps;
  co_await platform::WaitWhile{[flag] { return *flag < 0; }};
  ++steps;
}

TEST_F(RoutineTest, ConditionsHoldingStateAreReleasedOnce) {
  int steps = 0;
  host->StartRoutine(WaitOnStatefulConditions(steps));
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(steps, 2);
}

}  // namespace

namespace {

TEST_F(RoutineTest, StoppingARoutineStopsTheNestedRoutineItWaitsFor) {
  std::vector<std::string> log;
  auto handle = host->StartRoutine(Outer(engine, log));
  // Only the outer handle is stopped. Had the inner routine survived, it would have logged its end
  // at frame 3, within the four frames run next.
  host->StopRoutine(handle);
  engine.RunFrames(4, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start@1", "inner-start@1"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

}  // namespace
