#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "host/Host.h"
#include "support/LogCapture.h"

namespace {

TEST(Host, RunsTheAskedFramesOnTheContentAndExitsCleanly) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("ashvale-host-" + std::to_string(rd()));
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 5;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  EXPECT_TRUE(log.Contains("stopped after 5 frames"));
  EXPECT_TRUE(log.Errors().empty());
  std::filesystem::remove_all(dir);
}

TEST(Host, BootsThroughTheStartUpScenesToTheLevelOrWorldDecision) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("ashvale-host-" + std::to_string(rd()));
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 400;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  // The crash reporter never reports ready: the first scene waits its 3 s.
  EXPECT_TRUE(log.Contains("AppLoader: loading Scene__GameLoader after"));
  EXPECT_TRUE(log.Contains("(the crash reporter did not report ready in time)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Services (1)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Done (5)"));
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (no level to reopen)"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  std::filesystem::remove_all(dir);
}

}  // namespace
