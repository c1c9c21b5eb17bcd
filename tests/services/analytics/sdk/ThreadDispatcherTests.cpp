#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/analytics/sdk/ThreadDispatcher.h"

namespace {

using ashvale::OwnerThreadTerminatedError;
using ashvale::OwnerThreadTimeoutError;
using ashvale::ThreadDispatcher;

// Drains the dispatcher on the owner thread until the flag is set.
void DrainUntil(ThreadDispatcher& dispatcher, const std::atomic<bool>& done) {
  while (!done.load()) {
    dispatcher.ExecuteTasks();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(ThreadDispatcher, AWorkerGetsTheValueComputedOnTheOwnerThread) {
  ThreadDispatcher dispatcher;
  const std::thread::id owner = std::this_thread::get_id();
  std::atomic<bool> done{false};
  int value = 0;
  bool ranOnOwner = false;
  std::thread worker([&] {
    value = dispatcher.RunOnOwnerThread([&] {
      ranOnOwner = std::this_thread::get_id() == owner;
      return 42;
    });
    done = true;
  });
  DrainUntil(dispatcher, done);
  worker.join();
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(ranOnOwner);
}

TEST(ThreadDispatcher, AnErrorOfTheFunctionIsRaisedAgainInTheWorker) {
  ThreadDispatcher dispatcher;
  std::atomic<bool> done{false};
  std::string caught;
  // The error is kept until after the join, so that its last owner lets it go here: the standard
  // library's exception counts are not seen by the thread checker, which would otherwise take the
  // owner thread's release of it for a race with the worker's read.
  std::exception_ptr kept;
  std::thread worker([&] {
    try {
      dispatcher.RunOnOwnerThread([]() -> bool { throw std::runtime_error("no server"); });
    } catch (const std::runtime_error& error) {
      kept = std::current_exception();
      caught = error.what();
    }
    done = true;
  });
  DrainUntil(dispatcher, done);
  worker.join();
  EXPECT_EQ(caught, "no server");
}

TEST(ThreadDispatcher, OnTheOwnerThreadTheFunctionRunsAtOnce) {
  ThreadDispatcher dispatcher;
  EXPECT_TRUE(dispatcher.IsOnOwnerThread());
  EXPECT_EQ(dispatcher.RunOnOwnerThread([] { return std::string("now"); }), "now");
  EXPECT_EQ(dispatcher.ExecuteTasks(), 0);
}

TEST(ThreadDispatcher, CallbacksQueuedBeforeADrainRunInQueueOrderInThatDrain) {
  ThreadDispatcher dispatcher;
  std::vector<int> order;  // written on the owner thread only
  std::vector<std::thread> workers;
  // The second worker starts only once the first one's callback is queued, so the order is fixed.
  for (int i = 0; i < 2; ++i) {
    workers.emplace_back([&, i] {
      dispatcher.RunOnOwnerThread([&, i] {
        order.push_back(i);
        return true;
      });
    });
    // Give the worker time to queue its callback before the next one starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(dispatcher.ExecuteTasks(), 2);
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
}

TEST(ThreadDispatcher, ExecuteTasksOffTheOwnerThreadIsRefused) {
  ThreadDispatcher dispatcher;
  std::string message;
  std::thread worker([&] {
    try {
      dispatcher.ExecuteTasks();
    } catch (const std::logic_error& error) {
      message = error.what();
    }
  });
  worker.join();
  EXPECT_EQ(message, "This method should be called on Allocation Thread.");
}

// The owner stops draining: whoever waits, and whoever asks later, gets an error instead of
// blocking for ever.
TEST(ThreadDispatcher, AfterTheOwnerTerminatesCallersFailInsteadOfWaiting) {
  ThreadDispatcher dispatcher;
  std::atomic<int> failures{0};
  std::thread waiting([&] {
    try {
      dispatcher.RunOnOwnerThread([] { return 1; });
    } catch (const OwnerThreadTerminatedError&) {
      ++failures;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  dispatcher.Terminate();
  waiting.join();
  std::thread later([&] {
    try {
      dispatcher.RunOnOwnerThread([] { return 1; });
    } catch (const OwnerThreadTerminatedError&) {
      ++failures;
    }
  });
  later.join();
  EXPECT_EQ(failures.load(), 2);
  EXPECT_TRUE(dispatcher.IsTerminated());
}

// A bounded wait: an owner that does not drain in time leaves the caller free with a time-out, and
// the function still runs once, on the owner thread, at the owner's next drain; a drain in time
// gives the value as the unbounded wait does.
TEST(ThreadDispatcher, ABoundedWaitEndsWithATimeOutAndTheFunctionStillRunsOnceLater) {
  ThreadDispatcher dispatcher;
  const std::thread::id owner = std::this_thread::get_id();
  std::atomic<int> runs{0};
  std::atomic<bool> ranOnOwner{false};
  bool timedOut = false;
  const auto started = std::chrono::steady_clock::now();
  std::thread worker([&] {
    try {
      dispatcher.RunOnOwnerThread(
          [&] {
            ranOnOwner = std::this_thread::get_id() == owner;
            ++runs;
          },
          std::chrono::milliseconds(100));
    } catch (const OwnerThreadTimeoutError&) {
      timedOut = true;
    }
  });
  worker.join();
  EXPECT_TRUE(timedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
  EXPECT_EQ(runs.load(), 0) << "nothing drained yet";
  EXPECT_EQ(dispatcher.ExecuteTasks(), 1);
  EXPECT_EQ(dispatcher.ExecuteTasks(), 0);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(ranOnOwner.load());

  std::atomic<bool> done{false};
  int value = 0;
  std::thread inTime([&] {
    value = dispatcher.RunOnOwnerThread([] { return 7; }, std::chrono::seconds(30));
    done = true;
  });
  DrainUntil(dispatcher, done);
  inTime.join();
  EXPECT_EQ(value, 7);
}

}  // namespace
