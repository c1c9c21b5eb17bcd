// A long game as scripts/run plays it: run after run of the auto-play on one data folder, with the
// loopback services scripts/run starts. Levels are won one after the other; a level that no longer
// moves is left by the level HUD's exit button as a player leaves it (its save kept), and the next
// run does not go back to it first.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text after `mark` up to the next space or colon, of every line that holds it.
std::vector<std::string> Named(const std::string& log, const std::string& mark) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(log)) {
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    const std::size_t from = at + mark.size();
    names.push_back(line.substr(from, line.find_first_of(" :,", from) - from));
  }
  return names;
}

class LongGameHost : public ::testing::Test {
 protected:
  LongGameHost() { std::filesystem::create_directories(m_data); }
  ~LongGameHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program as scripts/run starts it, as its own process; its log.
  std::string Run(const std::string& name) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 3600 --dt 0.1 --auto-play --seed 7" + m_services.GameArguments() + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-long-game");
  const std::filesystem::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(LongGameHost, TwoRunsWinTwoLevelsAndLeaveAThirdByTheHudsExitButton) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string first = Run("first");
  const std::string second = Run("second");
  const std::string both = first + second;

  std::set<std::string> won;
  for (const std::string& id : Named(both, "Session: won ")) won.insert(id);
  EXPECT_GE(won.size(), 2u) << both;

  // A place left: the HUD's exit button tapped in it, then the map reached from it.
  const std::vector<std::string> left = Named(both, "Session: left ");
  ASSERT_FALSE(left.empty()) << both;
  for (const std::string& id : left) {
    SCOPED_TRACE(id);
    EXPECT_NE(both.find("Session: tapped the exit button of " + id), std::string::npos);
  }
  // The summary says how each visit ended.
  EXPECT_NE(both.find("Session: level " + left.front() + ": played"), std::string::npos);
  EXPECT_NE(both.find(" won\n"), std::string::npos);

  // The memory of the places played and left is kept for the next run in the data folder.
  const std::string memory = testing_support::ReadFileText(m_data / "autoplay.json");
  EXPECT_NE(memory.find("\"played\""), std::string::npos) << memory;
  EXPECT_NE(memory.find("\"" + left.front() + "\""), std::string::npos) << memory;

  // A level the first run left unfinished is not the second run's first choice on the map while
  // the map offers another level neither won nor left.
  std::set<std::string> leftUnfinished;
  for (const std::string& line : Lines(first)) {
    const std::string mark = "Session: left ";
    if (const std::size_t at = line.find(mark);
        at != std::string::npos && line.find(" unfinished: ") != std::string::npos)
      leftUnfinished.insert(line.substr(at + mark.size(), line.find(' ', at + mark.size()) - at - mark.size()));
  }
  for (const std::string& line : Lines(second)) {
    if (line.find("Session: on the world map, entering ") == std::string::npos) continue;
    if (line.find(" again, left before: ") != std::string::npos) break;  // only once nothing fresh is left
    for (const std::string& id : leftUnfinished) EXPECT_EQ(line.find(id), std::string::npos) << line;
    break;
  }
}

}  // namespace
