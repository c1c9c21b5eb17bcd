/*
 * Checks the texts made from times and the term table that supplies their words. Timer, TimeStamp
 * and TimeFormatUtils split a time into units and ask TermTable for each unit's text, in the
 * current language or through an installed translator. The table is shared state that loads on
 * first use, so the fixture hides it behind terms of its own, and the order of loading, choosing a
 * language and reading matters within a test. Other tests feed the table good and broken JSON and
 * read the captured log, since a refused table shows itself by a false result and one error line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/TermTable.h"
#include "core/TimeFormatUtils.h"
#include "core/TimeStamp.h"
#include "core/Timer.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"

namespace {

using namespace std::chrono;
using ashvale::LeadingZeros;
using ashvale::TermTable;
using ashvale::TimeFormatUtils;
using ashvale::Timer;
using ashvale::TimeSpan;
using ashvale::ZeroValues;

// The built-in term table, read from the content folder on first use.
class TimeTextTest : public ::testing::Test {
 protected:
  // The content folder lets the first term lookup find the built-in table, and the fixed start
  // time makes the epoch and relative results exact.
  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.utcStart = 1'700'000'000.0;
    return options;
  }
  // Members are built in order and destroyed in reverse, so the test's own terms are in place
  // before the engine starts and outlast it.
  testing_support::OwnTerms ownTerms;
  platform::Engine engine{Options()};
};

TEST_F(TimeTextTest, CountdownTextsFollowTheRoundUpAndPaddingRules) {
  struct Case {
    double seconds;
    LeadingZeros zeros;
    int sections;
    ZeroValues removeZeros;
    const char* text;
  };
  constexpr auto N = LeadingZeros::No;
  constexpr auto Y = LeadingZeros::Yes;
  constexpr auto K = ZeroValues::Keep;
  constexpr auto R = ZeroValues::Remove;
  // The sections count limits how many units are shown. If hours or minutes come last because of
  // that limit, the unit goes up by one: 3725 s is 1h 2m 5s, so two sections give 1h 3m and one
  // gives 2h. The step is taken with nothing left over too, so 7200 s reads 3h and 540 s reads
  // 10m. Seconds are not raised: 59 s with one section stays 59s. Leading zeros pad minutes and
  // seconds, but the hour stays 1h, and hours run past 24 instead of turning into days.
  const Case cases[] = {
      {3725, N, 3, K, "1h 2m 5s"},   {3725, N, 2, K, "1h 3m"},  // the second unit is rounded up
      {3725, N, 1, K, "2h"},                                    // the largest unit is rounded up
      {7200, N, 1, K, "3h"},                                    // also at an exact hour
      {3600, N, 3, R, "1h"},         {3605, N, 3, R, "1h 5s"},  {3660, N, 3, R, "1h 1m"}, {3600, N, 3, K, "1h 0m 0s"},
      {3605, Y, 3, K, "1h 00m 05s"}, {3605, Y, 2, K, "1h 01m"}, {65, Y, 3, K, "01m 05s"}, {65, Y, 1, K, "02m"},
      {65, N, 1, K, "2m"},           {540, Y, 1, K, "10m"},  // no leading zero at 10
      {480, Y, 1, K, "09m"},         {120, N, 3, R, "2m"},      {120, N, 3, K, "2m 0s"},  {59, N, 1, K, "59s"},
      {59, Y, 2, K, "59s"},          {59, N, 3, K, "59s"},      {5, Y, 3, K, "05s"},      {0, N, 3, K, "0s"},
      {-65, N, 3, K, "1m 5s"},   // the sign is dropped
      {65.9, N, 3, K, "1m 5s"},  // the fraction is cut off
      {90061, N, 3, K, "25h 1m 1s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.sections << " sections");
    EXPECT_EQ(Timer::GetDisplayString(c.seconds, c.zeros, c.sections, c.removeZeros), c.text);
  }
  EXPECT_EQ(Timer::GetDisplayString(3725.0, LeadingZeros::No), "1h 2m 5s");
  EXPECT_EQ(Timer::GetDisplayString(3600.0, LeadingZeros::No, ZeroValues::Remove), "1h");
  // Without arguments the timer shows three sections, and with one section it rounds up as the
  // static call does.
  EXPECT_EQ(Timer(3725.0f).GetDisplayString(), "1h 2m 5s");
  EXPECT_EQ(Timer(3725.0f).GetDisplayString(1), "2h");
  EXPECT_EQ(ashvale::TimeStamp(65).GetDisplayStringOfCountdown(LeadingZeros::Yes, 3), "01m 05s");
}

// The overload for a TimeSpan follows other rules than the one for plain seconds: days are a unit
// of their own, and parts beyond the section count are cut off, so 3h 59m 59s in one section stays
// 3h.
TEST_F(TimeTextTest, UnitFormatTextsShowTheSpansOwnParts) {
  struct Case {
    TimeSpan span;
    int sections;
    const char* text;
  };
  const Case cases[] = {
      {days{2} + hours{3} + minutes{4} + seconds{5}, 1, "2d"},
      {days{2} + hours{3} + minutes{4} + seconds{5}, 2, "2d 3h"},
      {days{2} + hours{3} + minutes{4} + seconds{5}, 3, "2d 3h 4m"},
      {hours{3} + minutes{59} + seconds{59}, 1, "3h"},  // not rounded up
      {hours{3} + minutes{4} + seconds{5}, 2, "3h 4m"},
      {hours{3} + minutes{4} + seconds{5}, 3, "3h 4m 5s"},
      {minutes{4} + seconds{5}, 1, "4m"},
      {minutes{4} + seconds{5}, 2, "4m 5s"},
      {seconds{5}, 3, "5s"},
      {milliseconds{900}, 3, "0s"},
      {-seconds{30}, 3, "0s"},
  };
  // A negative span reads 0s here, while the overload for plain seconds drops the sign and shows
  // -65 as 1m 5s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Timer::GetDisplayString(c.span, c.sections), c.text);
  }
}

TEST_F(TimeTextTest, TwoUnitElapsedAndRemainingTexts) {
  // At most the two largest units appear: 90061 s is 1 day, 1 hour, 1 minute and 1 second, and the
  // last two are left out.
  EXPECT_EQ(TimeFormatUtils::Get2DigitsTimeFromSeconds(90061.0f), "1d 1h");
  EXPECT_EQ(TimeFormatUtils::Get2DigitsTimeFromSeconds(3599.0f), "59m 59s");
  EXPECT_EQ(TimeFormatUtils::Get2DigitsTimeFromSeconds(3600.0f), "1h 0m");
  EXPECT_EQ(TimeFormatUtils::Get2DigitsTimeFromSeconds(0.4f), "0s");
  // 59.9996 s is 59999.6 ms, which rounds to 60000 ms and so crosses into the minute. The 0.4 s
  // above is 400 ms and still shows no whole second.
  EXPECT_EQ(TimeFormatUtils::Get2DigitsTimeFromSeconds(59.9996f), "1m 0s") << "to the nearest millisecond";

  struct Case {
    TimeSpan span;
    const char* text;
  };
  // Only the largest unit is named, cut to a whole number, with the singular form for one: 90 s is
  // 1 minute ago. Less than a minute, or a time still to come, reads as Just now.
  const Case elapsed[] = {
      {seconds{30}, "Just now"},
      {-hours{5}, "Just now"},
      {seconds{90}, "1 minute ago"},
      {minutes{2}, "2 minutes ago"},
      {minutes{59} + seconds{59}, "59 minutes ago"},
      {hours{1} + minutes{30}, "1 hour ago"},
      {hours{23}, "23 hours ago"},
      {hours{25}, "1 day ago"},
      {days{3} + hours{23}, "3 days ago"},
  };
  for (const Case& c : elapsed) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeFormatUtils::AsElapsed(c.span), c.text);
  }
  // Hours take in the days here, so 1 day and 2 hours become 26h. The seconds are shown only when
  // there are no hours, and a span already past reads 0s.
  const Case remaining[] = {
      {days{1} + hours{2} + minutes{5}, "26h 5m"},
      {hours{1}, "1h 0m"},
      {minutes{59} + seconds{7}, "59m 7s"},
      {seconds{59}, "59s"},
      {-seconds{59}, "0s"},
  };
  for (const Case& c : remaining) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeFormatUtils::AsTimeRemaining(c.span), c.text);
  }

  EXPECT_EQ(TimeFormatUtils::GetEpochTimeInMs(), 1'700'000'000'000);
  // The result is now minus the given time, so a moment 90 s in the past gives plus 90 s.
  EXPECT_EQ(TimeFormatUtils::GetRelative(ashvale::UtcDateTime(seconds{1'700'000'000 - 90})), seconds{90});
}

TEST_F(TimeTextTest, TermsFollowTheCurrentLanguageAndFallBack) {
  // Asking for the language does not load the table, so it is still empty here. The first Get
  // loads it and with it sets the default language, which is why these three lines must keep their
  // order.
  EXPECT_EQ(TermTable::CurrentLanguage(), "");
  EXPECT_EQ(TermTable::Get("Script/Time_Abbreviation_Hours"), "h");
  EXPECT_EQ(TermTable::CurrentLanguage(), "en");
  ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
  EXPECT_EQ(Timer::GetDisplayString(3725.0, LeadingZeros::No), "1时 2分 5秒");
  EXPECT_EQ(TimeFormatUtils::AsTimeRemaining(minutes{3} + seconds{4}), "3分钟 4秒");
  EXPECT_EQ(TimeFormatUtils::AsElapsed(hours{2}), "2小时前");
  // A code the table does not list is refused, and the language chosen before stays.
  EXPECT_FALSE(TermTable::SetLanguage("xx"));
  EXPECT_EQ(TermTable::CurrentLanguage(), "zh-CN");

  // A term missing in the current language reads in the default one; an unknown term as its key.
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages":["en","zh-CN"],"terms":{"Script/Time_Abbreviation_Hours":{"en":"h"},
          "Script/Time_Second_Unit":{"en":"{0} s {1}"}}})",
      "test"));
  // The new table lists zh-CN, so the choice survives the reload even though no term in it has a
  // zh-CN text. The Get below therefore has to fall back to en.
  EXPECT_EQ(TermTable::CurrentLanguage(), "zh-CN");
  testing_support::LogCapture capture;
  EXPECT_EQ(TermTable::Get("Script/Time_Abbreviation_Hours"), "h");
  EXPECT_EQ(TermTable::Get("Script/Nope"), "Script/Nope");
  // The second request for the same unknown key returns the key again but adds no second log line.
  EXPECT_EQ(TermTable::Get("Script/Nope"), "Script/Nope");
  EXPECT_EQ(capture.Count("Missing localisation term: Script/Nope"), 1);
  // A text asked in one language reads only that language's column, whatever language is current.
  EXPECT_EQ(TermTable::TryGetIn("Script/Time_Abbreviation_Hours", "en"), "h");
  EXPECT_FALSE(TermTable::TryGetIn("Script/Time_Abbreviation_Hours", "zh-CN")) << "no fall-back to the default";
  EXPECT_FALSE(TermTable::TryGetIn("Script/Nope", "en"));
  EXPECT_EQ(capture.Count("Missing localisation term: Script/Nope"), 1) << "asking in a language logs nothing";
  // A format that cannot be used gives the number alone, with an error line.
  EXPECT_EQ(TermTable::Format("Script/Time_Second_Unit", 7), "7");
  EXPECT_EQ(capture.Count("cannot be used"), 1);
}

TEST_F(TimeTextTest, ABrokenTermTableLeavesTheLoadedOneInPlace) {
  // This Get loads the built-in table, so there is a working one to keep when the loads below
  // fail.
  ASSERT_EQ(TermTable::Get("Script/Time_Abbreviation_Minutes"), "m");
  testing_support::LogCapture capture;
  // The 300 nested arrays sit under a key the table does not use, so the depth limit has to hold
  // for values that are otherwise passed over.
  const std::string tooDeep =
      R"({"languages":["en"],"terms":{},"x":)" + std::string(300, '[') + std::string(300, ']') + "}";
  struct Case {
    std::string text;
    const char* reason;  // what the error line says
  };
  // Several texts hold more than one fault, and the reason shows which check comes first: JSON
  // syntax, then the shape of "languages" and "terms", then the language codes, then the terms. So
  // a [5] in the languages is reported as a missing list when "terms" is an array. A repeated
  // "languages" key counts with its last value, here a plain string. In the last text term b is
  // named and c is not, as reading stops at the first bad term.
  const Case broken[] = {
      {"not json", "are not valid JSON"},
      {R"({"languages":["en"],"terms":{}} and more)", "are not valid JSON"},
      {R"({"languages":[5],"terms":{"a":{"en":5}})", "are not valid JSON"},  // cut short after its faults
      {tooDeep, "nested deeper than"},
      {R"([{"languages":["en"],"terms":{}}])", "need a non-empty \"languages\" list"},
      {R"({"languages":[],"terms":{}})", "need a non-empty \"languages\" list"},
      {R"({"languages":{"en":"English"},"terms":{}})", "need a non-empty \"languages\" list"},
      {R"({"languages":["en"]})", "need a non-empty \"languages\" list"},
      {R"({"languages":[5],"terms":[]})", "need a non-empty \"languages\" list"},
      {R"({"languages":["en"],"terms":{},"languages":"en"})", "need a non-empty \"languages\" list"},
      {R"({"languages":[""],"terms":{}})", "every language is a non-empty code"},
      {R"({"languages":[{"name":"English"}],"terms":{}})", "every language is a non-empty code"},
      {R"({"languages":[{"name":"English","code":["en"]}],"terms":{}})", "every language is a non-empty code"},
      {R"({"languages":["en",["de"]],"terms":{"a":"flat"}})", "every language is a non-empty code"},
      {R"({"languages":["en"],"terms":{"a":"flat"}})", "term \"a\" is not an object of texts by language"},
      {R"({"languages":["en"],"terms":{"a":["x"]}})", "term \"a\" is not an object of texts by language"},
      {R"({"languages":["en"],"terms":{"a":{"en":5}}})", "term \"a\", language \"en\" is not a text"},
      {R"({"languages":["en"],"terms":{"ok":{"en":"x"},"b":{"en":{"t":"x"}},"c":1}})",
       "term \"b\", language \"en\" is not a text"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.text.substr(0, 80));
    // One capture runs through all the cases, so each compares with the count before its own load.
    // Exactly one new line is allowed, even for a text with several faults.
    const std::size_t before = capture.Errors().size();
    EXPECT_FALSE(TermTable::LoadFromJson(c.text, "broken"));
    const std::vector<std::string> errors = capture.Errors();
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_NE(errors.back().find(c.reason), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("Localisation terms \"broken\""), std::string::npos) << errors.back();
  }
  EXPECT_EQ(TermTable::Get("Script/Time_Abbreviation_Minutes"), "m");
}

// A test's own terms hide the table, the language choice and the language state in use before them
// (an own table is not loaded until something loads it, even with the engine's resources at hand),
// and those come back whole when the own terms go.
TEST_F(TimeTextTest, OwnTermsHideTheOnesInUseBeforeAndGiveThemBackWhole) {
  // This loads into the fixture's own terms, which play the outer set that the inner one must
  // hide.
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages": ["en", "fr"], "terms": {"Script/Word": {"en": "outer", "fr": "dehors"}}})", "outer"));
  ASSERT_TRUE(TermTable::SetLanguage("fr"));
  // The runtime and the toolkit hold language state apart from the table, so each gets a value
  // that can be told from an empty one when it is hidden and given back.
  platform::LocalizationRuntime::SetCurrentLanguage("French", "fr");
  platform::LocalizationRuntime::MarkInitialized();
  platform::ToolkitLocalization::SetLanguage("Deutsch");
  {
    testing_support::OwnTerms inner;
    EXPECT_FALSE(TermTable::IsLoaded());
    EXPECT_TRUE(platform::LocalizationRuntime::TableLanguages().empty());
    EXPECT_FALSE(platform::LocalizationRuntime::IsInitialized());
    EXPECT_EQ(platform::LocalizationRuntime::CurrentLanguageCode(), "");
    EXPECT_EQ(platform::ToolkitLocalization::Language(), "");
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {"Script/Word": {"en": "inner"}}})", "inner"));
    EXPECT_EQ(TermTable::Get("Script/Word"), "inner");
    EXPECT_EQ(TermTable::CurrentLanguage(), "en");
    EXPECT_EQ(platform::LocalizationRuntime::TableLanguages().size(), 1u);
    // Changed inside the scope on purpose: reading fr after it shows that the outer state was put
    // back, not merely left untouched.
    platform::LocalizationRuntime::SetCurrentLanguage("English", "en");
  }
  EXPECT_EQ(TermTable::CurrentLanguage(), "fr");
  EXPECT_EQ(TermTable::Get("Script/Word"), "dehors");
  EXPECT_EQ(platform::LocalizationRuntime::LanguageOfCode("fr"), "fr");
  EXPECT_EQ(platform::LocalizationRuntime::TableLanguages().size(), 2u);
  EXPECT_TRUE(platform::LocalizationRuntime::IsInitialized());
  EXPECT_EQ(platform::LocalizationRuntime::CurrentLanguageCode(), "fr");
  EXPECT_EQ(platform::ToolkitLocalization::Language(), "Deutsch");
}

// A table reads as its text says, whatever else the text holds beside it: keys the table does not
// use (with values of any shape) are passed over, and a key given twice keeps its last value (a
// term given twice keeps its last texts only).
TEST_F(TimeTextTest, ATermTableReadsWhatItsTextSaysAndPassesOverTheRest) {
  // The json delimiter is needed because the name "Chinese (PRC)" contains a closing bracket
  // followed by a quote, which would end a plain raw string there.
  const char* table = R"json({
    "version": {"made": [1, {"by": ["x"]}], "on": null},
    "languages": ["en", {"code": "zh-CN", "note": {"a": [1]}, "name": "Chinese (PRC)"}],
    "terms": {
      "Script/Twice": {"en": "first", "zh-CN": "\u9f99 first"},
      "Script/Plain": {"en": "plain \"quoted\"", "en": "plain, last"},
      "Script/Twice": {"en": "second"},
      "Script/Empty": {}
    },
    "trailer": [true, false, 1.5e3]
  })json";
  testing_support::LogCapture capture;
  ASSERT_TRUE(TermTable::LoadFromJson(table, "mixed"));
  EXPECT_EQ(capture.Count("Localisation terms \"mixed\" give the term \"Script/Twice\" more than once"), 1);
  EXPECT_EQ(capture.Count("more than once"), 1) << "a language given twice within a term is not a repeated term";
  EXPECT_EQ(TermTable::Get("Script/Plain"), "plain, last");
  EXPECT_EQ(TermTable::Get("Script/Twice"), "second");
  // A term without texts is still a term: Has finds it, while TryGet has nothing to give.
  EXPECT_TRUE(TermTable::Has("Script/Empty"));
  EXPECT_FALSE(TermTable::TryGet("Script/Empty"));
  // Only the first Script/Twice had a zh-CN text. Were the two entries merged, this language would
  // show that text instead of falling back to the English "second".
  ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
  EXPECT_FALSE(TermTable::SetLanguage("Chinese (PRC)")) << "languages are set by their codes";
  EXPECT_EQ(TermTable::Get("Script/Twice"), "second") << "the first term's texts are gone, the default reads";
  EXPECT_EQ(TermTable::CurrentLanguage(), "zh-CN");
}

// The shipped table names each term once: a term given twice (as a merge of two changes can leave
// it) silently loses one of its texts.
TEST_F(TimeTextTest, TheShippedTermTableGivesEachTermOnce) {
  // Binary mode hands the bytes to the parser unchanged, without any newline conversion.
  std::ifstream file(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json", std::ios::binary);
  ASSERT_TRUE(file) << "the shipped term table";
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The capture must start before the load, as repeats are reported while the table is read.
  testing_support::LogCapture capture;
  ASSERT_TRUE(TermTable::LoadFromJson(text, "shipped"));
  EXPECT_EQ(capture.Count("more than once"), 0);
}

}  // namespace

namespace {

// The running game installs the localisation accessors as the translator: the time texts then read
// every term through them, a missing term included.
TEST_F(TimeTextTest, TimeTextsReadTheirTermsThroughTheInstalledTranslator) {
  // This translator knows one term and answers every other with an empty text. That sets the two
  // forms of 5 seconds apart: the span text uses the unit term and reads 5 sec, while the plain
  // seconds text uses an abbreviation term and keeps only its number.
  TermTable::SetTranslator([](std::string_view term) {
    return term == "Script/Time_Second_Unit" ? std::string("{0} sec") : std::string();
  });
  EXPECT_EQ(Timer::GetDisplayString(TimeSpan(seconds(5)), 1), "5 sec");
  EXPECT_EQ(Timer::GetDisplayString(5.0, LeadingZeros::No), "5");  // the seconds abbreviation reads empty
  EXPECT_EQ(TimeFormatUtils::AsElapsed(TimeSpan(seconds(10))), "");
  // A null translator sends the time texts back to the table, so the last line can compare them
  // with what TermTable itself formats.
  TermTable::SetTranslator(nullptr);
  EXPECT_EQ(Timer::GetDisplayString(TimeSpan(seconds(5)), 1), TermTable::Format("Script/Time_Second_Unit", 5));
}

}  // namespace
