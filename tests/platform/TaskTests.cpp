/*
 * Exercises tasks from settled values through completion sources, continuations and coroutines to
 * the thread pool that runs the work. An outcome enters a task from a source, a pool item or a
 * coroutine body, and moves on to continuations and awaiting coroutines. Those run either on the
 * completing thread or through the process-wide main-thread dispatcher. Tests that care about the
 * second route install a queue as the dispatcher and drain it by hand, which lets them check the
 * state between posting and running. With no dispatcher installed, main-thread work runs inline,
 * so the fixture clears it around its tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"

namespace {

using namespace std::chrono_literals;
using platform::AggregateException;
using platform::Executor;
using platform::OperationCanceledException;
using platform::Task;
using platform::TaskCanceledException;
using platform::TaskCompletionSource;
using platform::TaskStatus;

constexpr auto kTimeout = 60s;  // only ever reached when something is broken (generous for a loaded machine)

// Builds the pointer without a throw at the call site, so an error can be handed to a task as
// plain data.
std::exception_ptr Error(const std::string& message) {
  return std::make_exception_ptr(std::runtime_error(message));
}

// The content of an exception_ptr can only be reached by rethrowing it. The pointer must not be
// null, and an exception not derived from std::exception passes through to the caller.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The test's own main-thread queue: installed as the dispatcher, drained by the test thread.
class MainThreadQueue {
 public:
  // The dispatcher captures the shared state and not this object, so a copy of it still in use on
  // a worker can post after the queue object is gone. Installing a queue replaces the dispatcher
  // of the whole process, so one queue at a time is in effect.
  MainThreadQueue() {
    platform::SetMainThreadDispatcher([shared = m_shared](std::function<void()> action) {
      std::lock_guard lock(shared->mutex);
      shared->actions.push_back(std::move(action));
      shared->posted.notify_all();
    });
  }
  // Actions still queued are not run here; they are dropped when the last owner of the shared
  // state lets go.
  ~MainThreadQueue() { platform::SetMainThreadDispatcher({}); }
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Counts the actions waiting at that moment, not those posted so far: after one of two has been
  // run, waiting for 2 needs a further post. Gives false if the timeout passes first.
  bool WaitForPosted(std::size_t count) {
    std::unique_lock lock(m_shared->mutex);
    return m_shared->posted.wait_for(lock, kTimeout, [&] { return m_shared->actions.size() >= count; });
  }

  std::size_t Size() {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->actions.size();
  }

  // Runs the first queued action; false when none is queued.
  bool RunOne() {
    std::function<void()> action;
    {
      // The lock covers only taking the action out. The action runs unlocked, because it may post
      // another one, and the dispatcher takes this same non-recursive mutex.
      std::lock_guard lock(m_shared->mutex);
      if (m_shared->actions.empty()) return false;
      action = std::move(m_shared->actions.front());
      m_shared->actions.pop_front();
    }
    action();
    return true;
  }

  // Runs queued actions until the queue is empty, those queued meanwhile included.
  int Drain() {
    // The count lets a test assert how much was posted; one action that posts a second while
    // running gives 2.
    int ran = 0;
    while (RunOne()) ++ran;
    return ran;
  }

 private:
  // The mutex guards the deque, and the condition variable is notified after each push, so a
  // waiter checks the size again.
  struct Shared {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> actions;
  };
  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

class TaskTest : public ::testing::Test {
 protected:
  // Clearing both before and after keeps a dispatcher left by one test from catching the
  // main-thread work of another.
  void SetUp() override { platform::SetMainThreadDispatcher({}); }
  void TearDown() override { platform::SetMainThreadDispatcher({}); }
};

// ---- Completed tasks -------------------------------------------------------------------------

TEST_F(TaskTest, CompletedTasksReportTheirOutcome) {
  Task<int> done = Task<int>::FromResult(7);
  EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(done.Result(), 7);
  EXPECT_TRUE(done.Exceptions().empty());
  EXPECT_EQ(done.Exception(), nullptr);

  Task<void> doneVoid = Task<void>::FromResult();
  EXPECT_TRUE(doneVoid.IsCompletedSuccessfully());
  EXPECT_NO_THROW(doneVoid.Result());

  Task<int> faulted = Task<int>::FromException(Error("broken"));
  EXPECT_TRUE(faulted.IsFaulted());
  EXPECT_TRUE(faulted.IsCompleted());
  ASSERT_EQ(faulted.Exceptions().size(), 1u);
  EXPECT_EQ(MessageOf(faulted.Exceptions()[0]), "broken");
  // Result wraps even a single error in an aggregate, while Exceptions above gives the plain one.
  EXPECT_THROW(faulted.Result(), AggregateException);

  Task<std::string> canceled = Task<std::string>::FromCanceled();
  EXPECT_TRUE(canceled.IsCanceled());
  // Cancellation is not stored as an error: the list stays empty, yet asking for the result
  // throws.
  EXPECT_TRUE(canceled.Exceptions().empty());
  EXPECT_THROW(canceled.Result(), TaskCanceledException);
}

TEST_F(TaskTest, FaultWithSeveralExceptionsKeepsThemAllInOrder) {
  TaskCompletionSource<int> source;
  source.SetExceptions({Error("first"), Error("second")});
  Task<int> task = source.GetTask();

  std::vector<std::exception_ptr> errors = task.Exceptions();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(MessageOf(errors[0]), "first");
  EXPECT_EQ(MessageOf(errors[1]), "second");

  try {
    (void)task.Result();
    FAIL() << "a faulted task has no result";
  } catch (const AggregateException& aggregate) {
    ASSERT_EQ(aggregate.InnerExceptions().size(), 2u);
    const std::string text = aggregate.what();
    EXPECT_NE(text.find("first"), std::string::npos) << text;
    EXPECT_NE(text.find("second"), std::string::npos) << text;
  }
  // The single-exception accessor gives one aggregate around both errors, unlike the list, which
  // holds the two themselves.
  EXPECT_THROW(std::rethrow_exception(task.Exception()), AggregateException);
}

TEST_F(TaskTest, FaultWithoutExceptionCarriesAnInvalidArgument) {
  // An empty list and a list of nulls both hold no usable error. The task must still be faulted
  // with something to rethrow, so 0 entries and 2 null entries each become one invalid_argument.
  for (std::vector<std::exception_ptr> errors :
       {std::vector<std::exception_ptr>{}, std::vector<std::exception_ptr>{nullptr, nullptr}}) {
    SCOPED_TRACE(errors.size());
    Task<void> task = Task<void>::FromExceptions(errors);
    ASSERT_TRUE(task.IsFaulted());
    ASSERT_EQ(task.Exceptions().size(), 1u);
    EXPECT_THROW(std::rethrow_exception(task.Exceptions()[0]), std::invalid_argument);
  }
}

// ---- Completion source -----------------------------------------------------------------------

TEST_F(TaskTest, CompletionSourceSettlesOnceWhicheverWayItEnds) {
  // Each row settles a fresh source in one way; the loop then tries every way again on the settled
  // source.
  struct Case {
    const char* name;
    std::function<void(TaskCompletionSource<int>&)> complete;
    TaskStatus status;
  };
  const Case cases[] = {
      {"result", [](TaskCompletionSource<int>& s) { s.SetResult(5); }, TaskStatus::RanToCompletion},
      {"exception", [](TaskCompletionSource<int>& s) { s.SetException(Error("x")); }, TaskStatus::Faulted},
      {"canceled", [](TaskCompletionSource<int>& s) { s.SetCanceled(); }, TaskStatus::Canceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskCompletionSource<int> source;
    Task<int> task = source.GetTask();
    EXPECT_EQ(task.Status(), TaskStatus::Running);
    c.complete(source);
    EXPECT_EQ(task.Status(), c.status);

    EXPECT_FALSE(source.TrySetResult(9));
    EXPECT_FALSE(source.TrySetException(Error("late")));
    EXPECT_FALSE(source.TrySetCanceled());
    // The plain setters treat a second completion as a programming error and throw, where the Try
    // forms above answer false.
    EXPECT_THROW(source.SetResult(9), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    EXPECT_EQ(task.Status(), c.status) << "a second completion changes nothing";
    if (c.status == TaskStatus::RanToCompletion) {
      // Still the 5 of the first completion, not the 9 offered afterwards.
      EXPECT_EQ(task.Result(), 5);
    }
  }
}

TEST_F(TaskTest, CompletionOnAnotherThreadWakesAWaiter) {
  TaskCompletionSource<std::string> source;
  Task<std::string> task = source.GetTask();
  // A zero timeout only polls: the task is pending, so the answer is false without blocking.
  EXPECT_FALSE(task.WaitFor(0ms));
  // The lambda owns a copy of the source, and settling the copy completes the same task this
  // thread waits on.
  std::thread completer([source]() mutable { source.SetResult("from worker"); });
  ASSERT_TRUE(task.WaitFor(kTimeout));
  completer.join();
  EXPECT_EQ(task.Result(), "from worker");
}

TEST_F(TaskTest, ContinuationMayDropTheLastSourceWhileItCompletes) {
  auto source = std::make_unique<TaskCompletionSource<void>>();
  Task<void> task = source->GetTask();
  bool ran = false;
  // The continuation destroys the source while its SetResult call is still on the stack. SetResult
  // must therefore not touch the source object again once continuations have started, and the task
  // must live on without it.
  task.ContinueWith([&](Task<void>) {
    ran = true;
    source.reset();
  });
  source->SetResult();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// ---- Continuations ---------------------------------------------------------------------------

TEST_F(TaskTest, AnyThreadContinuationOnCompletedTaskRunsInsideTheCall) {
  bool ran = false;
  std::thread::id ranOn;
  // No executor is named, and the antecedent is already finished, so the lambda runs before
  // ContinueWith returns and next is settled at once with 20 + 1.
  Task<int> next = Task<int>::FromResult(20).ContinueWith([&](Task<int> antecedent) {
    ran = true;
    ranOn = std::this_thread::get_id();
    return antecedent.Result() + 1;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(next.Status(), TaskStatus::RanToCompletion);
  EXPECT_EQ(next.Result(), 21);
}

TEST_F(TaskTest, MainThreadContinuationOnCompletedTaskWaitsForTheDrain) {
  MainThreadQueue mainThread;
  bool ran = false;
  // With a dispatcher installed, asking for the main thread posts even though the antecedent is
  // finished and the caller is the thread that drains. The new task stays Running while its action
  // sits in the queue.
  Task<void> next = Task<int>::FromResult(1).ContinueWith([&](Task<int>) { ran = true; }, Executor::MainThread);
  EXPECT_FALSE(ran);
  EXPECT_EQ(next.Status(), TaskStatus::Running);
  EXPECT_EQ(mainThread.Drain(), 1);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(TaskTest, WithoutDispatcherMainThreadWorkRunsInline) {
  // Relies on the fixture having cleared the dispatcher; with a queue installed, both lambdas
  // below would wait for a drain.
  EXPECT_FALSE(platform::HasMainThreadDispatcher());
  bool ran = false;
  platform::PostToMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);

  bool continued = false;
  Task<int>::FromResult(1).ContinueWith([&](Task<int>) { continued = true; }, Executor::MainThread);
  EXPECT_TRUE(continued);
}

TEST_F(TaskTest, ContinuationSeesHowTheAntecedentEnded) {
  struct Case {
    const char* name;
    Task<int> antecedent;
    TaskStatus seen;
  };
  const Case cases[] = {
      {"completed", Task<int>::FromResult(1), TaskStatus::RanToCompletion},
      {"faulted", Task<int>::FromException(Error("x")), TaskStatus::Faulted},
      {"canceled", Task<int>::FromCanceled(), TaskStatus::Canceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty until the lambda runs, so a continuation that never ran cannot pass for one that saw
    // some status.
    std::optional<TaskStatus> seen;
    // The lambda reads only the status. Asking the faulted or canceled antecedent for its result
    // would throw and give the next task a failure of its own.
    Task<void> next = c.antecedent.ContinueWith([&](Task<int> antecedent) { seen = antecedent.Status(); });
    EXPECT_EQ(seen, c.seen);
    EXPECT_TRUE(next.IsCompletedSuccessfully()) << "the continuation itself succeeded";
  }
}

TEST_F(TaskTest, ContinuationOutcomeBecomesTheNextTaskOutcome) {
  TaskCompletionSource<int> source;
  // Three continuations hang on one pending task, and each gets its own outcome: a returned value
  // completes (4 * 3 = 12), an ordinary exception faults, and OperationCanceledException cancels
  // instead of faulting.
  Task<int> value = source.GetTask().ContinueWith([](Task<int> t) { return t.Result() * 3; });
  Task<int> faulted = source.GetTask().ContinueWith([](Task<int>) -> int { throw std::runtime_error("bad"); });
  Task<int> canceled = source.GetTask().ContinueWith([](Task<int>) -> int { throw OperationCanceledException(); });
  EXPECT_EQ(value.Status(), TaskStatus::Running);

  // All three run inside this call, so the checks that follow need no waiting.
  source.SetResult(4);
  EXPECT_EQ(value.Result(), 12);
  ASSERT_TRUE(faulted.IsFaulted());
  EXPECT_EQ(MessageOf(faulted.Exceptions()[0]), "bad");
  EXPECT_TRUE(canceled.IsCanceled());
}

// A continuation run inside the call on a task that has already completed (one made from a plain
// value, one of a larger value, one completed through its source) gives the same outcomes, and its
// result task behaves as any other: continued again, waited on, awaited.
TEST_F(TaskTest, ContinuationOnACompletedTaskGivesEachOutcomeAtOnce) {
  TaskCompletionSource<int> source;
  source.SetResult(5);
  const Task<int> antecedents[] = {Task<int>::FromResult(5), source.GetTask()};
  for (const Task<int>& antecedent : antecedents) {
    Task<long long> value = antecedent.ContinueWith([](Task<int> t) { return t.Result() * 3LL; });
    Task<std::string> text = antecedent.ContinueWith([](Task<int> t) { return std::to_string(t.Result()); });
    Task<int> faulted = antecedent.ContinueWith([](Task<int>) -> int { throw std::runtime_error("bad"); });
    Task<void> canceled = antecedent.ContinueWith([](Task<int>) { throw OperationCanceledException(); });
    EXPECT_EQ(value.Result(), 15);
    EXPECT_TRUE(value.WaitFor(0s));
    EXPECT_EQ(text.Result(), "5");
    ASSERT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(MessageOf(faulted.Exceptions()[0]), "bad");
    EXPECT_THROW(faulted.Result(), AggregateException);
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(value.ContinueWith([](Task<long long> t) { return t.Result() + 1; }).Result(), 16);
  }

  // A task holding its value still goes to the main thread when asked to, and can be awaited.
  MainThreadQueue mainThread;
  std::optional<int> seen;
  Task<void> posted = Task<int>::FromResult(9).ContinueWith([&](Task<int> t) { seen = t.Result(); }, Executor::MainThread);
  EXPECT_FALSE(seen);
  EXPECT_EQ(mainThread.Drain(), 1);
  EXPECT_EQ(seen, 9);
  EXPECT_TRUE(posted.IsCompletedSuccessfully());
  // The queue is still installed and nobody drains it from here on, so the 3 shows that awaiting a
  // finished task goes straight on without posting. The await binds tighter than the plus: the
  // awaited 2 is added to 1.
  const auto awaiting = []() -> Task<int> { co_return co_await Task<int>::FromResult(2) + 1; };
  EXPECT_EQ(awaiting().Result(), 3);
}

TEST_F(TaskTest, WorkerCompletionReachesMainThreadContinuationOnlyThroughTheDrain) {
  MainThreadQueue mainThread;
  const std::thread::id testThread = std::this_thread::get_id();
  std::atomic<bool> continued{false};
  std::thread::id continuedOn;

  Task<int> work = platform::Run([testThread] {
    EXPECT_NE(std::this_thread::get_id(), testThread);
    return 41;
  });
  Task<int> next = work.ContinueWith(
      [&](Task<int> done) {
        continuedOn = std::this_thread::get_id();
        continued = true;
        return done.Result() + 1;
      },
      Executor::MainThread);

  ASSERT_TRUE(work.WaitFor(kTimeout));
  // The end of the work does not by itself prove that the continuation has reached the queue, so
  // the post is waited for separately before checking that nothing has run.
  ASSERT_TRUE(mainThread.WaitForPosted(1));
  EXPECT_FALSE(continued) << "nothing runs before the main thread drains its queue";
  EXPECT_EQ(next.Status(), TaskStatus::Running);

  EXPECT_EQ(mainThread.Drain(), 1);
  EXPECT_TRUE(continued);
  EXPECT_EQ(continuedOn, testThread);
  EXPECT_EQ(next.Result(), 42);
}

TEST_F(TaskTest, RunReportsFailureAndCancellationOfItsWork) {
  // Exceptions thrown on a worker do not escape the pool thread; they settle the task, as they do
  // for a continuation.
  Task<void> failing = platform::Run([] { throw std::runtime_error("worker failed"); });
  Task<void> canceling = platform::Run([] { throw OperationCanceledException(); });
  ASSERT_TRUE(failing.WaitFor(kTimeout));
  ASSERT_TRUE(canceling.WaitFor(kTimeout));
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_EQ(MessageOf(failing.Exceptions()[0]), "worker failed");
  EXPECT_TRUE(canceling.IsCanceled());
}

TEST_F(TaskTest, ConcurrentCompletionsAndContinuationsEachRunOnce) {
  // Sources complete on pool threads while this thread attaches continuations: every continuation
  // runs exactly once, wherever the race puts it.
  constexpr int kTasks = 64;
  std::vector<TaskCompletionSource<int>> sources(kTasks);
  std::atomic<int> sum{0};
  std::vector<Task<void>> completers;
  for (int i = 0; i < kTasks; ++i) {
    // Source and index are captured by value: the copy settles the same task as the element of the
    // vector, and the index must not follow the loop variable.
    completers.push_back(platform::Run([source = sources[i], i]() mutable { source.SetResult(i); }));
  }
  std::vector<Task<void>> continuations;
  for (int i = 0; i < kTasks; ++i) {
    // A continuation may run here or on a pool thread, depending on whether its source has
    // completed by now, hence the atomic sum.
    continuations.push_back(sources[i].GetTask().ContinueWith([&](Task<int> t) { sum += t.Result(); }));
  }
  // Waiting for every continuation makes the sum final, and keeps it alive for the lambdas that
  // hold it by reference.
  for (Task<void>& c : continuations) ASSERT_TRUE(c.WaitFor(kTimeout));
  for (Task<void>& c : completers) ASSERT_TRUE(c.WaitFor(kTimeout));
  // The values 0 to 63 add up to 64 * 63 / 2 = 2016.
  EXPECT_EQ(sum.load(), kTasks * (kTasks - 1) / 2);
}

// ---- Coroutines ------------------------------------------------------------------------------

Task<int> AddCompleted(Task<int> a, Task<int> b) {
  co_return co_await a + co_await b;
}

// The task is taken by value, so the coroutine frame holds its own handle while it is suspended,
// even if the caller passed a temporary.
Task<int> Doubled(Task<int> input) {
  const int value = co_await input;
  co_return value * 2;
}

// The log is held by reference across the suspension, so the caller must keep the vector alive
// until the returned task has ended.
Task<void> AwaitAndRecord(Task<int> input, std::vector<std::string>& log, Executor resumeOn) {
  log.push_back("before");
  const int value = co_await input.ResumeOn(resumeOn);
  log.push_back("after " + std::to_string(value));
}

Task<int> FailAfter(Task<int> input) {
  (void)co_await input;
  throw std::runtime_error("coroutine failed");
}

Task<void> CancelInside() {
  // This await is what makes the function a coroutine. Without it the throw below would leave
  // through the call itself instead of settling the returned task.
  co_await Task<void>::FromResult();
  throw OperationCanceledException();
}

TEST_F(TaskTest, CoroutineOverCompletedTasksFinishesInsideTheCall) {
  Task<int> sum = AddCompleted(Task<int>::FromResult(2), Task<int>::FromResult(3));
  EXPECT_EQ(sum.Status(), TaskStatus::RanToCompletion);
  EXPECT_EQ(sum.Result(), 5);
}

TEST_F(TaskTest, CoroutineResumesOnTheMainThreadAfterTheDrain) {
  MainThreadQueue mainThread;
  TaskCompletionSource<int> source;
  std::vector<std::string> log;
  Task<void> flow = AwaitAndRecord(source.GetTask(), log, Executor::MainThread);
  EXPECT_EQ(log, (std::vector<std::string>{"before"})) << "runs at once up to the first unfinished await";

  std::thread completer([source]() mutable { source.SetResult(3); });
  // Settling the source on the other thread only posts the resumption, so the log keeps its single
  // entry until this thread drains.
  ASSERT_TRUE(mainThread.WaitForPosted(1));
  completer.join();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(flow.Status(), TaskStatus::Running);

  mainThread.Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after 3"}));
  EXPECT_TRUE(flow.IsCompletedSuccessfully());
}

TEST_F(TaskTest, PlainAwaitResumesOnTheMainThread) {
  MainThreadQueue mainThread;
  TaskCompletionSource<int> source;
  Task<int> doubled = Doubled(source.GetTask());
  // Completed on the test thread itself, and the resumption is still posted instead of running
  // inside SetResult.
  source.SetResult(8);
  EXPECT_EQ(doubled.Status(), TaskStatus::Running);
  EXPECT_EQ(mainThread.Size(), 1u);
  mainThread.Drain();
  EXPECT_EQ(doubled.Result(), 16);
}

// A resumption handed to the main thread counts as queued until it runs, and a caller's, queued as
// the callee finishes, counts in turn: the quitting host steps frames until none is left.
TEST_F(TaskTest, AResumptionCountsAsQueuedUntilItRunsAlongAChainOfCallers) {
  MainThreadQueue mainThread;
  // The counter belongs to the process and not to this queue, so the checks compare against its
  // value at the start.
  const std::size_t before = platform::QueuedMainThreadContinuations();
  TaskCompletionSource<int> source;
  // The outer coroutine awaits the inner one, which awaits the source: 2 becomes 4, then 8. Both
  // are suspended now, but nothing counts as queued until the source settles.
  Task<int> quadrupled = Doubled(Doubled(source.GetTask()));
  EXPECT_EQ(platform::QueuedMainThreadContinuations(), before);
  source.SetResult(2);
  EXPECT_EQ(platform::QueuedMainThreadContinuations(), before + 1) << "the inner caller's resumption";
  // Runs a single step on purpose: the inner coroutine ends and its caller's resumption takes its
  // place in the queue. Draining would run both and hide the count in between.
  ASSERT_TRUE(mainThread.RunOne());
  EXPECT_EQ(platform::QueuedMainThreadContinuations(), before + 1) << "the outer caller's, queued as the inner ended";
  EXPECT_EQ(quadrupled.Status(), TaskStatus::Running);
  ASSERT_TRUE(mainThread.RunOne());
  EXPECT_EQ(platform::QueuedMainThreadContinuations(), before);
  EXPECT_EQ(quadrupled.Result(), 8);
  EXPECT_FALSE(mainThread.RunOne());
}

TEST_F(TaskTest, CoroutineCanResumeOnTheCompletingThread) {
  // Installed only to show that it is bypassed: the queue is still empty at the end.
  MainThreadQueue mainThread;
  TaskCompletionSource<int> source;
  std::vector<std::string> log;
  Task<void> flow = AwaitAndRecord(source.GetTask(), log, Executor::AnyThread);
  std::thread completer([source]() mutable { source.SetResult(4); });
  // The log is filled on the completing thread, so it may be read only once the flow has finished.
  ASSERT_TRUE(flow.WaitFor(kTimeout));
  completer.join();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after 4"}));
  EXPECT_EQ(mainThread.Size(), 0u);
}

TEST_F(TaskTest, CoroutineFailuresBecomeTheTaskOutcome) {
  // Two errors go in and one comes out, because the coroutine body sees only what the await
  // throws.
  Task<int> rethrown = Doubled(Task<int>::FromExceptions({Error("first"), Error("second")}));
  ASSERT_TRUE(rethrown.IsFaulted());
  ASSERT_EQ(rethrown.Exceptions().size(), 1u) << "await rethrows the first exception only";
  EXPECT_EQ(MessageOf(rethrown.Exceptions()[0]), "first");

  Task<int> thrown = FailAfter(Task<int>::FromResult(1));
  ASSERT_TRUE(thrown.IsFaulted());
  EXPECT_EQ(MessageOf(thrown.Exceptions()[0]), "coroutine failed");

  EXPECT_TRUE(Doubled(Task<int>::FromCanceled()).IsCanceled()) << "awaiting a canceled task cancels";
  EXPECT_TRUE(CancelInside().IsCanceled());
}

TEST_F(TaskTest, AwaitingACanceledTaskThrowsTaskCanceled) {
  bool caught = false;
  // The lambda is kept in a named variable because its coroutine reaches the captures through the
  // closure object, which must outlive the coroutine.
  auto probe = [&]() -> Task<void> {
    try {
      co_await Task<int>::FromCanceled();
    } catch (const TaskCanceledException&) {
      caught = true;
    }
  };
  Task<void> task = probe();
  EXPECT_TRUE(caught);
  // The cancellation was caught inside the body, so the coroutine reached its end normally and its
  // own task is not canceled.
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace

namespace {

// A pool counts as busy from the moment an item is queued until it has run, so a caller that waits
// for it (a fixed-step run before its next frame) sees the item's result.
TEST(ThreadPoolBusy, FromQueuedUntilTheItemHasRun) {
  // With a single worker, the second item cannot start before the first returns, so blocking the
  // first keeps the pool busy for as long as the test needs.
  platform::ThreadPool pool(1);
  EXPECT_FALSE(pool.Busy());
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> ran{false};
  // Captures its own copy of the shared future and holds the worker until release is set.
  pool.Post([released] { released.wait(); });
  pool.Post([&ran] { ran = true; });
  EXPECT_TRUE(pool.Busy());
  EXPECT_FALSE(pool.WaitUntilIdle(std::chrono::microseconds(200))) << "a wait while an item runs times out";
  release.set_value();
  // The wait ends as the last item does, with its result in view.
  EXPECT_TRUE(pool.WaitUntilIdle(std::chrono::seconds(60)));
  EXPECT_FALSE(pool.Busy());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(pool.WaitUntilIdle(std::chrono::microseconds(0))) << "an idle pool answers at once";
}

}  // namespace
