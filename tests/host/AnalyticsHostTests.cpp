// The analytics of a fresh run as scripts/run makes it: the program beside the loopback services,
// a new data folder and the auto-play. Every event is in the log as "Analytics: <name> <json>".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DefaultRun.h"
#include "core/CryptoExtensions.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

struct LoggedEvent {
  std::string name;
  nlohmann::ordered_json data;
};

std::vector<LoggedEvent> AnalyticsLines(const std::string& log) {
  std::vector<LoggedEvent> events;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("Analytics: ");
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + 11);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(rest.substr(blank + 1), nullptr, false);
    if (data.is_object()) events.push_back({rest.substr(0, blank), std::move(data)});
  }
  return events;
}

TEST(AnalyticsHost, AFreshRunLogsTheLoadFunnelInOrderWithCommonFieldsOnceLoadedAndSumsItUp) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-analytics");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  host_test::DefaultRunServices services(data);
  ASSERT_TRUE(services.Problem().empty()) << services.Problem();
  const std::filesystem::path logFile = dir / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 900 --dt 0.1 --auto-play" + services.Arguments() + " --data-dir '" +
                              data.string() + "' > '" + logFile.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  services.Stop();
  const std::string log = testing_support::ReadFileText(logFile);
  const std::vector<LoggedEvent> events = AnalyticsLines(log);

  std::vector<const LoggedEvent*> funnel;
  for (const LoggedEvent& event : events)
    if (event.name == "load_v3") funnel.push_back(&event);
  ASSERT_GE(funnel.size(), 2u) << log;
  EXPECT_EQ(funnel.front()->data["type"], "core_services_init");
  EXPECT_EQ(funnel.front()->data["history"], "[]");
  EXPECT_EQ(funnel.back()->data["type"], "finish");
  // Each event's history is the steps before it, in the order they were sent.
  const nlohmann::json history = nlohmann::json::parse(funnel.back()->data["history"].get<std::string>());
  ASSERT_EQ(history.size(), funnel.size() - 1);
  for (std::size_t i = 0; i + 1 < funnel.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(history[i]["stepName"], funnel[i]->data["type"]);
    EXPECT_EQ(history[i]["dTime"], funnel[i]->data["timeDelta"]);
  }
  const std::vector<std::string> steps = [&] {
    std::vector<std::string> names;
    for (const LoggedEvent* event : funnel) names.push_back(event->data["type"]);
    return names;
  }();
  for (const char* step : {"additional_services_init", "game_services_init", "data_globals", "save_essentials",
                           "all_data_loaded", "game_data_load_finish", "load_into_game"})
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  // The session id is the stored user id and a hash; the log shows the id's digest, never the id.
  const nlohmann::json preferences = nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"));
  const std::string userId = preferences["userService_UserId"]["v"];
  ASSERT_EQ(userId.size(), 32u);
  const std::string session = funnel.front()->data["session_instance"];
  EXPECT_EQ(session.rfind(ashvale::CryptoExtensions::ToMD5(userId) + "_", 0), 0u) << session;
  EXPECT_GT(session.size(), 33u) << session;
  EXPECT_EQ(log.find(userId), std::string::npos);

  // Before the game data is loaded an event has only its own keys; once loaded, the common fields.
  EXPECT_FALSE(funnel.front()->data.contains("d_power"));
  const nlohmann::ordered_json& finish = funnel.back()->data;
  ASSERT_TRUE(finish.contains("d_power")) << finish.dump();
  EXPECT_EQ(finish["den_id"], "none") << "no dens in this build";
  EXPECT_TRUE(finish["active_season"].is_null()) << "nulls are kept";
  EXPECT_EQ(finish["connection_type"], "wifi_or_cable_connection");

  // The summary counts them.
  const std::string summary = "Session: analytics events: " + std::to_string(events.size()) + " (";
  const std::size_t at = log.find(summary);
  ASSERT_NE(at, std::string::npos) << summary;
  EXPECT_NE(log.find("load_v3 x" + std::to_string(funnel.size()), at), std::string::npos);
  EXPECT_EQ(log.find("[Error]"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The attribution provider is chosen once per install: the first run stores the configured one, a
// later run finds it stored and writes nothing.
TEST(AnalyticsHost, AFreshInstallLocksTheAttributionProviderAndTheNextRunKeepsIt) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-attribution");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  host_test::DefaultRunServices services(data);
  ASSERT_TRUE(services.Problem().empty()) << services.Problem();
  const auto run = [&](const char* name) {
    const std::filesystem::path logFile = dir / name;
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 200 --dt 0.1" + services.Arguments() + " --data-dir '" + data.string() +
                                "' > '" + logFile.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing_support::ReadFileText(logFile);
  };
  const auto storedProvider = [&] {
    const nlohmann::json preferences =
        nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"), nullptr, false);
    return preferences.contains("TrackingAttributionImplId") ? preferences["TrackingAttributionImplId"]["v"]
                                                             : nlohmann::json();
  };
  const std::string saving =
      "Saving Tracking Attribution Provider 'AppsFlyer' for locking it to use future launches.";

  const std::string first = run("first.log");
  EXPECT_NE(first.find(saving), std::string::npos) << first;
  EXPECT_EQ(storedProvider(), "AppsFlyer");
  // The default adapters are ready: the game's events reach the host's log listed after them.
  EXPECT_FALSE(AnalyticsLines(first).empty());
  EXPECT_EQ(first.find("AnalyticsAdapter is not ready"), std::string::npos);
  EXPECT_EQ(first.find("You cannot use this service"), std::string::npos);

  const std::string second = run("second.log");
  services.Stop();
  EXPECT_NE(second.find("Using Tracking Attribution Provider 'AppsFlyer'."), std::string::npos) << second;
  EXPECT_EQ(second.find("Saving Tracking Attribution Provider"), std::string::npos);
  EXPECT_EQ(storedProvider(), "AppsFlyer");
  EXPECT_EQ(second.find("[Error]"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
