/*
 * Checks that a timer, a float range, a time stamp, a string-to-int dictionary and a vector keep
 * their values in stored form. A record is exported, sent through ThroughJson and imported again,
 * or written and read as bytes by ThroughBinary, and the result is compared with the record it
 * began as. Fixture files pin the byte layout, so a change made alike in writer and reader still
 * fails. The other tests feed incomplete input and check whether the target falls back to
 * defaults, stays as it was or is cleared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/TimeStamp.h"
#include "core/Timer.h"
#include "save/QVSyncObject.h"
#include "save/SyncData_Timer.h"
#include "save/SyncData_Vector3.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_DictionaryStringInt.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::LogCapture;

// A file that cannot be opened is reported by name and gives an empty vector. The check is EXPECT
// because a fatal gtest assertion cannot be used in a function that returns a value.
Bytes Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords" / name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The record passed through JSON text, as a save file holds it.
QVSyncObject ThroughJson(const QVSyncObject& data) {
  return QVSyncObject(data.WriteToJson());
}

// A failed read reports its message and hands back a default T, so the caller's comparison still
// runs without taking a value from a failed result.
template <class T>
T ThroughBinary(const T& record) {
  QVBinaryResult<Bytes> bytes = WriteBinaryRecord(record);
  EXPECT_TRUE(bytes.Ok());
  QVBinaryResult<T> back = ReadBinaryRecord<T>(bytes.Value());
  EXPECT_TRUE(back.Ok()) << (back.Ok() ? "" : back.Error().message);
  return back.Ok() ? back.Value() : T{};
}

// These values are also the content of timer_v1_range.bin, which two tests compare with this
// timer. Changing a number here means changing the fixture too.
SaveData_Timer RangedTimer() {
  SaveData_Timer timer;
  timer.m_timeLeft = 12.5f;
  timer.m_originalTime = 30.0f;
  timer.m_exists_timeRange = true;
  timer.m_timeRange = SaveData_RangeF(RangeF(20.0f, 40.0f));
  return timer;
}

TEST(SmallRecordsTest, TimerSurvivesBothFormsWithAndWithoutItsRange) {
  SaveData_Timer plain;
  plain.m_timeLeft = -0.25f;
  plain.m_originalTime = 3600.0f;
  for (const SaveData_Timer& timer : {plain, RangedTimer()}) {
    // The flag tells the two timers apart in a failure message: false is the plain one, true the
    // ranged one.
    SCOPED_TRACE(timer.m_exists_timeRange);
    EXPECT_EQ(SyncData_Timer::Import(ThroughJson(SyncData_Timer::Export(timer))), timer);
    EXPECT_EQ(ThroughBinary(timer), timer);
  }
  // A timer without a range exports no range key at all, and Import reads the missing key as "no
  // range" instead of filling in a default one.
  const QVSyncObject exported = SyncData_Timer::Export(plain);
  EXPECT_FALSE(exported.ContainsKey(SyncData_Timer::TimeRange));
  EXPECT_FALSE(SyncData_Timer::Import(exported).m_exists_timeRange);
}

TEST(SmallRecordsTest, TimerBinaryFormMatchesTheFixtureBytes) {
  EXPECT_EQ(WriteBinaryRecord(RangedTimer()).Value(), Fixture("timer_v1_range.bin"));
  const QVBinaryResult<SaveData_Timer> plain = ReadBinaryRecord<SaveData_Timer>(Fixture("timer_v1_plain.bin"));
  ASSERT_TRUE(plain.Ok());
  EXPECT_EQ(plain.Value().m_timeLeft, 3.0f);
  EXPECT_EQ(plain.Value().m_originalTime, 5.0f);
  EXPECT_FALSE(plain.Value().m_exists_timeRange);
  // A timer live object built back from the record keeps its range.
  const Timer live(ReadBinaryRecord<SaveData_Timer>(Fixture("timer_v1_range.bin")).Value());
  ASSERT_TRUE(live.TimeRange().has_value());
  EXPECT_EQ(live.TimeRange()->Max, 40.0f);
}

TEST(SmallRecordsTest, VersionZeroRecordsKeepTheirDefaults) {
  // The same bytes are read as three record types. Each read succeeds and yields a default record,
  // so version 0 counts as valid input that carries no fields.
  const Bytes version0 = Fixture("timer_v0.bin");
  EXPECT_EQ(ReadBinaryRecord<SaveData_Timer>(version0).Value(), SaveData_Timer{});
  EXPECT_EQ(ReadBinaryRecord<SaveData_RangeF>(version0).Value(), SaveData_RangeF{});
  EXPECT_EQ(ReadBinaryRecord<SaveData_TimeStamp>(version0).Value(), SaveData_TimeStamp{});
}

TEST(SmallRecordsTest, TimeStampAfter2038SurvivesBothFormsExactly) {
  // 2040-01-01T00:00:00Z, beyond both the signed and the unsigned 32-bit range edges.
  const SaveData_TimeStamp stamp{2208988800u};
  const QVSyncObject exported = SyncData_TimeStamp::Export(stamp);
  // The seconds are written as a decimal string, not as a JSON number. A reader that holds numbers
  // as doubles is exact only up to 2^53, while the string keeps all 64 bits.
  EXPECT_EQ(exported.WriteToJson(), R"({"0":"2208988800"})");
  EXPECT_EQ(SyncData_TimeStamp::Import(ThroughJson(exported)), stamp);
  EXPECT_EQ(ThroughBinary(stamp), stamp);
  EXPECT_EQ(ReadBinaryRecord<SaveData_TimeStamp>(Fixture("timestamp_v1_2040.bin")).Value(), stamp);

  // The upper limit, 18446744073709551615, would round to 2^64 on a detour through a double, so
  // this value shows that neither form takes one.
  const SaveData_TimeStamp largest{UINT64_MAX};
  EXPECT_EQ(SyncData_TimeStamp::Import(ThroughJson(SyncData_TimeStamp::Export(largest))), largest);
  EXPECT_EQ(ThroughBinary(largest), largest);
  EXPECT_EQ(TimeStamp(SyncData_TimeStamp::Import(SyncData_TimeStamp::Export(stamp))).Value(), 2208988800u);
}

TEST(SmallRecordsTest, TimeStampImportOfAMissingOrDamagedValueIsZero) {
  // No value and a value that is not a number both give 0 without an exception, so m_timestamp
  // alone does not tell them from a stored zero.
  EXPECT_EQ(SyncData_TimeStamp::Import(QVSyncObject()).m_timestamp, 0u);
  EXPECT_EQ(SyncData_TimeStamp::Import(QVSyncObject(R"({"0":"soon"})")).m_timestamp, 0u);
}

TEST(SmallRecordsTest, RangeSurvivesBothForms) {
  SaveData_RangeF range;
  range.Min = -1.5f;
  range.Max = 2.25f;
  EXPECT_EQ(SyncData_RangeF::Import(ThroughJson(SyncData_RangeF::Export(range))), range);
  EXPECT_EQ(ThroughBinary(range), range);
  EXPECT_EQ(ReadBinaryRecord<SaveData_RangeF>(Fixture("rangef_v1.bin")).Value(), range);
  EXPECT_EQ(SyncData_RangeF::Import(QVSyncObject()), SaveData_RangeF{});
}

TEST(SmallRecordsTest, VectorReadsFloatsAndWholeNumbersAlike) {
  const SyncData_Vector3 written = SyncData_Vector3::Migrate(1.5f, -2.0f, 0.0f);
  // Whole floats are written without a fraction, -2.0f as -2, so the reader meets whole numbers in
  // its own output and has to turn them back into floats.
  EXPECT_EQ(written.WriteToJson(), R"({"x":1.5,"y":-2,"z":0})");
  const platform::Vector3 back = SyncData_Vector3(ThroughJson(written)).ToVector3();
  EXPECT_EQ(back.x, 1.5f);
  EXPECT_EQ(back.y, -2.0f);
  EXPECT_EQ(back.z, 0.0f);

  // The y member is left out on purpose: a missing component reads as 0 and does not disturb its
  // neighbours.
  const platform::Vector3 whole = SyncData_Vector3(QVSyncObject(R"({"x":3,"z":-7})")).ToVector3();
  EXPECT_EQ(whole.x, 3.0f);
  EXPECT_EQ(whole.y, 0.0f);
  EXPECT_EQ(whole.z, -7.0f);
}

TEST(SmallRecordsTest, TruncatedRecordGivesTheErrorAndLeavesTheTargetAsItWas) {
  const SaveData_Timer before = RangedTimer();
  const Bytes full = Fixture("timer_v1_range.bin");
  const Bytes truncated = Fixture("timer_truncated.bin");
  // The truncated fixture is shown to be a prefix of the full one, which makes it one of the
  // lengths the loop below goes through.
  ASSERT_EQ(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(truncated.size())), truncated);
  // Each cut from 0 bytes to one short of the full record must end in EndOfStream. Later cuts
  // already contain the time left, so a reader that stored fields while reading would overwrite
  // the 99 set below. The target may change only after the whole record has been read.
  for (std::size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    SaveData_Timer target;
    target.m_timeLeft = 99.0f;
    const QVBinaryStatus status = ReadBinaryRecordInto(std::span(full.data(), length), target);
    ASSERT_FALSE(status.Ok());
    EXPECT_EQ(status.Error().code, QVBinaryErrorCode::EndOfStream);
    EXPECT_EQ(target.m_timeLeft, 99.0f);
    EXPECT_FALSE(target.m_exists_timeRange);
  }
  // The uncut bytes are read last, to show that the failures above came from the missing bytes and
  // not from the fixture.
  SaveData_Timer target;
  ASSERT_TRUE(ReadBinaryRecordInto(full, target).Ok());
  EXPECT_EQ(target, before);
}

TEST(SmallRecordsTest, DictionaryRoundTripKeepsInsertionOrder) {
  SaveData_DictionaryStringInt record;
  // The keys are set out of alphabetical order, so a sorted container would give apple, stone,
  // wood and fail the text comparison below.
  record.Dictionary.Set("wood", 3);
  record.Dictionary.Set("apple", -1);
  record.Dictionary.Set("stone", 2147483647);
  const QVSyncObject exported = record.Export();
  // Keys go under "0" and values under "1", each numbered by position. Position 1 pairs "apple"
  // with -1, so both lists must keep the same order.
  EXPECT_EQ(exported.WriteToJson(), R"({"0":{"0":"wood","1":"apple","2":"stone"},"1":{"0":3,"1":-1,"2":2147483647}})");

  LogCapture log;
  const SaveData_DictionaryStringInt back(ThroughJson(exported));
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(back.Keys, (std::vector<std::string>{"wood", "apple", "stone"}));
  EXPECT_EQ(back.Values, (std::vector<std::int32_t>{3, -1, 2147483647}));
  EXPECT_EQ(back.Export(), exported);
  EXPECT_EQ(back.FileID(), "");
  EXPECT_EQ(back.CloudSavePriority(), CloudSavePriority::None);
}

TEST(SmallRecordsTest, DictionaryWithMismatchedCountsImportsNothing) {
  SaveData_DictionaryStringInt record;
  record.Dictionary.Set("kept", 5);
  LogCapture log;
  // Two keys stand against one value. The import is refused as a whole: "a" is not paired with 1,
  // and the entry set before stays.
  record.Import(QVSyncObject(R"({"0":{"0":"a","1":"b"},"1":{"0":1}})"));
  EXPECT_TRUE(log.Contains("SaveData_Dictionary import failed, mismatch key-value counts"));
  EXPECT_EQ(record.Dictionary.Count(), 1);
  EXPECT_EQ(record.Dictionary["kept"], 5);

  // The constructor meets the same refusal, but has no earlier content to keep and ends up empty.
  const SaveData_DictionaryStringInt fresh(QVSyncObject(R"({"0":{"0":"a","1":"b"},"1":{"0":1}})"));
  EXPECT_EQ(fresh.Dictionary.Count(), 0);
}

TEST(SmallRecordsTest, DictionaryDuplicateKeyTakesTheLaterValue) {
  LogCapture log;
  // Counts match here, two keys and two values, so the import goes ahead. The second "a" replaces
  // 1 with 2, leaving one entry and one log line about the override.
  const SaveData_DictionaryStringInt record(QVSyncObject(R"({"0":{"0":"a","1":"a"},"1":{"0":1,"1":2}})"));
  EXPECT_EQ(record.Dictionary.Count(), 1);
  EXPECT_EQ(record.Dictionary["a"], 2);
  EXPECT_EQ(log.Count("duplicate key in SaveData_Dictionary a, value overridden"), 1);
}

TEST(SmallRecordsTest, DictionaryImportOfAnEmptyObjectClearsIt) {
  SaveData_DictionaryStringInt record;
  record.Dictionary.Set("old", 1);
  // An empty object holds zero keys and zero values, which is no mismatch. Unlike the refused
  // import above, it replaces the content, and "old" is gone.
  record.Import(QVSyncObject());
  EXPECT_EQ(record.Dictionary.Count(), 0);
  EXPECT_TRUE(record.Keys.empty());
}

}  // namespace
}  // namespace ashvale
