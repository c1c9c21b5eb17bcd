// What the auto-play does with the camp's daily rewards in a long game through the program's own
// start-up: fresh data folder, every service scripts/run starts. The daily streak counts local
// days, so its game comes back a day after each start; the daily chest stands in the camp only
// while the streak is off, so its game is played by a player whose clock is before the shipped
// streak's experiment starts, 8 h apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "LongGame.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The rest of the first line that starts with `prefix`; empty without one.
std::string LineAfter(const std::string& log, const std::string& prefix) {
  const std::size_t at = log.find(prefix);
  if (at == std::string::npos) return {};
  const std::size_t from = at + prefix.size();
  return log.substr(from, log.find('\n', from) - from);
}

constexpr const char* kStreakDrop = "DailyStreak: the reward of ";

TEST(DailyErrandsHost, TheLongGameCollectsTheStreakAtThePlinthOnTwoDays) {
  host_test::LongGame game("daily-errands-streak");
  // The first camp visit finds the plinth with the streak not yet taken: the errand taps it and
  // collects the calendar's day.
  const int first = game.PlayUntil("Session: daily streak: collected day ", 8, 3600, "1d");
  ASSERT_GT(first, 0) << game.AllLogs();
  const std::string firstLog = game.Logs()[static_cast<std::size_t>(first - 1)];
  EXPECT_TRUE(Has(firstLog, "Session: in Level_Home, daily streak: collect the day's reward at the plinth")) << firstLog;
  const std::string firstDay = LineAfter(firstLog, kStreakDrop);
  EXPECT_TRUE(Has(firstDay, " drops at the plinth")) << firstLog;
  EXPECT_TRUE(Has(firstLog, "Session: camp feature daily streak: collected day ")) << firstLog;

  // A later day's camp visit collects that day too (the calendar may open by itself at entry; the
  // errand takes what is left).
  int second = 0;
  for (int i = 0; i < 3 && second == 0; ++i)
    if (Has(game.Play(3600, "1d"), kStreakDrop)) second = static_cast<int>(game.Logs().size());
  ASSERT_GT(second, 0) << game.AllLogs();
  const std::string secondLog = game.Logs()[static_cast<std::size_t>(second - 1)];
  const std::string summary = LineAfter(secondLog, "Session: camp feature daily streak: ");
  EXPECT_TRUE(summary.starts_with("collected day ") ||
              summary.starts_with("collected the daily streak's day on its calendar"))
      << secondLog;
  // The day after the first: the streak went on to its next day.
  if (second == first + 1) EXPECT_NE(LineAfter(secondLog, kStreakDrop), firstDay) << secondLog;

  // Every errand the streak was given collected a day: none was offered once the day was taken.
  const std::string all = game.AllLogs();
  EXPECT_EQ(Count(all, "Session: in Level_Home, daily streak: "), Count(all, "Session: daily streak: collected day ")) << all;
}

TEST(DailyErrandsHost, ALongGameBeforeTheStreakStartsOpensTheDailyChestAtItsPlinth) {
  host_test::LongGame game("daily-errands-chest");
  // 2026-11-20 10:00 UTC: before the shipped streak's experiment starts (2026-12-01).
  constexpr std::int64_t kFirstStart = 1'795'168'800;
  const auto play = [&game] {
    const std::int64_t at = kFirstStart + static_cast<std::int64_t>(game.Logs().size()) * 8 * 3600;
    return game.Play(3600, "", " --utc-start " + std::to_string(at));
  };
  int opened = 0;
  for (int i = 0; i < 6 && opened == 0; ++i)
    if (Has(play(), "Session: daily chest: opened the daily chest (")) opened = static_cast<int>(game.Logs().size());
  ASSERT_GT(opened, 0) << game.AllLogs();
  const std::string log = game.Logs()[static_cast<std::size_t>(opened - 1)];
  EXPECT_TRUE(Has(log, "Session: in Level_Home, daily chest: open the daily chest on its plinth")) << log;
  EXPECT_TRUE(Has(log, "Session: camp feature daily chest: opened the daily chest (")) << log;
  EXPECT_TRUE(Has(log, "Session: camp feature daily streak: not used (off)")) << log;

  // 8 h later the next chest is not ready yet (one every 23 h): the plinth is left alone.
  const std::string next = play();
  EXPECT_FALSE(Has(next, "Session: in Level_Home, daily chest: ")) << next;
  const std::string summary = LineAfter(next, "Session: camp feature daily chest: ");
  EXPECT_TRUE(summary.empty() || summary == "not used (no chest ready)") << next;
}

}  // namespace
