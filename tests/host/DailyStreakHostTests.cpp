// The daily streak in the shipped game beside every service scripts/run starts, as a new player
// meets it: the load's streak step asks the key-value store for its record, whose shipped entry
// switches the streak on from no dragon power at all. The first camp entry puts the plinth in the
// camp, still locked; a tap on it unlocks the streak and opens the calendar on its intro page, whose
// main button collects the first day into an orb at the plinth that swoops to a free cell a second
// later. A start the next day opens the calendar ready at camp entry; one two days after that, in
// the middle of the intro milestone, asks whether to keep the streak.

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "ContentCopy.h"
#include "ChildStart.h"
#include "LoggedAnalytics.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "features/daily/DailyStreakFeature.h"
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
constexpr double kDay = 86400.0;

using host_test::CampPlaying;

using host_test::Argument;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether a bar over a board object (under the board's in-world panel) reads the text.
bool MeterReads(const std::string& dump, const std::string& text) {
  const std::size_t panel = dump.find("InWorldUIRoot");
  return !text.empty() && panel != std::string::npos && dump.find(text, panel) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::int64_t Number(const nlohmann::json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return -1;
  const nlohmann::json& value = record[key];
  if (value.is_number()) return value.get<std::int64_t>();
  return value.is_string() ? std::stoll(value.get<std::string>()) : -1;
}

// A start on a later day runs past the game server's session, which then reads as expired: the den
// service's list of the player's dens is refused. Nothing else may fail.
bool LaterDayDenRefusal(const std::string& line) { return line == "Failed to retrieve my groups"; }

class DailyStreakHost : public testing::Test {
 protected:
  ~DailyStreakHost() override { fs::remove_all(m_dir); }

  struct Run {
    std::vector<std::string> dumps;  // the camp's UI every 10 frames of play
    std::string log;
    std::string countdown;  // the plinth meter's text in cooldown, before its time
    std::string expiresIn;  // the same while a day is ready
    std::string firstDay;   // the calendar's sub-header before any day is taken
    // The camp's saved file two seconds after a day's orb dropped, before the run's own saves.
    std::string campAfterDrop;
    std::vector<std::string> errors;
    // The cells ("x,y") of the streak's orbs on the camp's board at the run's last frame of play.
    std::vector<std::string> orbCells;
    int exit = -1;
  };

  // One start in a child process of its own, reporting back through a file.
  Run Start(const host_test::ShippedServices& services, const char* script, std::optional<double> utcStart) {
    return Start(services, script ? std::optional<fs::path>(fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script)
                                  : std::nullopt,
                 utcStart);
  }
  Run Start(const host_test::ShippedServices& services, const std::optional<fs::path>& script,
            std::optional<double> utcStart) {
    const fs::path report = m_dir / "run.json";
    const nlohmann::json seen = host_test::InAChildProcess(report, [&] {
      nlohmann::json saw;
      Run run = Play(services, script, utcStart);
      saw["dumps"] = run.dumps;
      saw["log"] = run.log;
      saw["countdown"] = run.countdown;
      saw["expires"] = run.expiresIn;
      saw["camp"] = run.campAfterDrop;
      saw["firstDay"] = run.firstDay;
      saw["errors"] = run.errors;
      saw["orbCells"] = run.orbCells;
      saw["exit"] = run.exit;
      return saw;
    });
    Run run;
    if (seen.is_null()) return run;
    run.dumps = seen["dumps"].get<std::vector<std::string>>();
    run.log = seen["log"];
    run.countdown = seen["countdown"];
    run.expiresIn = seen["expires"];
    run.campAfterDrop = seen["camp"];
    run.firstDay = seen["firstDay"];
    run.errors = seen["errors"].get<std::vector<std::string>>();
    run.orbCells = seen["orbCells"].get<std::vector<std::string>>();
    run.exit = seen["exit"];
    EXPECT_EQ(run.exit, 0);
    return run;
  }

  static Run Play(const host_test::ShippedServices& services, const std::optional<fs::path>& script,
                  std::optional<double> utcStart) {
    Run run;
    testing_support::LogCapture log;
    const std::string arguments = services.GameArguments();
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 700;
    options.seed = 5;
    options.dataDir = DataDir();
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.utcStart = utcStart;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    // A later day's start runs on the device's clock alone: the loopback time endpoint answers the
    // real time, which would put it back on the first day.
    if (!utcStart) options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    if (script) options.touchScript = *script;
    int playing = 0;
    int sinceDrop = -1;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
      if (!CampPlaying()) return;
      if (run.countdown.empty()) {
        // The fixed part of a text around its time: before the placeholder, or after it.
        const auto fixedPart = [](const char* term) {
          const std::string text = ashvale::ScriptLocalization::Get(term);
          const std::size_t slot = text.find("{0}");
          if (slot == std::string::npos) return text;
          return slot > 0 ? text.substr(0, slot) : text.substr(slot + 3);
        };
        run.countdown = fixedPart("Dialogs/DailyStreak_Subheader_03");
        run.expiresIn = fixedPart("Script/ExpiresIn");
        run.firstDay = ashvale::ScriptLocalization::Get("Dialogs/DailyStreak_Subheader_01");
      }
      if (++playing % 10 == 0) run.dumps.push_back(platform::UIDump::Text(*platform::Engine::Current()));
      run.orbCells = StreakOrbCells();
      if (sinceDrop < 0 && log.Contains("drops at the plinth")) sinceDrop = 0;
      if (sinceDrop >= 0 && ++sinceDrop == 40) run.campAfterDrop = host_test::SavedFileText(DataDir(), Dir(), kHome);
    };
    run.exit = host_test::RunHostTermsAccepted(options);
    run.errors = log.Errors();
    for (const auto& entry : log.Entries()) run.log += entry.message + "\n";
    return run;
  }

  // The cells of the streak's reward orbs on the board: the one each occupies, or, off the grid, the
  // one nearest it ("none" off any board).
  static std::vector<std::string> StreakOrbCells() {
    std::vector<std::string> cells;
    for (ashvale::LootOrb* orb : platform::Engine::Current()->FindObjectsOfType<ashvale::LootOrb>()) {
      const ashvale::DrawnObject* object = orb->Object();
      if (!object || object->IsDestroyPending() || orb->OrbSource() != ashvale::LootOrbSourceID::DailyLoginBonus) continue;
      const ashvale::Board* board = object->GetBoard();
      const auto& metaCell = object->GetMetaCell();
      const ashvale::Cell* cell = metaCell ? metaCell->Anchor() : board ? board->GetCellNear(object->Position2D()) : nullptr;
      cells.push_back(cell ? std::to_string(cell->XIndex()) + "," + std::to_string(cell->YIndex()) : std::string("none"));
    }
    return cells;
  }

  // The shipped script of that name with the plinth's cell tapped again `after` seconds after its
  // last step, once the collected day's orb has had time to land, and the calendar this opens
  // closed; written to the test's folder.
  fs::path WithPlinthTappedAgain(const char* name, double after) const {
    const std::string script = testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / name);
    double last = 0.0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] != '#') last = std::max(last, std::stod(line.substr(first)));
    }
    const auto step = [at = last + after](double later, const std::string& rest) {
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ", at + later);
      return time + rest + "\n";
    };
    const std::string modal = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyStreak(Clone)/OkayButton";
    const fs::path to = m_dir / (std::string("plinth_tapped_again_") + name);
    host_test::WriteText(to, script + step(0.0, "press 0 " + std::to_string(Plinth()[0]) + " " + std::to_string(Plinth()[1])) +
                                 step(0.1, "release 0") + step(0.2, "await " + modal) + step(1.0, "tap 0 " + modal) +
                                 step(3.0, "wait"));
    return to;
  }
  static const int* Plinth() { return ashvale::DailyStreakFeature::kPlinthCell; }

  // The streak record of the saved player data (member 60), null when there is none.
  nlohmann::json StreakRecord() const {
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    return player.is_object() && player.contains("60") ? player["60"] : nlohmann::json();
  }

  static const fs::path& Dir() {
    static const fs::path dir = testing_support::UniqueTempPath("ashvale-daily-streak");
    return dir;
  }
  static fs::path DataDir() { return Dir() / "data"; }

  const fs::path m_dir = Dir();
  const fs::path m_data = DataDir();
};

