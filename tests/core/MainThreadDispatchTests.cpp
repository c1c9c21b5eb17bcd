#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/ConcurrentQueue.h"
#include "core/ErrorReporting.h"
#include "core/RunInMainThread.h"
#include "core/ThreadQueueSystem.h"
#include "core/ThreadUtils.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace {

using ashvale::ConcurrentQueue;
using ashvale::RunInMainThread;
using ashvale::ThreadQueueSystem;
using ashvale::ThreadUtils;

TEST(ConcurrentQueueTest, KeepsFirstInFirstOutOrder) {
  const std::vector<int> values{3, 1, 2};
  auto queue = ConcurrentQueue<int>::InitFromArray(values);
  EXPECT_EQ(queue.Count(), 3u);
  EXPECT_EQ(queue.Peek(), 3);
  EXPECT_EQ(queue.ToArray(), values);
  EXPECT_EQ(queue.Dequeue(), 3);
  queue.Enqueue(9);
  EXPECT_EQ(queue.ToArray(), (std::vector<int>{1, 2, 9}));
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0u);

  auto empty = ConcurrentQueue<int>::InitFromArray({});
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_THROW(empty.Dequeue(), std::logic_error);
  EXPECT_THROW(empty.Peek(), std::logic_error);
  empty.Enqueue(1);  // still usable after the failed operations
  EXPECT_EQ(empty.Dequeue(), 1);
}

TEST(ConcurrentQueueTest, ProducersOnManyThreadsLoseNothing) {
  ConcurrentQueue<int> queue;
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  {
    std::vector<std::jthread> producers;
    for (int t = 0; t < kThreads; ++t) {
      producers.emplace_back([&queue, t] {
        for (int i = 0; i < kEach; ++i) queue.Enqueue(t * kEach + i);
      });
    }
  }
  const std::vector<int> items = queue.ToArray();
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kThreads * kEach));
  // Each producer's items keep their relative order.
  std::vector<int> last(kThreads, -1);
  for (int item : items) {
    const int t = item / kEach;
    EXPECT_GT(item, last[t]);
    last[t] = item;
  }
}

class RunInMainThreadTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  RunInMainThread* dispatcher = nullptr;
  std::atomic<int> recorded{0};

  void SetUp() override {
    errorBackend.emplace(ashvale::ErrorReportingBackend{
        [] { return true; }, [this](const std::string&, const ashvale::ErrorKeys*) { ++recorded; }, {}, {}});
    dispatcher = engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    engine.Advance(0.1);
  }
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(RunInMainThreadTest, AThousandActionsFromAWorkerRunInOrderOnTheNextFrame) {
  EXPECT_EQ(RunInMainThread::Instance(), dispatcher);
  std::vector<int> ran;
  std::vector<int> frames;
  {
    std::jthread worker = ThreadUtils::RunOnThread([&] {
      for (int i = 0; i < 1000; ++i) {
        RunInMainThread::ExecuteOnNextUpdate([&, i] {
          ran.push_back(i);
          frames.push_back(engine.clock().frameCount());
        });
      }
    });
  }
  EXPECT_TRUE(ran.empty());
  engine.Advance(0.1);
  ASSERT_EQ(ran.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(frames.front(), 2);
  EXPECT_EQ(frames.back(), 2);
}

TEST_F(RunInMainThreadTest, ActionsQueuedWhileFramesRunAllArriveInOrder) {
  std::vector<int> ran;
  std::atomic<bool> done{false};
  std::jthread worker = ThreadUtils::RunOnThread([&] {
    for (int i = 0; i < 300; ++i) RunInMainThread::ExecuteOnNextUpdate([&ran, i] { ran.push_back(i); });
    done = true;
  });
  while (!done) engine.Advance(0.01);
  worker.join();
  engine.Advance(0.01);
  ASSERT_EQ(ran.size(), 300u);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST_F(RunInMainThreadTest, AnActionQueuedByAnActionRunsInTheSameDrainAfterIt) {
  std::vector<std::string> ran;
  RunInMainThread::ExecuteOnNextUpdate([&] {
    ran.push_back("first@" + std::to_string(engine.clock().frameCount()));
    RunInMainThread::ExecuteOnNextUpdate(
        [&] { ran.push_back("nested@" + std::to_string(engine.clock().frameCount())); });
  });
  RunInMainThread::ExecuteOnNextUpdate([&] { ran.push_back("second@" + std::to_string(engine.clock().frameCount())); });
  engine.Advance(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@2", "second@2", "nested@2"}));
}

TEST_F(RunInMainThreadTest, AFailingActionIsRecordedAndTheDrainGoesOn) {
  testing_support::LogCapture capture;
  std::vector<int> ran;
  RunInMainThread::ExecuteOnNextUpdate([&] { ran.push_back(1); });
  RunInMainThread::ExecuteOnNextUpdate([] { throw std::runtime_error("action failed"); });
  RunInMainThread::ExecuteOnNextUpdate([&] { ran.push_back(3); });
  RunInMainThread::ExecuteOnNextUpdate(RunInMainThread::Action{});  // a null action fails too
  engine.Advance(0.1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(recorded.load(), 2);
  EXPECT_EQ(capture.Count("[RunInMainThread] Executing action..."), 4);
  EXPECT_EQ(capture.Count("[RunInMainThread] _instance._actions: "), 4);
  EXPECT_TRUE(capture.Contains("[RunInMainThread] AFTER: _instance._actions: 4"));
}

TEST_F(RunInMainThreadTest, TheDispatcherSurvivesSceneLoadsAndIsGoneWithItsObject) {
  engine.RegisterScene("Next", [](platform::Engine&) {});
  engine.LoadScene("Next");
  engine.Advance(0.1);
  EXPECT_EQ(RunInMainThread::Instance(), dispatcher);

  testing_support::LogCapture capture;
  engine.DestroyImmediate(&dispatcher->gameObject());
  EXPECT_EQ(RunInMainThread::Instance(), nullptr);
  bool ran = false;
  RunInMainThread::ExecuteOnNextUpdate([&] { ran = true; });
  engine.Advance(0.1);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(capture.Contains("no dispatcher: action dropped"));
}

class ThreadQueueSystemTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  ThreadQueueSystem* system = nullptr;
  void SetUp() override {
    system = engine.CreateGameObject("systems")->AddComponent<ThreadQueueSystem>();
    system->Init(nullptr);
    engine.Advance(0.1);
  }
};

TEST_F(ThreadQueueSystemTest, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
  testing_support::LogCapture capture;
  std::vector<std::string> ran;
  system->PushAction([&] { ran.push_back("1@" + std::to_string(engine.clock().frameCount())); });
  system->PushAction([] { throw std::runtime_error("queued action failed"); });
  system->PushAction([&] { ran.push_back("3@" + std::to_string(engine.clock().frameCount())); });
  engine.Advance(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"1@2"}));
  EXPECT_TRUE(capture.Contains("queued action failed"));
  engine.Advance(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"1@2", "3@3"}));
}

TEST_F(ThreadQueueSystemTest, APushFromAnActionRunsInTheSameDrain) {
  std::vector<int> ran;
  system->PushAction([&] {
    ran.push_back(1);
    system->PushAction([&] { ran.push_back(2); });
  });
  engine.Advance(0.1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ThreadQueueSystemTest, WorkersPushWhileTheMainThreadDrains) {
  EXPECT_TRUE(system->IsMainThread());
  std::atomic<bool> workerIsMain{true};
  std::vector<int> ran;
  std::atomic<bool> done{false};
  std::jthread worker = ThreadUtils::RunOnThread([&] {
    workerIsMain = system->IsMainThread();
    for (int i = 0; i < 200; ++i) system->PushAction([&ran, i] { ran.push_back(i); });
    done = true;
  });
  while (!done) engine.Advance(0.01);
  worker.join();
  engine.Advance(0.01);
  EXPECT_FALSE(workerIsMain.load());
  ASSERT_EQ(ran.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(ThreadUtilsTest, RunsTheActionOnItsOwnThreadAndContainsItsFailure) {
  testing_support::LogCapture capture;
  std::thread::id ranOn;
  {
    std::jthread t = ThreadUtils::RunOnThread([&] { ranOn = std::this_thread::get_id(); });
  }
  EXPECT_NE(ranOn, std::this_thread::get_id());
  {
    std::jthread t = ThreadUtils::RunOnThread([] { throw std::runtime_error("worker failed"); });
  }
  EXPECT_TRUE(capture.Contains("worker failed"));
}

}  // namespace
