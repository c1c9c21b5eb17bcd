// The live event's dialogs in a played game: starts of the program in the camp on one data folder,
// the device clock moved between them, against the event service on this machine. The teaser comes
// once its picture is there and not again after a restart, the start promotion once the event is
// live, and after the end the upsell and then the doubler; nothing is decided while the synced time
// is dirty. The event dialog lines name each dialog and its mode.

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
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr std::int64_t kFirstStart = 1'900'000'000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

using host_test::EventSecretOfTheContent;

// The content's sample event: teased from an hour before the first start, live two hours after it
// for a day.
Json HarvestEvent() {
  Json record = host_test::SampleEventAt(kFirstStart - kHour, kFirstStart + 2 * kHour, kFirstStart + kDay);
  return record;
}

std::filesystem::path Database(const std::filesystem::path& data) { return data / "files" / "av_db.db"; }

// The saved player record's event list (player key 33); empty without one.
Json SavedEvents(const std::filesystem::path& data) {
  sqlite3* handle = nullptr;
  Json events;
  if (sqlite3_open_v2(Database(data).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT json_extract(data, '$.\"33\"') FROM storage WHERE file = '_playerData';", -1,
                           &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW && sqlite3_column_text(row, 0) != nullptr)
      events = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_finalize(row);
  }
  sqlite3_close(handle);
  return events;
}

// Gives the saved event record these points (member "1"): the player's play during the event.
bool SetSavedPoints(const std::filesystem::path& data, const std::string& eventId, const Json& points) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(Database(data).c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  const std::string path = "$.\"33\".\"" + eventId + "\".\"1\"";
  sqlite3_stmt* row = nullptr;
  bool done = sqlite3_prepare_v2(handle, "UPDATE storage SET data = json_set(data, ?1, json(?2)) WHERE file = '_playerData';",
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

// The event dialog lines of a run's log, in order.
std::vector<std::string> EventDialogs(const std::string& log) {
  std::vector<std::string> lines;
  const std::string mark = "[EventManager] Event dialog ";
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const std::size_t end = log.find('\n', at);
    lines.push_back(log.substr(at + mark.size(), end - at - mark.size()));
  }
  return lines;
}

class LiveEventPopupsHost : public ::testing::Test {
 protected:
  LiveEventPopupsHost() { std::filesystem::create_directories(m_dir); }
  ~LiveEventPopupsHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program in the camp, 30 s of play in fixed steps; its log.
  std::string Run(const std::string& name, std::int64_t utcStart, bool timeServer = true,
                  const std::string& script = "") {
    m_server.SetClock(utcStart);
    // The pictures come from the service's own picture folder.
    Json event = HarvestEvent();
    event["CustomParameters"]["productionServerUrl"] = m_server.BaseUrl() + "/pictures/";
    event["CustomParameters"]["sandboxServerUrl"] = m_server.BaseUrl() + "/pictures/";
    m_server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(event));
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() + "' --content '" +
                          ASHVALE_CONTENT_DIR + "' --level Level_Home --frames 900 --dt 0.0333 --event-server " +
                          m_server.BaseUrl() + " --utc-start " + std::to_string(utcStart);
    // Without the time service the synced time stays dirty.
    command += " --time-endpoint " + (timeServer ? m_server.TimeUrl() : std::string("http://127.0.0.1:9/time"));
    if (!script.empty()) command += " --script '" + script + "'";
    command += " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-live-event-popups");
  const std::filesystem::path m_data = m_dir / "data";
  EventServiceModule m_server{{std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
};

TEST_F(LiveEventPopupsHost, TheTeaserThePromotionAndAfterTheEndTheUpsellThenTheDoubler) {
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));

  // In the countdown: the teaser, once its picture has come.
  const std::string first = Run("countdown", kFirstStart);
  EXPECT_EQ(EventDialogs(first), std::vector<std::string>{"ModalEventPortal_UGUI (ENQUEUE)"}) << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  ASSERT_TRUE(SavedEvents(m_data).contains("evt_harvest_1"));
  EXPECT_EQ(SavedEvents(m_data)["evt_harvest_1"]["5"], true) << "the teaser is marked shown";

  // Restarted a minute later: not again.
  const std::string again = Run("countdown-again", kFirstStart + 60);
  EXPECT_TRUE(EventDialogs(again).empty()) << again;

  // Live: the start promotion, once.
  const std::string live = Run("live", kFirstStart + 3 * kHour);
  EXPECT_EQ(EventDialogs(live), std::vector<std::string>{"ModalDialog_LiveEvent (ENQUEUE)"}) << live;

  // The player's play: four of the six tiers.
  const Json record = SavedEvents(m_data)["evt_harvest_1"];
  // The thresholds are kept by position ("0" .. "5"); the points as the record keeps its numbers.
  const Json& thresholds = record["9"];
  ASSERT_EQ(thresholds.size(), 6u) << record.dump();
  Json points = thresholds["3"];
  if (record["1"].is_string() && !points.is_string()) points = points.dump();
  if (record["1"].is_number() && points.is_string()) points = std::stoll(points.get<std::string>());
  ASSERT_TRUE(SetSavedPoints(m_data, "evt_harvest_1", points)) << record.dump();

  // After the end, while the synced time is dirty: nothing is decided.
  const std::string dirty = Run("ended-dirty", kFirstStart + 2 * kDay, false);
  EXPECT_TRUE(EventDialogs(dirty).empty()) << dirty;
  EXPECT_EQ(SavedEvents(m_data)["evt_harvest_1"]["10"], false) << "the upsell is not decided";

  // With the server's time: the upsell; the player closes it (and confirms) and the doubler follows.
  const std::filesystem::path script = m_dir / "close_upsell.touch";
  std::ofstream(script) << "1.00 await UIPanelManager/UI Root/NGUI_Modal/ModalDialog_LiveEvent_Upsell(Clone)/CancelButton\n"
                        << "1.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialog_LiveEvent_Upsell(Clone)/CancelButton\n"
                        << "1.60 await UIPanelManager/UI Root/NGUI_Modal/ModalDialogGeneric2Button(Clone)/ConfirmButton\n"
                        << "2.10 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialogGeneric2Button(Clone)/ConfirmButton\n";
  const std::string ended = Run("ended", kFirstStart + 2 * kDay, true, script.string());
  EXPECT_EQ(EventDialogs(ended), (std::vector<std::string>{"ModalDialog_LiveEvent_Upsell (ENQUEUE)",
                                                           "ModalDialog_LiveEvent_DoubleItems (ENQUEUE)"}))
      << ended;
  EXPECT_EQ(SavedEvents(m_data)["evt_harvest_1"]["10"], true) << "the upsell is decided";
  m_server.Stop();
}

}  // namespace
