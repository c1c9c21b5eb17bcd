/*
 * Follows errors from the static reporting calls to the places they end up: the log, the crash
 * reporter, an exception notifier and analytics. The fixture installs a backend whose callbacks
 * append to vectors, and each test makes calls and compares those vectors with the captured log.
 * Which outputs a call reaches depends on its overload, on the reporting gate and on whether an
 * exception notifier was installed. The stack trace tests need no backend and work on text alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using platform::LogType;
using testing_support::LogCapture;

// Records everything the facade hands on, with a switchable gate.
class ErrorReportingTest : public testing::Test {
 protected:
  // What the crash reporter callback received. Absent keys mean a null pointer was passed, which
  // differs from an empty set of keys.
  struct Notification {
    std::string message;
    std::optional<ErrorKeys> keys;
  };
  struct AnalyticsError {
    std::string name;
    std::string message;
    std::string tag;
    std::optional<ErrorKeys> keys;
  };

  // Read by the backend callback on every call, so a test can close the gate after SetUp has run.
  bool gateOpen = true;
  std::vector<Notification> notifications;
  std::vector<AnalyticsError> analytics;
  std::vector<std::string> breadcrumbs;
  // Type names of exceptions handed over as objects; stays empty unless the test calls
  // InstallExceptionNotifier.
  std::vector<std::string> exceptionsAsThey;
  // Optional so that a test can drop the backend midway. Declared last, it is destroyed first,
  // while the vectors its callbacks write to still exist.
  std::optional<testing_support::OwnErrorBackend> errorBackend;

  void SetUp() override {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [this] { return gateOpen; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      // The keys are copied because the test looks at them after the reporting call has returned.
      notifications.push_back({message, keys ? std::optional<ErrorKeys>(*keys) : std::nullopt});
    };
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys* keys) {
      analytics.push_back({name, message, tag, keys ? std::optional<ErrorKeys>(*keys) : std::nullopt});
    };
    backend.leaveBreadcrumb = [this](const std::string& message) { breadcrumbs.push_back(message); };
    errorBackend.emplace(backend);
  }

  // Not part of SetUp, because tests need both situations: with a notifier the exception object
  // goes there, without one its message goes to notifyCrashReporter.
  void InstallExceptionNotifier() {
    ErrorReporting::InstallExceptionNotifier(
        [this](const std::exception& error) { exceptionsAsThey.push_back(platform::ExceptionTypeName(error)); });
  }
};

TEST_F(ErrorReportingTest, NamedErrorWithTheGateOpenReachesCrashReporterAndAnalyticsSeparately) {
  LogCapture log;
  const ErrorKeys keys{{"row", "7"}, {"sheet", "_Data_Globals"}};
  ErrorReporting::RecordException("SheetParseError", "bad cell", keys);

  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"bad cell"});
  ASSERT_EQ(notifications.size(), 1u);
  // The crash reporter gets name and message joined by " -- ", while analytics receives them as
  // separate fields.
  EXPECT_EQ(notifications[0].message, "SheetParseError -- bad cell");
  EXPECT_EQ(notifications[0].keys, keys);
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0].name, "SheetParseError");
  EXPECT_EQ(analytics[0].message, "bad cell");
  EXPECT_EQ(analytics[0].tag, "");
  EXPECT_FALSE(analytics[0].keys.has_value()) << "the keys go to the crash reporter only";
}

TEST_F(ErrorReportingTest, WithTheGateClosedEveryFormSendsNothingAndOnlyTheNamedFormsLog) {
  gateOpen = false;
  InstallExceptionNotifier();
  LogCapture log;
  const std::runtime_error error("boom");

  ErrorReporting::RecordException("Name", "written anyway", ErrorKeys{{"k", "v"}});
  ErrorReporting::RecordException(error);
  ErrorReporting::RecordException(error, false);
  ErrorReporting::RecordException(error, std::string("context line"));

  // The forms that carry a text of their own write it to the log before the gate matters. The
  // plain exception form and the one with a flag leave no log line.
  EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{"written anyway", "context line"}));
  EXPECT_TRUE(notifications.empty());
  EXPECT_TRUE(exceptionsAsThey.empty());
  EXPECT_TRUE(analytics.empty());
}

TEST_F(ErrorReportingTest, WithoutABackendTheNamedFormStillWritesTheErrorLog) {
  // Without a backend the named form still logs, while the bare exception disappears without an
  // error line.
  errorBackend.reset();
  LogCapture log;
  ErrorReporting::RecordException("Name", "still logged");
  ErrorReporting::RecordException(std::runtime_error("dropped"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"still logged"});
}

TEST_F(ErrorReportingTest, TheExceptionItselfGoesToTheNotifierAndAnalyticsNamesItException) {
  InstallExceptionNotifier();
  ErrorReporting::RecordException(std::out_of_range("index 9"));
  // The notifier receives the exception itself, so its concrete type survives; the plain
  // notification list must stay empty or the error would be reported twice.
  EXPECT_EQ(exceptionsAsThey, std::vector<std::string>{"std::out_of_range"});
  EXPECT_TRUE(notifications.empty());
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0].name, "exception");
  EXPECT_EQ(analytics[0].message, "index 9");
}

TEST_F(ErrorReportingTest, WithoutAnExceptionNotifierTheExceptionGoesOutAsAPlainOne) {
  ErrorReporting::RecordException(std::out_of_range("index 9"));
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].message, "index 9");
  EXPECT_FALSE(notifications[0].keys.has_value());
}

TEST_F(ErrorReportingTest, ExceptionAndFlagReportsAPlainExceptionAndTheFullTextToAnalytics) {
  InstallExceptionNotifier();
  // An exception with an empty message, which must still produce a notification.
  struct Silent : std::exception {
    const char* what() const noexcept override { return ""; }
  };
  ErrorReporting::RecordException(std::invalid_argument("bad id"), true);
  ErrorReporting::RecordException(Silent(), false);

  ASSERT_EQ(notifications.size(), 2u);
  EXPECT_EQ(notifications[0].message, "bad id");
  EXPECT_EQ(notifications[1].message, "") << "an exception without a message reports the empty text";
  EXPECT_TRUE(exceptionsAsThey.empty()) << "this form reports a new plain exception";
  ASSERT_EQ(analytics.size(), 2u);
  // In this form the analytics name is the full text, type name plus message, whereas the form
  // without a flag sends the fixed name "exception".
  EXPECT_EQ(analytics[0].name, "std::invalid_argument: bad id");
  EXPECT_EQ(analytics[0].message, "bad id");
}

TEST_F(ErrorReportingTest, CustomExceptionCarriesItsStackTraceIntoTheFullText) {
  ErrorReporting::RecordException(ErrorReporting::CustomException("lost", "at Game.Update"), false);
  ASSERT_EQ(analytics.size(), 1u);
  // The full text is built as type, ": ", message, then the stack trace on a new line.
  EXPECT_EQ(analytics[0].name, "ashvale::ErrorReporting::CustomException: lost\nat Game.Update");
}

TEST_F(ErrorReportingTest, ExceptionWithMessageKeepsTheMessageAndReportsAsWithTheFlag) {
  LogCapture log;
  const std::runtime_error error("socket closed");
  ErrorReporting::RecordException(error, std::string("while uploading the camp"));
  // A string literal must pick the message form, not convert to the flag.
  ErrorReporting::RecordException(error, "while saving");
  // An empty message writes no log line but the exception is still reported: three notifications,
  // two log lines.
  ErrorReporting::RecordException(error, "");

  EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{"while uploading the camp", "while saving"}));
  ASSERT_EQ(notifications.size(), 3u);
  for (const auto& notification : notifications) EXPECT_EQ(notification.message, "socket closed");
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0].name, "std::runtime_error: socket closed");
}

TEST_F(ErrorReportingTest, AnalyticsErrorAndBreadcrumbsAreForwardedAsGiven) {
  // The gate is closed on purpose: direct analytics errors and breadcrumbs do not pass through it.
  gateOpen = false;
  const ErrorKeys keys{{"screen", "map"}};
  ErrorReporting::LogErrorToAnalytics("CantEditFriendProfile", "not ready", "FriendService", &keys);
  ErrorReporting::LeaveBreadcrumb("opened shop");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0].tag, "FriendService");
  EXPECT_EQ(analytics[0].keys, keys);
  EXPECT_EQ(breadcrumbs, std::vector<std::string>{"opened shop"});
}

TEST_F(ErrorReportingTest, InitNeverCallsBackAndSetTimeoutRaisesTheFlag) {
  bool called = false;
  ErrorReporting::Init([&](bool) { called = true; });
  EXPECT_FALSE(called);
  ErrorReporting::SetTimeout();
  EXPECT_TRUE(ErrorReporting::didInitTimeout());
}

// These calls must be accepted without reaching the crash reporter or analytics; the one value
// that can be read back is the Bxid.
TEST_F(ErrorReportingTest, KeysLogsAndUserIdsForwardNothingAndBxidIsKept) {
  ErrorReporting::RecordKey("network", "wifi");
  ErrorReporting::RecordLog("line");
  ErrorReporting::RecordUserId("u1");
  ErrorReporting::SetDeviceInfoKeys();
  ErrorReporting::SetBxid("bx-42");
  EXPECT_EQ(ErrorReporting::Bxid(), "bx-42");
  EXPECT_TRUE(notifications.empty());
  EXPECT_TRUE(analytics.empty());
}

TEST_F(ErrorReportingTest, InternalLinesArePrefixedAndGoToTheirLevels) {
  LogCapture log;
  ErrorReporting::LogInternal("ready");
  ErrorReporting::LogInternalError("no key");
  // Logged at error level like LogInternalError, but without the prefix.
  ErrorReporting::TryErrorToScreen("to screen");
  EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>{"[Crashlytics] ready"});
  EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{"[Crashlytics] no key", "to screen"}));
}

// Trimming removes the first two lines unconditionally, then reporting frames up to the first
// other frame. In the first case "capture" and GetStackTrace go by count, Globals and GuiManager
// go by name, and Game.Update stays. Reporting frames further down are kept, and if every
// remaining line would be skipped, all from the third on are returned instead of nothing.
TEST(ErrorReportingStackTrace, TrimDropsTwoLinesThenTheReportingFrames) {
  struct Case {
    const char* name;
    std::string trace;
    std::string expected;
  };
  const Case cases[] = {
      {"reporting frames after the first two are skipped",
       "capture\nashvale.ErrorReporting.GetStackTrace()\nashvale.Globals.Log()\nashvale.GuiManager.Show()\n"
       "ashvale.Game.Update()\nmain",
       "ashvale.Game.Update()\nmain"},
      {"nothing to skip", "a\nb\nashvale.Game.Update()\nmain", "ashvale.Game.Update()\nmain"},
      {"a later reporting frame stays", "a\nb\nGame.Update()\nErrorReporting.RecordException()",
       "Game.Update()\nErrorReporting.RecordException()"},
      {"every line ignored keeps all from the third", "a\nb\nErrorReporting.X()\nGlobals.Y()",
       "ErrorReporting.X()\nGlobals.Y()"},
      {"two lines or fewer give nothing", "a\nb", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorReporting::TrimStackTrace(c.trace), c.expected);
  }
}

// Real frames vary with platform and build, so the test asks only for some text that does not
// mention GetStackTrace itself.
TEST(ErrorReportingStackTrace, GetStackTraceGivesFramesOfTheCaller) {
  const std::string trace = ErrorReporting::GetStackTrace();
  EXPECT_FALSE(trace.empty());
  EXPECT_EQ(trace.find("ErrorReporting.GetStackTrace"), std::string::npos);
}

}  // namespace
}  // namespace ashvale
