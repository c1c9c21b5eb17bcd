#pragma once

// A new player's first start that plays by itself into the levels that charge chalices and stops
// back on the world map below the chalice cap, shared by the chalice video plays; and the services
// of scripts/run handed to the next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/LogCapture.h"

namespace host_test {

inline constexpr std::int64_t kChaliceCap = 60;  // "Base Energy Storage"

// The services a start with all of scripts/run's services is given.
inline void UseChaliceServices(const std::string& arguments, ashvale::host::HostOptions& options) {
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
}

// The run's error lines but the known one of the music tracks.
inline std::vector<std::string> OtherErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

// The first start, in a child process (the host starts once per process): it plays on its own until
// it is back on the world map below the cap, and stops as a stop signal stops it (saving). The
// chalices it stopped with, or -1 (a failed start is reported as a test failure).
inline long long PlayFirstLevelsOffline(ashvale::host::HostOptions options, const std::filesystem::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    nlohmann::json seen;
    {
      testing_support::LogCapture log;
      options.dt = 0.1;
      options.frames = 12000;
      options.autoPlay = true;
      bool stopping = false;
      options.beforeFrame = [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool below = ashvale::Currencies::Current().SaveApplied &&
                           ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Energy) < kChaliceCap - 1;
        if (!stopping && below && ashvale::WorldMapManager::ReadyForTouches()) {
          stopping = true;
          seen["chalices"] = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Energy);
          ::raise(SIGTERM);
        }
      };
      seen["exit"] = RunHostTermsAccepted(options);
      seen["errors"] = OtherErrors(log);
    }
    std::ofstream(dir / "first.json") << seen.dump();
    std::_Exit(0);
  }
  int status = 0;
  const bool exited = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_TRUE(exited) << "the first start ended cleanly";
  if (!exited) return -1;
  const std::string text = testing_support::ReadFileText(dir / "first.json");
  EXPECT_FALSE(text.empty()) << "the first start reported back";
  if (text.empty()) return -1;
  const nlohmann::json first = nlohmann::json::parse(text);
  EXPECT_EQ(first["exit"], 0);
  EXPECT_TRUE(first["errors"].empty()) << first["errors"].dump();
  return first.value("chalices", -1LL);
}

}  // namespace host_test
