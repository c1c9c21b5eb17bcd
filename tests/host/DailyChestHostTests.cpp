// The daily chest in the shipped game beside the loopback services, as scripts/run starts them: with
// the daily streak off, the camp merges the plinth map and its plinth stands at 1,2 with
// its meter over it. The first start of a new player leaves the camp as built and brings the A/B
// server's camp record (the chests' dragon-power threshold, which the camp's first dragon reaches);
// on the next start the plinth's meter offers the first chest, the touch script taps the plinth,
// the first chest of the cycle flies to a free cell and the camp and the player data are saved;
// the start after that, the same day, shows the countdown to the next chest, and its tap does
// nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHome = "Level_Home";
constexpr const char* kFirstChest = "Chest_Red_1";

using host_test::CampPlaying;

using host_test::Argument;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A number of a saved record: the save writes a long as its text.
std::int64_t Number(const nlohmann::json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return -1;
  const nlohmann::json& value = record[key];
  if (value.is_number()) return value.get<std::int64_t>();
  return value.is_string() ? std::stoll(value.get<std::string>()) : -1;
}

// The line of the plinth's countdown meter in a dump: the bars over board objects hang under the
// board's in-world panel.
std::string MeterLine(const std::string& dump, const std::string& text) {
  const std::size_t panel = dump.find("InWorldUIRoot");
  if (panel == std::string::npos) return {};
  const std::size_t at = dump.find(text, panel);
  if (at == std::string::npos) return {};
  const std::size_t begin = dump.rfind('\n', at);
  return dump.substr(begin == std::string::npos ? 0 : begin + 1, dump.find('\n', at) - (begin + 1));
}

class DailyChestHost : public testing::Test {
 protected:
  ~DailyChestHost() override { fs::remove_all(m_dir); }

  struct Run {
    std::vector<std::string> dumps;  // the camp's UI every 10 frames of play
    std::string collectLabel;        // the collect text with the first chest's number
    std::string countdownText;       // the countdown's text around its time
    std::vector<std::string> errors;
    bool tapped = false;
    int exit = -1;
  };

  // One start in a child process of its own (a start is one process's life, as a player's is); the
  // child reports what it saw back through a file.
  Run Start(const host_test::ShippedServices& services, bool tap) {
    const fs::path report = m_dir / "run.json";
    fs::remove(report);
    const pid_t child = fork();
    if (child == 0) {
      nlohmann::json seen;
      {
        Run run = Play(services, tap);
        seen["dumps"] = run.dumps;
        seen["collect"] = run.collectLabel;
        seen["countdown"] = run.countdownText;
        seen["errors"] = run.errors;
        seen["tapped"] = run.tapped;
        seen["exit"] = run.exit;
      }
      std::ofstream(report) << seen.dump();
      std::_Exit(0);
    }
    Run run;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = testing_support::ReadFileText(report);
    if (text.empty()) {
      ADD_FAILURE() << "the start reported nothing back";
      return run;
    }
    const nlohmann::json seen = nlohmann::json::parse(text);
    run.dumps = seen["dumps"].get<std::vector<std::string>>();
    run.collectLabel = seen["collect"];
    run.countdownText = seen["countdown"];
    run.errors = seen["errors"].get<std::vector<std::string>>();
    run.tapped = seen["tapped"];
    run.exit = seen["exit"];
    EXPECT_EQ(run.exit, 0);
    return run;
  }

