#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "platform/engine/Engine.h"

namespace {

using namespace std::chrono;
using ashvale::DateTicks;
using ashvale::DateTimeExtensions;
using ashvale::DateTimeUtils;
using ashvale::LocalDateTime;
using ashvale::QVDate;
using ashvale::UtcDateTime;

// Only the server offset and the dirty flag matter to the clock.
class FakeTimerService final : public ashvale::ITimerService {
 public:
  double delta = 0.0;
  bool dirty = true;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return dirty; }
  void AddTimer(ashvale::TimerData, ashvale::TimerStart) override {}
  std::optional<ashvale::TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, ashvale::TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return delta; }
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow(); }
};

platform::EngineOptions At(double utc, std::int64_t offset = 0) {
  platform::EngineOptions options;
  options.utcStart = utc;
  options.utcOffsetSeconds = offset;
  return options;
}

UtcDateTime Utc(double seconds) {
  return UtcDateTime(DateTimeUtils::FromSeconds(seconds));
}
LocalDateTime Local(double seconds) {
  return LocalDateTime(DateTimeUtils::FromSeconds(seconds));
}

class QVDateTest : public ::testing::Test {
 protected:
  void SetUp() override { QVDate::InvalidateCache(); }
  void TearDown() override {
    QVDate::DetachTimerService(&service);
    QVDate::InvalidateCache();
  }
  FakeTimerService service;
};

TEST_F(QVDateTest, SyncedTimeIsComputedOncePerFrame) {
  platform::Engine engine(At(1'700'000'000.0));
  engine.Advance(0.1);
  const std::int64_t first = QVDate::CurrentUnixTimeInS_Synced();
  EXPECT_EQ(first, 1'700'000'000);
  engine.clock().SetUtcNowSeconds(1'700'000'500.0);
  EXPECT_EQ(QVDate::CurrentUnixTimeInS_Synced(), first) << "same frame, same value";
  engine.Advance(0.1);
  EXPECT_EQ(QVDate::CurrentUnixTimeInS_Synced(), 1'700'000'500);
}

TEST_F(QVDateTest, SyncedTimeAddsTheServerOffsetAndTheZoneOffset) {
  constexpr double kUtc = 1'700'000'000.25;
  const std::int64_t withoutService = [&] {
    platform::Engine engine(At(kUtc));
    return QVDate::CurrentUnixTimeInS_Synced();
  }();
  QVDate::InvalidateCache();
  service.delta = 30.0;
  QVDate::AttachTimerService(&service);
  {
    platform::Engine engine(At(kUtc));
    EXPECT_EQ(QVDate::CurrentUnixTimeInS_Synced(), withoutService + 30);
    EXPECT_FALSE(QVDate::IsSynced());
    service.dirty = false;
    EXPECT_TRUE(QVDate::IsSynced());
  }
  QVDate::InvalidateCache();
  service.delta = 0.0;
  {
    // At UTC+8 the clock runs 8 hours ahead of the true Unix time.
    platform::Engine engine(At(kUtc, 8 * 3600));
    EXPECT_EQ(QVDate::CurrentUnixTimeInS_Synced() - DateTimeUtils::GetCurrentEpochSeconds(), 28800);
  }
  QVDate::DetachTimerService(&service);
  EXPECT_FALSE(QVDate::IsSynced());
}

TEST_F(QVDateTest, DailyBoundaryOfTheSyncedClockFallsAtLocalMidnight) {
  // 2024-03-09 15:59:59 UTC is 23:59:59 at UTC+8.
  constexpr double kUtc = 1'709'999'999.0;
  ASSERT_EQ(sys_days{year{2024} / March / 9} + hours{15} + minutes{59} + seconds{59},
            sys_seconds{seconds{static_cast<std::int64_t>(kUtc)}});
  platform::Engine engine(At(kUtc, 8 * 3600));
  engine.Advance(0.0);
  const auto dayOf = [] { return floor<days>(QVDate::FromUnixTime(QVDate::CurrentUnixTimeInS_Synced())); };
  EXPECT_EQ(dayOf(), sys_days{year{2024} / March / 9});
  engine.Advance(1.0);
  EXPECT_EQ(dayOf(), sys_days{year{2024} / March / 10}) << "local midnight has passed";
  // The true UTC date is still the 9th.
  EXPECT_EQ(floor<days>(QVDate::UtcNow()), sys_days{year{2024} / March / 9});
}

TEST_F(QVDateTest, ConversionsRoundAsEachOneSays) {
  struct Case {
    double seconds;
    std::int64_t gameUnixTime;  // DateTimeExtensions::ToUnixTime: nearest, halves to even
    std::int64_t epochSeconds;  // ToEpochSeconds: rounded down
    std::int64_t qvUnixTime;    // QVDate::ToUnixTime: cut towards zero
  };
  const Case cases[] = {
      {0.5, 0, 0, 0},
      {1.5, 2, 1, 1},
      {2.5, 2, 2, 2},
      {2.6, 3, 2, 2},
      {0.0, 0, 0, 0},
      {-0.5, 0, -1, 0},
      {-1.5, -2, -2, -1},
      {-2.5, -2, -3, -2},
      {-86400.4, -86400, -86401, -86400},
      {1'700'000'000.7, 1'700'000'001, 1'700'000'000, 1'700'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(DateTimeExtensions::ToUnixTime(Utc(c.seconds)), c.gameUnixTime);
    EXPECT_EQ(DateTimeExtensions::ToEpochSeconds(Utc(c.seconds)), c.epochSeconds);
    EXPECT_EQ(QVDate::ToUnixTime(Utc(c.seconds)), c.qvUnixTime);
    EXPECT_EQ(QVDate::TotalSeconds(Utc(c.seconds)), c.qvUnixTime);
    EXPECT_EQ(QVDate::ToUnixTime(Local(c.seconds)), c.qvUnixTime) << "the kind is not converted";
  }
}

TEST_F(QVDateTest, LocalDatesAreConvertedOnlyByTheGameConversion) {
  platform::Engine engine(At(0.0, 8 * 3600));
  const LocalDateTime local = Local(1'000'000.0);
  EXPECT_EQ(DateTimeExtensions::ToUnixTime(local), 1'000'000 - 28800);
  EXPECT_EQ(QVDate::ToUnixTime(local), 1'000'000);
  // Through ToUnixTime and back: a UTC date with the same wall-clock reading, to the second.
  const UtcDateTime back = QVDate::FromUnixTime(QVDate::ToUnixTime(Local(1'000'000.9)));
  EXPECT_EQ(back, UtcDateTime(seconds{1'000'000}));
  EXPECT_EQ(DateTimeUtils::FromEpochSeconds(-5), UtcDateTime(seconds{-5}));
}

TEST_F(QVDateTest, FromUnixTimeIsHeldToTheDateRange) {
  EXPECT_EQ(QVDate::FromUnixTime(INT64_MAX), UtcDateTime(ashvale::JsonDate::kMax));
  EXPECT_EQ(QVDate::FromUnixTime(INT64_MIN), UtcDateTime(ashvale::JsonDate::kMin));
}

}  // namespace
