// The dragon shrine's wishes in a long game of the auto-play alone, through the program's own
// start-up: fresh data folder, every service scripts/run starts, starts 8 h of game time apart, no
// purchase. The grown dragons the levels hatch come home with the player, so the camp reaches the
// shrine's 75 dragon power by play; the shrine unlocks and its promo's first spark is collected.
// From then on the chests and nests drop a wish spark on a part of their openings and the top
// flowers the dragons harvest away leave one (none while the shrine was locked); a spark the board
// dropped gives its wishes, and such sparks unlock the track's rewards.

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentCopy.h"
#include "LongGame.h"
#include "SavedFiles.h"

namespace {

constexpr const char* kUnlocked = "Analytics: dragon_shrine_funnel {\"type\":\"unlocked\"";
constexpr const char* kBoardSpark = "Dragon Shrine: collected a spark dropped by ";

// Whether a spark the board dropped unlocked a reward: the shrine's line before one of its collect
// lines is an unlock.
bool BoardSparkUnlockedAReward(const std::string& log) {
  for (std::size_t at = log.find(kBoardSpark); at != std::string::npos; at = log.find(kBoardSpark, at + 1)) {
    const std::size_t before = log.rfind("Dragon Shrine: ", at - 1);
    if (before != std::string::npos &&
        log.substr(before, log.find('\n', before) - before).find(" rewards unlocked at ") != std::string::npos)
      return true;
  }
  return false;
}

TEST(ShrineWishesHost, ByPlayTheCampOpensTheShrineAndSparksTheBoardDroppedUnlockItsRewards) {
  host_test::LongGame game("shrine-wishes");
  const int start = game.PlayUntil(kBoardSpark, 14);
  ASSERT_GT(start, 0) << game.AllLogs();
  std::string all = game.AllLogs();
  // The shrine opened once, at 75 dragon power reached by play, before any spark was collected: its
  // spark tables were kept back while it was locked.
  EXPECT_EQ(host_test::Count(all, kUnlocked), 1u) << all;
  const std::size_t unlocked = all.find(kUnlocked);
  const std::size_t firstWish = all.find("Analytics: dragon_shrine_wish");
  ASSERT_NE(firstWish, std::string::npos) << all;
  EXPECT_LT(unlocked, firstWish);
  EXPECT_EQ(host_test::Count(all, "Dragon shrine spark spawned while feature is not enabled"), 0u);
  // Nothing was bought: the dragons came from play.
  EXPECT_EQ(host_test::Count(all, "Billing: paying"), 0u);
  EXPECT_EQ(host_test::Count(all, "Dragon Shrine: bought the chest"), 0u);

  // The spark the board dropped: a chest's, a nest's or a used-up flower's, named by the wish event
  // as its container.
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  const std::size_t collected = log.find(kBoardSpark);
  const std::string line = log.substr(collected, log.find('\n', collected) - collected);
  EXPECT_TRUE(line.find("Chest") != std::string::npos || line.find("Nest") != std::string::npos ||
              line.find("Dreamflower_6") != std::string::npos)
      << line;
  const std::size_t event = log.rfind("Analytics: dragon_shrine_wish", collected);
  ASSERT_NE(event, std::string::npos) << log;
  const std::size_t item = log.find("\"item\":\"", event);
  ASSERT_LT(item, collected) << log.substr(event, collected - event);
  EXPECT_NE(log[item + 8], '"') << "the wish event names the container that dropped the spark";

  // Sparks the board dropped unlock a reward of the track within a few starts: the track moves on
  // by play. The wishes are saved with the unlocked shrine.
  for (int more = 0; more < 4 && !BoardSparkUnlockedAReward(all); ++more) {
    game.Play();
    all = game.AllLogs();
  }
  EXPECT_TRUE(BoardSparkUnlockedAReward(all)) << all;
  const nlohmann::json player = host_test::SavedFile(game.Data(), game.Dir(), "_playerData");
  ASSERT_TRUE(player.is_object() && player.contains("79")) << player.dump();
  EXPECT_EQ(player["79"].value("7", false), true) << "unlocked: " << player["79"].dump();
  EXPECT_GE(player["79"].value("0", 0), 5) << "the first reward's wishes at least: " << player["79"].dump();
}

}  // namespace
