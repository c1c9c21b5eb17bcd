/*
 * Checks a game clock kept on disk, the choice of the time a run starts at, and waits counted in
 * engine time. The file tests share a fixture with a temporary folder of its own, where a
 * read-write handle stores and read-only handles or the loopback services read the same path. The
 * engine tests touch no file: they advance an Engine by hand and look at the waiting task.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "WorldClock.h"
#include "platform/async/Task.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/GameClockFile.h"
#include "support/TempDir.h"

namespace {

using platform::GameClockFile;

class GameClockFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  void TearDown() override {
    // The link is made through a free function and not held by the fixture, so it is dropped after
    // each test, before the folder goes.
    loopback::UnlinkGameClock();
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir = testing_support::UniqueTempPath("game-clock");
  std::filesystem::path m_file = m_dir / GameClockFile::kFileName;
};

TEST_F(GameClockFileTest, TheStoredClockOnlyMovesForwardAndIsReadByTheNextOpening) {
  {
    const auto clock = GameClockFile::Open(m_file, GameClockFile::Access::ReadWrite);
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->Seconds()) << "a new file holds no reading";
    clock->Store(1800000000.25);
    clock->Store(1799999000.0);  // a clock set back
    EXPECT_DOUBLE_EQ(*clock->Seconds(), 1800000000.25);
    clock->Store(1800000360.1);
    // Store keeps the larger value, so 1799999000.0 left 1800000000.25 standing; Reset has no such
    // rule, and the next Store moves forward from the time it set.
    clock->Reset(1700000000.0);
    EXPECT_DOUBLE_EQ(*clock->Seconds(), 1700000000.0) << "a clock set outright";
    clock->Store(1800000360.1);
  }
  EXPECT_EQ(std::filesystem::file_size(m_file), 16u);
  const auto reader = GameClockFile::Open(m_file, GameClockFile::Access::ReadOnly);
  ASSERT_TRUE(reader);
  // The double nearest 1800000360.1 lies about 0.1 microseconds below it, so cutting its exact
  // value to whole milliseconds would give 1800000360099.
  EXPECT_EQ(*reader->Milliseconds(), 1800000360100) << "rounded up, never before the clock it was taken from";
  reader->Store(1900000000.0);
  EXPECT_EQ(*reader->Milliseconds(), 1800000360100) << "a reader stores nothing";
}

TEST_F(GameClockFileTest, AFileThatIsNoClockFileIsMadeAnewByTheWriterAndRefusedToAReader) {
  // The third text is 16 bytes long, the size of a proper clock file, so it has to be refused for
  // its contents.
  const char* contents[] = {"", "AVCLOCK1", "AVCLOCK2\x01\x02\x03\x04\x05\x06\x07\x08", "a longer file that is not a clock file"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << content;
    std::string problem;
    // The reader goes first: the writer below makes the file anew, and a reader opened after that
    // would find a proper one.
    EXPECT_FALSE(GameClockFile::Open(m_file, GameClockFile::Access::ReadOnly, &problem));
    EXPECT_NE(problem.find("not a clock file"), std::string::npos) << problem;
    const auto clock = GameClockFile::Open(m_file, GameClockFile::Access::ReadWrite);
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->Seconds());
    EXPECT_EQ(std::filesystem::file_size(m_file), 16u);
  }
  std::string problem;
  EXPECT_FALSE(GameClockFile::Open(m_dir / "no-folder" / "game-clock", GameClockFile::Access::ReadWrite, &problem));
  EXPECT_NE(problem.find("cannot open"), std::string::npos) << problem;
}

// The later of the wall clock and the last run's end plus the time away wins: wall + 360 and 86400
// s away give wall + 86760, while wall - 86400 + 3600 is still behind the wall clock. With no last
// run, the time away is added to the wall clock.
TEST(GameClockStart, ARunStartsNoEarlierThanTheWallClockOrTheLastRunsEndPlusTheTimeAway) {
  const double wall = 1800000000.0;
  struct Case {
    const char* what;
    std::optional<double> lastEnd;
    double away;
    // When set, it overrides the other values, even if it lies before the wall clock.
    std::optional<double> startAt;
    double expected;
  };
  const Case cases[] = {
      {"a new folder", std::nullopt, 0.0, std::nullopt, wall},
      {"a new folder, away", std::nullopt, 3600.0, std::nullopt, wall + 3600.0},
      {"the last run ended ahead of the wall clock", wall + 360.0, 0.0, std::nullopt, wall + 360.0},
      {"the last run ended long ago", wall - 86400.0, 0.0, std::nullopt, wall},
      {"away a day after a run ahead of the wall", wall + 360.0, 86400.0, std::nullopt, wall + 86760.0},
      {"away an hour after a run a day ago", wall - 86400.0, 3600.0, std::nullopt, wall},
      {"set outright", wall + 360.0, 0.0, wall - 7200.0, wall - 7200.0},
      {"a negative time away counts as none", wall + 10.0, -500.0, std::nullopt, wall + 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(platform::StartOfRun(c.lastEnd, wall, c.away, c.startAt), c.expected);
  }
}

// The loopback services' reader of the file reads what the game's writer stores, as it stores it.
TEST_F(GameClockFileTest, TheServicesFollowWhatTheGameStores) {
  const auto clock = GameClockFile::Open(m_file, GameClockFile::Access::ReadWrite);
  ASSERT_TRUE(clock);
  clock->Store(1900000000.5);
  loopback::LinkGameClock(m_file);
  EXPECT_EQ(loopback::WorldMilliseconds(), 1900000000500);
  clock->Store(1900000360.0);
  EXPECT_EQ(loopback::WorldSeconds(), 1900000360);
}

// A wait on the game's clock lasts game time: in a fixed-step run its frames decide, not the wall
// clock, however fast or slow they run.
TEST(EngineTime, AWaitOnTheGamesClockLastsTheGameTimeOfTheFixedStep) {
  platform::Engine engine;
  engine.Advance(0.1);
  platform::Task<void> wait = platform::WaitEngineRealtime(std::chrono::milliseconds(2000));
  int frames = 0;
  while (!wait.IsCompleted() && frames < 100) {
    engine.Advance(0.1);
    ++frames;
  }
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 22) << "2 s of 0.1 s frames, polled once a frame";
  // A long wall-clock pause between frames moves nothing.
  platform::Task<void> second = platform::WaitEngineRealtime(std::chrono::milliseconds(1000));
  // The sleep outlasts the 1 s wait in real time, but the two frames after it add only 0.2 s of
  // game time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  engine.Advance(0.1);
  engine.Advance(0.1);
  EXPECT_FALSE(second.IsCompleted());
  EXPECT_DOUBLE_EQ(platform::EngineUtcNow(), engine.clock().UtcNowSeconds());
}

TEST(EngineTime, ACanceledWaitEndsAsCanceled) {
  platform::Engine engine;
  platform::CancellationTokenSource cancel;
  platform::Task<void> wait = platform::WaitEngineRealtime(std::chrono::milliseconds(5000), cancel.Token(), "stopped");
  engine.Advance(0.1);
  cancel.Cancel();
  // Only 0.2 s of the 5 s have passed by the end of this frame, so the completion must come from
  // the cancel.
  engine.Advance(0.1);
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(wait.IsCompletedSuccessfully());
}

}  // namespace
