#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/ProgressBar.h"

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

}  // namespace
}  // namespace ashvale