TEST_F(DailyStreakHost, APlinthTapUnlocksTheStreakItsCalendarCollectsAndLaterDaysOpenItOrAskAboutAMissedDay) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const double now = static_cast<double>(std::time(nullptr));

  // Day 1: the plinth stands locked; the tap unlocks the streak and the calendar opens on its intro.
  const Run first = Start(services, "camp_daily_streak.touch", std::nullopt);
  for (const auto& line : first.errors) ADD_FAILURE() << "unexpected error line in the first start: " << line;
  EXPECT_EQ(Count(first.log, "Loaded KvStore av_daily_streak."), 1u) << "the key-value store's entry";
  EXPECT_TRUE(Has(first.log, "DailyStreak: the plinth stands in the camp")) << first.log;
  EXPECT_TRUE(Has(first.log, "DailyStreak: the state is Locked")) << first.log;
  EXPECT_TRUE(Has(first.log, "DailyStreak: the state is ReadyToCollect")) << first.log;
  EXPECT_TRUE(Has(first.log, "UI: dialog shown ModalDailyStreak")) << first.log;
  EXPECT_TRUE(Has(first.log, "DailyStreak: the reward of Intro_D1 drops at the plinth")) << first.log;
  EXPECT_TRUE(Has(first.log, "DailyStreak: the state is Cooldown")) << first.log;
  // The calendar's first look: the intro page over the hidden calendar, the first day's sub-header.
  std::string calendar;
  for (const std::string& dump : first.dumps)
    if (calendar.empty() && Has(dump, "ModalDailyStreak(Clone)")) calendar = dump;
  ASSERT_FALSE(calendar.empty()) << "the calendar shows";
  EXPECT_TRUE(Has(calendar, "Intro CanvasGroup alpha=1.00")) << calendar;
  EXPECT_TRUE(Has(calendar, "Calendar CanvasGroup alpha=0.00")) << calendar;
  EXPECT_TRUE(Has(calendar, "SubHeader TextLabel \"" + first.firstDay + "\"")) << calendar;
  // Before the tap the plinth is locked and shows no timer; once the day is taken it counts down.
  ASSERT_FALSE(first.dumps.empty());
  EXPECT_FALSE(MeterReads(first.dumps.front(), first.countdown)) << first.dumps.front();
  EXPECT_TRUE(MeterReads(first.dumps.back(), first.countdown)) << first.dumps.back();
  // The collect saved the camp with the day's orb (its item's source is the streak's).
  EXPECT_TRUE(Has(first.campAfterDrop, "daily_login_bonus")) << first.campAfterDrop.substr(0, 2000);
  nlohmann::json record = StreakRecord();
  ASSERT_TRUE(record.is_object()) << "the streak's record is saved";
  EXPECT_EQ(Number(record, "4"), 1) << "the streak counts the first day: " << record.dump();
  EXPECT_EQ(record["2"]["0"]["1"], true) << "the first day is collected: " << record.dump();
  EXPECT_EQ(record["2"]["1"]["1"], false) << record.dump();
  EXPECT_EQ(record["9"], true) << "unlocked by dragon power";
  // The plinth's tap and the day's collect reach the analytics: the unlock, then the streak's
  // funnel with the day's reward as its item (no object instance: -1).
  const auto unlocks = ashvale::host_tests::LoggedAnalytics(first.log, "daily_login_unlock");
  EXPECT_FALSE(unlocks.empty()) << first.log;
  const auto funnel = ashvale::host_tests::LoggedAnalytics(first.log, "daily_login_funnel");
  bool claimed = false;
  for (const ashvale::AnalyticsEvent& event : funnel) {
    SCOPED_TRACE(event.data.ToJson());
    ASSERT_TRUE(event.data.Contains("is_streak_active"));
    EXPECT_EQ(event.data.at("item_iid"), "-1");
    EXPECT_FALSE(event.data.at("item_id").empty()) << "the day's reward";
    EXPECT_TRUE(event.data.Contains("d_power")) << "with the common fields";
    claimed = claimed || event.data.at("claimed") == "True";
  }
  EXPECT_TRUE(claimed) << "the collect is in the funnel: " << first.log.substr(0, 4000);

  // Day 2: the calendar opens by itself, ready; its button collects the second day.
  const Run second = Start(services, "camp_daily_streak_next_day.touch", now + kDay);
  for (const auto& line : second.errors)
    if (!LaterDayDenRefusal(line)) ADD_FAILURE() << "unexpected error line in the second start: " << line;
  EXPECT_TRUE(Has(second.log, "DailyStreak: the state is ReadyToCollect")) << second.log;
  EXPECT_EQ(Count(second.log, "UI: dialog shown ModalDailyStreak (ENQUEUE)"), 1u) << second.log;
  EXPECT_FALSE(Has(second.log, "VictoryScreen_UGUI")) << "the unlock banner shows once";
  EXPECT_TRUE(Has(second.log, "DailyStreak: the reward of Intro_D2 drops at the plinth")) << second.log;
  ASSERT_FALSE(second.dumps.empty());
  EXPECT_TRUE(MeterReads(second.dumps.front(), second.expiresIn)) << "a ready day's plinth counts to its expiry: "
                                                                   << second.dumps.front();
  EXPECT_TRUE(MeterReads(second.dumps.back(), second.countdown)) << second.dumps.back();
  record = StreakRecord();
  EXPECT_EQ(Number(record, "4"), 2) << record.dump();
  EXPECT_EQ(record["2"]["1"]["1"], true) << record.dump();

  // Two days later, in the middle of the intro milestone: the question whether to keep the streak.
  const Run third = Start(services, nullptr, now + 3 * kDay);
  for (const auto& line : third.errors)
    if (!LaterDayDenRefusal(line)) ADD_FAILURE() << "unexpected error line in the third start: " << line;
  EXPECT_TRUE(Has(third.log, "DailyStreak: the state is Expired")) << third.log;
  EXPECT_TRUE(Has(third.log, "UI: dialog shown ModalDailyStreakLost (ENQUEUE)")) << third.log;
  EXPECT_FALSE(Has(third.log, "UI: dialog shown ModalDailyStreak (ENQUEUE)")) << "no calendar before the answer";
  bool asked = false;
  for (const std::string& dump : third.dumps)
    asked = asked || (Has(dump, "ModalDailyStreakLost(Clone)") && Has(dump, "KeepButton") && Has(dump, "LoseItButton"));
  EXPECT_TRUE(asked) << (third.dumps.empty() ? std::string() : third.dumps.back());
  record = StreakRecord();
  EXPECT_EQ(Number(record, "4"), 2) << "nothing lost before the answer: " << record.dump();
}


