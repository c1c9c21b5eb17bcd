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

}  // namespace
