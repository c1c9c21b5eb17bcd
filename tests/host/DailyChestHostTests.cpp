// The daily chest in the shipped game beside the loopback services, as scripts/run starts them for a
// run with --utc-start: a player whose clock is before the daily streak's experiment starts (the
// key-value store has no streak for that run) has the streak off, so the camp merges the plinth map
// and its plinth stands at 1,2 with its meter over it. The first start of a new player leaves the
// camp as built; on the next start the plinth's meter offers the first chest, the touch script taps
// the plinth, the first chest of the cycle flies to a free cell and the camp and the player data are
// saved; the start after that, the same day, shows the countdown to the next chest, and its tap does
// nothing.

#include <gtest/gtest.h>


#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "ChildStart.h"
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
// 2026-11-20 10:00 UTC: before the shipped daily streak's experiment starts (2026-12-01).
constexpr std::int64_t kFirstStart = 1'795'168'800;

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
    bool tapped = false;          // the touch script ran
    bool sawSeasonIntro = false;  // the season's intro came up
    int exit = -1;
  };

  // One start in a child process of its own (a start is one process's life, as a player's is); the
  // child reports what it saw back through a file.
  // One start at `utc` beside the services started at the same clock, as scripts/run --utc-start
  // starts them.
  Run Start(std::int64_t utc, const char* script) {
    host_test::ShippedServices services(m_data, fs::path(), " --clock-start " + std::to_string(utc));
    if (!services.Started()) {
      ADD_FAILURE() << services.Output();
      return {};
    }
    return Start(services, utc, script);
  }

  Run Start(const host_test::ShippedServices& services, std::int64_t utc, const char* script) {
    const fs::path report = m_dir / "run.json";
    const nlohmann::json seen = host_test::InAChildProcess(report, [&] {
      nlohmann::json saw;
      Run run = Play(services, utc, script);
      saw["dumps"] = run.dumps;
      saw["collect"] = run.collectLabel;
      saw["countdown"] = run.countdownText;
      saw["errors"] = run.errors;
      saw["tapped"] = run.tapped;
      saw["intro"] = run.sawSeasonIntro;
      saw["exit"] = run.exit;
      return saw;
    });
    Run run;
    if (seen.is_null()) return run;
    run.dumps = seen["dumps"].get<std::vector<std::string>>();
    run.collectLabel = seen["collect"];
    run.countdownText = seen["countdown"];
    run.errors = seen["errors"].get<std::vector<std::string>>();
    run.tapped = seen["tapped"];
    run.sawSeasonIntro = seen["intro"];
    run.exit = seen["exit"];
    EXPECT_EQ(run.exit, 0);
    return run;
  }

  static Run Play(const host_test::ShippedServices& services, std::int64_t utc, const char* script) {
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
    options.utcStart = static_cast<double>(utc);
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    if (script) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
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
    run.tapped = log.Contains("Touch script: started (");
    run.sawSeasonIntro = log.Contains("UI: dialog shown ModalSeasonIntro");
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

// Whether an error line is the store's answer that the daily streak has no value for this run,
// which the key-value manager and the streak's record each log.
bool IsTheStreaksMissingValue(const std::string& line) {
  return Has(line, "ValueNotFound (DailyRewards)=> 10000002") || Has(line, "ValueNotFound => 10000002");
}

TEST_F(DailyChestHost, ThePlinthOffersTheFirstChestATapSendsItToTheCampAndTheNextStartCountsDown) {
  fs::create_directories(m_data);
  const auto unexpected = [](const Run& run, const char* start) {
    std::size_t missing = 0;
    for (const auto& line : run.errors) {
      if (IsTheStreaksMissingValue(line)) {
        ++missing;
        continue;
      }
      ADD_FAILURE() << "unexpected error line in the " << start << " start: " << line;
    }
    EXPECT_GE(missing, 1u) << "the " << start << " start runs before the streak's experiment starts";
  };

  // A new player's first camp entry: the plinth stands in the camp, no chest received yet.
  const Run first = Start(kFirstStart, nullptr);
  unexpected(first, "first");
  ASSERT_FALSE(first.dumps.empty());
  EXPECT_TRUE(Has(first.dumps.back(), "InWorldUIRoot")) << first.dumps.back();
  const std::size_t chestsBefore = ChestsInCamp();
  const nlohmann::json fresh = Player();
  ASSERT_TRUE(fresh.is_object());
  EXPECT_EQ(Number(fresh, "31"), 0) << "no daily chest received yet";

  // The second entry greets the player with the season's intro, which the player closes; the
  // plinth's meter then offers the first chest.
  const Run second = Start(kFirstStart + 600, "season_intro_close.touch");
  unexpected(second, "second");
  EXPECT_TRUE(second.tapped);
  EXPECT_TRUE(second.sawSeasonIntro);
  ASSERT_FALSE(second.dumps.empty());
  EXPECT_FALSE(Has(second.dumps.back(), "ModalSeasonIntro")) << second.dumps.back();
  EXPECT_FALSE(MeterLine(second.dumps.back(), second.collectLabel).empty()) << second.dumps.back();
  EXPECT_EQ(Number(Player(), "31"), 0) << "nothing taken without a tap";

  // The third taps the plinth: before the tap (6 s in) the meter offers the first chest; after it,
  // it counts down, and the chest stands in the saved camp.
  constexpr std::int64_t kClaimStart = kFirstStart + 1200;
  const Run third = Start(kClaimStart, "camp_daily_chest.touch");
  unexpected(third, "third");
  EXPECT_TRUE(third.tapped);
  EXPECT_FALSE(third.sawSeasonIntro) << "the intro is seen once";
  ASSERT_GE(third.dumps.size(), 5u);
  EXPECT_FALSE(MeterLine(third.dumps[2], third.collectLabel).empty()) << third.dumps[2];
  EXPECT_TRUE(MeterLine(third.dumps.back(), third.collectLabel).empty()) << third.dumps.back();
  EXPECT_FALSE(MeterLine(third.dumps.back(), third.countdownText).empty()) << third.dumps.back();

  const nlohmann::json player = Player();
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(Number(player, "31"), 1) << "one daily chest received";
  EXPECT_EQ(player.value("58", false), true) << "unlocked by the camp's dragon power";
  const std::int64_t claimed = Number(player, "30");
  // The claim's time is on the device clock of the start that tapped (the save keeps file time).
  const std::int64_t claimedAt = claimed / 10'000'000 - 11'644'473'600;
  EXPECT_GE(claimedAt, kClaimStart) << claimed;
  EXPECT_LT(claimedAt, kClaimStart + 60) << claimed;
  EXPECT_EQ(ChestsInCamp(), chestsBefore + 1) << "the chest stands in the saved camp";

  // The fourth, the same day: the meter counts down from the start, and a tap gives nothing.
  const Run fourth = Start(kFirstStart + 1800, "camp_daily_chest.touch");
  unexpected(fourth, "fourth");
  EXPECT_TRUE(fourth.tapped);
  ASSERT_FALSE(fourth.dumps.empty());
  EXPECT_FALSE(MeterLine(fourth.dumps.front(), fourth.countdownText).empty()) << fourth.dumps.front();
  EXPECT_TRUE(MeterLine(fourth.dumps.back(), fourth.collectLabel).empty()) << fourth.dumps.back();
  const nlohmann::json again = Player();
  EXPECT_EQ(Number(again, "31"), 1) << "the tap before the next chest is ready gives nothing";
  EXPECT_EQ(Number(again, "30"), claimed);
  EXPECT_EQ(ChestsInCamp(), chestsBefore + 1);
}

}  // namespace
