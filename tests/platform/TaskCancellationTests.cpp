/*
 * Checks cooperative cancellation from both ends: callbacks registered on a token, and pool work
 * that is given one. A source hands out tokens, and Cancel runs the callbacks on the calling
 * thread, so most tests can check the effects as soon as it returns. A registration owns its
 * callback's place: destroying or unregistering it takes the callback away, which is why the tests
 * keep registrations in named locals. Tests that need an overlap between threads force it with
 * promises instead of sleeps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace {

using namespace std::chrono_literals;
using platform::AggregateException;
using platform::CancellationRegistration;
using platform::CancellationToken;
using platform::CancellationTokenSource;
using platform::OperationCanceledException;
using platform::Task;

constexpr auto kTimeout = 60s;  // only ever reached when something is broken (generous for a loaded machine)

TEST(TaskCancellationTest, CancelRunsRegisteredCallbacksOnceInOrder) {
  CancellationTokenSource source;
  CancellationToken token = source.Token();
  std::vector<int> order;
  CancellationRegistration first = token.Register([&] { order.push_back(1); });
  CancellationRegistration second = token.Register([&] { order.push_back(2); });
  EXPECT_FALSE(token.IsCancellationRequested());

  source.Cancel();
  // A repeated Cancel finds the source already canceled; running the callbacks again would leave
  // {1, 2, 1, 2} in the list.
  source.Cancel();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(TaskCancellationTest, RegisteringAfterCancelRunsAtOnce) {
  CancellationTokenSource source;
  source.Cancel();
  bool ran = false;
  // The cancellation is already past, so no later event could trigger this callback; Register has
  // to run it before returning.
  CancellationRegistration registration = source.Token().Register([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(TaskCancellationTest, UnregisteredCallbacksNeverRun) {
  CancellationTokenSource source;
  bool unregistered = false;
  bool destroyed = false;
  bool kept = false;
  CancellationRegistration registration = source.Token().Register([&] { unregistered = true; });
  registration.Unregister();
  {
    CancellationRegistration scoped = source.Token().Register([&] { destroyed = true; });
  }
  CancellationRegistration keep = source.Token().Register([&] { kept = true; });
  CancellationRegistration moved = std::move(keep);

  source.Cancel();
  EXPECT_FALSE(unregistered);
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(kept) << "moving a registration keeps it";
}

TEST(TaskCancellationTest, DefaultTokenCannotBeCanceled) {
  CancellationToken token = CancellationToken::None();
  EXPECT_FALSE(token.CanBeCanceled());
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
  // A token without a source still accepts a callback; there is nothing that could ever run it.
  CancellationRegistration registration = token.Register([] { ADD_FAILURE() << "never called"; });
  EXPECT_TRUE(CancellationTokenSource().Token().CanBeCanceled());
}

TEST(TaskCancellationTest, ThrowingCallbacksDoNotStopTheOthers) {
  CancellationTokenSource source;
  bool last = false;
  CancellationRegistration a = source.Token().Register([] { throw std::runtime_error("a"); });
  CancellationRegistration b = source.Token().Register([] { throw std::runtime_error("b"); });
  CancellationRegistration c = source.Token().Register([&] { last = true; });
  try {
    source.Cancel();
    FAIL() << "the failures are reported";
  } catch (const AggregateException& failures) {
    // Two of the three callbacks throw, so two errors are gathered and thrown together once the
    // last callback has run.
    EXPECT_EQ(failures.InnerExceptions().size(), 2u);
  }
  EXPECT_TRUE(last);
}

TEST(TaskCancellationTest, CallbackMayUnregisterItself) {
  CancellationTokenSource source;
  // Declared empty first so that the lambda can refer to it; it is filled before Cancel runs the
  // callback.
  CancellationRegistration registration;
  int ran = 0;
  registration = source.Token().Register([&] {
    ++ran;
    // Unregister normally waits for a running callback to end. Called from inside that callback it
    // must return instead, or it would wait for itself.
    registration.Unregister();
  });
  source.Cancel();
  EXPECT_EQ(ran, 1);
}

TEST(TaskCancellationTest, UnregisterWaitsForACallbackRunningOnAnotherThread) {
  CancellationTokenSource source;
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> callbackFinished{false};
  CancellationRegistration registration = source.Token().Register([&] {
    started.set_value();
    released.wait();
    callbackFinished = true;
  });

  // Cancel needs a thread of its own because the callback blocks it until release is set.
  std::thread canceler([&] { source.Cancel(); });
  started.get_future().wait();
  std::future<bool> unregistered = std::async(std::launch::async, [&] {
    registration.Unregister();
    // Read only after Unregister has returned, so true means the callback finished first.
    return callbackFinished.load();
  });
  EXPECT_EQ(unregistered.wait_for(50ms), std::future_status::timeout) << "Unregister returned while the callback ran";
  release.set_value();
  ASSERT_EQ(unregistered.wait_for(kTimeout), std::future_status::ready);
  EXPECT_TRUE(unregistered.get()) << "Unregister returns only after the callback has finished";
  canceler.join();
}

TEST(TaskCancellationTest, RunWithCanceledTokenNeverStartsTheWork) {
  CancellationTokenSource source;
  source.Cancel();
  std::atomic<bool> ran{false};
  Task<int> task = platform::Run(
      [&] {
        ran = true;
        return 1;
      },
      source.Token());
  ASSERT_TRUE(task.WaitFor(kTimeout));
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(ran);
}

TEST(TaskCancellationTest, WorkThatObservesTheTokenEndsCanceled) {
  CancellationTokenSource source;
  CancellationToken token = source.Token();
  std::promise<void> started;
  Task<void> task = platform::Run([&started, token] {
    started.set_value();
    // Polls like a long loop would; ends as soon as the test cancels.
    while (true) {
      token.ThrowIfCancellationRequested();
      std::this_thread::yield();
    }
  });
  // Canceling before the work has begun could keep it from starting at all, which is the case of
  // the test above; here the loop itself must see the request.
  started.get_future().wait();
  source.Cancel();
  ASSERT_TRUE(task.WaitFor(kTimeout));
  EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
