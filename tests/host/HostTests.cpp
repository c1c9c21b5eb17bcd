#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
