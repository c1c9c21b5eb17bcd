// The live event in a played game: two starts of the program on one data folder against the event
// service on this machine. The first saves the served event; the second, a day later on both
// clocks, finds it over and keeps the saved record as it was.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr std::int64_t kFirstStart = 1'900'000'000;  // both clocks at the first start
constexpr std::int64_t kDay = 86400;

using host_test::EventSecretOfTheContent;

// The content's sample event with absolute times: live from an hour before the first start for
// half a day.
Json HarvestEvent() {
  Json record = host_test::SampleEventAt(kFirstStart - 7200, kFirstStart - 3600, kFirstStart + kDay / 2);
  return record;
}

// The saved player record's event list (player key 33) as stored; empty without one.
std::string SavedEvents(const std::filesystem::path& data) {
  sqlite3* handle = nullptr;
  std::string events;
  if (sqlite3_open_v2((data / "files" / "av_db.db").c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT json_extract(data, '$.\"33\"') FROM storage WHERE file = '_playerData';", -1,
                           &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW && sqlite3_column_text(row, 0) != nullptr) {
      events = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    }
    sqlite3_finalize(row);
  }
  sqlite3_close(handle);
  return events;
}

class LiveEventFetchHost : public ::testing::Test {
 protected:
  LiveEventFetchHost() { std::filesystem::create_directories(m_dir); }
  ~LiveEventFetchHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program, 20 s of play in fixed steps, against the service; its exit code.
  int RunProgram(std::int64_t utcStart, const std::filesystem::path& logFile) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                                "' --language ChineseSimplified --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --frames 600 --dt 0.0333 --event-server " +
                                m_server.BaseUrl() + " --time-endpoint " + m_server.TimeUrl() + " --utc-start " +
                                std::to_string(utcStart) + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-live-event-fetch");
  const std::filesystem::path m_data = m_dir / "data";
  EventServiceModule m_server{{std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
};

TEST_F(LiveEventFetchHost, TheFirstStartSavesTheServedEventAndADayLaterItIsExpiredAndKept) {
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));
  m_server.SetClock(kFirstStart);
  m_server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent()));
  ASSERT_EQ(RunProgram(kFirstStart, m_dir / "first.log"), 0);
  const std::string first = testing_support::ReadFileText(m_dir / "first.log");
  // The game plays in the edition's language.
  EXPECT_NE(first.find("[EventManager] FinalizeEventResponse: result=Success, name=丰收节, level=Level_Event_Harvest_1"),
            std::string::npos)
      << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  const std::string saved = SavedEvents(m_data);
  ASSERT_FALSE(saved.empty()) << "the player record holds the event";
  const Json events = Json::parse(saved);
  ASSERT_TRUE(events.contains("evt_harvest_1")) << saved;
  EXPECT_EQ(events["evt_harvest_1"]["7"], "Level_Event_Harvest_1");
  EXPECT_EQ(events["evt_harvest_1"]["4"], std::to_string(kFirstStart + kDay / 2)) << "the end, as the record stores it";

  // A day later the same event is served again: it is over.
  m_server.SetClock(kFirstStart + kDay);
  m_server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent()));
  ASSERT_EQ(RunProgram(kFirstStart + kDay, m_dir / "second.log"), 0);
  const std::string second = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_NE(second.find("[EventManager] FinalizeEventResponse: result=Expired"), std::string::npos) << second;
  EXPECT_EQ(second.find("result=Success"), std::string::npos) << second;
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
  EXPECT_EQ(SavedEvents(m_data), saved) << "the saved record is unchanged";
  m_server.Stop();
}

}  // namespace
