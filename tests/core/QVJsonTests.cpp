/*
 * Pins down the JSON layer from both ends: the exact text written for records and dates, and what
 * is read back from good and bad input. Records list their members in a JsonFields tuple, which
 * drives both writing and reading. Failures do not throw out of QVJson or JsonExtensions; the
 * caller gets an empty optional or a default value, and the failure is reported or logged without
 * the input text. Tests of failures therefore install a counting error backend or a log capture
 * before making the call. JsonDate is tested directly as well, since its range and precision
 * limits decide which records can be written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/JsonDate.h"
#include "core/JsonExtensions.h"
#include "core/QVJson.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using namespace std::chrono;

// Goes into the JSON as its number, so changing a value changes the stored format.
enum class TimerStatus { Idle = 0, Running = 1, Done = 2 };

struct Reward {
  std::string item;
  int amount = 0;
  // The order of this tuple is the order in the written text, and the strings are the keys; a
  // member left out here would not be written or read.
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"item", &Reward::item}, JsonField{"amount", &Reward::amount}};
  }
};

// Declared out of alphabetical order on purpose.
struct Sample {
  std::string ID;
  std::optional<system_clock::time_point> ActivationTime;
  float RemainingTime = 0;
  double Duration = 0;
  TimerStatus Status = TimerStatus::Idle;
  bool RemoteSyncFlag = false;
  // 64-bit whole numbers have to pass through without becoming a double, which is exact only up to
  // 2^53.
  std::int64_t Big = 0;
  std::optional<std::string> Note;
  std::vector<Reward> Rewards;
  std::map<std::string, int> Counts;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"ID", &Sample::ID},
                      JsonField{"ActivationTime", &Sample::ActivationTime},
                      JsonField{"RemainingTime", &Sample::RemainingTime},
                      JsonField{"Duration", &Sample::Duration},
                      JsonField{"Status", &Sample::Status},
                      JsonField{"RemoteSyncFlag", &Sample::RemoteSyncFlag},
                      JsonField{"Big", &Sample::Big},
                      JsonField{"Note", &Sample::Note},
                      JsonField{"Rewards", &Sample::Rewards},
                      JsonField{"Counts", &Sample::Counts}};
  }
};

// A record extending another one lists the base members first.
struct BonusReward : Reward {
  std::string source = "none";
  static constexpr auto JsonFields() {
    // The base tuple is reused, not copied, so a member added to Reward shows up here too, ahead
    // of source.
    return std::tuple_cat(Reward::JsonFields(), std::tuple{JsonField{"source", &BonusReward::source}});
  }
};

// A value record whose failure result is a record of zeros.
struct GiftPayload {
  int gold = 0;
  int gems = 0;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"gold", &GiftPayload::gold}, JsonField{"gems", &GiftPayload::gems}};
  }
};

// The cast drops whatever the system clock cannot hold. Fractions in round-trip tests are
// multiples of 100 ns, so that the seven digits of the text lose nothing.
system_clock::time_point At(int y, unsigned m, unsigned d, int h, int mi, int s, nanoseconds fraction = {}) {
  return time_point_cast<system_clock::duration>(sys_days{year{y} / m / d} + hours{h} + minutes{mi} + seconds{s} +
                                                 fraction);
}

// Collects the messages sent to the crash reporter while it lives. The callback captures this, so
// a copied or moved counter would leave it pointing at the wrong object; copying is deleted, and
// that also rules out an implicit move.
class ReportCounter {
 public:
  ReportCounter() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) {
      m_reports.push_back(message);
    };
    // Installed last, once both callbacks are set; the optional is what allows building it in the
    // constructor body.
    errorBackend.emplace(std::move(backend));
  }
  ReportCounter(const ReportCounter&) = delete;
  ReportCounter& operator=(const ReportCounter&) = delete;
  const std::vector<std::string>& Reports() const { return m_reports; }

 private:
  std::vector<std::string> m_reports;
  // Must stay declared after m_reports: members are destroyed in reverse order, so the backend
  // holding the callback goes before the vector it writes to.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// Values sit where a writer tends to slip: a non-ASCII letter, a float with no exact binary form,
// 2^53 + 1, which a double would round to 9007199254740992, and map keys inserted out of order.
// Note stays unset to produce a null.
Sample MakeSample() {
  Sample sample;
  sample.ID = "timer_ä";
  sample.ActivationTime = At(2024, 3, 9, 14, 5, 7, nanoseconds{123456700});
  sample.RemainingTime = 0.1f;
  sample.Duration = 3600;
  sample.Status = TimerStatus::Running;
  sample.RemoteSyncFlag = true;
  sample.Big = 9007199254740993LL;
  sample.Rewards = {{"coin", 5}, {"gem", 1}};
  sample.Counts = {{"b", 2}, {"a", 1}};
  return sample;
}

// The float has to print as 0.1, not as its widened value 0.10000000149..., and a whole double
// keeps its ".0". Map keys come out sorted because std::map holds them that way, while record
// members keep their declared order.
TEST(QVJsonTest, WritesDeclaredOrderNullsAndIsoDates) {
  EXPECT_EQ(QVJson::Serialize(MakeSample()).value(),
            R"({"ID":"timer_ä","ActivationTime":"2024-03-09T14:05:07.1234567Z","RemainingTime":0.1,"Duration":3600.0,)"
            R"("Status":1,"RemoteSyncFlag":true,"Big":9007199254740993,"Note":null,)"
            R"("Rewards":[{"item":"coin","amount":5},{"item":"gem","amount":1}],"Counts":{"a":1,"b":2}})");
  EXPECT_EQ(QVJson::Serialize(BonusReward{{"key", 2}, "event"}).value(),
            R"({"item":"key","amount":2,"source":"event"})");
}

TEST(QVJsonTest, RecordsRoundTrip) {
  const Sample sample = MakeSample();
  const auto text = QVJson::Serialize(sample);
  ASSERT_TRUE(text);
  // Reading into an optional tells a failure apart from a record that merely holds defaults.
  const auto back = QVJson::Deserialize<std::optional<Sample>>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ID, sample.ID);
  EXPECT_EQ(back->ActivationTime, sample.ActivationTime);
  EXPECT_EQ(back->RemainingTime, sample.RemainingTime);
  EXPECT_EQ(back->Status, TimerStatus::Running);
  EXPECT_EQ(back->Big, sample.Big);
  EXPECT_FALSE(back->Note);
  ASSERT_EQ(back->Rewards.size(), 2u);
  EXPECT_EQ(back->Rewards[1].item, "gem");
  EXPECT_EQ(back->Counts, sample.Counts);
  // Writing the result again also covers the members not compared one by one, such as Duration and
  // RemoteSyncFlag.
  EXPECT_EQ(QVJson::Serialize(*back), text);
}

// "AMOUNT" fills amount, and the unknown "extra" is skipped together with its nested object. None
// of this counts as a failure, hence the empty report list at the end.
TEST(QVJsonTest, ReadsByNameIgnoringCaseKeepsDefaultsAndSkipsUnknownKeys) {
  ReportCounter reports;
  const auto bonus = QVJson::Deserialize<BonusReward>(R"({"AMOUNT":7,"extra":{"x":[1,2]},"item":null})");
  EXPECT_EQ(bonus.amount, 7);
  EXPECT_EQ(bonus.item, "");        // null clears a text
  EXPECT_EQ(bonus.source, "none");  // absent: the default stays
  // The offset is taken off to reach UTC: 16:05:07 at +02:00 is 14:05:07.
  const auto sample = QVJson::Deserialize<Sample>(R"({"Note":"hi","ActivationTime":"2024-03-09T16:05:07+02:00"})");
  EXPECT_EQ(sample.Note, "hi");
  EXPECT_EQ(sample.ActivationTime, At(2024, 3, 9, 14, 5, 7));
  EXPECT_TRUE(reports.Reports().empty());
}

TEST(QVJsonTest, FailuresGiveTheDefaultAndExactlyOneReport) {
  struct Case {
    const char* name;
    const char* json;
  };
  const Case cases[] = {
      {"malformed", R"({"ID":"secret-token-123)"},       {"empty text", ""},
      {"wrong member type", R"({"Big":"many"})"},        {"null number", R"({"Duration":null})"},
      {"bad date", R"({"ActivationTime":"yesterday"})"}, {"not an object", "[1,2,3]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh counter per case, so the count of one belongs to this input alone.
    ReportCounter reports;
    EXPECT_FALSE(QVJson::Deserialize<std::optional<Sample>>(c.json));
    ASSERT_EQ(reports.Reports().size(), 1u);
    // The malformed case holds a recognisable text; a parser message that quotes its input would
    // carry it into the report.
    EXPECT_EQ(reports.Reports()[0].find("secret-token"), std::string::npos) << reports.Reports()[0];
  }

  ReportCounter reports;
  // gold is valid and comes first, yet the result has 0 for it: one bad member discards the whole
  // record, so callers do not see a half-filled one.
  const auto gift = QVJson::Deserialize<GiftPayload>(R"({"gold":5,"gems":"x"})");
  EXPECT_EQ(gift.gold, 0);
  EXPECT_EQ(gift.gems, 0);
  EXPECT_EQ(reports.Reports().size(), 1u);
  EXPECT_FALSE(QVJson::Deserialize<std::optional<Sample>>("null"));  // JSON null is no record, not a failure
  EXPECT_EQ(reports.Reports().size(), 1u);
}

// Counts whole seconds, so it can hold years beyond 9999, which the date text cannot, and beyond
// 2262, where a 64-bit count of nanoseconds since 1970 ends.
struct Expiry {
  sys_seconds at{};
  static constexpr auto JsonFields() { return std::tuple{JsonField{"at", &Expiry::at}}; }
};

TEST(QVJsonTest, UnwritableValuesGiveNoneAndOneReport) {
  ReportCounter reports;
  // A text that is not UTF-8 is no unwritable value: each malformed sequence is written as U+FFFD.
  EXPECT_EQ(QVJson::Serialize(Reward{"\xC3(", 1}), "{\"item\":\"\xEF\xBF\xBD(\",\"amount\":1}");
  // The year field has four digits, so the year 10000 has no text form.
  EXPECT_FALSE(QVJson::Serialize(Expiry{sys_days{year{10000} / 1 / 1}}));
  // Nested: the failure inside an array element must unwind without leaking the parts built.
  const std::vector<Expiry> expiries{Expiry{sys_days{year{2024} / 1 / 1}}, Expiry{sys_days{year{10000} / 1 / 1}}};
  EXPECT_FALSE(QVJson::Serialize(expiries));
  // The array adds a single report, although its failure starts inside an element.
  EXPECT_EQ(reports.Reports().size(), 2u);

  // A date the text can hold but a nanosecond clock cannot.
  EXPECT_FALSE(QVJson::Deserialize<std::optional<Sample>>(R"({"ActivationTime":"2300-01-01T00:00:00Z"})"));
  EXPECT_EQ(reports.Reports().size(), 3u);
  // The same text that failed above reads here, because the member's own type sets the limit, not
  // the date parser.
  EXPECT_EQ(QVJson::Deserialize<Expiry>(R"({"at":"2300-01-01T00:00:00Z"})").at, sys_days{year{2300} / 1 / 1});
}

TEST(QVJsonTest, PlainMapsAndValues) {
  const std::map<std::string, std::string> files{{"1", "{}"}, {"2", "x"}};
  const auto text = QVJson::Serialize(files);
  // The value "{}" stays a quoted string and is not embedded as an object.
  EXPECT_EQ(text, R"({"1":"{}","2":"x"})");
  EXPECT_EQ((QVJson::Deserialize<std::map<std::string, std::string>>(*text)), files);
}

// Every integer kind a record declares: plain, wide, small unsigned, an enumeration, optional and
// in a list.
enum class Tier : std::uint8_t { Low = 0, High = 200 };
// The defaults differ from what the readable cases below supply, so a member that was silently
// skipped would show in the checks.
struct Counters {
  int count = -1;
  std::int64_t wide = -1;
  std::uint16_t small = 1;
  // Its limits come from the underlying type: 200 fits in eight unsigned bits, 256 is refused.
  Tier tier = Tier::Low;
  std::optional<int> maybe;
  std::vector<int> list;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"count", &Counters::count}, JsonField{"wide", &Counters::wide},
                      JsonField{"small", &Counters::small}, JsonField{"tier", &Counters::tier},
                      JsonField{"maybe", &Counters::maybe}, JsonField{"list", &Counters::list}};
  }
};

// A number read into an integer member goes through the one checked reader: a whole number in
// range reads (also written as a double), a fraction or a number outside the member's range is
// refused naming the member and the fault, never the value, and nothing is cut or wrapped.
TEST(QVJsonTest, IntegerMembersReadWholeNumbersInRangeOnlyAndNameTheMemberOtherwise) {
  struct Case {
    const char* json;
    const char* error;  // empty: reads
  };
  // The first two rows read, the second with whole numbers in floating form: 6.5e4 is 65000, 2e2
  // is 200 and -0.0 is zero. The others probe the edges, such as -2147483649, one below the 32-bit
  // minimum, and 9.3e18, just above the 64-bit maximum of about 9.22e18. A bad list element is
  // reported under the name of the list, without its index.
  const Case cases[] = {
      {R"({"count":7,"wide":-9007199254740993,"small":65535,"tier":200,"maybe":3,"list":[1,2]})", ""},
      {R"({"count":7.0,"wide":1e15,"small":6.5e4,"tier":2e2,"maybe":-0.0,"list":[1.0]})", ""},
      {R"({"count":2.5})", R"(member "count": the number is not a whole number)"},
      {R"({"count":-0.5})", R"(member "count": the number is not a whole number)"},
      {R"({"count":1e10})", R"(member "count": the number is outside the range of a 32-bit integer)"},
      {R"({"count":-2147483649})", R"(member "count": the number is outside the range of a 32-bit integer)"},
      {R"({"wide":9.3e18})", R"(member "wide": the number is outside the range of a 64-bit integer)"},
      {R"({"wide":123456.25})", R"(member "wide": the number is not a whole number)"},
      {R"({"small":-1})", R"(member "small": the number is outside the range of an unsigned 16-bit integer)"},
      {R"({"small":65536})", R"(member "small": the number is outside the range of an unsigned 16-bit integer)"},
      {R"({"tier":256})", R"(member "tier": the number is outside the range of an unsigned 8-bit integer)"},
      {R"({"tier":1.5})", R"(member "tier": the number is not a whole number)"},
      {R"({"maybe":4.25})", R"(member "maybe": the number is not a whole number)"},
      {R"({"list":[1,2.5]})", R"(member "list": the number is not a whole number)"},
      {R"({"list":[1,-1e300]})", R"(member "list": the number is outside the range of a 32-bit integer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Goes below QVJson on purpose: get throws the JsonValueError to the test, whereas QVJson
    // would turn it into a report and an empty result.
    const auto json = OrderedJson::parse(c.json);
    if (*c.error == '\0') {
      const auto read = json.get<Counters>();
      // Both readable rows carry count 7 and tier 200, so one set of checks serves them.
      EXPECT_EQ(read.count, 7);
      EXPECT_EQ(read.tier, Tier::High);
      EXPECT_TRUE(read.maybe);
      EXPECT_FALSE(read.list.empty());
      continue;
    }
    try {
      (void)json.get<Counters>();
      // Reached when get returns, which means a value that should be refused was accepted.
      ADD_FAILURE() << "read";
    } catch (const JsonValueError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
  // A failed record reports once and gives none, as every other failure.
  ReportCounter reports;
  EXPECT_FALSE(QVJson::Deserialize<std::optional<Counters>>(R"({"count":2.5})"));
  EXPECT_EQ(reports.Reports().size(), 1u);
}

// Works in ticks of 100 ns, ten million to the second, and skips the cast to the system clock that
// At makes. That lets it build years 1 and 9999.
JsonDate::Time TimeAt(int y, unsigned m, unsigned d, int h, int mi, int s, JsonDate::Ticks fraction = {}) {
  return sys_days{year{y} / m / d} + hours{h} + minutes{mi} + seconds{s} + fraction;
}

// The fraction is padded to seven digits and then loses its trailing zeros: 5000000 ticks give
// ".5", 12345 give ".0012345", and zero gives no fraction at all. Times before 1970 are negative
// counts, so the 1969 case fails if the split into seconds and fraction rounds towards zero
// instead of down.
TEST(JsonDateTest, FormatsUpToSevenFractionDigitsAndZ) {
  using Ticks = JsonDate::Ticks;
  const std::pair<JsonDate::Time, const char*> cases[] = {
      {TimeAt(2024, 3, 9, 14, 5, 7), "2024-03-09T14:05:07Z"},
      {TimeAt(2024, 3, 9, 14, 5, 7, Ticks{5000000}), "2024-03-09T14:05:07.5Z"},
      {TimeAt(1999, 12, 31, 23, 59, 59, Ticks{12345}), "1999-12-31T23:59:59.0012345Z"},
      {TimeAt(1, 1, 1, 0, 0, 0), "0001-01-01T00:00:00Z"},
      {TimeAt(9999, 12, 31, 23, 59, 59, Ticks{9999999}), "9999-12-31T23:59:59.9999999Z"},
      {TimeAt(1969, 12, 31, 23, 59, 59, Ticks{1}), "1969-12-31T23:59:59.0000001Z"},
  };
  for (const auto& [time, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonDate::Format(time), text);
  }
  // The writable range is years 1 to 9999; the two calls sit just outside it, one second before
  // year 1 and at the start of year 10000.
  EXPECT_FALSE(JsonDate::Format(TimeAt(10000, 1, 1, 0, 0, 0)));
  EXPECT_FALSE(JsonDate::Format(TimeAt(0, 12, 31, 23, 59, 59)));
  // A clock finer than a tick loses what is below it.
  Sample fine;
  // 199 ns is 1.99 ticks and must come out as one tick, cut rather than rounded to two.
  fine.ActivationTime = At(1970, 1, 1, 0, 0, 0, nanoseconds{199});
  // 56 characters reach exactly to the closing quote of the date, leaving the later members out of
  // the comparison.
  EXPECT_EQ(QVJson::Serialize(fine).value().substr(0, 56),
            R"({"ID":"","ActivationTime":"1970-01-01T00:00:00.0000001Z")");
}

// A time without a zone is taken as UTC. Offsets are subtracted, so 15:35:07+01:30 and
// 09:05:07-05:00 both mean 14:05:07. Up to nine fraction digits are accepted and cut to seven; ten
// are refused.
TEST(JsonDateTest, ParsesZoneFormsAndRejectsEverythingElse) {
  const auto base = TimeAt(2024, 3, 9, 14, 5, 7);
  const std::pair<const char*, JsonDate::Time> good[] = {
      {"2024-03-09T14:05:07Z", base},
      {"2024-03-09T14:05:07", base},
      {"2024-03-09T15:35:07+01:30", base},
      {"2024-03-09T09:05:07-05:00", base},
      {"2024-03-09T14:05:07.123456789Z", base + JsonDate::Ticks{1234567}},
      {"2024-03-09T14:05:07.1Z", base + milliseconds{100}},
  };
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonDate::Parse(text), expected);
  }
  // The last entry looks valid, but taking off its hour lands in year 0, outside the range. The
  // others break the calendar, the clock or the exact layout, including an offset without a colon
  // and trailing text.
  for (const char* bad : {"", "2024-03-09", "2024-02-30T00:00:00Z", "2024-03-09T24:00:00Z", "2024-03-09T14:05:07.Z",
                          "2024-03-09T14:05:07.1234567890Z", "2024-03-09T14:05:07+0100", "2024-03-09 14:05:07Z",
                          "2024-03-09T14:05:07Zjunk", "0000-01-01T00:00:00Z", "0001-01-01T00:30:00+01:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(JsonDate::Parse(bad));
  }
}

TEST(JsonExtensionsTest, FailuresAreLoggedWithoutTheText) {
  testing_support::LogCapture log;
  // The closing quote and brace are missing, which makes the text malformed after 28 characters;
  // the log may state that length but not the content.
  EXPECT_FALSE((JsonExtensions::Deserialize<std::optional<Reward>>(R"({"item":"sessionToken=abc123)")));
  EXPECT_EQ(log.Count("Unable to deserialize json string (28 characters, not shown)"), 1);
  EXPECT_EQ(log.Count("abc123"), 0);

  // A text that is not UTF-8 is written, with U+FFFD in place of the bad byte; a value that cannot
  // be written at all is logged by its type.
  EXPECT_EQ(JsonExtensions::Serialize(Reward{"\xFF", 1}), "{\"item\":\"\xEF\xBF\xBD\",\"amount\":1}");
  EXPECT_FALSE(JsonExtensions::Serialize(Expiry{sys_days{year{10000} / 1 / 1}}));
  const auto errors = log.Messages(platform::LogType::Error);
  // Two errors from three failing or odd calls: the replaced byte logs nothing, so the second
  // entry belongs to Expiry.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].rfind("Unable to serialize object type ", 0), 0u);
  EXPECT_NE(errors[1].find("Expiry"), std::string::npos);
  EXPECT_EQ(log.Messages(platform::LogType::Exception).size(), 2u);  // each error is followed by its exception

  EXPECT_EQ(JsonExtensions::Deserialize<Reward>(R"({"item":"a","amount":3})").amount, 3);
}

}  // namespace
}  // namespace ashvale
