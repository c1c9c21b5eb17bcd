/*
 * Exercises Promise and ValuePromise: how they settle, and how Then and Catch carry the outcome
 * along a chain. The tests attach lambdas that write to captured locals, settle the promise, and
 * compare those locals straight afterwards, which works only because continuations run inside the
 * settling or attaching call instead of being queued. Failures are made with Error and read back
 * with MessageOf, so the text tells which failure reached a handler. One test resolves from a
 * second thread and counts with an atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/Promise.h"

namespace {

using platform::Promise;
using platform::PromiseState;
using platform::ValuePromise;

std::exception_ptr Error(const std::string& message) {
  return std::make_exception_ptr(std::runtime_error(message));
}

// An exception_ptr gives no direct access to its exception, so it is rethrown and caught here. The
// pointer must not be null, and the exception must derive from std::exception or it escapes to the
// caller.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(PromiseTest, ChainOnSettledPromisesCompletesInsideTheCall) {
  // The shape of one load-module run: every step settles at once, so the whole chain, failure
  // handler included, has finished when the expression returns.
  std::vector<std::string> steps;
  Promise chain = Promise::Resolved()
                      .Then([&] { steps.push_back("status"); })
                      .Then([&] {
                        steps.push_back("run");
                        return Promise::Resolved();
                      })
                      .Then([&] { steps.push_back("analytics"); })
                      .Then([&] { steps.push_back("finish"); })
                      .Catch([&](std::exception_ptr) { steps.push_back("failed"); });

  EXPECT_EQ(steps, (std::vector<std::string>{"status", "run", "analytics", "finish"}));
  // This is the state of the promise Catch returned: with nothing to handle, it resolves like the
  // step before it.
  EXPECT_EQ(chain.State(), PromiseState::Resolved);
}

TEST(PromiseTest, PendingPromiseRunsContinuationsInsideResolveInAttachOrder) {
  Promise promise;
  std::vector<int> order;
  // The promise returned by Then is dropped, yet the continuation must still run, so callers need
  // not keep the result of Then alive.
  promise.Then([&] { order.push_back(1); });
  promise.Then([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(promise.IsPending());

  EXPECT_TRUE(promise.Resolve());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// How a chain fails: which Then steps still run and what the failure handler receives.
struct FailureCase {
  const char* name;
  int failingStep;  // 0: the starting promise is rejected; 1..3: that step throws
  // Includes the failing step itself, because a step records its index before it throws.
  std::vector<int> expectedSteps;
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class PromiseFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PromiseFailureTest, RejectionSkipsThenStepsUpToTheCatch) {
  const FailureCase& c = GetParam();
  std::vector<int> ran;
  auto step = [&](int index) {
    // Index and failing are copied because the returned lambda outlives the parameter of step; ran
    // is a reference so that all three steps share one record.
    return [&ran, index, failing = c.failingStep] {
      ran.push_back(index);
      if (index == failing) throw std::runtime_error("step " + std::to_string(index) + " failed");
    };
  };
  Promise start = c.failingStep == 0 ? Promise::Rejected(Error("start rejected")) : Promise::Resolved();
  std::string caught;
  int catches = 0;
  // With failingStep 2, step 1 runs, step 2 records itself and throws, step 3 is skipped, and the
  // handler receives "step 2 failed".
  Promise end = start.Then(step(1)).Then(step(2)).Then(step(3)).Catch([&](std::exception_ptr error) {
    ++catches;
    caught = MessageOf(error);
  });

  EXPECT_EQ(ran, c.expectedSteps);
  EXPECT_EQ(catches, 1);
  EXPECT_EQ(caught, c.failingStep == 0 ? "start rejected" : "step " + std::to_string(c.failingStep) + " failed");
  EXPECT_EQ(end.State(), PromiseState::Resolved) << "a Catch that returns handles the failure";
}

INSTANTIATE_TEST_SUITE_P(Steps, PromiseFailureTest,
                         ::testing::Values(FailureCase{"RejectedStart", 0, {}}, FailureCase{"FirstStep", 1, {1}},
                                           FailureCase{"MiddleStep", 2, {1, 2}}, FailureCase{"LastStep", 3, {1, 2, 3}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PromiseTest, StepReturningPromiseMakesTheChainFollowIt) {
  for (const bool rejectInner : {false, true}) {
    SCOPED_TRACE(rejectInner ? "inner rejected" : "inner resolved");
    // The step returns a copy of this pending promise. Settling the local one afterwards must move
    // the chain, so copies have to share one state.
    Promise inner;
    bool after = false;
    std::string caught;
    Promise end = Promise::Resolved()
                      .Then([&] { return inner; })
                      .Then([&] { after = true; })
                      .Catch([&](std::exception_ptr error) { caught = MessageOf(error); });

    EXPECT_FALSE(after);
    EXPECT_TRUE(end.IsPending()) << "the chain waits for the returned promise";

    if (rejectInner) {
      inner.Reject(Error("inner failed"));
    } else {
      inner.Resolve();
    }
    EXPECT_EQ(after, !rejectInner);
    EXPECT_EQ(caught, rejectInner ? "inner failed" : "");
    // Resolved in both rounds: either nothing failed, or the Catch at the end returned normally.
    EXPECT_EQ(end.State(), PromiseState::Resolved);
  }
}

TEST(PromiseTest, SettlingTwiceIsIgnoredAndReported) {
  Promise promise;
  int resolvedRuns = 0;
  int caughtRuns = 0;
  // Catch hangs on the promise made by Then, not on the one being settled, so it would also see a
  // failure of the Then step.
  promise.Then([&] { ++resolvedRuns; }).Catch([&](std::exception_ptr) { ++caughtRuns; });

  EXPECT_TRUE(promise.Resolve());
  EXPECT_FALSE(promise.Resolve());
  EXPECT_FALSE(promise.Reject(Error("late")));

  EXPECT_EQ(promise.State(), PromiseState::Resolved);
  EXPECT_EQ(resolvedRuns, 1);
  EXPECT_EQ(caughtRuns, 0);

  Promise rejected = Promise::Rejected(Error("first"));
  EXPECT_FALSE(rejected.Resolve());
  std::string caught;
  // Attached after the ignored Resolve, so it shows that the first outcome and its reason were
  // kept.
  rejected.Catch([&](std::exception_ptr error) { caught = MessageOf(error); });
  EXPECT_EQ(caught, "first");
}

TEST(PromiseTest, RejectionWithoutExceptionStillGivesTheHandlerOne) {
  Promise promise;
  promise.Reject(nullptr);
  std::exception_ptr caught;
  promise.Catch([&](std::exception_ptr error) { caught = error; });
  // Stops the test here if the pointer is null, since rethrowing a null exception_ptr on the next
  // line would be undefined behaviour.
  ASSERT_TRUE(caught);
  EXPECT_THROW(std::rethrow_exception(caught), std::invalid_argument);
}

TEST(PromiseTest, CatchHandlerThatThrowsRejectsItsPromise) {
  std::string caught;
  // The second Catch must see the error thrown by the first handler, not "first": a throwing
  // handler replaces the reason, and the Then between them is skipped.
  Promise::Rejected(Error("first"))
      .Catch([](std::exception_ptr) { throw std::runtime_error("handler failed"); })
      .Then([] { ADD_FAILURE() << "a failed handler must not resolve"; })
      .Catch([&](std::exception_ptr error) { caught = MessageOf(error); });
  EXPECT_EQ(caught, "handler failed");
}

TEST(PromiseTest, CatchOnResolvedPromisePassesThrough) {
  bool handlerRan = false;
  bool after = false;
  Promise::Resolved().Catch([&](std::exception_ptr) { handlerRan = true; }).Then([&] { after = true; });
  EXPECT_FALSE(handlerRan);
  EXPECT_TRUE(after);
}

TEST(PromiseTest, ValuesFlowThroughTheChain) {
  ValuePromise<int> source;
  std::string seen;
  // Resolving source with 21 gives 42 and then "42". The second step returns a ValuePromise
  // itself, and the chain takes on its value type instead of nesting one promise in another.
  ValuePromise<std::string> text =
      source
          .Then([](const int& value) { return value * 2; })  // plain value
          .Then([](int doubled) { return ValuePromise<std::string>::Resolved(std::to_string(doubled)); });
  Promise done = text.Then([&](const std::string& value) { seen = value; });
  bool valueIgnored = false;
  // A step without parameters is accepted on a promise that carries a value, and a second
  // continuation on the same promise still runs.
  text.Then([&] { valueIgnored = true; });

  EXPECT_TRUE(seen.empty());
  source.Resolve(21);
  EXPECT_EQ(seen, "42");
  EXPECT_TRUE(valueIgnored);
  EXPECT_EQ(done.State(), PromiseState::Resolved);
}

TEST(PromiseTest, ValuePromiseRejectionReachesTheCatch) {
  std::string caught;
  bool stepRan = false;
  ValuePromise<int>::Rejected(Error("no value"))
      .Then([&](int) { stepRan = true; })
      .Catch([&](std::exception_ptr error) { caught = MessageOf(error); });
  EXPECT_FALSE(stepRan);
  EXPECT_EQ(caught, "no value");
}

TEST(PromiseTest, ContinuationMayDropTheLastHandleWhileTheCallSettlesIt) {
  auto holder = std::make_unique<Promise>();
  int ran = 0;
  // Resetting the holder destroys the only named handle while its Resolve is still on the stack.
  // The second continuation must run regardless, so the remaining work cannot depend on that
  // handle.
  holder->Then([&] {
    ++ran;
    holder.reset();
  });
  holder->Then([&] { ++ran; });
  holder->Resolve();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(holder, nullptr);
}

TEST(PromiseTest, SettlingOnAnotherThreadRunsEveryContinuationOnce) {
  // Continuations are attached while another thread resolves: each one runs exactly once, either
  // inside Resolve on that thread or inside Then on this one.
  constexpr int kContinuations = 200;
  ValuePromise<int> promise;
  // Atomic because continuations can run on both threads at the same time.
  std::atomic<int> sum{0};
  std::promise<void> started;
  std::thread resolver([&] {
    started.set_value();
    promise.Resolve(1);
  });
  // Waits until the resolver thread is running, which makes attaching and resolving likely to
  // overlap but does not force it.
  started.get_future().wait();
  for (int i = 0; i < kContinuations; ++i) promise.Then([&](int value) { sum += value; });
  // Join before reading the sum, as continuations attached early may still be running inside
  // Resolve. Each adds 1, so a lost call gives less than 200 and a repeated one more.
  resolver.join();
  EXPECT_EQ(sum.load(), kContinuations);
}

}  // namespace
