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
#include "app/QVServices.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;

constexpr std::int64_t kDeviceStart = 1'900'000'000;  // the device clock at start-up
constexpr std::int64_t kDay = 86400;

using host_test::EventSecretOfTheContent;

// The player record's save time in the data folder's save database; 0 without one.
std::int64_t SavedAt(const std::filesystem::path& data) {
  sqlite3* handle = nullptr;
  std::int64_t savedAt = 0;
  if (sqlite3_open_v2((data / "files" / "av_db.db").c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT json_extract(data, '$.\"61\"') FROM storage WHERE file = '_playerData';", -1,
                           &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW) {
      savedAt = sqlite3_column_int64(row, 0);
    }
    sqlite3_finalize(row);
  }
  sqlite3_close(handle);
  return savedAt;
}

class LiveEventServiceHost : public ::testing::Test {
 protected:
  LiveEventServiceHost() { std::filesystem::create_directories(m_dir); }
  ~LiveEventServiceHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program on the test's data folder, as its own process; its exit code.
  int RunProgram(const std::string& arguments, const std::filesystem::path& logFile) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' " + arguments + " > '" + logFile.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-live-events");
  const std::filesystem::path m_data = m_dir / "data";
};

// The game started against the live-event service on this machine: the timer service asks its time
// endpoint, and the synchronised clock takes the server's offset and is not dirty, so the player
// record is saved at the server's time rather than the device's.
TEST_F(LiveEventServiceHost, TheSyncedClockTakesTheEventServersOffset) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services, which a process does once: this start
    // runs alone in a fresh process instead.
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=LiveEventServiceHost.TheSyncedClockTakesTheEventServersOffset > '" +
                                (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  constexpr std::int64_t kServerAhead = 100000;
  server.SetClock(kDeviceStart + kServerAhead);

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.eventServer = server.BaseUrl();
  options.timeEndpoint = server.TimeUrl();
  options.utcStart = static_cast<double>(kDeviceStart);
  // Real time for 6 s: the services start after the first scene's 3 s and ask for the time then.
  options.frames = 360;
  bool dirty = true;
  double delta = 0.0;
  options.beforeFrame = [&](int frame) {
    if (frame != 359 || !ashvale::QVServices::HasTimerService()) return;
    dirty = ashvale::QVServices::GetTimerService().isDirty();
    delta = ashvale::QVServices::GetTimerService().RemoteLocalTimeDelta();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();

  EXPECT_TRUE(log.Contains(", event server " + server.BaseUrl()));
  EXPECT_GE(server.Record().Count("/time"), 1) << "the timer service asked the event server's time endpoint";
  EXPECT_FALSE(dirty) << "the server time was measured";
  // The device clock starts at kDeviceStart and runs with real time, as the server's does.
  EXPECT_NEAR(delta, static_cast<double>(kServerAhead), 5.0);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  const std::int64_t savedAt = SavedAt(m_data);
  EXPECT_GE(savedAt, kDeviceStart + kServerAhead) << "saved at the server's time";
  EXPECT_LE(savedAt, kDeviceStart + kServerAhead + 120);
}

// Two starts on one data folder a day apart on the device clock: with no time host the synced clock
// is the device's, so the second start reads back the first's save time and saves a day later.
TEST_F(LiveEventServiceHost, TwoStartsADayApartOnTheDeviceClockSaveADayApart) {
  const std::string fixed = "--frames 400 --dt 0.0166667 --utc-start ";
  ASSERT_EQ(RunProgram(fixed + std::to_string(kDeviceStart), m_dir / "first.log"), 0);
  const std::int64_t first = SavedAt(m_data);
  EXPECT_GE(first, kDeviceStart);
  EXPECT_LE(first, kDeviceStart + 60);

  ASSERT_EQ(RunProgram(fixed + std::to_string(kDeviceStart + kDay), m_dir / "second.log"), 0);
  const std::string secondLog = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_NE(secondLog.find("loaded the saved player data, last saved at " + std::to_string(first)), std::string::npos)
      << secondLog;
  EXPECT_NE(secondLog.find("device clock from " + std::to_string(kDeviceStart + kDay)), std::string::npos);
  const std::int64_t second = SavedAt(m_data);
  EXPECT_NEAR(static_cast<double>(second - first), static_cast<double>(kDay), 2.0);
  EXPECT_EQ(secondLog.find("[Error]"), std::string::npos) << secondLog;
}

TEST_F(LiveEventServiceHost, AnEventServerOrTimeEndpointInTheClearOffThisMachineIsRefusedAtStart) {
  for (const char* option : {"--event-server http://events.example.com", "--time-endpoint http://time.example.com/"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(RunProgram(std::string("--frames 5 ") + option, m_dir / "refused.log"), 1);
    const std::string log = testing_support::ReadFileText(m_dir / "refused.log");
    EXPECT_NE(log.find("URL cannot be used"), std::string::npos) << log;
    EXPECT_EQ(log.find("example.com"), std::string::npos) << "the address is not repeated";
  }
}

}  // namespace
