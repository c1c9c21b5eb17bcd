// The log of two default runs, as scripts/run makes them: the program beside the loopback services,
// a fresh data folder, the auto-play, and the second run resuming the first. Correct content logs no
// error and no warning about itself; the warnings left are the ones every new player's start, the
// auto-play and the loader write.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DefaultRun.h"
#include "support/TempDir.h"

namespace {

// The warnings that say nothing about the content: the asset platform found, the save engine's
// start, a new player's empty save and dragon register, a player's resume before the camp was ever
// entered (no camp file, no owned dragons yet), the level loader, the auto-play, and the identifier
// service's note that this platform has no App Set ID.
constexpr std::array<std::string_view, 12> kWarningsNotAboutContent = {
    "[AssetBundleService] Auto-detected asset bundle platform: Android",
    "[QVSyncManager] Starting update task...",
    "[QVSyncManager] LOAD GAME STATE: no data found in database! Is this a new user?",
    "[Game] Initialized game state from local database.",
    "[OwnedMonsters] Initialized OwnedMonsters with null data. This should only happen for a new user.",
    "Protected file is empty after loading the game state: Level_Home",
    "Protected file is empty after loading the game state: _ownedMonsters",
    "Load Level from XML Started: ",
    "[Automation] Start playing.",
    "[Automation] Stop playing.",
    "[Automation] Level is not active. Stop playing.",
    "Cannot use App Set ID for this platform. Because it is not Play Store platform.",
};

bool Allowed(std::string_view warning) {
  for (const std::string_view allowed : kWarningsNotAboutContent)
    if (warning.find(allowed) != std::string_view::npos) return true;
  return false;
}

// The error lines and the warnings about the content of a run's log.
std::vector<std::string> ProblemLines(const std::string& log) {
  std::vector<std::string> problems;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const bool error =
        line.rfind("[Error]", 0) == 0 || line.rfind("[Exception]", 0) == 0 || line.rfind("[Assert]", 0) == 0;
    const bool warning = line.rfind("[Warning]", 0) == 0;
    if (error || (warning && !Allowed(line))) problems.push_back(line);
  }
  return problems;
}

TEST(DefaultRunLog, TwoDefaultRunsOfANewPlayerLogNoErrorAndNoWarningAboutTheContent) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-default-log");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  for (const char* run : {"first", "second"}) {
    SCOPED_TRACE(run);
    std::string problem;
    const std::string log = host_test::DefaultRun(data, dir / (std::string(run) + ".log"), problem);
    ASSERT_TRUE(problem.empty()) << problem << "\n" << log;
    // The run had its services: the A/B test, the live event and the game server answered.
    EXPECT_NE(log.find("[EventManager] FinalizeEventResponse: result=Success"), std::string::npos) << log;
    EXPECT_NE(log.find("Session: event evt_harvest_1: "), std::string::npos) << log;
    EXPECT_NE(log.find("Session: saved before quitting"), std::string::npos) << log;
    const std::vector<std::string> problems = ProblemLines(log);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
