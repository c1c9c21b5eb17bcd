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

#include "TermsAccepted.h"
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
  host_test::StoreTermsAccepted(data);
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

// One run of the program on the data folder beside the loopback services, as scripts/run makes it;
// the log of the run.
std::string RunOnce(const std::filesystem::path& dir, const std::filesystem::path& data, const std::string& name,
                    const std::string& extra) {
  host_test::DefaultRunServices services(data);
  if (!services.Problem().empty()) return "services: " + services.Problem();
  const std::filesystem::path logFile = dir / (name + ".log");
  host_test::StoreTermsAccepted(data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR + "'" +
                              extra + services.Arguments() + " --data-dir '" + data.string() + "' > '" +
                              logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  services.Stop();
  const std::string log = testing_support::ReadFileText(logFile);
  return status == 0 ? log : "exit status " + std::to_string(status) + "\n" + log;
}

std::vector<std::size_t> Positions(const std::vector<LoggedEvent>& events, const std::string& name) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].name == name) at.push_back(i);
  return at;
}

TEST(AnalyticsHost, TheDeviceGoesOutOncePerInstallAndTheStoragePathAndSettingsAtEachLoadsEnd) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-device-info");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);

  const std::string firstLog = RunOnce(dir, data, "first", " --frames 300 --dt 0.1");
  const std::vector<LoggedEvent> first = AnalyticsLines(firstLog);
  const std::vector<std::size_t> device = Positions(first, "device_info");
  ASSERT_EQ(device.size(), 1u) << firstLog;
  std::size_t loadFinish = first.size();
  for (std::size_t i = 0; i < first.size(); ++i)
    if (first[i].name == "load_v3" && first[i].data["type"] == "game_data_load_finish") loadFinish = i;
  ASSERT_LT(loadFinish, first.size()) << firstLog;
  const std::vector<std::size_t> path = Positions(first, "storage_path");
  const std::vector<std::size_t> settings = Positions(first, "settings");
  ASSERT_EQ(path.size(), 1u) << firstLog;
  ASSERT_EQ(settings.size(), 1u) << firstLog;
  // The end of the data load: the device, the load-finish step, the storage path, the settings.
  EXPECT_LT(device[0], loadFinish);
  EXPECT_LT(loadFinish, path[0]);
  EXPECT_LT(path[0], settings[0]);
  const nlohmann::ordered_json& info = first[device[0]].data;
  EXPECT_EQ(info["screen_res"], "1080x1920") << info.dump();
  EXPECT_EQ(info["graphicsDeviceType"], "Null") << "no GPU on the host";
  EXPECT_EQ(info["cpu_core"], info["processorCount"]);
  // The storage path is the data folder, first and without common fields (the analytics service
  // adds the A/B test's keys to every event).
  const nlohmann::ordered_json& storage = first[path[0]].data;
  ASSERT_FALSE(storage.empty());
  EXPECT_EQ(storage.begin().key(), "p");
  EXPECT_EQ(storage["p"], data.string());
  EXPECT_FALSE(storage.contains("d_power")) << storage.dump();
  // The shipped settings of a new player: sound and music on, and the dragon house's configuration
  // is loaded, so its merge preference (on by default) is reported.
  const nlohmann::ordered_json& shown = first[settings[0]].data;
  EXPECT_EQ(shown["sound"], "True") << shown.dump();
  EXPECT_EQ(shown["music"], "True");
  EXPECT_EQ(shown["require_overlap_dh"], "True") << shown.dump();
  // The marker is stored in the preferences.
  const nlohmann::json preferences = nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"));
  ASSERT_TRUE(preferences.contains("device_info_sent")) << preferences.dump();

  // The next start on the same folder sends no device again, but the path and settings once more.
  const std::string secondLog = RunOnce(dir, data, "second", " --frames 300 --dt 0.1");
  const std::vector<LoggedEvent> second = AnalyticsLines(secondLog);
  ASSERT_FALSE(second.empty()) << secondLog;
  EXPECT_TRUE(Positions(second, "device_info").empty()) << secondLog;
  EXPECT_EQ(Positions(second, "storage_path").size(), 1u);
  EXPECT_EQ(Positions(second, "settings").size(), 1u);
  EXPECT_EQ(secondLog.find("[Error]"), std::string::npos) << secondLog;
  std::filesystem::remove_all(dir);
}

