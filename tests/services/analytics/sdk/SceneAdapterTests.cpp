/*
 * Checks how SceneAdapter ties the engine's life cycle to the SDK: each frame drains the
 * dispatcher it was given, and pause and quit are passed on to its listeners. The test thread owns
 * the engine and runs the frames, while helper threads play the waiting worker or the foreign
 * owner.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "services/analytics/sdk/SceneAdapter.h"
#include "services/analytics/sdk/ThreadDispatcher.h"
#include "support/LogCapture.h"

namespace {

using ashvale::SceneAdapter;
using ashvale::ThreadDispatcher;

class SceneAdapterTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  SceneAdapter* adapter = nullptr;
  void SetUp() override { adapter = engine.CreateGameObject("_quor_analytics")->AddComponent<SceneAdapter>(); }
};

TEST_F(SceneAdapterTest, EachFrameDrainsTheDispatcherAWorkerWaitsOn) {
  ThreadDispatcher dispatcher;
  adapter->SetThreadDispatcher(&dispatcher);
  std::atomic<bool> done{false};
  int frame = -1;
  std::thread worker([&] {
    frame = dispatcher.RunOnOwnerThread([&] { return engine.clock().frameCount(); });
    done = true;
  });
  // Frames must run before the join: the worker blocks until a frame drains its function, so
  // joining first would never return.
  while (!done.load()) {
    engine.RunFrames(1, 0.016);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  // The function ran inside a frame, so it cannot have seen the initial -1 or a count of 0.
  EXPECT_GE(frame, 1);
}

TEST_F(SceneAdapterTest, ADispatcherOwnedByAnotherThreadIsRefused) {
  testing_support::LogCapture log;
  std::unique_ptr<ThreadDispatcher> foreign;
  // The dispatcher belongs to the thread that constructs it, hence the short-lived thread here.
  std::thread maker([&] { foreign = std::make_unique<ThreadDispatcher>(); });
  maker.join();
  adapter->SetThreadDispatcher(foreign.get());
  EXPECT_TRUE(log.Contains("ThreadDispatcher owner id and main thread id is not matched. This can cause a lot of errors."));
  // Refused: the frame does not drain it (draining off its owner would raise).
  EXPECT_NO_THROW(engine.RunFrames(1, 0.016));
}

TEST_F(SceneAdapterTest, PassesPauseAndQuitToTheListenersUntilRemoved) {
  std::vector<int> seen;  // 1 paused, 0 resumed, 2 quit
  adapter->AddListeners([&](bool paused) { seen.push_back(paused ? 1 : 0); }, [&] { seen.push_back(2); });
  // An ordinary frame must add nothing to the list compared below.
  engine.RunFrames(1, 0.016);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  engine.Quit();
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 2}));
  adapter->RemoveListeners();
  engine.SetApplicationPaused(true);
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