// Each day's orb swoops from the plinth to a free cell beside it, never onto the plinth's own: the
// plinth's cell stays the plinth's, and a tap on it once the first day's orb has landed opens the
// calendar again, the orb still there unopened. The next day's orb lands beside the plinth too, on
// a cell of its own.
TEST_F(DailyStreakHost, EachDaysOrbLandsBesideThePlinthWhoseCellStillOpensTheCalendar) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const double now = static_cast<double>(std::time(nullptr));
  // A cell ("x,y") of the ring around the plinth's.
  const auto beside = [](const std::string& cell) {
    const std::size_t comma = cell.find(',');
    if (comma == std::string::npos) return false;
    const int dx = std::abs(std::stoi(cell.substr(0, comma)) - Plinth()[0]);
    const int dy = std::abs(std::stoi(cell.substr(comma + 1)) - Plinth()[1]);
    return std::max(dx, dy) == 1;
  };
  const std::string swoops = " swoops to cell ";
  const std::string calendar = "UI: dialog shown ModalDailyStreak (ENQUEUE)";

  struct Day {
    const char* name;
    std::optional<fs::path> script;
    std::optional<double> utcStart;
    std::size_t orbs;  // the streak's orbs on the board at the end
    bool tappedAgain;
  };
  const Day days[] = {
      // The plinth's cell is tapped again well after the first day's orb has landed.
      {"day 1: the tap that unlocks the streak collects its first day",
       WithPlinthTappedAgain("camp_daily_streak.touch", 6.0), std::nullopt, 1, true},
      {"day 2: the calendar opens at camp entry and collects the second day",
       fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_daily_streak_next_day.touch", now + kDay, 2, false},
  };
  for (const Day& day : days) {
    SCOPED_TRACE(day.name);
    const Run run = Start(services, day.script, day.utcStart);
    for (const auto& line : run.errors)
      if (!LaterDayDenRefusal(line)) ADD_FAILURE() << "unexpected error line: " << line;
    const std::size_t swoop = run.log.find(swoops);
    ASSERT_NE(swoop, std::string::npos) << run.log;
    const std::size_t from = swoop + swoops.size();
    const std::string target = run.log.substr(from, run.log.find(' ', from) - from);
    EXPECT_TRUE(beside(target)) << target;
    // The orbs stand beside the plinth, each on a cell of its own; none on the plinth's.
    ASSERT_EQ(run.orbCells.size(), day.orbs) << run.log;
    for (const std::string& cell : run.orbCells) EXPECT_TRUE(beside(cell)) << cell;
    EXPECT_EQ(std::set<std::string>(run.orbCells.begin(), run.orbCells.end()).size(), run.orbCells.size());
    EXPECT_FALSE(Has(run.log, "on the plinth's cell moves")) << "no orb came back on the plinth's cell";
    if (!day.tappedAgain) continue;
    // The tap on the plinth's cell after the landing opened the calendar (in cooldown) once more, and
    // the script closed it.
    EXPECT_NE(run.log.find(calendar, swoop), std::string::npos) << "the plinth's tap opens its calendar: " << run.log;
    ASSERT_FALSE(run.dumps.empty());
    EXPECT_FALSE(Has(run.dumps.back(), "ModalDailyStreak(Clone)")) << run.dumps.back();
  }
}

}  // namespace