TEST(AnalyticsHost, TheLevelOptionsWorldButtonIsLoggedWithItsScreen) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-ui-event");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  const std::string script = (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "level_exit_to_map.touch").string();
  const std::string log = RunOnce(dir, data, "run", " --frames 900 --dt 0.02 --script '" + script + "'");
  const std::vector<LoggedEvent> events = AnalyticsLines(log);
  std::vector<const LoggedEvent*> ui;
  for (const LoggedEvent& event : events)
    if (event.name == "ui") ui.push_back(&event);
  const auto world = std::find_if(ui.begin(), ui.end(), [](const LoggedEvent* event) {
    return event->data["type"] == "WorldButton";
  });
  ASSERT_NE(world, ui.end()) << log;
  const nlohmann::ordered_json& data0 = (*world)->data;
  EXPECT_EQ(data0["screen"], "LevelOptions") << data0.dump();
  // Sent in the level, with the player's state: the common fields follow the two keys.
  auto key = data0.begin();
  EXPECT_EQ(key.key(), "type");
  EXPECT_EQ((++key).key(), "screen");
  EXPECT_TRUE(data0.contains("d_power")) << data0.dump();
  std::filesystem::remove_all(dir);
}

// The attribution provider is chosen once per install: the first run stores the configured one, a
// later run finds it stored and writes nothing.
TEST(AnalyticsHost, AFreshInstallLocksTheAttributionProviderAndTheNextRunKeepsIt) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-attribution");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  const auto storedProvider = [&] {
    const nlohmann::json preferences =
        nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"), nullptr, false);
    return preferences.contains("TrackingAttributionImplId") ? preferences["TrackingAttributionImplId"]["v"]
                                                             : nlohmann::json();
  };
  const std::string saving =
      "Saving Tracking Attribution Provider 'AppsFlyer' for locking it to use future launches.";

  const std::string first = RunOnce(dir, data, "first", " --frames 200 --dt 0.1");
  EXPECT_NE(first.find(saving), std::string::npos) << first;
  EXPECT_EQ(storedProvider(), "AppsFlyer");
  // The default adapters are ready: the game's events reach the host's log listed after them.
  EXPECT_FALSE(AnalyticsLines(first).empty());
  EXPECT_EQ(first.find("AnalyticsAdapter is not ready"), std::string::npos);
  EXPECT_EQ(first.find("You cannot use this service"), std::string::npos);

  const std::string second = RunOnce(dir, data, "second", " --frames 200 --dt 0.1");
  EXPECT_NE(second.find("Using Tracking Attribution Provider 'AppsFlyer'."), std::string::npos) << second;
  EXPECT_EQ(second.find("Saving Tracking Attribution Provider"), std::string::npos);
  EXPECT_EQ(storedProvider(), "AppsFlyer");
  EXPECT_EQ(second.find("[Error]"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

// The shipped camp script that buys a flower for coins in the tabbed shop (the shop the HUD opens
// with the shipped services): the item's funnel steps carry its item fields after the player's
// state, and its one charge is one "econ_spend" naming the same item.
TEST(AnalyticsHost, AShopPurchaseLogsItsFunnelWithTheItemAndOneSpendForTheCharge) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-shop-events");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  const std::string script = (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_tabbed_shop.touch").string();
  const std::string log =
      RunOnce(dir, data, "run", " --level Level_Home --seed 7 --frames 500 --dt 0.05 --script '" + script + "'");
  const std::vector<LoggedEvent> events = AnalyticsLines(log);
  const auto success = std::find_if(events.begin(), events.end(), [](const LoggedEvent& event) {
    return event.name == "store_funnel" && event.data["type"] == "success";
  });
  ASSERT_NE(success, events.end()) << log;
  const std::string item = success->data["item_id"];
  EXPECT_FALSE(item.empty()) << success->data.dump();
  EXPECT_NE(success->data["item_level"], "-1") << success->data.dump();
  auto key = success->data.begin();
  EXPECT_EQ(key.key(), "store_type");
  EXPECT_EQ((++key).key(), "type");
  EXPECT_EQ((++key).key(), "screen");
  EXPECT_EQ((++key).key(), "details") << "the spend location" << success->data.dump();
  EXPECT_EQ((++key).key(), "d_power") << success->data.dump();
  const bool clicked = std::any_of(events.begin(), success, [&](const LoggedEvent& event) {
    return event.name == "store_funnel" && event.data["type"] == "itemClicked" && event.data["item_id"] == item;
  });
  EXPECT_TRUE(clicked) << log;
  std::vector<nlohmann::ordered_json> spends;
  for (const LoggedEvent& event : events)
    if (event.name == "econ_spend") spends.push_back(event.data);
  ASSERT_EQ(spends.size(), 1u) << log;
  EXPECT_EQ(spends[0]["currency"], "coin") << spends[0].dump();
  EXPECT_EQ(spends[0]["level"], "Level_Home");
  EXPECT_EQ(spends[0]["item_id"], item);
  EXPECT_EQ(spends[0]["item"], success->data["item"]);
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
  std::filesystem::remove_all(dir);
}
