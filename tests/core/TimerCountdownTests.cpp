/*
 * Checks the countdown Timer by its arithmetic, without an engine or a clock. A timer holds the
 * time left and the length it started from; Update takes seconds off the first, and the resets,
 * percentages and clamping work from the second. A timer built from a range also keeps that range
 * and draws a new length from it on Reset. The last test takes this state through a save record
 * and its JSON form and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "core/QVJson.h"
#include "core/Timer.h"

namespace {

using ashvale::RangeF;
using ashvale::SaveData_Timer;
using ashvale::Timer;
using ashvale::TimerClamp;

TEST(TimerTest, UpdatesClampAtTheEndsOnlyWhenAsked) {
  Timer clamped(10.0f);
  clamped.Update(4.0f, TimerClamp::Yes);
  // 10 - 4 - 7 would be -1, and the clamp stops it at 0. The unclamped timer below keeps the -1,
  // and both count as done.
  clamped.Update(7.0f, TimerClamp::Yes);
  EXPECT_FLOAT_EQ(clamped.TimeLeft(), 0.0f);
  EXPECT_TRUE(clamped.Done());

  Timer free(10.0f);
  free.Update(4.0f);
  free.Update(7.0f, TimerClamp::No);
  EXPECT_FLOAT_EQ(free.TimeLeft(), -1.0f);
  EXPECT_TRUE(free.Done());
  EXPECT_FALSE(free.Going());

  Timer back(10.0f);
  back.TimeTravelTo(8.0f);
  // A negative step gives time back. 8 + 5 is 13, which the clamp cuts to the length of 10; the
  // next step is unclamped and reaches 15.
  back.Update(-5.0f, TimerClamp::Yes);
  EXPECT_FLOAT_EQ(back.TimeLeft(), 10.0f);
  back.Update(-5.0f);
  EXPECT_FLOAT_EQ(back.TimeLeft(), 15.0f);
}

TEST(TimerTest, LengthChangesAndResets) {
  Timer timer(10.0f);
  timer.TimeTravelTo(8.0f);
  // A shorter length pulls the time left down with it, from 8 to 5, while the longer length below
  // leaves 8 as it is.
  timer.SetOriginalTime(5.0f);
  EXPECT_FLOAT_EQ(timer.TimeLeft(), 5.0f);
  EXPECT_FLOAT_EQ(timer.OriginalTime(), 5.0f);

  Timer longer(10.0f);
  longer.TimeTravelTo(8.0f);
  longer.SetOriginalTime(20.0f);
  EXPECT_FLOAT_EQ(longer.TimeLeft(), 8.0f);
  // All of these follow from the new length of 20: 8 / 20 is 0.4, inverting gives 20 - 8 = 12, and
  // a quarter is 5.
  EXPECT_FLOAT_EQ(longer.PercentLeft(), 0.4f);
  EXPECT_FLOAT_EQ(longer.PercentElapsed(), 0.6f);
  longer.Invert();
  EXPECT_FLOAT_EQ(longer.TimeLeft(), 12.0f);
  longer.ResetToPercent(0.25f);
  EXPECT_FLOAT_EQ(longer.TimeLeft(), 5.0f);
  longer.AddTime(1.5f);
  EXPECT_FLOAT_EQ(longer.Time(), 6.5f);
  longer.Reset();
  EXPECT_FLOAT_EQ(longer.TimeLeft(), 20.0f);

  EXPECT_FLOAT_EQ(Timer().TimeLeft(), Timer::k_defaultTimerTime);
  EXPECT_FLOAT_EQ(Timer(1, 30, 15).TimeLeft(), 5415.0f);
  EXPECT_EQ(Timer::GetSeconds(1, 30, 15), 5415);
  // 5415 s is 90 minutes and 15 seconds, and the rest is cut off.
  EXPECT_EQ(Timer::GetMinutes(1, 30, 15), 90);
  EXPECT_EQ(Timer::GetMinutes(0, 0, 119), 1);
  EXPECT_EQ(Timer(2.5f).ToString(), "Timer: 2.5");
}

TEST(TimerTest, RangeTimersDrawANewLengthOnEveryReset) {
  // A fixed seed makes the drawn lengths the same on every run.
  ashvale::Globals::SeedRandom(1234);
  Timer timer(5.0f, 10.0f);
  ASSERT_TRUE(timer.TimeRange().has_value());
  bool changed = false;
  float previous = timer.OriginalTime();
  for (int i = 0; i < 20; ++i) {
    EXPECT_GE(timer.OriginalTime(), 5.0f);
    EXPECT_LE(timer.OriginalTime(), 10.0f);
    EXPECT_FLOAT_EQ(timer.TimeLeft(), timer.OriginalTime());
    timer.Update(1.0f);
    timer.Reset();
    changed = changed || timer.OriginalTime() != previous;
    previous = timer.OriginalTime();
  }
  EXPECT_TRUE(changed);

  Timer plain(3.0f);
  // With both ends equal, the drawn length can only be 7.
  plain.Set(RangeF(7.0f, 7.0f));
  EXPECT_FLOAT_EQ(plain.TimeLeft(), 7.0f);
  EXPECT_FALSE(plain.TimeRange().has_value()) << "Set(range) does not keep the range";
}

TEST(TimerTest, SaveRecordKeepsTheTimeAndTheRange) {
  Timer ranged(RangeF(2.0f, 4.0f));
  // 1.25 lies below the range, so a restored timer that drew a new length instead of reading the
  // record would be noticed.
  ranged.TimeTravelTo(1.25f);
  const SaveData_Timer record = ranged.GetSaveDataObject();
  EXPECT_TRUE(record.m_exists_timeRange);
  EXPECT_FLOAT_EQ(record.m_timeRange.Min, 2.0f);
  EXPECT_FLOAT_EQ(record.m_timeRange.Max, 4.0f);

  // Through its JSON form and back.
  const auto json = ashvale::QVJson::Serialize(record);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->substr(0, 32), R"({"m_timeLeft":1.25,"m_originalTi)");
  const auto read = ashvale::QVJson::Deserialize<std::optional<SaveData_Timer>>(*json);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, record);
  const Timer restored(*read);
  EXPECT_FLOAT_EQ(restored.TimeLeft(), 1.25f);
  EXPECT_FLOAT_EQ(restored.OriginalTime(), ranged.OriginalTime());
  ASSERT_TRUE(restored.TimeRange().has_value());
  EXPECT_EQ(*restored.TimeRange(), RangeF(2.0f, 4.0f));

  Timer plain(9.0f);
  EXPECT_FALSE(plain.GetSaveDataObject().m_exists_timeRange);
  plain.InitFromSaveData(nullptr);
  EXPECT_FLOAT_EQ(plain.TimeLeft(), 9.0f) << "a null record changes nothing";
}

}  // namespace
