// The tower's gem charges against a kill: a separate process prepares a run over a save database,
// pays for a return to a floor, a continue past a zomblin or a bonus reward, and is killed with
// SIGKILL at the point after the charge or after its save set was handed over. Whatever the point,
// the saved gems have lost exactly the price of what the saved run holds.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Saved {
  long long gems = -1;
  int resume = 0, skips = 0, bonus = 0;
  long long chalices = -1;
  int granted = 0, closed = 0, loot = 0, bubbling = 0;
};

// Runs the child to its end (or its kill) and collects its output lines.
int RunChild(const fs::path& dir, const std::string& step, const std::string& killPoint, std::vector<std::string>& lines) {
  if (killPoint.empty())
    ::unsetenv("ASHVALE_KILL_POINT");
  else
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
  testing_support::ChildProcess child({ASHVALE_TOWER_KILL_CHILD, dir.string(), step});
  ::unsetenv("ASHVALE_KILL_POINT");
  if (!child.Started()) return -1;
  child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(120), [&lines](const std::string& line) {
    lines.push_back(line);
    return false;
  });
  return child.Wait();
}

Saved Read(const fs::path& dir) {
  std::vector<std::string> lines;
  EXPECT_EQ(RunChild(dir, "read", "", lines), 0);
  Saved saved;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string gems, resume, skips, bonus, chalices, granted, closed, loot, bubbling;
    if (words >> gems >> saved.gems >> resume >> saved.resume >> skips >> saved.skips >> bonus >> saved.bonus >> chalices >>
            saved.chalices >> granted >> saved.granted >> closed >> saved.closed >> loot >> saved.loot >> bubbling >>
            saved.bubbling &&
        gems == "gems")
      return saved;
  }
  ADD_FAILURE() << "no reading";
  return saved;
}

TEST(TowerKill, AGemChargeIsSavedExactlyWithWhatItBuys) {
  struct Case {
    std::string step;
    std::string point;
    bool bought;  // the save set was handed over before the kill (and awaited: it is written)
    long long price;
  };
  const std::vector<Case> cases = {
      {"resume", "treasure_tower.resume_charged", false, 15},   {"resume", "treasure_tower.resume_saved", true, 15},
      {"continue", "treasure_tower.continue_charged", false, 10}, {"continue", "treasure_tower.continue_saved", true, 10},
      {"bonus", "treasure_tower.bonus_charged", false, 30},     {"bonus", "treasure_tower.bonus_saved", true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-tower-kill");
    fs::create_directories(dir);
    std::vector<std::string> lines;
    const int status = RunChild(dir, c.step, c.point, lines);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "ready");
    const Saved saved = Read(dir);
    const bool held = c.step == "resume" ? saved.resume != 0 : c.step == "continue" ? saved.skips != 0 : saved.bonus != 0;
    EXPECT_EQ(held, c.bought);
    EXPECT_EQ(saved.gems, 500 - (held ? c.price : 0)) << "a charge is saved with its purchase, never alone";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

// Leaving with 5 chalices and two flowers, killed before the grant's save set, after it, or not at
// all; then two next starts each load the camp. Whatever the point, the saved wallet holds the 5
// chalices exactly once, the run is granted and closed, and its loot waits no more once the first
// camp load bubbled it.
TEST(TowerKill, LeavingWithTheRewardsGrantsThemExactlyOnceAcrossAKill) {
  struct Case {
    std::string point;  // empty: no kill
  };
  const std::vector<Case> cases = {{"treasure_tower.grant_credited"}, {"treasure_tower.grant_saved"}, {""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.empty() ? std::string("no kill") : c.point);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-tower-kill");
    fs::create_directories(dir);
    std::vector<std::string> lines;
    const int status = RunChild(dir, "exit", c.point, lines);
    if (c.point.empty())
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    const Saved killed = Read(dir);
    EXPECT_EQ(killed.chalices, killed.granted ? 5 : 0) << "the chalices are saved with the granted mark, never alone";
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      std::vector<std::string> campLines;
      const int campStatus = RunChild(dir, "camp", "", campLines);
      ASSERT_TRUE(WIFEXITED(campStatus) && WEXITSTATUS(campStatus) == 0) << "status " << campStatus;
      const Saved saved = Read(dir);
      EXPECT_EQ(saved.chalices, 5);
      EXPECT_EQ(saved.granted, 1);
      EXPECT_EQ(saved.closed, 1);
      EXPECT_EQ(saved.loot, 2);
      EXPECT_EQ(saved.bubbling, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
