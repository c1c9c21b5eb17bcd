/*
 * Checks TimeStamp, a moment kept in whole seconds since 1970, against an engine whose clock the
 * tests set and move. The fixture builds a fresh engine for each test, and stamps made without a
 * clock read their now from the engine built last. Stamps are made from an offset to now, from a
 * clock or from a save record, then read back as a value, a countdown, an elapsed time or a count
 * of due cycles. Time moves only where a test calls Advance or sets a clock, so exact seconds can
 * be expected.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/TimeStamp.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using ashvale::TimeStamp;

constexpr double kNow = 1'700'000'000.6;  // "now" is 1'700'000'000: cut towards zero
constexpr std::uint64_t kNowSeconds = 1'700'000'000;

class TimeStampTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.utcStart = kNow;
    options.utcOffsetSeconds = 3600;  // the stamp ignores the zone
    return options;
  }
  platform::Engine engine{Options()};

  // The constructor counts forward from now, so the sign is turned: Ago(100) lies 100 s back, and
  // Ago(-15) lies 15 s ahead.
  static TimeStamp Ago(std::int64_t seconds) { return TimeStamp(-seconds); }
};

TEST_F(TimeStampTest, NowIsTheDeviceUtcClockInWholeSeconds) {
  EXPECT_EQ(TimeStamp::GetUnixEpochSeconds(), kNowSeconds);
  EXPECT_EQ(TimeStamp::Current().Value(), kNowSeconds);
  EXPECT_EQ(static_cast<std::uint64_t>(TimeStamp()), kNowSeconds);
}

// A stamp taken on a given engine clock reads that clock, cut as the device's now is, whichever
// engine runs last.
TEST_F(TimeStampTest, NowOnAClockReadsThatClockInWholeSeconds) {
  EXPECT_EQ(TimeStamp::NowOn(engine.clock()).Value(), kNowSeconds);
  platform::EngineOptions other;
  other.utcStart = 1'600'000'000.9;
  // From here on this engine answers Current(), while NowOn(engine.clock()) must still read the
  // first one.
  platform::Engine later{other};
  EXPECT_EQ(TimeStamp::NowOn(engine.clock()).Value(), kNowSeconds);
  EXPECT_EQ(TimeStamp::NowOn(later.clock()).Value(), 1'600'000'000u);
  EXPECT_EQ(TimeStamp::Current().Value(), 1'600'000'000u);
  later.clock().SetUtcNowSeconds(-5.0);
  EXPECT_EQ(TimeStamp::NowOn(later.clock()).Value(), 0u) << "a clock before 1970 reads 0";
}

TEST_F(TimeStampTest, AppointmentsCountDueCyclesAndMoveToTheNextOccurrence) {
  struct Case {
    std::int64_t secondsAgo;
    std::int64_t cycle;
    std::int64_t cycles;
    std::int64_t movedToFromNow;  // where MakeCurrent leaves the stamp, relative to now
  };
  // With a cycle of 30, a stamp 100 s old came due 100, 70, 40 and 10 s ago, which makes 4 cycles,
  // and the next occurrence is 20 s ahead. A stamp at exactly now counts as due once.
  const Case cases[] = {
      {100, 30, 4, 20},                                    // three whole cycles and one more that came due
      {60, 30, 3, 30},                                     // exactly on an occurrence: a full cycle ahead
      {0, 30, 1, 30},   {29, 30, 1, 1}, {-15, 30, 0, 15},  // in the future: nothing due, left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secondsAgo << " s ago, cycle " << c.cycle);
    TimeStamp counted = Ago(c.secondsAgo);
    EXPECT_EQ(counted.Appointment_GetElapsedCycles(c.cycle, TimeStamp::MakeCurrent::No), c.cycles);
    EXPECT_EQ(counted.Value(), static_cast<std::uint64_t>(static_cast<std::int64_t>(kNowSeconds) - c.secondsAgo));

    TimeStamp moved = Ago(c.secondsAgo);
    EXPECT_EQ(moved.Appointment_GetElapsedCycles(c.cycle, TimeStamp::MakeCurrent::Yes), c.cycles);
    EXPECT_EQ(moved.Value(), kNowSeconds + c.movedToFromNow);
    EXPECT_EQ(moved.SecondsLeft(), c.movedToFromNow);
  }
}

TEST_F(TimeStampTest, CycleLengthBelowOneIsRefused) {
  testing_support::LogCapture capture;
  TimeStamp stamp = Ago(100);
  EXPECT_EQ(stamp.Appointment_GetElapsedCycles(0, TimeStamp::MakeCurrent::Yes), 0);
  stamp.Appointment_MakeCurrent(-30);
  EXPECT_EQ(stamp.Value(), kNowSeconds - 100);
  // One line comes from each of the two refused calls, and neither moved the stamp.
  EXPECT_EQ(capture.Count("cycle length below 1"), 2);
}

TEST_F(TimeStampTest, HappenedWithinCountsBackFromNowAndNeverForward) {
  EXPECT_TRUE(Ago(3600).HappenedWithin_Hours(1));
  EXPECT_FALSE(Ago(3601).HappenedWithin_Hours(1));
  EXPECT_FALSE(Ago(-1).HappenedWithin_Hours(1000));
  EXPECT_TRUE(Ago(0).HappenedWithin_Hours(0));
  EXPECT_TRUE(Ago(86400).HappenedWithin_Days(1));
  EXPECT_FALSE(Ago(86401).HappenedWithin_Days(1));
  // INT64_MAX days do not fit in 64 bits once multiplied by 86400, so the limit must not come from
  // that plain product.
  EXPECT_TRUE(Ago(5).HappenedWithin_Days(INT64_MAX)) << "no overflow";
}

TEST_F(TimeStampTest, CountdownFromNowGoesAndThenIsDone) {
  const TimeStamp stamp(90);
  EXPECT_EQ(stamp.SecondsLeft(), 90);
  EXPECT_TRUE(stamp.Going());
  EXPECT_FALSE(stamp.Done());
  // The stamp is const and stays put; only the clock moves. After 89 s one second is left, and
  // after 90 s the difference is 0, which already counts as done.
  engine.Advance(89.0);
  EXPECT_EQ(stamp.SecondsLeft(), 1);
  EXPECT_FALSE(stamp.Done());
  engine.Advance(1.0);
  EXPECT_TRUE(stamp.Done());
  EXPECT_FALSE(stamp.Going());
  engine.Advance(20.0);
  EXPECT_EQ(stamp.SecondsLeft(), -20);
  EXPECT_EQ(TimeStamp::GetElapsedSecondsSince(stamp), 20);
}

TEST_F(TimeStampTest, ElapsedSecondsAreTheDifferenceOfTheLow32Bits) {
  // The true difference is -(2^32 + 7). Its low 32 bits, read as a signed number, give -7, so the
  // 2^32 drops out.
  const TimeStamp far(ashvale::SaveData_TimeStamp{kNowSeconds + (std::uint64_t{1} << 32) + 7});
  EXPECT_EQ(TimeStamp::GetElapsedSecondsSince(far), -7);
  // A damaged record far in the future is still simply in the future.
  const TimeStamp damaged(ashvale::SaveData_TimeStamp{UINT64_MAX});
  // The call may move the stamp it is made on, so it needs a copy that is not const.
  TimeStamp copy = damaged;
  EXPECT_EQ(copy.Appointment_GetElapsedCycles(30, TimeStamp::MakeCurrent::Yes), 0);
  EXPECT_FALSE(damaged.HappenedWithin_Hours(1));
}

TEST_F(TimeStampTest, SaveRecordCarriesTheStamp) {
  const TimeStamp stamp(45);
  const ashvale::SaveData_TimeStamp record = stamp.GetSaveDataObject();
  EXPECT_EQ(record.m_timestamp, kNowSeconds + 45);
  EXPECT_EQ(TimeStamp(record).Value(), stamp.Value());
  TimeStamp other;
  other.InitFromSaveData(record);
  EXPECT_EQ(other.Value(), kNowSeconds + 45);
}

}  // namespace
