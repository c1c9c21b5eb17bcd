// Chalices come back with time through the host's own start-up, twice on one data folder: a new
// player's first start plays by itself from the world map (whose chalice bar counts down to the
// next chalice) into the levels that charge chalices and quits in the third; the second start, its
// device clock set just past the saved chalice time, reopens that level with one chalice credited
// and the level HUD's countdown to the next, and when that countdown ends the next chalice arrives.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"

namespace {

using ashvale::Game;

constexpr double kFirstStart = 1'800'000'000.0;
constexpr std::int64_t kSecondsPerChalice = 300;  // "Energy Every N Minutes" 5 of the globals sheet
constexpr std::int64_t kChaliceCap = 60;          // "Base Energy Storage"

// The dump's lines of the first object of that name and of everything under it; empty when none.
std::string Subtree(const std::string& dump, const std::string& name) {
  std::istringstream lines(dump);
  std::string out;
  std::size_t depth = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    if (depth == std::string::npos) {
      if (line.compare(indent, name.size() + 1, name + " ") == 0) {
        depth = indent;
        out += line + "\n";
      }
      continue;
    }
    if (indent <= depth) break;
    out += line + "\n";
  }
  return out;
}

// The text of the label line of that name in a dump; none when it is not there.
std::optional<std::string> LabelText(const std::string& dump, const std::string& name) {
  std::smatch found;
  if (!std::regex_search(dump, found, std::regex("\\b" + name + " TextLabel \"([^\"]*)\""))) return std::nullopt;
  return found[1].str();
}

std::vector<std::string> OtherErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

