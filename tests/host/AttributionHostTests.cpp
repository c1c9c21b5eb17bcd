#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedServices.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// One start of the shipped game on the folder, with every service scripts/run starts and the
// extra arguments; its output goes to <data>/<name>.log.
int RunShippedGame(const fs::path& data, int frames, const std::string& extra = {}, const std::string& name = "run") {
  host_test::ShippedServices services(data);
  if (!services.Started()) return -2;
  const fs::path log = data / (name + ".log");
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames " + std::to_string(frames) + " --dt 0.1" + services.GameArguments() +
                              " --data-dir '" + data.string() + "' " + extra + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The collector's id-mapping requests ("analytics POST /id-mapping 200 rpc=c:id_mapping payload=...").
std::vector<std::string> IdMappings(const fs::path& requestLog) {
  std::vector<std::string> lines;
  std::ifstream in(requestLog);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("analytics POST /id-mapping ", 0) == 0) lines.push_back(line);
  return lines;
}

// A fresh install starts the attribution SDK from its adapter, stores its installation record, and
// once the SDK knows its device id the in-house SDK sends one id mapping carrying it as "afid"; the
// next start reads the record and sends no second mapping.
// The SDK uploads its events one at a time, so each run is long enough for the start-up's fifty
// or so to go up even on a loaded machine; the mapping is queued behind most of them.
TEST(AttributionHost, AFreshInstallStartsTheSdkStoresItsRecordAndMapsTheIdOnce) {
  const fs::path data = testing_support::UniqueTempPath("attribution-host");
  fs::create_directories(data);
  ASSERT_EQ(RunShippedGame(data, 600), 0) << testing_support::ReadFileText(data / "run.log");
  const std::string log = testing_support::ReadFileText(data / "run.log");
  EXPECT_NE(log.find("STARTING APPSFLYER ADAPTER!"), std::string::npos) << log;
  EXPECT_NE(log.find("STARTED APPSFLYER ADAPTER!"), std::string::npos);
  EXPECT_NE(log.find("Starting AppsFlyer SDK..."), std::string::npos);
  EXPECT_EQ(log.find("is not ready. Please check the Config."), std::string::npos);

  const platform::Preferences stored(data / "preferences.json");
  const nlohmann::json record = nlohmann::json::parse(stored.GetString("nmbr-attribution-app-data"), nullptr, false);
  ASSERT_TRUE(record.is_object()) << stored.GetString("nmbr-attribution-app-data");
  EXPECT_EQ(record.value("AttributionSystemVersion", 0), 2);
  const std::int64_t installed = record.value("FirstInstallTimestamp", std::int64_t{0});
  EXPECT_GT(installed, 1451606400);

  const fs::path requestLog = data / "services" / "analytics-requests.log";
  const std::vector<std::string> first = IdMappings(requestLog);
  ASSERT_EQ(first.size(), 1u) << testing_support::ReadFileText(requestLog);
  EXPECT_NE(first[0].find(" 200 "), std::string::npos) << first[0];
  EXPECT_NE(first[0].find("afid"), std::string::npos) << first[0];
  fs::remove(requestLog);

  ASSERT_EQ(RunShippedGame(data, 600), 0) << testing_support::ReadFileText(data / "run.log");
  EXPECT_TRUE(IdMappings(requestLog).empty()) << testing_support::ReadFileText(requestLog);
  const platform::Preferences again(data / "preferences.json");
  const nlohmann::json kept = nlohmann::json::parse(again.GetString("nmbr-attribution-app-data"), nullptr, false);
  EXPECT_EQ(kept.value("FirstInstallTimestamp", std::int64_t{0}), installed);
  fs::remove_all(data);
}

// A player whose first win opened the camp comes back through a tracked link naming the dragon
// house's beacon: the attribution SDK reports the app-open at its start, the first load opens the
// camp instead of the map (load step 155), and once the camp's beacons stand the house's beacon is
// opened as if tapped, its dialog on screen. A start without the link leaves the beacon alone.
TEST(AttributionHost, ADeepLinkToTheHousesBeaconOpensTheCampAndTheBeaconsDialog) {
  const fs::path data = testing_support::UniqueTempPath("attribution-deep-link");
  fs::create_directories(data);
  ASSERT_EQ(RunShippedGame(data, 900, "--auto-play --seed 7", "first"), 0)
      << testing_support::ReadFileText(data / "first.log");
  const std::string first = testing_support::ReadFileText(data / "first.log");
  ASSERT_NE(first.find("Session: won Level_Start_1"), std::string::npos) << first;
  EXPECT_NE(first.find("WorldMap: revealed Level_Home"), std::string::npos) << "the first win opens the camp";
  EXPECT_EQ(first.find("\"step\":\"155\""), std::string::npos) << "no link, no deep-link step";

  ASSERT_EQ(RunShippedGame(data, 400, "--deep-link DragonHome_Beacon --seed 7", "link"), 0)
      << testing_support::ReadFileText(data / "link.log");
  const std::string link = testing_support::ReadFileText(data / "link.log");
  EXPECT_NE(link.find("AppsFlyer.OnPayloadReceived: Deep Link Value: DragonHome_Beacon"), std::string::npos) << link;
  const std::size_t step = link.find("\"step\":\"155\"");
  ASSERT_NE(step, std::string::npos) << link;
  EXPECT_EQ(link.rfind("Analytics: load_v3 ", step), link.rfind("Analytics: ", step)) << "a load_v3 event";
  const std::size_t opened = link.find("GameLoader: reopening the level Level_Home");
  ASSERT_NE(opened, std::string::npos) << link;
  EXPECT_GT(opened, step);
  // The beacon is opened as it is placed (its placement's own line follows).
  const std::size_t tapped = link.find("Dragon house: the beacon is tapped", opened);
  ASSERT_NE(tapped, std::string::npos) << link;
  EXPECT_NE(link.find("Beacons: DragonHome_Beacon is placed", tapped), std::string::npos) << link;
  EXPECT_NE(link.find("UI: dialog shown Canvas-DragonHouse_Beacon_Unlock", tapped), std::string::npos) << link;
  EXPECT_EQ(link.find("Dragon house: the beacon is tapped", tapped + 1), std::string::npos) << "opened once";
  fs::remove_all(data);
}

}  // namespace
