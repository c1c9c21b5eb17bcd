// The auto-play's use of the treasure tower in a long game through the program's own start-up:
// fresh data folder, every service scripts/run starts, starts 8 h of game time apart. Once the
// camp's dragons unlock the tower, a camp visit plays the day's free run by taps, floor by floor,
// and leaves it through the dialogs the run's end shows.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "LongGame.h"

namespace {

// The lines of a log that hold the text, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) lines.push_back(line);
  return lines;
}

// The gems of the last wallet the session told in the text; -1 when it told none.
long Gems(const std::string& text) {
  std::vector<std::string> wallets;
  for (const std::string& line : LinesWith(text, "Session: "))
    if (line.find("wallet") != std::string::npos && line.find("Premium ") != std::string::npos) wallets.push_back(line);
  std::smatch match;
  if (wallets.empty() || !std::regex_search(wallets.back(), match, std::regex("Premium (\\d+)"))) return -1;
  return std::stol(match[1]);
}

TEST(TreasureTowerErrandHost, TheLongGamePlaysTheTowersFreeRunFloorByFloorByTaps) {
  host_test::LongGame game("camp-errands-tower");
  // The free run is played in a camp visit of the first start after the unlock, or of a later one
  // when the first start ended before the errand did.
  const int start = game.PlayUntil("Session: tower: played its free run: ", 11);
  ASSERT_GT(start, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  const std::vector<std::string> outcomes = LinesWith(log, "Session: tower: played its free run: ");
  ASSERT_EQ(outcomes.size(), 1u) << log;
  const std::size_t ended = log.find(outcomes.front());
  const std::size_t begun = log.rfind("Session: in Level_Home, tower: play the free run", ended);
  ASSERT_NE(begun, std::string::npos) << log;
  const std::string run = log.substr(begun, ended - begun);

  // The entry dialog's free play (the dialog the HUD button opened, or the one the camp's merges
  // surfaced meanwhile) took the player into the tower.
  EXPECT_EQ(host_test::Count(run, "Session: tower: the entry dialog's free play"), 1u) << run;
  EXPECT_EQ(host_test::Count(run, "UI: screen InTreasureTower"), 1u) << run;
  // One jar tapped on each floor, from the first floor up, and as many floors as the outcome tells.
  const std::vector<std::string> picks = LinesWith(run, ": tapped jar ");
  ASSERT_FALSE(picks.empty()) << run;
  for (std::size_t i = 0; i < picks.size(); ++i)
    EXPECT_NE(picks[i].find("Session: tower: floor " + std::to_string(i + 1)), std::string::npos) << picks[i];
  const std::string floors = std::to_string(picks.size()) + (picks.size() == 1 ? " floor" : " floors");
  EXPECT_NE(outcomes.front().find("played its free run: " + floors), std::string::npos) << outcomes.front();
  // A treasure room is left by its free continue, never its bonus draw; a zomblin's paid continue is
  // never taken: no gem leaves the wallet and no purchase is asked for.
  EXPECT_EQ(LinesWith(run, "on without the bonus draw").size(), LinesWith(run, "(a treasure room): tapped jar").size())
      << run;
  EXPECT_EQ(host_test::Count(run, "UI: dialog shown ModalDialogConfirmPurchase"), 0u) << run;
  EXPECT_EQ(host_test::Count(run, "Failed to pay"), 0u) << run;
  const long gemsBefore = Gems(log.substr(0, begun));
  const long gemsAfter = Gems(log.substr(ended));
  EXPECT_GE(gemsBefore, 0) << log;
  EXPECT_GE(gemsAfter, gemsBefore) << log;

  // The run's end, as the screen offered it: the top floor's prizes claimed and the collect
  // dialog's continue, or a zomblin's floor left without the rewards.
  const bool zomblin = outcomes.front().find("a zomblin on floor") != std::string::npos;
  if (zomblin) {
    EXPECT_EQ(host_test::Count(run, "the run is left without paying to go on"), 1u) << run;
    EXPECT_EQ(host_test::Count(run, "Session: tower: left without the rewards"), 1u) << run;
    EXPECT_EQ(host_test::Count(run, "the collect dialog's continue"), 0u) << run;
  } else {
    EXPECT_EQ(host_test::Count(run, "Session: tower: the top floor: tapped the cage"), 3u) << run;
    EXPECT_EQ(host_test::Count(run, "Session: tower: the top floor: claimed the prizes"), 1u) << run;
    EXPECT_EQ(host_test::Count(run, "Session: tower: the collect dialog's continue goes back to the camp"), 1u) << run;
    EXPECT_NE(outcomes.front().find("took its prizes home"), std::string::npos) << outcomes.front();
    // Back in the camp the run's objects land in the loot orb.
    EXPECT_EQ(host_test::Count(log.substr(begun), "TreasureTower: the loot orb of "), 1u) << log;
  }
  // Every tap found its object, the errand ended by itself in the camp played again, and the run's
  // summary tells it.
  EXPECT_EQ(host_test::Count(run, "Host: touch script: no UI object"), 0u) << run;
  EXPECT_EQ(outcomes.front().find("(given up:"), std::string::npos) << outcomes.front();
  EXPECT_NE(run.find("Level Level_Home: state Playing", run.find("UI: screen InTreasureTower")), std::string::npos)
      << run;
  EXPECT_NE(log.find("Session: camp feature tower: played its free run: " + floors), std::string::npos) << log;
}

}  // namespace