// The log lines that start with `head` and end with `tail`.
int Count(const testing_support::LogCapture& log, const std::string& head, const std::string& tail) {
  int count = 0;
  for (const std::string& line : log.Messages(platform::LogType::Log))
    if (line.rfind(head, 0) == 0 && line.size() >= tail.size() &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      ++count;
  return count;
}

class ChaliceRefillHost : public ::testing::Test {
 protected:
  ChaliceRefillHost() {
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.seed = 7;
  }
  ~ChaliceRefillHost() override { std::filesystem::remove_all(m_dir); }

  nlohmann::json Player() const { return host_test::SavedFile(m_dir / "data", m_dir, "_playerData"); }
  // The saved chalice time (Unix seconds); 0 when there is none.
  static std::int64_t ChaliceTime(const nlohmann::json& player) {
    if (!player.contains("12") || !player["12"].contains("0")) return 0;
    return std::stoll(player["12"]["0"].get<std::string>());
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-chalice-refill");
  ashvale::host::HostOptions options;
};

TEST_F(ChaliceRefillHost, ChalicesSpentOnLevelsComeBackOneAPeriodAtTheNextStartAndWhenTheCountdownEnds) {
  // The first start runs in a child process (the host starts once per process); what it saw comes
  // back in a file.
  const pid_t child = fork();
  if (child == 0) {
    nlohmann::json seen;
    {
      testing_support::LogCapture log;
      options.dt = 0.1;
      // The run ends (as a stop signal ends it: with its save) once two levels have been paid for and
      // the second has been played a while; the frame count only bounds it.
      options.frames = 12000;
      options.autoPlay = true;
      options.utcStart = kFirstStart;
      std::string mapBar;
      std::string endLevel;
      int framesInPaidLevel = 0;
      options.beforeFrame = [&](int) {
        const Game* game = Game::Instance();
        const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
        endLevel = level && level->State() == ashvale::LevelStateID::Playing ? level->ID() : std::string();
        const bool twoPaid = ashvale::Currencies::Current().SaveApplied &&
                             ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Energy) <= kChaliceCap - 2;
        if (twoPaid && !endLevel.empty() && !level->IsHomeLevel() && ++framesInPaidLevel == 100) ::raise(SIGTERM);
        platform::Engine* engine = platform::Engine::Current();
        if (!mapBar.empty() || !engine || !ashvale::WorldMap_UIEventHandler::TryGetInstance() ||
            !ashvale::WorldMapManager::ReadyForTouches())
          return;
        const std::string bar = Subtree(platform::UIDump::Text(*engine), "Bar_Energy");
        if (!LabelText(bar, "EnergyTimeLabel").value_or("").empty()) mapBar = bar;
      };
      seen["exit"] = host_test::RunHostTermsAccepted(options);
      seen["mapBar"] = mapBar;
      seen["endLevel"] = endLevel;
      seen["paidLevels"] = Count(log, "WorldMap: entering ", " chalices");
      seen["errors"] = OtherErrors(log);
    }
    std::ofstream(m_dir / "first.json") << seen.dump();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string firstText = testing_support::ReadFileText(m_dir / "first.json");
  ASSERT_FALSE(firstText.empty()) << "the first start reported back";
  const nlohmann::json first = nlohmann::json::parse(firstText);
  ASSERT_EQ(first["exit"], 0);
  ASSERT_GE(first["paidLevels"].get<int>(), 2) << "the auto-play paid chalices for two levels at least";
  // The level played when the run ended is reopened by the next start.
  const std::string endLevel = first["endLevel"];
  ASSERT_FALSE(endLevel.empty()) << "the first run ended in a level";
  EXPECT_TRUE(first["errors"].empty()) << first["errors"].dump();
  // The world map's chalice bar shows the countdown beside the amount: a new player's first chalice
  // is due five minutes after the start, a few seconds before the map is up (the largest unit,
  // rounded up).
  const std::string mapBar = first["mapBar"];
  EXPECT_TRUE(std::regex_search(mapBar, std::regex("EnergyTimeLabel TextLabel \"5(m|分)\""))) << mapBar;
  EXPECT_EQ(LabelText(mapBar, "ValueLabel"), "68") << mapBar;

  const nlohmann::json spent = Player();
  ASSERT_TRUE(spent.is_object());
  const std::int64_t chalices = spent.value("11", -1);
  const std::int64_t due = ChaliceTime(spent);
  ASSERT_LE(chalices, kChaliceCap - 2) << "two levels of 5 chalices paid from the new player's 68";
  ASSERT_GT(due, static_cast<std::int64_t>(kFirstStart)) << spent.dump();

  // Ten seconds past the saved chalice time: one period has ended, so one chalice is due.
  testing_support::LogCapture log;
  options.dt = 0.25;
  // 325 s: the countdown of the next period ends on the way.
  options.frames = 1300;
  options.autoPlay = false;
  options.utcStart = static_cast<double>(due + 10);
  std::string levelBar;
  int hudFrames = 0;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    const Game* game = Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!engine || !level || level->State() != ashvale::LevelStateID::Playing ||
        !ashvale::InLevel_UIEventHandler::Exists())
      return;
    // The bar's number counts toward the wallet over a few frames.
    if (++hudFrames == 30) levelBar = Subtree(platform::UIDump::Text(*engine), "Bar_Energy");
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("GameLoader: reopening the level " + endLevel));
  ASSERT_FALSE(levelBar.empty()) << "the level HUD came up";
  EXPECT_EQ(LabelText(levelBar, "ValueLabel"), std::to_string(chalices + 1)) << levelBar;
  // 290 s to the next chalice, in the largest unit rounded up.
  EXPECT_TRUE(std::regex_search(levelBar, std::regex("EnergyTimeLabel TextLabel \"5(m|分)\""))) << levelBar;
  // The countdown ended during play: the next chalice came in the level, and no more.
  std::vector<std::int64_t> inLevel;
  std::string summary;
  const std::regex energy("Energy (\\d+)");
  for (const std::string& line : log.Messages(platform::LogType::Log)) {
    std::smatch found;
    if (line.rfind("Session: wallet ", 0) != 0 || !std::regex_search(line, found, energy)) continue;
    if (line.rfind("Session: wallet in " + endLevel + ": ", 0) == 0) inLevel.push_back(std::stoll(found[1]));
    if (line.rfind("Session: wallet Emblems", 0) == 0) summary = line;
  }
  ASSERT_FALSE(inLevel.empty()) << "logged as play changes the wallet";
  EXPECT_EQ(inLevel.back(), chalices + 2) << ::testing::PrintToString(inLevel);
  for (const std::int64_t seen : inLevel) EXPECT_GE(seen, chalices + 1) << ::testing::PrintToString(inLevel);
  EXPECT_NE(summary.find("Energy " + std::to_string(chalices + 2) + ","), std::string::npos) << summary;

  const nlohmann::json refilled = Player();
  EXPECT_EQ(refilled.value("11", -1), chalices + 2) << "saved on quitting";
  EXPECT_EQ(ChaliceTime(refilled), due + 2 * kSecondsPerChalice) << "the next chalice is a period after the last";
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
