/*
 * Drives PromiseTimer by calling Update with chosen deltas, so no result depends on real time. A
 * valid wait starts as a pending promise; Update ticks it, settles it once its condition is met,
 * and runs its continuations before returning. A table of cases pins down the tick at which each
 * kind of wait ends. The other tests cover what predicates see, the order of waits, failing or
 * invalid conditions, and continuations that start a wait or destroy the timer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/PromiseTimer.h"

namespace {

using platform::Promise;
using platform::PromiseState;
using platform::PromiseTimer;
using platform::PromiseTimerTick;

// Selects the timer method a case calls, and so whether its seconds or its predicate is used.
enum class WaitKind { For, Until, While };

struct TickCase {
  const char* name;
  WaitKind kind;
  double seconds;                                          // WaitFor
  std::function<bool(const PromiseTimerTick&)> predicate;  // WaitUntil / WaitWhile
  // One Update call per entry. Entries after the resolving tick check that a finished wait stays
  // finished.
  std::vector<double> deltas;
  int resolvedAtTick;  // 1-based; 0 = still pending after every delta
  friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

class PromiseTimerTickTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(PromiseTimerTickTest, ResolvesAtTheExpectedTick) {
  const TickCase& c = GetParam();
  PromiseTimer timer;
  Promise wait = c.kind == WaitKind::For     ? timer.WaitFor(c.seconds)
                 : c.kind == WaitKind::Until ? timer.WaitUntil(c.predicate)
                                             : timer.WaitWhile(c.predicate);
  // Zero means the continuation never ran, matching the table's value for a wait that stays
  // pending.
  int resolvedAt = 0;
  int tick = 0;
  wait.Then([&] { resolvedAt = tick; });
  EXPECT_TRUE(wait.IsPending()) << "nothing settles before the first Update";

  for (double delta : c.deltas) {
    // Raised before Update because the continuation reads it during that call; the first Update
    // therefore counts as tick 1.
    ++tick;
    timer.Update(delta);
  }
  EXPECT_EQ(resolvedAt, c.resolvedAtTick);
  // A finished wait must leave the timer, and an unfinished one must stay in it.
  EXPECT_EQ(timer.PendingCount(), c.resolvedAtTick == 0 ? 1u : 0u);
}

bool Always(const PromiseTimerTick&) {
  return true;
}
bool Never(const PromiseTimerTick&) {
  return false;
}

// Ten additions of 0.1 in double give 0.9999999999999999, so the tenths case fails if the timer
// compares a plain running sum with 1.0 exactly. A zero-length wait still needs one Update, even
// with delta 0. For the predicates, elapsed time reads 0.25, 0.5, 0.75, so "at least 0.75" ends on
// tick 3, while "below 0.5" first turns false on tick 2.
INSTANTIATE_TEST_SUITE_P(
    Waits, PromiseTimerTickTest,
    ::testing::Values(TickCase{"ForHalvesEndOnSecondTick", WaitKind::For, 1.0, nullptr, {0.5, 0.5, 0.5}, 2},
                      TickCase{"ForShortOfLengthStaysPending", WaitKind::For, 1.0, nullptr, {0.4, 0.4}, 0},
                      TickCase{"ForTenthsEndOnTenthTick", WaitKind::For, 1.0, nullptr, std::vector<double>(10, 0.1),
                               10},
                      TickCase{"ForFrameDeltasOfSixtiethEndOnSixtieth", WaitKind::For, 1.0, nullptr,
                               std::vector<double>(60, static_cast<double>(1.0f / 60.0f)), 60},
                      TickCase{"ForZeroEndsOnFirstUpdate", WaitKind::For, 0.0, nullptr, {0.0}, 1},
                      TickCase{"ForZeroDeltaDoesNotAdvance", WaitKind::For, 1.0, nullptr, {0.0, 0.0, 1.0}, 3},
                      TickCase{"UntilElapsedReached",
                               WaitKind::Until,
                               0,
                               [](const PromiseTimerTick& tick) { return tick.elapsedTime >= 0.75; },
                               {0.25, 0.25, 0.25, 0.25},
                               3},
                      TickCase{"UntilUpdateCount",
                               WaitKind::Until,
                               0,
                               [](const PromiseTimerTick& tick) { return tick.elapsedUpdates == 2; },
                               {0.0, 0.0, 0.0},
                               2},
                      TickCase{"UntilTrueEndsOnFirstUpdate", WaitKind::Until, 0, Always, {0.1}, 1},
                      TickCase{"UntilFalseNeverEnds", WaitKind::Until, 0, Never, {1.0, 1.0}, 0},
                      TickCase{"WhileElapsedBelow",
                               WaitKind::While,
                               0,
                               [](const PromiseTimerTick& tick) { return tick.elapsedTime < 0.5; },
                               {0.25, 0.25, 0.25},
                               2},
                      TickCase{"WhileFalseEndsOnFirstUpdate", WaitKind::While, 0, Never, {0.1}, 1},
                      TickCase{"WhileTrueNeverEnds", WaitKind::While, 0, Always, {1.0, 1.0}, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PromiseTimerTest, PredicateSeesEachTickWithElapsedTime) {
  PromiseTimer timer;
  std::vector<PromiseTimerTick> seen;
  timer.WaitUntil([&](const PromiseTimerTick& tick) {
    seen.push_back(tick);
    // Returning false keeps the wait alive, so the second Update is recorded too.
    return false;
  });
  timer.Update(0.25);
  timer.Update(0.5);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].deltaTime, 0.25);
  EXPECT_DOUBLE_EQ(seen[0].elapsedTime, 0.25);
  EXPECT_EQ(seen[0].elapsedUpdates, 1);
  EXPECT_DOUBLE_EQ(seen[1].deltaTime, 0.5);
  // Elapsed time already includes the current delta, 0.25 + 0.5, and the update count starts at 1.
  EXPECT_DOUBLE_EQ(seen[1].elapsedTime, 0.75);
  EXPECT_EQ(seen[1].elapsedUpdates, 2);
}

TEST(PromiseTimerTest, ConditionWithoutArgumentsWaitsForOutsideState) {
  // A load step waiting for the first scene: the condition reads game state, not the clock.
  PromiseTimer timer;
  bool sceneLoaded = false;
  bool done = false;
  // The flag is captured by reference, so a later change is visible to the condition at the next
  // Update.
  timer.WaitUntil([&] { return sceneLoaded; }).Then([&] { done = true; });
  timer.Update(1.0);
  EXPECT_FALSE(done);
  sceneLoaded = true;
  EXPECT_FALSE(done) << "the condition is only checked when the timer is ticked";
  timer.Update(0.016);
  EXPECT_TRUE(done);
}

TEST(PromiseTimerTest, WaitStartedByAContinuationIsFirstTickedByTheNextUpdate) {
  PromiseTimer timer;
  std::vector<std::string> events;
  timer.WaitFor(0.5)
      .Then([&] {
        events.push_back("first");
        // Starts a wait while Update is still running, and the outer chain then follows the
        // returned promise.
        return timer.WaitFor(0.5);
      })
      .Then([&] { events.push_back("second"); });

  timer.Update(0.5);
  // Had the new wait been ticked by this same Update, its 0.5 would have been used up at once and
  // "second" would already be here.
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  EXPECT_EQ(timer.PendingCount(), 1u);
  timer.Update(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(PromiseTimerTest, WaitsEndingOnTheSameTickResolveInStartOrder) {
  PromiseTimer timer;
  std::vector<int> order;
  // One wait of each kind, all due on the first tick, so the order can come only from when they
  // were started.
  timer.WaitUntil([](const PromiseTimerTick&) { return true; }).Then([&] { order.push_back(1); });
  timer.WaitFor(0.1).Then([&] { order.push_back(2); });
  timer.WaitWhile([](const PromiseTimerTick&) { return false; }).Then([&] { order.push_back(3); });
  timer.Update(0.1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(PromiseTimerTest, ThrowingPredicateRejectsOnlyItsWait) {
  PromiseTimer timer;
  std::string caught;
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit a predicate.
  timer.WaitUntil([](const PromiseTimerTick&) -> bool { throw std::runtime_error("condition failed"); })
      .Catch([&](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          caught = e.what();
        }
      });
  Promise other = timer.WaitFor(1.0);
  // The failing wait comes first, yet the other one must still receive this 0.5; otherwise the
  // next 0.5 would not complete its 1.0.
  timer.Update(0.5);
  EXPECT_EQ(caught, "condition failed");
  EXPECT_TRUE(other.IsPending());
  // Only the second wait is left, so a rejected wait is removed just like a resolved one.
  EXPECT_EQ(timer.PendingCount(), 1u);
  timer.Update(0.5);
  EXPECT_EQ(other.State(), PromiseState::Resolved);
}

TEST(PromiseTimerTest, InvalidWaitsAreRejectedAtOnce) {
  PromiseTimer timer;
  // Ordered comparisons with NaN are false, so a wait of that length could never be seen to reach
  // its end; it is refused at the start instead.
  EXPECT_EQ(timer.WaitFor(std::nan("")).State(), PromiseState::Rejected);
  EXPECT_EQ(timer.WaitUntil(PromiseTimer::Predicate()).State(), PromiseState::Rejected);
  // Refused waits are not registered, so later updates have nothing to tick for them.
  EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(PromiseTimerTest, ContinuationMayDestroyTheTimerDuringUpdate) {
  auto timer = std::make_unique<PromiseTimer>();
  // Update is called through this pointer because the continuation empties the unique_ptr while
  // that call is still running. It must not be used after Update returns.
  PromiseTimer* raw = timer.get();
  int ran = 0;
  raw->WaitFor(0.1).Then([&] {
    ++ran;
    timer.reset();
  });
  // Due on the same tick but started later, so its turn comes after the timer is gone and its
  // continuation must not run.
  raw->WaitFor(0.1).Then([&] { ++ran; });
  raw->Update(0.1);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(ran, 1) << "waits after the destroying one are not ticked by the destroyed timer";
}

}  // namespace
