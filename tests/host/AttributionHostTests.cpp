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

// One start of the shipped game on the folder, with every service scripts/run starts; its output
// goes to <data>/run.log.
int RunShippedGame(const fs::path& data, int frames) {
  host_test::ShippedServices services(data);
  if (!services.Started()) return -2;
  const fs::path log = data / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames " + std::to_string(frames) + " --dt 0.1" + services.GameArguments() +
                              " --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1";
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
TEST(AttributionHost, AFreshInstallStartsTheSdkStoresItsRecordAndMapsTheIdOnce) {
  const fs::path data = testing_support::UniqueTempPath("attribution-host");
  fs::create_directories(data);
  ASSERT_EQ(RunShippedGame(data, 200), 0) << testing_support::ReadFileText(data / "run.log");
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

  ASSERT_EQ(RunShippedGame(data, 200), 0) << testing_support::ReadFileText(data / "run.log");
  EXPECT_TRUE(IdMappings(requestLog).empty()) << testing_support::ReadFileText(requestLog);
  const platform::Preferences again(data / "preferences.json");
  const nlohmann::json kept = nlohmann::json::parse(again.GetString("nmbr-attribution-app-data"), nullptr, false);
  EXPECT_EQ(kept.value("FirstInstallTimestamp", std::int64_t{0}), installed);
  fs::remove_all(data);
}

}  // namespace
