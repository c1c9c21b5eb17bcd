/*
 * Pins down how GameStatsService stores values and tells its listeners. A change is stored first
 * and then passed to the listeners of that key in the order they registered, which the throwing
 * listener makes visible. Updating and incrementing take the same route to the listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/GameStatsService.h"

namespace ashvale {
namespace {

TEST(GameStatsService, ListenersHearLaterChangesInRegistrationOrderWithTheStoredValue) {
  GameStatsService stats;
  std::vector<std::string> heard;
  // Set before anyone listens: registering must not replay the 12, so the first value heard is 13.
  stats.Update("hometotalstar", 12);
  EXPECT_EQ(stats.Value("hometotalstar"), 12);
  stats.TrackStat("hometotalstar", [&](const std::string& key, std::int32_t v) { heard.push_back("a " + key + " " + std::to_string(v)); });
  stats.TrackStat("hometotalstar", [&](const std::string& key, std::int32_t v) { heard.push_back("b " + key + " " + std::to_string(v)); });
  EXPECT_TRUE(heard.empty());
  stats.Update("hometotalstar", 13);
  EXPECT_EQ(heard, (std::vector<std::string>{"a hometotalstar 13", "b hometotalstar 13"}));
}

TEST(GameStatsService, IncrementStartsFromZeroAndAddsUp) {
  GameStatsService stats;
  std::vector<std::int32_t> heard;
  stats.TrackStat("k", [&](const std::string&, std::int32_t v) { heard.push_back(v); });
  stats.Increment("k", 3);
  stats.Increment("k", 2);
  EXPECT_EQ(stats.Value("k"), 5);
  // Listeners get the new total and not the increment: 3, then 3 + 2 = 5.
  EXPECT_EQ(heard, (std::vector<std::int32_t>{3, 5}));
}

TEST(GameStatsService, AnEmptyKeyOrMissingListenerChangesNothing) {
  GameStatsService stats;
  int calls = 0;
  stats.TrackStat("", [&](const std::string&, std::int32_t) { ++calls; });
  stats.TrackStat("k", nullptr);
  stats.Update("", 4);
  stats.Increment("", 4);
  // Updating "k" after the null registration shows that no empty function was stored, as calling
  // one would throw.
  stats.Update("k", 1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(stats.Value("").has_value());
  EXPECT_EQ(stats.Value("k"), 1);
}

TEST(GameStatsService, AThrowingListenerStopsTheNotificationButTheValueStays) {
  GameStatsService stats;
  int later = 0;
  stats.TrackStat("k", [](const std::string&, std::int32_t) { throw std::runtime_error("listener failed"); });
  stats.TrackStat("k", [&](const std::string&, std::int32_t) { ++later; });
  // The exception reaches the caller of Update and the second listener is skipped, yet 7 is
  // already stored.
  EXPECT_THROW(stats.Update("k", 7), std::runtime_error);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(stats.Value("k"), 7);
}

}  // namespace
}  // namespace ashvale
