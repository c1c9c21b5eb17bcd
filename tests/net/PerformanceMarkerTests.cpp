/*
 * Drives performance markers, a frame-rate limiter and startup labels through an engine whose
 * clock moves only when a test advances it. Frame lengths are therefore exact inputs, and rates,
 * countdowns and logged times can be compared without tolerance for real time. The marker state is
 * static, so its fixture gives the test a slot of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/LowFramerateSimulator.h"
#include "net/QVPerformance.h"
#include "net/QVStartupLoggingUI.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// The markers and the launch mark of the test's own, as a start finds them.
class QVPerformanceMarkers : public testing::Test {
 protected:
  testing_support::OwnSlot<QVPerformance::Kept> performance;
};

TEST_F(QVPerformanceMarkers, StopStartAndSessions) {
  platform::Engine engine;
  // Moves the clock to 0.5, which is the [0.5] at the start of the messages expected below.
  engine.Advance(0.5);
  testing_support::LogCapture log;

  QVPerformance::MarkStart("load_level");
  EXPECT_EQ(QVPerformance::MarkStop(), "load_level");
  EXPECT_EQ(QVPerformance::MarkStop(), std::nullopt);
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            (std::vector<std::string>{"[0.5] [GameBench] MarkStop called without an active marker."}));

  log.Clear();
  QVPerformance::MarkStart("a");
  QVPerformance::MarkStart("b");  // "a" stops silently
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(QVPerformance::ActiveMarker(), "b");
  // Ending the session neither stops the active marker nor logs anything, so "b" still has to be
  // stopped by hand.
  QVPerformance::EndSession();
  EXPECT_EQ(QVPerformance::ActiveMarker(), "b");
  EXPECT_TRUE(log.Entries().empty());
  (void)QVPerformance::MarkStop();

  // The first call is silent and the second logs an error, which works only if no launch was
  // marked in this slot before.
  QVPerformance::MarkLaunchComplete();
  EXPECT_TRUE(log.Errors().empty());
  QVPerformance::MarkLaunchComplete();
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[0.5] [GameBench] MarkLaunchComplete called more than once."}));
  EXPECT_FALSE(QVPerformance::IsAutomatic());
}

class LowFramerateSimulatorTest : public testing::Test {
 protected:
  LowFramerateSimulator* Add(float target, float spikeEvery = 0.0f) {
    auto* simulator = m_engine.CreateGameObject("Simulator")->AddComponent<LowFramerateSimulator>();
    simulator->m_targetFPS = target;
    simulator->m_lagSpikeEveryNSeconds = spikeEvery;
    return simulator;
  }
  platform::Engine m_engine;
};

TEST_F(LowFramerateSimulatorTest, WasteGrowsUntilTheRateIsWithinThreePercentOfTheTarget) {
  LowFramerateSimulator* simulator = Add(5.0f);
  // The labels are optional and get a value here so that the simulator has somewhere to write its
  // texts.
  simulator->m_labelTarget.emplace();
  simulator->m_labelFPSAvg.emplace();
  simulator->m_labelTimeWasterLoops.emplace();
  for (int frame = 1; frame <= 3; ++frame) {
    m_engine.Advance(1.0 / 64);
    EXPECT_EQ(simulator->NumWasterLoops(), frame * 10000);
  }
  EXPECT_EQ(*simulator->m_labelTarget, "5");
  EXPECT_EQ(*simulator->m_labelFPSAvg, "64.0");
  EXPECT_EQ(*simulator->m_labelTimeWasterLoops, "30000");

  // The latest frame alone decides: 5.1 fps is 2% above the target, so the loop count holds.
  m_engine.Advance(1.0 / 5.1);  // within 3% of 5: holds
  EXPECT_EQ(simulator->NumWasterLoops(), 30000);
  m_engine.Advance(0.25);  // 4 fps: too slow
  EXPECT_EQ(simulator->NumWasterLoops(), 20000);
  // Each slow frame removes 10000 loops: 20000, 10000, 0, and the third frame must not push the
  // count below 0.
  m_engine.RunFrames(3, 0.25);
  EXPECT_EQ(simulator->NumWasterLoops(), 0);
  EXPECT_FLOAT_EQ(simulator->CurrentFrameRate(), 4.0f);
}

TEST_F(LowFramerateSimulatorTest, LagSpikesFollowTheirInterval) {
  LowFramerateSimulator* simulator = Add(64.0f, 0.125f);
  EXPECT_TRUE(simulator->UseLagSpikes());
  EXPECT_FLOAT_EQ(simulator->TargetFrameTime(), 1.0f / 64.0f);
  m_engine.Advance(1.0 / 64);  // sets the countdown to 0.125 s
  // 0.125 s is 8 frames of 1/64 s, so after 7 one frame is still left. 1/64 is exact in binary, so
  // no rounding shifts the spike.
  m_engine.RunFrames(7, 1.0 / 64);
  EXPECT_EQ(simulator->SpikesDone(), 0);
  m_engine.Advance(1.0 / 64);
  EXPECT_EQ(simulator->SpikesDone(), 1);
  m_engine.RunFrames(8, 1.0 / 64);
  EXPECT_EQ(simulator->SpikesDone(), 2);
  EXPECT_EQ(simulator->NumWasterLoops(), 0);  // at the target rate nothing else is wasted

  simulator->m_lagSpikeEveryNSeconds = 0.25f;  // a new interval restarts the countdown
  // The first of these 16 frames only sets the new countdown, and the other 15 use up 15/64 of
  // 0.25 s. The frame after them completes it.
  m_engine.RunFrames(16, 1.0 / 64);
  EXPECT_EQ(simulator->SpikesDone(), 2);
  m_engine.Advance(1.0 / 64);
  EXPECT_EQ(simulator->SpikesDone(), 3);
}

TEST(QVStartupLoggingUITest, LabelsStartEmptyAndShowTheirTexts) {
  platform::Engine engine;
  auto* ui = engine.CreateGameObject("StartupLog")->AddComponent<QVStartupLoggingUI>();
  EXPECT_EQ(ui->UserIdLabel, "");
  ui->DisplayUserId("u-1");
  ui->DisplayAppVersion("1.4.0 (140)");
  ui->Log("Loading save");
  EXPECT_EQ(ui->UserIdLabel, "u-1");
  // Each display call fills its own label and leaves the other two alone.
  EXPECT_EQ(ui->VersionLabel, "1.4.0 (140)");
  EXPECT_EQ(ui->LogLabel, "Loading save");
}

}  // namespace
}  // namespace ashvale
