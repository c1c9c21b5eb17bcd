/*
 * Checks that a progress bar holds its fill between 0 and 1 whatever it is given, and that a pool
 * of bars keeps count of those taken and those free. Each test makes its own engine, so no bar
 * passes from one to the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ProgressBar.h"
#include "ui/ProgressBarPool.h"

namespace ashvale {
namespace {

TEST(ProgressBarTest, ClampsItsFillToTheBarAndReadsANonNumberAsEmpty) {
  platform::Engine engine;
  auto* bar = engine.CreateGameObject("Bar")->AddComponent<platform::ProgressBar>();
  const struct {
    float in;
    float out;
  } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    bar->SetValue(c.in);
    EXPECT_EQ(bar->value(), c.out);
  }
}

TEST(ProgressBarPoolTest, PrefillingMakesHiddenBarsUpToTheCountWithTheOnesGivenOut) {
  platform::Engine engine;
  ProgressBarPool::RegisterHealMeterTemplate(engine);
  ProgressBarPool pool(engine, ProgressBarPool::k_healMeterTemplate, engine.CreateGameObject("Bars"));
  platform::GameObject* inUse = pool.Take();
  ASSERT_NE(inUse, nullptr);
  platform::GameObject* back = pool.Take();
  ASSERT_NE(back, nullptr);
  pool.Return(*back);
  // The target includes bars in use: 4 with 1 taken leaves 3 free, the returned bar among them.
  pool.Prefill(4);
  EXPECT_EQ(pool.TakenCount(), 1u);
  EXPECT_EQ(pool.FreeCount(), 3u);
  EXPECT_TRUE(inUse->activeSelf());
  EXPECT_FALSE(back->activeSelf());
  pool.Prefill(2);
  EXPECT_EQ(pool.FreeCount() + pool.TakenCount(), 4u) << "never fewer";
}

}  // namespace
}  // namespace ashvale
