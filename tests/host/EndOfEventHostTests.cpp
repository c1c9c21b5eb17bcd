// The offers after a live event ended, in a played game: the sample event is live at a first start
// in the camp, its record then holds four of its six tiers, and the device clock moves past the end
// across a restart. The camp shows the upsell; the player closes it (and confirms) and the doubler
// follows; a spin charges its gems and is saved with them. After another restart the doubler comes
// back with that spin, charging nothing, and collecting puts the doubled rewards on the camp board,
// saved with it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr std::int64_t kFirstStart = 1'900'000'000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
constexpr const char* kModal = "UIPanelManager/UI Root/NGUI_Modal/";
constexpr const char* kUpsell = "ModalDialog_LiveEvent_Upsell(Clone)";
constexpr const char* kDoubler = "ModalDialog_LiveEvent_DoubleItems(Clone)";
constexpr const char* kQuestion = "ModalDialogGeneric2Button(Clone)";
// The served event's own spin prices, within the sample camp's gems.
constexpr int kFirstSpin = 4;
constexpr int kSecondSpin = 6;

using host_test::EventSecretOfTheContent;

// The sample event: live from an hour before the first start, for a day.
Json HarvestEvent() {
  Json record = host_test::SampleEventAt(kFirstStart - 2 * kHour, kFirstStart - kHour, kFirstStart + kDay);
  record["CustomParameters"]["doubleSpinCosts"] = Json::array({kFirstSpin, kSecondSpin});
  return record;
}

std::filesystem::path Database(const std::filesystem::path& data) {
  return data / "files" / "av_db.db";
}

