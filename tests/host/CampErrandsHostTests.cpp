// What the auto-play does with the camp's features in a long game through the program's own
// start-up: fresh data folder, every service scripts/run starts, starts 8 h of game time apart.

#include <gtest/gtest.h>

#include <string>

#include "LongGame.h"

namespace {

// A long game claims a royal-pass quest reward and plays a tower floor, each by taps, within a few
// starts; each is told when it happens and in the summary of its start.
TEST(CampErrandsHost, TheLongGameClaimsARoyalPassQuestRewardAndPlaysATowerFloorByTaps) {
  host_test::LongGame game("camp-errands");
  int claimedIn = 0;
  int towerIn = 0;
  for (int i = 0; i < 10 && (claimedIn == 0 || towerIn == 0); ++i) {
    const std::string log = game.Play();
    const int start = static_cast<int>(game.Logs().size());
    if (claimedIn == 0 && log.find("Session: royal pass: claimed the reward of quest ") != std::string::npos)
      claimedIn = start;
    if (towerIn == 0 && log.find("Session: tower: floor 1: tapped jar ") != std::string::npos) towerIn = start;
  }
  ASSERT_GT(claimedIn, 0) << game.AllLogs();
  ASSERT_GT(towerIn, 0) << game.AllLogs();
  const std::string& claim = game.Logs()[static_cast<std::size_t>(claimedIn - 1)];
  // The reward was claimed on the screen its button opened, the screen closed again, and the
  // summary says so.
  EXPECT_NE(claim.find("Session: in Level_Home, royal pass: claim the quest rewards waiting"), std::string::npos);
  EXPECT_NE(claim.find("UI: dialog closed RoyalPassMainUI"), std::string::npos) << claim;
  EXPECT_NE(claim.find("Session: camp feature royal pass: claimed the reward of quest "), std::string::npos) << claim;
  const std::string& tower = game.Logs()[static_cast<std::size_t>(towerIn - 1)];
  EXPECT_NE(tower.find("Session: in Level_Home, tower: play the free run"), std::string::npos) << tower;
  EXPECT_NE(tower.find("Session: camp feature tower: "), std::string::npos) << tower;
  // No gem went to either.
  for (const std::string& log : game.Logs())
    EXPECT_EQ(log.find("pay_with_gems"), std::string::npos);
}

}  // namespace
