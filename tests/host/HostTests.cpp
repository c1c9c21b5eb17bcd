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

}  // namespace
