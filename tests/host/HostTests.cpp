#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host/Host.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// A host run on the built-in content with a fixed step, quiet, into a fresh data folder.
class Host : public ::testing::Test {
 protected:
  Host() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
  }
  ~Host() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(Host, RunsTheAskedFramesOnTheContentAndExitsCleanly) {
  options.frames = 5;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  EXPECT_TRUE(log.Contains("stopped after 5 frames"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Host, BootsThroughTheStartUpScenesToTheLevelOrWorldDecision) {
  options.frames = 400;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  // The crash reporter never reports ready: the first scene waits its 3 s.
  EXPECT_TRUE(log.Contains("AppLoader: loading Scene__GameLoader after"));
  EXPECT_TRUE(log.Contains("(the crash reporter did not report ready in time)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Services (1)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Done (5)"));
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (no level to reopen)"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One start of the program on the data folder, as its own process; its log goes to logFile.
int RunProgram(const std::filesystem::path& dataDir, const std::filesystem::path& logFile) {
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 400 --dt 0.0166667 --data-dir '" +
                              dataDir.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + logFile.string() +
                              "' 2>&1";
  return std::system(command.c_str());
}

TEST_F(Host, APreferenceWrittenInOneStartIsReadInTheNext) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(m_dir);
  ASSERT_EQ(RunProgram(data, m_dir / "first.log"), 0);
  // The user service stores its id through the preference store on every start.
  const nlohmann::json first = nlohmann::json::parse(ReadText(data / "preferences.json"));
  ASSERT_TRUE(first.contains("userService_UserId"));
  const std::string userId = first["userService_UserId"]["v"];
  EXPECT_EQ(userId.size(), 32u);
  EXPECT_NE(first["database_string_Keys"]["v"].get<std::string>().find("userService_UserId"), std::string::npos);

  ASSERT_EQ(RunProgram(data, m_dir / "second.log"), 0);
  const std::string secondLog = ReadText(m_dir / "second.log");
  EXPECT_NE(secondLog.find("Services: core app booted, game services ready"), std::string::npos);
  // Read back at the second start, the id is kept rather than made anew; no log line shows it.
  EXPECT_EQ(nlohmann::json::parse(ReadText(data / "preferences.json"))["userService_UserId"]["v"], userId);
  EXPECT_EQ(secondLog.find(userId), std::string::npos);
  EXPECT_EQ(ReadText(m_dir / "first.log").find(userId), std::string::npos);
}

TEST_F(Host, ReadsTheBuiltInContentThroughTheBundleService) {
  options.frames = 400;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  EXPECT_TRUE(log.Contains("Host: asset map L_1 loaded"));
  EXPECT_TRUE(log.Contains("Host: 4 core asset bundles loaded"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Without the packed game-data bundle the sheets the map lists are not read from the content folder
// instead: the load stops at the first of them.
TEST_F(Host, WithoutTheGameDataBundleTheLoadStopsAtTheFirstSheet) {
  options.frames = 400;
  const auto packaged = testing_support::UniqueTempPath("ashvale-packaged");
  std::filesystem::copy(options.packagedDir, packaged, std::filesystem::copy_options::recursive);
  std::filesystem::remove(packaged / "Android" / "game_data_bundle_updated");
  options.packagedDir = packaged;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  std::filesystem::remove_all(packaged);
  EXPECT_TRUE(log.Contains("Host: core asset bundles did not load (failed to download one or more asset bundles)"));
  EXPECT_TRUE(log.Contains("Tried to load asset before loading bundle"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 0);
}

// The developer option runs the sync-object self-test from the executable and prints its lines.
TEST_F(Host, SelfTestOptionPrintsItsLinesAndPasses) {
  const std::filesystem::path out = m_dir / "self-test.txt";
  std::filesystem::create_directories(m_dir);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --self-test > '" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  const std::string printed = text.str();
  for (const char* line : {" ===== START TEST: MiniJson Encoding =====",
                           "decode int: PASSED!",
                           "decode float: PASSED!",
                           "decode string: PASSED!",
                           "decode unicode: PASSED!",
                           "decode nested int: PASSED!",
                           "re-encode json: PASSED!",
                           " ===== END TEST: MiniJson Encoding =====",
                           "multi-hash: PASSED!",
                           "single-hash: PASSED!",
                           "int: PASSED!",
                           "float: PASSED!",
                           "bool: PASSED!",
                           "missing value: PASSED!",
                           "nested int: PASSED!",
                           "nested float: PASSED!",
                           "nested bool: PASSED!",
                           "json encoding: PASSED!",
                           "decoded int: PASSED!",
                           "decoded float: PASSED!",
                           "decoded bool: PASSED!",
                           "invalid value: PASSED!  Exception caught: ",
                           " ===== END TEST: QVSyncData ====="}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(printed.find("FAILED!"), std::string::npos) << printed;
}

}  // namespace