  static Run Play(const host_test::ShippedServices& services, bool tap) {
    Run run;
    testing_support::LogCapture log;
    const std::string arguments = services.GameArguments();
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 500;
    options.seed = 5;
    options.dataDir = DataDir();
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    if (tap) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_daily_chest.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      // The services answer in real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
      if (!CampPlaying()) return;
      if (++playing % 10 == 0) run.dumps.push_back(platform::UIDump::Text(*platform::Engine::Current()));
      if (run.collectLabel.empty()) {
        run.collectLabel = ashvale::ScriptLocalization::Get("Script/Chest_Room_Collect") + " (#1)";
        const std::string before = ashvale::ScriptLocalization::Get("Script/Event_Camp_Side_Button_Before");
        const std::size_t slot = before.find("{0}");
        run.countdownText = slot == std::string::npos ? before : before.substr(slot + 3);
        if (run.countdownText.empty()) run.countdownText = before.substr(0, slot);
      }
    };
    run.exit = host_test::RunHostTermsAccepted(options);
    run.errors = log.Errors();
    run.tapped = log.Contains("Touch script: started (2 steps)");
    return run;
  }

  nlohmann::json Player() const { return host_test::SavedFile(m_data, m_dir, "_playerData"); }
  std::size_t ChestsInCamp() const {
    return host_test::ObjectRecords(host_test::SavedFile(m_data, m_dir, kHome), kFirstChest);
  }

  // One folder for the test's starts (the child processes of Start read it too).
  static const fs::path& Dir() {
    static const fs::path dir = testing_support::UniqueTempPath("ashvale-daily-chest");
    return dir;
  }
  static fs::path DataDir() { return Dir() / "data"; }

  const fs::path m_dir = Dir();
  const fs::path m_data = DataDir();
};

// Disabled: the shipped daily streak is on and takes the chests' place (they run only while it is
// off), so no player of the shipped content meets the plinth; the play is kept for content that
// turns the streak off.
TEST_F(DailyChestHost, DISABLED_ThePlinthOffersTheFirstChestATapSendsItToTheCampAndTheNextStartCountsDown) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  const Run first = Start(services, false);
  for (const auto& line : first.errors) ADD_FAILURE() << "unexpected error line in the first start: " << line;
  ASSERT_FALSE(first.dumps.empty());
  EXPECT_TRUE(Has(first.dumps.back(), "InWorldUIRoot")) << first.dumps.back();
  const std::size_t chestsBefore = ChestsInCamp();
  const nlohmann::json fresh = Player();
  ASSERT_TRUE(fresh.is_object());
  EXPECT_EQ(Number(fresh, "31"), 0) << "no daily chest received yet";

  const Run second = Start(services, true);
  for (const auto& line : second.errors) ADD_FAILURE() << "unexpected error line in the second start: " << line;
  EXPECT_TRUE(second.tapped);
  ASSERT_GE(second.dumps.size(), 5u);
  // Before the tap (6 s in) the meter offers the first chest; after it, it counts down.
  EXPECT_FALSE(MeterLine(second.dumps[2], second.collectLabel).empty()) << second.dumps[2];
  EXPECT_TRUE(MeterLine(second.dumps.back(), second.collectLabel).empty()) << second.dumps.back();
  EXPECT_FALSE(MeterLine(second.dumps.back(), second.countdownText).empty()) << second.dumps.back();

  const nlohmann::json player = Player();
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(Number(player, "31"), 1) << "one daily chest received";
  EXPECT_EQ(player.value("58", false), true) << "unlocked by the camp's dragon power";
  const std::int64_t claimed = Number(player, "30");
  EXPECT_GT(claimed, Number(fresh, "30")) << "the chest's time is the claim's";
  EXPECT_EQ(ChestsInCamp(), chestsBefore + 1) << "the chest stands in the saved camp";

  const Run third = Start(services, true);
  for (const auto& line : third.errors) ADD_FAILURE() << "unexpected error line in the third start: " << line;
  ASSERT_FALSE(third.dumps.empty());
  EXPECT_FALSE(MeterLine(third.dumps.front(), third.countdownText).empty()) << third.dumps.front();
  EXPECT_TRUE(MeterLine(third.dumps.back(), third.collectLabel).empty()) << third.dumps.back();
  const nlohmann::json again = Player();
  EXPECT_EQ(Number(again, "31"), 1) << "the tap before the next chest is ready gives nothing";
  EXPECT_EQ(Number(again, "30"), claimed);
  EXPECT_EQ(ChestsInCamp(), chestsBefore + 1);
}

}  // namespace
