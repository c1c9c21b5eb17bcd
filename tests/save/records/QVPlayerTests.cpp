// The rewarded-video windows of the player object: a window begins with its first video and, once
// its minutes have passed, the next video starts a new one.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "save/records/QVPlayer.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

constexpr QVPlayer::FileTime kMinute = QVPlayer::kTicksPerMinute;
// 2024-01-01 00:00 UTC as a file time.
constexpr QVPlayer::FileTime kStart = 133'485'408'000'000'000;
// The default window of both counters, in minutes.
constexpr int kWindow = 1440;

class ReportRecorder {
 public:
  ReportRecorder() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { messages.push_back(message); };
    errorBackend.emplace(std::move(backend));
  }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;
  std::vector<std::string> messages;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST(QVPlayerWindows, BothCountersCountWithinTheirWindowAndStartAgainWithTheFirstVideoAfterIt) {
  struct Counter {
    const char* name;
    void (QVPlayer::*increment)(QVPlayer::FileTime);
    std::int32_t QVPlayer::*count;
    QVPlayer::FileTime QVPlayer::*start;
  };
  for (const Counter& c : {Counter{"chalice", &QVPlayer::IncrementRvChaliceCount, &QVPlayer::rvChaliceWatchCount,
                                   &QVPlayer::rvChaliceWatchTime},
                           Counter{"dragon sleep", &QVPlayer::IncrementRvDragonSleepCount,
                                   &QVPlayer::rvDragonSleepWatchCount, &QVPlayer::rvDragonSleepWatchTime}}) {
    SCOPED_TRACE(c.name);
    QVPlayer player;
    // The stored start 0 (1601) is long over: the first video opens a window at its own time.
    (player.*c.increment)(kStart);
    EXPECT_EQ(player.*c.count, 1);
    EXPECT_EQ(player.*c.start, kStart);
    // Inside the window the count goes on and the window keeps its start.
    (player.*c.increment)(kStart + (kWindow - 1) * kMinute);
    EXPECT_EQ(player.*c.count, 2);
    EXPECT_EQ(player.*c.start, kStart);
    // At its end the window is over: the video counts as the first of a new window.
    (player.*c.increment)(kStart + kWindow * kMinute);
    EXPECT_EQ(player.*c.count, 1);
    EXPECT_EQ(player.*c.start, kStart + kWindow * kMinute);
  }
}

TEST(QVPlayerWindows, TheResetCheckZeroesOnlyAnEndedWindowAndKeepsItsStart) {
  QVPlayer player;
  player.rvChaliceWatchCount = 2;
  player.rvChaliceWatchTime = kStart;
  player.rvDragonSleepWatchCount = 3;
  player.rvDragonSleepWatchTime = kStart;
  player.ResetRvChaliceCount(kStart + 10 * kMinute);
  player.ResetRvDragonSleepCount(kStart + kWindow * kMinute);
  EXPECT_EQ(player.rvChaliceWatchCount, 2);
  EXPECT_EQ(player.rvDragonSleepWatchCount, 0);
  EXPECT_EQ(player.rvDragonSleepWatchTime, kStart);
  player.ForceResetChaliceCount();
  EXPECT_EQ(player.rvChaliceWatchCount, 0);
}

TEST(QVPlayerWindows, AStartThatIsNoDateIsReportedAndCountsAsOver) {
  struct Case {
    QVPlayer::FileTime start;
    bool reported;
  };
  for (const Case& c :
       {Case{-1, true}, Case{QVPlayer::kMaxFileTime + 1, true}, Case{0, false}, Case{QVPlayer::kMaxFileTime, false}}) {
    SCOPED_TRACE(std::to_string(c.start));
    ReportRecorder reports;
    const bool expired = QVPlayer::IsTimerExpired(c.start, kWindow, kStart);
    EXPECT_EQ(reports.messages.size(), c.reported ? 1u : 0u);
    // The latest date is in the future; everything else is over.
    EXPECT_EQ(expired, c.start != QVPlayer::kMaxFileTime);
  }
}

TEST(QVPlayerWindows, NowIsTheDevicesUtcClockAsAFileTime) {
  platform::Engine engine{platform::EngineOptions{.dataDir = {}, .contentDir = {}, .utcStart = 1'704'067'200.0}};
  EXPECT_EQ(QVPlayer::CurrentFileTimeUtc(), kStart);
  QVPlayer player;
  player.IncrementRvChaliceCount();
  EXPECT_EQ(player.rvChaliceWatchTime, kStart);
}

}  // namespace
}  // namespace ashvale
