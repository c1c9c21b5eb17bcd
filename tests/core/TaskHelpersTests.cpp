/*
 * Drives the helpers that take over a task nobody waits for and pins down where its outcome goes.
 * The first group feeds DoNotAwait tasks that have ended or fail later, then checks the captured
 * log, the handler and the engine's exception entries. The handler and rethrow flag are static, so
 * the fixture sets them before a test and clears them afterwards. The second group covers
 * FireAndForget and Hollaback, which run here without an engine or those hooks.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "core/TaskExtension.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace {

using ashvale::QVTaskExtensions;
using ashvale::TaskExtension;
using platform::Task;
using platform::TaskCompletionSource;

std::exception_ptr Boom(const char* what = "boom") {
  return std::make_exception_ptr(std::runtime_error(what));
}

// The two static hooks outlive the test object, so SetUp and TearDown both put them into a known
// state; a test may replace them freely in between.
class DoNotAwaitTest : public ::testing::Test {
 protected:
  platform::Engine engine;  // the main-thread queue for continuations
  testing_support::LogCapture capture;
  std::vector<std::string> handled;

  void SetUp() override {
    // The lambda holds this, so it must not stay installed once the fixture is gone.
    QVTaskExtensions::DefaultExceptionHandler = [this](const std::exception_ptr& error) {
      handled.push_back(platform::ExceptionMessage(error));
    };
    QVTaskExtensions::RethrowExceptions = false;
  }
  void TearDown() override {
    QVTaskExtensions::DefaultExceptionHandler = nullptr;
    QVTaskExtensions::RethrowExceptions = false;
  }
  int CaughtLines() const { return capture.Count("[QVTaskExtensions] Caught exception: "); }
  // Picks out entries typed as exceptions, which is how the tests tell an unhandled failure from a
  // plain error line.
  std::vector<std::string> Exceptions() const { return capture.Messages(platform::LogType::Exception); }
};

// No frame is advanced here: for a task that has already failed, the line and the handler both run
// inside the call. The empty exception list shows that a handled failure is not also reported as
// unhandled while rethrowing is off.
TEST_F(DoNotAwaitTest, AnAlreadyFailedTaskIsLoggedAndHandledBeforeTheCallReturns) {
  QVTaskExtensions::DoNotAwait(Task<int>::FromException(Boom()));
  EXPECT_EQ(handled, (std::vector<std::string>{"boom"}));
  EXPECT_TRUE(capture.Contains("[QVTaskExtensions] Caught exception: std.runtime_error: boom"));
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(DoNotAwaitTest, ACanceledTaskCountsAsOneFailure) {
  QVTaskExtensions::DoNotAwait(Task<void>::FromCanceled());
  EXPECT_EQ(handled, (std::vector<std::string>{"A task was canceled."}));
  EXPECT_EQ(CaughtLines(), 1);
}

TEST_F(DoNotAwaitTest, ASuccessfulTaskWritesNothing) {
  QVTaskExtensions::DoNotAwait(Task<int>::FromResult(3));
  // Gives a queued continuation a frame to run, so the silence checked below is not just pending
  // work.
  engine.Advance(0.1);
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(DoNotAwaitTest, ATaskFailingLaterOnAWorkerIsHandledOnTheMainThreadNextFrame) {
  TaskCompletionSource<int> source;
  std::thread::id handledOn;
  QVTaskExtensions::DefaultExceptionHandler = [&](const std::exception_ptr&) {
    handledOn = std::this_thread::get_id();
  };
  QVTaskExtensions::DoNotAwait(source.GetTask());
  {
    // The jthread joins when the block ends, so the failure is already set when the checks run;
    // only a frame is still missing.
    std::jthread worker([&] { source.SetException(Boom("late")); });
  }
  // A default-built id stands for no thread, so equality means the handler has not run yet. The
  // continuation waits in the queue until Advance runs it on this thread.
  EXPECT_EQ(handledOn, std::thread::id());
  EXPECT_EQ(CaughtLines(), 0);
  engine.Advance(0.1);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  EXPECT_EQ(CaughtLines(), 1);
}

TEST_F(DoNotAwaitTest, WithoutADefaultHandlerOnlyTheLineIsWritten) {
  QVTaskExtensions::DefaultExceptionHandler = nullptr;
  QVTaskExtensions::DoNotAwait(Task<int>::FromException(Boom()));
  EXPECT_EQ(CaughtLines(), 1);
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(DoNotAwaitTest, RethrowingReportsTheFailureAsUnhandledAfterTheLineAndTheHandler) {
  QVTaskExtensions::RethrowExceptions = true;
  QVTaskExtensions::DefaultExceptionHandler = [](const std::exception_ptr&) {
    platform::EngineLog::LogError("handler ran");
  };
  QVTaskExtensions::DoNotAwait(Task<int>::FromException(Boom()));
  const auto errors = capture.Errors();
  // Stops the test on a wrong count, since the indexing below could otherwise read past the end.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("[QVTaskExtensions] Caught exception: ", 0), 0u);
  EXPECT_EQ(errors[1], "handler ran");
  // The third entry is the only one of exception type, which fixes the order: caught line, handler
  // output, unhandled report.
  EXPECT_EQ(Exceptions(), (std::vector<std::string>{errors[2]}));
  EXPECT_NE(errors[2].find("boom"), std::string::npos);
}

TEST_F(DoNotAwaitTest, AHandlerThatThrowsSurfacesAsUnhandled) {
  QVTaskExtensions::DefaultExceptionHandler = [](const std::exception_ptr&) {
    throw std::logic_error("handler failed");
  };
  // The handler's exception must not escape to the caller; it ends up in the log as an exception
  // entry.
  EXPECT_NO_THROW(QVTaskExtensions::DoNotAwait(Task<int>::FromException(Boom())));
  ASSERT_EQ(Exceptions().size(), 1u);
  EXPECT_NE(Exceptions()[0].find("handler failed"), std::string::npos);
}

TEST_F(DoNotAwaitTest, TheTypedFormHandlesOnlyItsExceptionType) {
  std::vector<std::string> typed;
  const auto onError = [&](const std::runtime_error& e) { typed.push_back(e.what()); };
  QVTaskExtensions::DoNotAwait<std::runtime_error>(Task<int>::FromException(Boom("runtime")),
                                                   std::function<void(const std::runtime_error&)>(onError));
  EXPECT_EQ(typed, (std::vector<std::string>{"runtime"}));
  EXPECT_EQ(CaughtLines(), 1);
  EXPECT_TRUE(handled.empty());  // the default handler is not consulted

  // Derived types match; other types are left unhandled.
  QVTaskExtensions::DoNotAwait<std::exception>(
      Task<int>::FromException(std::make_exception_ptr(std::out_of_range("derived"))),
      std::function<void(const std::exception&)>([&](const std::exception& e) { typed.push_back(e.what()); }));
  // A logic_error is not a runtime_error, so neither the callback nor the caught line fires: the
  // count stays at 2 and the failure appears as an unhandled entry.
  QVTaskExtensions::DoNotAwait<std::runtime_error>(
      Task<int>::FromException(std::make_exception_ptr(std::logic_error("other"))),
      std::function<void(const std::runtime_error&)>(onError));
  EXPECT_EQ(typed, (std::vector<std::string>{"runtime", "derived"}));
  EXPECT_EQ(CaughtLines(), 2);
  ASSERT_EQ(Exceptions().size(), 1u);
  EXPECT_NE(Exceptions()[0].find("other"), std::string::npos);
}

TEST_F(DoNotAwaitTest, TheFirstScenesHandlerRecordsTheFailureForErrorReporting) {
  std::vector<std::string> reported;
  // The callback refers to reported, which is declared first so that it outlives the backend.
  testing_support::OwnErrorBackend errorBackend(
      {[] { return true; },
       [&](const std::string& message, const ashvale::ErrorKeys*) { reported.push_back(message); },
       {},
       {}});
  QVTaskExtensions::DefaultExceptionHandler = QVTaskExtensions::RecordAsyncException;
  QVTaskExtensions::DoNotAwait(Task<void>::FromException(Boom("network down")));
  EXPECT_EQ(reported, (std::vector<std::string>{"QVAsyncException -- std.runtime_error: network down"}));
}

TEST(TaskExtensionTest, FireAndForgetLogsOnlyFaultedTasksWithAllTheirExceptions) {
  testing_support::LogCapture capture;
  TaskExtension::FireAndForget(Task<int>::FromResult(1));
  TaskExtension::FireAndForget(Task<void>::FromCanceled());
  EXPECT_TRUE(capture.Errors().empty());

  TaskCompletionSource<int> source;
  TaskExtension::FireAndForget(source.GetTask());
  {
    // Two exceptions on one task must give a single error entry holding both texts. No frame is
    // advanced, so the entry has to exist once the worker has joined.
    std::jthread worker([&] { source.SetExceptions({Boom("first"), Boom("second")}); });
  }
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("first"), std::string::npos);
  EXPECT_NE(errors[0].find("second"), std::string::npos);
}

TEST(TaskExtensionTest, HollabackReceivesTheTaskHoweverItEnded) {
  std::vector<std::string> seen;
  const auto record = [&](Task<int> t) {
    seen.push_back(t.IsCompletedSuccessfully() ? "ok" : t.IsCanceled() ? "canceled" : "faulted");
  };
  // For tasks that have already ended the callback runs before the call returns, so seen fills in
  // call order without a frame.
  const Task<void> after = TaskExtension::Hollaback<int>(Task<int>::FromResult(1), record);
  TaskExtension::Hollaback<int>(Task<int>::FromCanceled(), record);
  TaskExtension::Hollaback<int>(Task<int>::FromException(Boom()), record);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok", "canceled", "faulted"}));
  EXPECT_TRUE(after.IsCompletedSuccessfully());
}

}  // namespace
