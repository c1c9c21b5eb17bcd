/*
 * Follows a log call from the level check through formatting to the appender, and checks the tree
 * of named loggers that supplies the levels. A call has to pass the logger's effective threshold
 * before its text is formatted, and a trailing exception is split off from the format arguments.
 * Loggers obtained by name are shared objects, so the tests use category names of their own, put
 * changed levels back through a guard, or work on a detached logger. The replaced global
 * allocation operators serve one test but are in force for the whole test program.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/Logger.h"
#include "support/LogCapture.h"

// Counts heap allocations of the current thread while counting is on, to show that a call below the
// threshold allocates nothing. The replaced operators pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Both variables are thread-local, so allocations made by other threads during the measured loop
// do not disturb the count.
thread_local bool t_countAllocations = false;
thread_local int t_allocations = 0;
}  // namespace

// The default array form of new forwards here, so buffers from new[] are counted as well.
void* operator new(std::size_t size) {
  if (t_countAllocations) ++t_allocations;
  // malloc(0) may return null, which would look like a failure, so a request for 0 bytes asks for
  // 1.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
// The compiler may choose this sized form when it knows the object's size, so it has to release
// memory exactly as the unsized one does.
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace ashvale {
namespace {

using platform::LogType;
using testing_support::LogCapture;

// Matches the bracketed time by its shape only, for example [2024-05-01 13:45:10], because the
// tested lines carry the current time.
const std::string kTime = R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\])";

// Restores a logger's own level and appender after a test changes them.
class LoggerStateGuard {
 public:
  // The level is read once, here, so a guard must be created before the first SetLevel it is meant
  // to undo. The logger is held by reference and must outlive the guard.
  explicit LoggerStateGuard(Logger& logger) : m_logger(logger), m_level(logger.Level()) {}
  ~LoggerStateGuard() { m_logger.SetLevel(m_level); }

 private:
  Logger& m_logger;
  LogLevel m_level;
};

// An appender that records what reaches it.
class RecordingAppender : public IAppender {
 public:
  // The vector is borrowed, so it must outlive the appender and any logger still holding it.
  explicit RecordingAppender(std::vector<std::string>* out, std::string name) : m_out(out), m_name(std::move(name)) {}
  IFormatter* Formatter() const override { return nullptr; }
  // Records the message as passed in, without filling placeholders: "x" becomes "first:x".
  void Write(const LogData& data) override { m_out->push_back(m_name + ":" + std::string(data.message)); }

 private:
  std::vector<std::string>* m_out;
  std::string m_name;
};

// Of the nine calls, three pass the Warn threshold. Off and All are refused as levels of a
// message, so the last two calls write nothing either.
TEST(LoggerTest, WritesOneEngineLogLineForFatalErrorAndWarnOnly) {
  Logger& logger = Logger::Factory::Create("LoggerTest.lines.sub");
  LogCapture capture;
  logger.Fatal("fatal {0}", 1);
  logger.Error("error {0:n0}", 12345);
  logger.Warn("warn {0} and {1}", "text", 2.5);
  logger.Info("info");
  logger.Debug("debug");
  logger.Trace("trace");
  logger.Custom("custom");
  logger.Log(LogLevel::Off, "off");
  logger.Log(LogLevel::All, "all");

  const auto entries = capture.Entries();
  // A mismatch has to end the test here, because the loop below indexes entries by the size of
  // expected.
  ASSERT_EQ(entries.size(), 3u);
  struct Expected {
    LogType type;
    std::string pattern;
  };
  // Fatal and Error share the engine type LogType::Error and differ only in [F] and [E].
  // regex_match has to cover the whole line, so stray text at either end fails. The n0 format
  // groups thousands without decimals: 12345 becomes 12,345.
  const std::vector<Expected> expected = {
      {LogType::Error, R"(\[QV\] \[F\] )" + kTime + R"( \[LoggerTest\.lines\.sub\] fatal 1)"},
      {LogType::Error, R"(\[QV\] \[E\] )" + kTime + R"( \[LoggerTest\.lines\.sub\] error 12,345)"},
      {LogType::Warning, R"(\[QV\] \[W\] )" + kTime + R"( \[LoggerTest\.lines\.sub\] warn text and 2\.5)"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(entries[i].message);
    EXPECT_EQ(entries[i].type, expected[i].type);
    EXPECT_TRUE(std::regex_match(entries[i].message, std::regex(expected[i].pattern)));
  }
}

TEST(LoggerTest, EveryLoggerInheritsTheThresholdOfItsAncestors) {
  Logger& parent = Logger::Factory::Create("LoggerTest.threshold");
  Logger& child = Logger::Factory::Create("LoggerTest.threshold.child");
  // This holds only while no other test leaves the global level changed, so a test that sets it
  // needs a guard.
  EXPECT_EQ(Logger::Global().Level(), LogLevel::Warn);
  EXPECT_EQ(child.Level(), LogLevel::Warn);
  EXPECT_TRUE(child.IsLoggable(LogLevel::Warn));
  EXPECT_FALSE(child.IsLoggable(LogLevel::Info));
  EXPECT_FALSE(child.IsLoggable(LogLevel::Off));
  EXPECT_FALSE(child.IsLoggable(LogLevel::All));

  LoggerStateGuard guard(parent);
  parent.SetLevel(LogLevel::Debug);
  EXPECT_EQ(child.Level(), LogLevel::Debug);
  LogCapture capture;
  child.Debug("now {0}", "visible");
  child.Trace("still hidden");
  // Even with the threshold lowered to Debug, a message at level All is refused, and Trace is
  // still too detailed, so one line arrives from the three calls.
  child.Log(LogLevel::All, "never");
  ASSERT_EQ(capture.Messages(LogType::Log).size(), 1u);
  EXPECT_THAT(capture.Messages(LogType::Log)[0],
              testing::MatchesRegex(R"(\[QV\] \[D\] .*\] \[LoggerTest\.threshold\.child\] now visible)"));
  // The sibling shares only the "LoggerTest" ancestor, so the Debug level set on
  // "LoggerTest.threshold" does not reach it.
  EXPECT_TRUE(Logger::Factory::Create("LoggerTest.sibling").IsLoggable(LogLevel::Warn));
  EXPECT_FALSE(Logger::Factory::Create("LoggerTest.sibling").IsLoggable(LogLevel::Debug));
}

// Each logger keeps its effective level as levels are set anywhere above it: a logger made after
// the change, a logger deeper down, and one with its own level that shields the loggers below it.
TEST(LoggerTest, ALevelSetAboveReachesEveryLoggerBelowThatHasNoOwnLevel) {
  Logger& top = Logger::Factory::Create("LoggerTest.reach");
  Logger& shielded = Logger::Factory::Create("LoggerTest.reach.own");
  Logger& belowShielded = Logger::Factory::Create("LoggerTest.reach.own.leaf");
  Logger& deep = Logger::Factory::Create("LoggerTest.reach.a.b.c");
  // Guards are destroyed in reverse order: shielded gets its level back first, then top, then the
  // global logger.
  LoggerStateGuard globalGuard(Logger::Global());
  LoggerStateGuard topGuard(top);
  LoggerStateGuard shieldedGuard(shielded);

  shielded.SetLevel(LogLevel::Error);
  top.SetLevel(LogLevel::Trace);
  EXPECT_EQ(deep.Level(), LogLevel::Trace);
  EXPECT_EQ(shielded.Level(), LogLevel::Error);
  // Two ancestors have a level of their own here, Trace on top and Error on shielded; the nearest
  // one wins.
  EXPECT_EQ(belowShielded.Level(), LogLevel::Error);
  EXPECT_EQ(Logger::Factory::Create("LoggerTest.reach.a.later").Level(), LogLevel::Trace);

  // The global level reaches a logger of another branch, and not those below an own level.
  Logger& other = Logger::Factory::Create("LoggerTest.reachOther.x");
  // "LoggerTest.reachOther" starts with the same letters as "LoggerTest.reach" but is not below
  // it, since categories are split at dots. It therefore follows the global level, while top's own
  // Trace stands between the global logger and deep.
  Logger::Global().SetLevel(LogLevel::Info);
  EXPECT_EQ(other.Level(), LogLevel::Info);
  EXPECT_TRUE(other.IsLoggable(LogLevel::Info));
  EXPECT_EQ(deep.Level(), LogLevel::Trace);

  shielded.SetLevel(LogLevel::Debug);
  EXPECT_EQ(belowShielded.Level(), LogLevel::Debug);
  EXPECT_TRUE(belowShielded.IsLoggable(LogLevel::Debug));
  EXPECT_FALSE(belowShielded.IsLoggable(LogLevel::Trace));
}

// Each call yields two entries: the text as an Error line, and the exception as an Exception entry
// made of its type name and what(), such as "std::runtime_error: boom".
TEST(LoggerTest, ALastExceptionArgumentIsTakenOutAndGoesToTheExceptionLog) {
  Logger& logger = Logger::Factory::Create("LoggerTest.exceptions");
  LogCapture capture;
  logger.Error("Unable to initialize service {0}", "ashvale.Service", std::runtime_error("boom"));
  logger.Error("Only an exception: {0}", std::logic_error("bad"));

  const auto errors = capture.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], testing::EndsWith("[LoggerTest.exceptions] Unable to initialize service ashvale.Service"));
  // With no arguments left the message is written unchanged.
  EXPECT_THAT(errors[1], testing::EndsWith("[LoggerTest.exceptions] Only an exception: {0}"));
  EXPECT_EQ(capture.Messages(LogType::Exception),
            (std::vector<std::string>{"std::runtime_error: boom", "std::logic_error: bad"}));
}

TEST(LoggerTest, WithoutPrintExceptionDetailsTheLineEndsWithTheException) {
  // A detached logger is used because its appender is replaced, which would otherwise change a
  // logger that others can obtain by name. The formatter gets ShortLogLevel without
  // PrintExceptionDetails, so the exception goes in parentheses after the message and no separate
  // Exception entry follows.
  auto logger = Logger::Factory::Detached("Detached.exceptions");
  logger->SetAppender(
      std::make_shared<EngineAppender>(std::make_shared<EngineFormatter>(FormatOptions::ShortLogLevel)));
  LogCapture capture;
  logger->Warn("careful {0}", 3, std::out_of_range("index 9"));
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_THAT(capture.Messages(LogType::Warning)[0],
              testing::EndsWith("[Detached.exceptions] careful 3 (std.out_of_range:index 9)"));
}

TEST(LoggerTest, CategoriesFormATreeBelowTheGlobalLogger) {
  // Asking for the leaf also creates the missing parents "TreeA" and "TreeA.b", which the steps
  // below walk up through.
  Logger& abc = Logger::Factory::Create("TreeA.b.c");
  EXPECT_EQ(abc.FullCategoryName(), "TreeA.b.c");
  EXPECT_EQ(abc.Category(), "c");
  Logger* ab = abc.Parent();
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->FullCategoryName(), "TreeA.b");
  Logger* a = ab->Parent();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->FullCategoryName(), "TreeA");
  EXPECT_EQ(a->Parent(), &Logger::Global());

  Logger& abd = Logger::Factory::Create("TreeA.b.d");
  EXPECT_EQ(abd.Parent(), ab);
  // Addresses are compared, not names: a second request must return the very same logger, or
  // levels set through one reference would be missed by the other.
  EXPECT_EQ(&Logger::Factory::Create("TreeA.b.c"), &abc);
  EXPECT_EQ(ab->Children(), (std::vector<Logger*>{&abc, &abd}));

  // A leading dot does not separate anything: ".lead" is one category directly below the global
  // logger. A trailing dot, as in "TreeA.", leaves an empty sub category and throws.
  Logger& dotFirst = Logger::Factory::Create(".lead");
  EXPECT_EQ(dotFirst.Category(), ".lead");
  EXPECT_EQ(dotFirst.Parent(), &Logger::Global());
  try {
    Logger::Factory::Create("TreeA.");
    FAIL() << "expected a failure";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid category. Sub category cannot be empty.");
  }

  EXPECT_EQ(Logger::Global().FullCategoryName(), "Global");
  EXPECT_EQ(Logger::Global().Parent(), nullptr);
  EXPECT_EQ(&Logger::Factory::Create("Global", nullptr), &Logger::Global());
  // rfind at position 0 returns 0 only if the name begins with "Global", so the root's name must
  // not be put in front of its children's names. The loop can also meet loggers created by other
  // tests.
  for (Logger* child : Logger::Global().Children()) {
    SCOPED_TRACE(child->FullCategoryName());
    EXPECT_NE(child->FullCategoryName().rfind("Global", 0), 0u);
  }
}

class Sample {};

// The qualified type name becomes a category path with dots in place of "::". The unnamed
// namespace is a level of its own, so "ashvale" is two steps above Sample.
TEST(LoggerTest, ATypesLoggerSharesItsNamespaceLoggers) {
  Logger& logger = Logger::Factory::Create<Sample>();
  EXPECT_EQ(logger.FullCategoryName(), "ashvale.(anonymous namespace).Sample");
  Logger& ns = Logger::Factory::Create("ashvale");
  EXPECT_EQ(logger.Parent()->Parent(), &ns);
}

TEST(LoggerTest, ADetachedLoggerWritesAtWarnAndNoMapHoldsIt) {
  auto detached = Logger::Factory::Detached("Loner");
  EXPECT_EQ(detached->Parent(), nullptr);
  EXPECT_EQ(detached->Level(), LogLevel::Warn);
  for (Logger* child : Logger::Global().Children()) EXPECT_NE(child, detached.get());
  // Creating a logger by the same name must give a different object, since the detached one cannot
  // be looked up.
  EXPECT_NE(&Logger::Factory::Create("Loner", nullptr), detached.get());

  LogCapture capture;
  detached->Warn("w");
  detached->Info("i");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_TRUE(
      std::regex_match(capture.Entries()[0].message, std::regex(R"(\[QV\] \[W\] )" + kTime + R"( \[Loner\] w)")));

  // Without an appender, a call that passes the threshold throws. One below it returns before the
  // appender is needed, so it stays silent.
  detached->SetAppender(nullptr);
  EXPECT_THROW(detached->Warn("nowhere"), std::logic_error);
  EXPECT_NO_THROW(detached->Info("below the threshold"));
}

TEST(LoggerTest, ACallBelowTheThresholdNeitherFormatsNorAllocates) {
  Logger& logger = Logger::Factory::Create("LoggerTest.quiet");
  // Built before counting starts. Its 17 characters exceed what a libstdc++ string stores in
  // place, so copying it into an argument would show up as an allocation.
  const std::string text = "a string argument";
  t_allocations = 0;
  // No test macro runs while counting is on, because its own allocations could be counted.
  t_countAllocations = true;
  for (int i = 0; i < 100; ++i) {
    logger.Info("value {0} {1} {2:n0}", i, text, 3.5);
    logger.Debug("{0}", std::string_view(text));
    // The placeholder is never closed, so getting through this call without an exception also
    // shows that the text is not parsed.
    logger.Log(LogLevel::All, "{0:bad format", i);
  }
  t_countAllocations = false;
  EXPECT_EQ(t_allocations, 0);

  // The counter does see a call that passes.
  LogCapture capture;
  t_countAllocations = true;
  // The count is not reset and should still be 0 from the check above, so a positive value comes
  // from this call. The capture was set up before counting resumed.
  logger.Warn("value {0}", 1);
  t_countAllocations = false;
  EXPECT_GT(t_allocations, 0);
}

TEST(LoggerTest, AnInvalidFormatReachesTheCaller) {
  Logger& logger = Logger::Factory::Create("LoggerTest.badformat");
  // A single argument has index 0, so {1} refers to nothing and the error passes through Error to
  // the caller.
  EXPECT_THROW(logger.Error("{1}", 0), FormatError);
}

TEST(LogFormatterTest, OptionsShapeTheLine) {
  // local_days keeps the time free of any zone conversion. The 987 microseconds test truncation:
  // four decimals of 0.000987 seconds give .0009, not .0010.
  const LogTime time = std::chrono::local_days(std::chrono::year(2024) / 5 / 1) + std::chrono::hours(13) +
                       std::chrono::minutes(45) + std::chrono::seconds(10) + std::chrono::microseconds(987);
  const std::runtime_error error("oops");
  const FormatArg args[] = {FormatArg(7)};
  LogData data;
  data.logLevel = LogLevel::Warn;
  data.message = "message {0}";
  data.args = args;
  data.time = time;
  data.category = "c";
  data.fullCategoryName = "a.b.c";
  // The record keeps only a pointer, so error must stay alive until the last Build.
  data.exception = &error;

  struct Case {
    FormatOptions options;
    std::string timeFormat;
    std::string expected;
  };
  // Default gives the short level [W] and leaves the exception out of the line; None gives [WARN]
  // and appends it. The exception is missing exactly where PrintExceptionDetails is set or part of
  // Default. An empty time format drops the time with its brackets, as HideTime does.
  const std::vector<Case> cases = {
      {FormatOptions::Default, DefaultFormatter::DefaultTimeFormat, "[QV] [W] [2024-05-01 13:45:10] [a.b.c] message 7"},
      {FormatOptions::None, DefaultFormatter::DefaultTimeFormat,
       "[QV] [WARN] [2024-05-01 13:45:10] [a.b.c] message 7 (std.runtime_error:oops)"},
      {FormatOptions::PrintExceptionDetails | FormatOptions::HideLogLevel | FormatOptions::HideCategoryNames,
       "{0:HH:mm:ss.ffff}", "[QV] [13:45:10.0009] message 7"},
      {FormatOptions::PrintExceptionDetails | FormatOptions::HideTime, DefaultFormatter::DefaultTimeFormat,
       "[QV] [WARN] [a.b.c] message 7"},
      {FormatOptions::Default, "", "[QV] [W] [a.b.c] message 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(EngineFormatter(c.options, c.timeFormat).Build(data), c.expected);
  }

  // The arguments are cleared but the exception stays set, so this line also shows that a
  // DefaultFormatter built without options leaves it out.
  data.args = {};
  data.message = "braces {0} stay without arguments";
  EXPECT_EQ(DefaultFormatter().Build(data), "[QV] [W] [2024-05-01 13:45:10] [a.b.c] braces {0} stay without arguments");
}

TEST(LogAppenderTest, AppenderArrayForwardsInOrderAndConsoleWritesStandardOutput) {
  std::vector<std::string> written;
  auto logger = Logger::Factory::Detached("Fanout");
  logger->SetAppender(std::make_shared<AppenderArray>(
      std::vector<std::shared_ptr<IAppender>>{std::make_shared<RecordingAppender>(&written, "first"),
                                              std::make_shared<RecordingAppender>(&written, "second")}));
  // One call reaches both recorders, in the order they have in the array.
  logger->Error("x");
  EXPECT_EQ(written, (std::vector<std::string>{"first:x", "second:x"}));
  EXPECT_EQ(AppenderArray().Formatter(), nullptr);

  const auto console = std::make_shared<ConsoleAppender>();
  ASSERT_NE(console->Formatter(), nullptr);
  EXPECT_EQ(console->Formatter()->Colorize(), std::optional<std::string>(""));
  EXPECT_EQ(EngineAppender().Formatter()->Colorize(), std::nullopt);
  EXPECT_EQ(EngineAppender().Formatter()->Options(), FormatOptions::Default);
  logger->SetAppender(console);
  // Capturing has to start before the call and ends with GetCapturedStdout, so failure output
  // printed later is not swallowed.
  testing::internal::CaptureStdout();
  logger->Error("to the console", std::runtime_error("why"));
  const std::string out = testing::internal::GetCapturedStdout();
  // The console puts the exception on a line of its own after the message. The second part is an
  // ordinary string literal because it needs real line breaks, hence the doubled backslashes.
  EXPECT_TRUE(std::regex_match(
      out, std::regex(R"(\[QV\] \[E\] )" + kTime + " \\[Fanout\\] to the console\nstd\\.runtime_error: why\n")))
      << out;
}

TEST(LogDataTest, DumpWritesTheRecord) {
  const FormatArg args[] = {FormatArg(1), FormatArg("two")};
  LogData data;
  data.logLevel = LogLevel::Error;
  data.message = "m";
  data.args = args;
  // The second of January tells month and day apart in the dump: 01/02/2024 has the month first.
  data.time = std::chrono::local_days(std::chrono::year(2024) / 1 / 2);
  data.category = "c";
  data.fullCategoryName = "b.c";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(data.Dump());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "LogData(Level=Error, Message=m, Args=1, two, Time=01/02/2024 00:00:00, Category=c, FullCategoryName=b.c, "
            "Exception=)\n");
}

}  // namespace
}  // namespace ashvale
