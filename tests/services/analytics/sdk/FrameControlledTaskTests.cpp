/*
 * Drives the frame-counted retry list by hand: tasks are pushed with a callback, Update stands in
 * for a frame, and counters captured by reference record when each callback ran. A callback's
 * answer decides its fate, as true removes it, false starts a wait counted in updates, and an
 * exception follows the flag given to Push. The last test runs the same behaviour through the
 * component, with engine frames in place of direct Update calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "services/analytics/sdk/FrameControlledTaskManager.h"
#include "services/analytics/sdk/FrameControlledTaskTickerComponent.h"
#include "support/LogCapture.h"

namespace {

using ashvale::FrameControlledTaskManager;
using ashvale::FrameControlledTaskTickerComponent;

// The Update numbers (1 = the first after the push) at which a task that always answers false ran.
std::vector<int> RunsOfAFalseTask(int updates) {
  FrameControlledTaskManager manager;
  std::vector<int> runs;
  // Shared with the callback by reference: the loop below advances this same variable, so each run
  // records the number of the Update it happened in.
  int update = 0;
  manager.Push("retry", [&] {
    runs.push_back(update);
    return false;
  }, false);
  for (update = 1; update <= updates; ++update) manager.Update();
  return runs;
}

TEST(FrameControlledTaskManager, EachFalseAnswerWaitsTheNextGapThenTheLastOneForGood) {
  // Gaps 30, 45, 75, 150, 450, 900, then 3600 again and again.
  std::vector<int> expected = {1};
  for (int gap : {30, 45, 75, 150, 450, 900, 3600, 3600}) expected.push_back(expected.back() + gap);
  // Runs fall at 1, 31, 76, 151, 301, 751, 1651, 5251 and 8851. Stopping 3599 updates after the
  // last one ends just before the next run, due at 12451, so an extra run in between would show
  // up.
  EXPECT_EQ(RunsOfAFalseTask(expected.back() + 3599), expected);
  EXPECT_EQ(std::vector<int>(expected.begin(), expected.begin() + 4), (std::vector<int>{1, 31, 76, 151}));
}

TEST(FrameControlledTaskManager, ATrueAnswerRemovesTheTaskAndTheOldestRunsFirst) {
  FrameControlledTaskManager manager;
  std::vector<std::string> ran;
  int bTries = 0;
  manager.Push("A", [&] {
    ran.push_back("A");
    return true;
  }, false);
  manager.Push("B", [&] {
    ran.push_back("B");
    return ++bTries == 2;
  }, false);
  manager.Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(manager.Count(), 1);
  // B answered false in update 1, so its 30-update gap makes it due in update 31, the last of
  // these 30. A ran once and B twice, hence three entries.
  for (int i = 0; i < 30; ++i) manager.Update();
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_TRUE(manager.IsEmpty());
}

struct ErrorCase {
  const char* name;
  bool removeIfExceptionOccurs;
  const char* logged;
  int countAfter;
  // Three runs in three updates show that an exception starts no gap; a false answer would have
  // given one.
  int runsInThreeUpdates;
};

class FrameTaskError : public ::testing::TestWithParam<ErrorCase> {};

// An error keeps the task new unless the flag removes it, so it is tried again on the next frame.
TEST_P(FrameTaskError, IsLoggedAndRemovesTheTaskOnlyWithTheFlag) {
  const ErrorCase& c = GetParam();
  testing_support::LogCapture log;
  FrameControlledTaskManager manager;
  int runs = 0;
  manager.Push("sync", [&]() -> bool {
    ++runs;
    throw std::runtime_error("down");
  }, c.removeIfExceptionOccurs);
  for (int i = 0; i < 3; ++i) manager.Update();
  EXPECT_EQ(manager.Count(), c.countAfter);
  EXPECT_EQ(runs, c.runsInThreeUpdates);
  EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTaskError,
    ::testing::Values(ErrorCase{"Removed", true, "Task 'sync' failure with an exception. It will be removed from the task list.", 0, 1},
                      ErrorCase{"Kept", false, "Task 'sync' failure with an exception.", 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameControlledTaskManager, PushRefusesAMissingNameOrTask) {
  FrameControlledTaskManager manager;
  try {
    manager.Push("", [] { return true; }, false);
    // Reached only if Push returned without throwing.
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "name");
  }
  try {
    manager.Push("t", nullptr, false);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "frameControlledTask");
  }
  EXPECT_TRUE(manager.IsEmpty());
}

TEST(FrameControlledTaskManager, ATaskThatClearsTheListEndsTheUpdate) {
  FrameControlledTaskManager manager;
  int otherRuns = 0;
  manager.Push("clear", [&] {
    manager.Clear();
    return false;
  }, false);
  // Would answer true and be removed on its first run, so an empty list alone can't show that it
  // was skipped; the counter does.
  manager.Push("other", [&] { return ++otherRuns > 0; }, false);
  manager.Update();
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_EQ(otherRuns, 0);
}

TEST(FrameControlledTaskTicker, RunsItsTasksOncePerFrameAndSurvivesSceneLoads) {
  platform::Engine engine;
  auto* ticker = engine.CreateGameObject("ticker")->AddComponent<FrameControlledTaskTickerComponent>();
  int runs = 0;
  ticker->Push("attribution", [&] { return ++runs == 2; });
  EXPECT_EQ(ticker->Count(), 1);
  // Frame 1 gives the false answer and frame 31 the true one.
  engine.RunFrames(31, 0.016);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(ticker->Count(), 0);
  engine.RegisterScene("next", [](platform::Engine&) {});
  engine.LoadScene("next");
  engine.RunFrames(2, 0.016);
  // The pointer from before the load is used again, so the component must outlive its scene. With
  // runs at 2, the first call answers true.
  ticker->Push("after load", [&] { return ++runs == 3; });
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(runs, 3);
}

}  // namespace
