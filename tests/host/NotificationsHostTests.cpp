// The local notifications in the shipped game beside every service scripts/run starts: a new
// player in the camp sends the app to the background, and the reminders of the moment go to the
// device's package (the package writes each into the log); back in the app they are cancelled and
// cleared. A start from a tapped notification is reported once to the analytics collector.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "LoggedAnalytics.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Argument;

// The package's log lines of the run, in order: "scheduled <id> <key> in <seconds> s", "cancelled
// all (<n>)", "cleared all".
std::vector<std::string> PackageLines(const testing_support::LogCapture& log) {
  std::vector<std::string> lines;
  constexpr std::string_view kMark = "[LocalNotifications] ";
  for (const auto& entry : log.Entries())
    if (entry.message.rfind(kMark, 0) == 0) lines.push_back(entry.message.substr(kMark.size()));
  return lines;
}

// A start in the data folder beside the services, playing the shipped touch script; an empty level
// starts where a new player does, on the world map.
ashvale::host::HostOptions ShippedStart(const fs::path& data, const host_test::ShippedServices& services,
                                        const char* script, const std::string& level) {
  const std::string arguments = services.GameArguments();
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 500;
  options.seed = 5;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = level;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
  return options;
}

// The start-up's own cancel-and-clear comes first; the pause's batch and the resume's follow.
TEST(NotificationsHost, APauseInTheCampSchedulesTheRemindersAndComingBackCancelsAndClearsThem) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-notifications-host");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  ashvale::host::HostOptions options = ShippedStart(data, services, "camp_background.touch", "Level_Home");
  bool campSeen = false;
  std::size_t scheduledWhileAway = 0;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 5));
    campSeen = campSeen || host_test::CampPlaying();
    scheduledWhileAway = std::max(scheduledWhileAway, platform::LocalNotificationsPackage::Scheduled().size());
  };
  testing_support::LogCapture log;
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(campSeen);
  EXPECT_TRUE(log.Contains("Touch script: started"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  const std::vector<std::string> lines = PackageLines(log);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "cancelled all (0)");
  EXPECT_EQ(lines[1], "cleared all");
  // The pause's batch: every reminder numbered by its kind and place, the player's first two days'
  // retention reminders among them, a day and a week away.
  std::vector<std::string> batch;
  std::size_t at = 2;
  for (; at < lines.size() && lines[at].rfind("scheduled ", 0) == 0; ++at) batch.push_back(lines[at]);
  ASSERT_GE(batch.size(), 2u);
  EXPECT_EQ(batch.size(), scheduledWhileAway);
  // A reminder due within the minimum spacing (300 s) of the one before it moves back by the rest
  // of that spacing: the daily streak's reminders fall at set hours of the local day, so whether
  // they come just before a retention reminder depends on the hour the test runs.
  const std::regex retention("scheduled 200[0-9] (day1|day7) in ([0-9]+) s");
  const auto isRetention = [&](const std::string& line, const char* key, long long due) {
    std::smatch match;
    if (!std::regex_match(line, match, retention) || match[1] != key) return false;
    const long long delay = std::stoll(match[2]);
    return delay >= due && delay <= due + 300;
  };
  bool sawDay1 = false, sawDay7 = false;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    SCOPED_TRACE(batch[i]);
    sawDay1 = sawDay1 || isRetention(batch[i], "day1", 86400);
    sawDay7 = sawDay7 || isRetention(batch[i], "day7", 604800);
    // The id ends in the reminder's place in the batch.
    const std::string id = batch[i].substr(10, batch[i].find(' ', 10) - 10);
    EXPECT_EQ(std::stoi(id) % 1000, static_cast<int>(i));
  }
  std::string batchText;
  for (const auto& line : batch) batchText += line + "\n";
  EXPECT_TRUE(sawDay1) << batchText;
  EXPECT_TRUE(sawDay7) << batchText;
  // Back in the app: everything scheduled goes, the tray is cleared.
  ASSERT_GE(lines.size(), at + 2);
  EXPECT_EQ(lines[at], "cancelled all (" + std::to_string(batch.size()) + ")");
  EXPECT_EQ(lines[at + 1], "cleared all");
  EXPECT_TRUE(platform::LocalNotificationsPackage::Scheduled().empty());
  fs::remove_all(dir);
}