// Gives the saved event record these points (member "1"), as the player's play would have.
bool SetSavedPoints(const std::filesystem::path& data, const std::string& eventId, const Json& points) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(Database(data).c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  const std::string path = "$.\"33\".\"" + eventId + "\".\"1\"";
  sqlite3_stmt* row = nullptr;
  bool done =
      sqlite3_prepare_v2(handle, "UPDATE storage SET data = json_set(data, ?1, json(?2)) WHERE file = '_playerData';",
                         -1, &row, nullptr) == SQLITE_OK;
  if (done) {
    sqlite3_bind_text(row, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    const std::string value = points.dump();
    sqlite3_bind_text(row, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    done = sqlite3_step(row) == SQLITE_DONE && sqlite3_changes(handle) == 1;
  }
  sqlite3_finalize(row);
  sqlite3_close(handle);
  return done;
}

// The text of the first label named `name` below the line of `parent` in the dump ("" when not shown).
std::string LabelBelow(const std::string& dump, const std::string& parent, const std::string& name) {
  const std::size_t from = dump.find(" " + parent + " ");
  if (from == std::string::npos) return "";
  const std::size_t at = dump.find(" " + name + " ", from);
  if (at == std::string::npos) return "";
  const std::size_t end = dump.find('\n', at);
  const std::size_t open = dump.find('"', at);
  if (open == std::string::npos || open > end) return "";
  return dump.substr(open + 1, dump.find('"', open + 1) - open - 1);
}

long long Number(const Json& value) {
  if (value.is_string()) return std::stoll(value.get<std::string>());
  return value.is_number() ? value.get<long long>() : 0;
}

class EndOfEventHost : public ::testing::Test {
 protected:
  EndOfEventHost() { std::filesystem::create_directories(m_dir); }
  ~EndOfEventHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program in the camp, as its own process; its log.
  std::string Run(const std::string& name, std::int64_t utcStart, const std::string& script = "") {
    m_server.SetClock(utcStart);
    m_server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent()));
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() + "' --content '" +
                          ASHVALE_CONTENT_DIR + "' --level Level_Home --frames 900 --event-server " +
                          m_server.BaseUrl() + " --utc-start " + std::to_string(utcStart) + " --time-endpoint " +
                          m_server.TimeUrl();
    if (!script.empty()) command += " --script '" + script + "'";
    command += " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }
  Json Player() const { return host_test::SavedFile(m_data, m_dir, "_playerData"); }
  long long Gems() const {
    const Json player = Player();
    return player.is_null()
               ? -1
               : ashvale::SaveData_PlayerData(ashvale::QVSyncObject(player.dump())).ToSavedWallet().premium;
  }
  Json Record() const { return Player()["33"]["evt_harvest_1"]; }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-end-of-event");
  const std::filesystem::path m_data = m_dir / "data";
  EventServiceModule m_server{{std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
};

TEST_F(EndOfEventHost, TheUpsellThenTheDoublerWhoseSpinIsChargedOnceAcrossARestart) {
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));

  // Live: the event's record is made.
  const std::string live = Run("live", kFirstStart);
  ASSERT_TRUE(Player().contains("33") && Player()["33"].contains("evt_harvest_1")) << live;
  // Four of the six tiers reached: the points of the fourth threshold.
  const Json record = Record();
  const Json& thresholds = record["9"];
  ASSERT_EQ(thresholds.size(), 6u) << record.dump();
  Json points = thresholds["3"];
  if (record["1"].is_string() && !points.is_string()) points = points.dump();
  if (record["1"].is_number() && points.is_string()) points = std::stoll(points.get<std::string>());
  ASSERT_TRUE(SetSavedPoints(m_data, "evt_harvest_1", points)) << record.dump();
  const long long gemsBefore = Gems();
  ASSERT_GE(gemsBefore, kFirstSpin + kSecondSpin) << "the sample camp's gems";

  // Two days later: the upsell; closed (and confirmed), the doubler follows and is spun once.
  const std::filesystem::path ended = m_dir / "ended.touch";
  std::ofstream(ended) << "1.00 await " << kModal << kUpsell << "/CancelButton\n"
                       << "1.50 tap 0 " << kModal << kUpsell << "/CancelButton\n"
                       << "1.60 await " << kModal << kQuestion << "/ConfirmButton\n"
                       << "2.10 tap 0 " << kModal << kQuestion << "/ConfirmButton\n"
                       << "2.20 await " << kModal << kDoubler << "/SpinButton\n"
                       << "2.70 tap 0 " << kModal << kDoubler << "/SpinButton\n"
                       << "2.80 await " << kModal << kDoubler << "/CollectButton\n";
  const std::string endedLog = Run("ended", kFirstStart + 2 * kDay, ended.string());
  const std::size_t upsell = endedLog.find("UI: dialog shown ModalDialog_LiveEvent_Upsell");
  ASSERT_NE(upsell, std::string::npos) << endedLog;
  const std::size_t doubler = endedLog.find("UI: dialog shown ModalDialog_LiveEvent_DoubleItems", upsell);
  ASSERT_NE(doubler, std::string::npos) << endedLog;
  EXPECT_NE(endedLog.find("[EndOfEvent] Doubler spin 1 for " + std::to_string(kFirstSpin) + " gems", doubler),
            std::string::npos)
      << endedLog;
  EXPECT_EQ(endedLog.find("[Error]"), std::string::npos) << endedLog;
  // Saved with its charge: the gems, the spin and its doubled tiers.
  EXPECT_EQ(Gems(), gemsBefore - kFirstSpin);
  const Json spun = Record();
  EXPECT_EQ(Number(spun["34"]), 1) << spun.dump();
  ASSERT_TRUE(spun.contains("35")) << spun.dump();
  std::vector<long long> doubled;
  for (std::size_t i = 0; i < spun["35"].size(); ++i)
    if (Number(spun["35"][std::to_string(i)]) != 0) doubled.push_back(static_cast<long long>(i));
  EXPECT_EQ(spun["35"].size(), 4u) << spun.dump();
  EXPECT_EQ(doubled.size(), 3u) << spun.dump();
  EXPECT_EQ(spun["10"], true) << "the upsell is decided";

  // The reached tiers' rewards on the camp board before collecting (one object each).
  const std::vector<std::string> tierRewards{"Magic_Coin_1_Root", "Dreamflower_3", "Magic_Coin_2_Root", "Chest_Red_1"};
  const auto onBoard = [this, &tierRewards] {
    const std::string board = host_test::SavedFileText(m_data, m_dir, "Level_Home");
    std::size_t count = 0;
    for (const std::string& name : tierRewards) count += host_test::Count(board, "\"" + name + "\"");
    return count;
  };
  const std::size_t before = onBoard();

  // Restarted, in this process: the doubler comes back with its spin (the next one's price, the
  // collect button) and charges nothing; collecting places the doubled rewards in the camp.
  const std::filesystem::path again = m_dir / "again.touch";
  std::ofstream(again) << "1.00 await " << kModal << kDoubler << "/CollectButton\n"
                       << "2.00 tap 0 " << kModal << kDoubler << "/CollectButton\n";
  m_server.SetClock(kFirstStart + 2 * kDay + kHour);
  m_server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent()));
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 900;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.eventServer = m_server.BaseUrl();
  options.timeEndpoint = m_server.TimeUrl();
  options.utcStart = static_cast<double>(kFirstStart + 2 * kDay + kHour);
  options.touchScript = again;
  std::string doublerDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !doublerDump.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (dump.find(std::string(kDoubler) + " ") != std::string::npos &&
        dump.find(" CollectButton ") != std::string::npos)
      doublerDump = dump;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  m_server.Stop();
  std::string lines;
  for (const auto& entry : log.Entries()) lines += entry.message + "\n";
  ASSERT_FALSE(doublerDump.empty()) << lines;
  EXPECT_EQ(LabelBelow(doublerDump, "SpinButton", "Price"), std::to_string(kSecondSpin)) << doublerDump;
  EXPECT_EQ(lines.find("[EndOfEvent] Doubler spin"), std::string::npos) << "no spin again\n" << lines;
  EXPECT_NE(lines.find("[EndOfEvent] Doubled rewards collected: 3 tiers after 1 spins"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("[Error]"), std::string::npos) << lines;
  EXPECT_EQ(Gems(), gemsBefore - kFirstSpin) << "not charged again";
  const Json collected = Record();
  EXPECT_FALSE(collected.contains("34")) << collected.dump();
  EXPECT_EQ(collected["11"], true) << "the doubler is decided";
  EXPECT_EQ(onBoard(), before + 3) << "the three doubled tiers' rewards are in the camp";
}

}  // namespace
