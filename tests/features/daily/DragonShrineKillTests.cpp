// The shrine's chest bought against a kill: a separate process starts the shrine over a save
// database, buys the chest with the real wallet and save, and is killed with SIGKILL after the charge
// or after the purchase's save set. Whatever the point, the next start finds the gems, the chest,
// the chest counters and the track in agreement: either nothing of the purchase or all of it.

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
  int wishes = -1, chests = -1, bought = -1, thisTier = -1;
};

int RunChild(const fs::path& dir, const std::string& step, const std::string& killPoint, std::vector<std::string>& lines) {
  if (killPoint.empty())
    ::unsetenv("ASHVALE_KILL_POINT");
  else
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
  testing_support::ChildProcess child({ASHVALE_SHRINE_KILL_CHILD, dir.string(), step});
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
    std::string gems, wishes, chests, bought, tier;
    if (words >> gems >> saved.gems >> wishes >> saved.wishes >> chests >> saved.chests >> bought >> saved.bought >> tier >>
            saved.thisTier &&
        gems == "gems")
      return saved;
  }
  ADD_FAILURE() << "no reading";
  return saved;
}

TEST(DragonShrineKill, TheChestsChargeIsSavedExactlyWithTheChestItsCountersAndTheNewTrack) {
  struct Case {
    std::string point;  // empty: no kill
    bool bought;        // the purchase's save set was written before the kill
  };
  const std::vector<Case> cases = {{"dragon_shrine_charged", false}, {"dragon_shrine_saved", true}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.empty() ? std::string("no kill") : c.point);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-shrine-kill");
    fs::create_directories(dir);
    std::vector<std::string> lines;
    const int status = RunChild(dir, "buy", c.point, lines);
    if (c.point.empty())
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "ready");
    const Saved saved = Read(dir);
    EXPECT_EQ(saved.gems, c.bought ? 350 : 500) << "a charge is saved with its chest, never alone";
    EXPECT_EQ(saved.chests, c.bought ? 1 : 0);
    EXPECT_EQ(saved.bought, c.bought ? 1 : 0);
    EXPECT_EQ(saved.thisTier, c.bought ? 1 : 0);
    EXPECT_EQ(saved.wishes, c.bought ? 0 : 25) << "the new track comes with the chest";

    // The next start buys again from what was saved: one charge and one chest more, no more.
    if (!c.bought) {
      std::vector<std::string> again;
      const int next = RunChild(dir, "buy", "", again);
      ASSERT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << "status " << next;
      const Saved after = Read(dir);
      EXPECT_EQ(after.gems, 350);
      EXPECT_EQ(after.chests, 1);
      EXPECT_EQ(after.bought, 1);
      EXPECT_EQ(after.wishes, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