// The package's lines in a log file of a start of its own, as PackageLines reads them.
std::vector<std::string> PackageLinesIn(const std::string& text) {
  std::vector<std::string> lines;
  constexpr std::string_view kMark = "[LocalNotifications] ";
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + from, end - from);
    const std::size_t at = line.find(kMark);
    if (at != std::string_view::npos) lines.emplace_back(line.substr(at + kMark.size()));
    from = end + 1;
  }
  return lines;
}

// The player turns the notifications off in the settings: a pause then hands the device nothing,
// in that start and in the next one in the camp (the switch is kept in the preferences); coming
// back still cancels and clears.
TEST(NotificationsHost, NotificationsTurnedOffInTheSettingsScheduleNothingAtAPauseNowOrAfterARestart) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-notifications-off");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  // The start-up's cancel-and-clear, then the resume's: the pause between scheduled nothing.
  const std::vector<std::string> nothingScheduled{"cancelled all (0)", "cleared all", "cancelled all (0)",
                                                  "cleared all"};
  {
    ashvale::host::HostOptions options = ShippedStart(data, services, "worldmap_notifications_off.touch", "");
    options.beforeFrame = [](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 5));
    };
    testing_support::LogCapture log;
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const char* skipped : {"touch script: no UI object", "is off the screen", " is under "})
      EXPECT_FALSE(log.Contains(skipped)) << skipped;
    EXPECT_TRUE(log.Contains("UI: dialog closed ModalSettings-China"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(PackageLines(log), nothingScheduled);
  }
  // The next start, in the camp, keeps the switch off.
  const fs::path logFile = dir / "next.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 300 --dt 0.05 --level Level_Home --script '" +
                              (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_background.touch").string() + "'" +
                              services.GameArguments() + " --data-dir '" + data.string() + "' > '" +
                              logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string next = testing_support::ReadFileText(logFile);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next;
  ASSERT_NE(next.find("Touch script: started"), std::string::npos) << next;
  EXPECT_EQ(PackageLinesIn(next), nothingScheduled) << next;
  fs::remove_all(dir);
}

// A start from a tapped notification: its tag (the package's) names the notification's number and
// id, reported once as "notification_login" to the analytics collector; an ordinary start reports
// none.
TEST(NotificationsHost, AStartFromATappedNotificationIsReportedOnceToTheCollector) {
  for (const bool fromNotification : {true, false}) {
    SCOPED_TRACE(fromNotification ? "from a notification" : "an ordinary start");
    const fs::path data = testing_support::UniqueTempPath("ashvale-notification-launch");
    fs::create_directories(data);
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    host_test::StoreTermsAccepted(data);
    const fs::path log = data / "run.log";
    const std::string tag = fromNotification ? " --launch-notification-tag 'local 2000 default_icon icon_fix 86400 day1'" : "";
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 200 --dt 0.1" + services.GameArguments() + tag + " --data-dir '" +
                                data.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(log);
    const std::string text = testing_support::ReadFileText(log);
    const auto events = ashvale::host_tests::LoggedAnalytics(text, "notification_login");
    ASSERT_EQ(events.size(), fromNotification ? 1u : 0u) << text;
    if (fromNotification) {
      EXPECT_EQ(*events[0].data.Find("type"), std::optional<std::string>("Notification"));
      EXPECT_EQ(*events[0].data.Find("notification_category"), std::optional<std::string>("Retention"));
      EXPECT_EQ(*events[0].data.Find("notification_id"), std::optional<std::string>("day1"));
    }
    // What the collector received.
    const std::string requests = testing_support::ReadFileText(data / "services" / "analytics-requests.log");
    std::size_t received = 0;
    for (std::size_t at = requests.find("rpc=c:notification_login"); at != std::string::npos;
         at = requests.find("rpc=c:notification_login", at + 1))
      ++received;
    EXPECT_EQ(received, fromNotification ? 1u : 0u) << requests;
    fs::remove_all(data);
  }
}

}  // namespace
