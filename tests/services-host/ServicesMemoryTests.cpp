// The services under requests that no module accepts: what such callers send must not stay behind,
// in memory or in the request logs.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The resident size of a process, in MiB, from /proc (0 when it cannot be read).
long ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The figure follows the six characters of "VmRSS:" and is in kB. atol skips the blanks before
    // it and stops at the unit, so "VmRSS:   204800 kB" gives 200; the division rounds down.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  }
  return 0;
}

// Adds up the regular files at every depth. The iterator throws when the folder does not exist, so
// the state folder must have been made before this is called.
std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

TEST(ServicesMemory, FiveHundredRefusedLargeRequestsLeaveTheServicesSmallAndTheirLogsShort) {
  // The sanitizer's quarantine would hold freed bodies for a while; a small one keeps the figure
  // about the services themselves.
  const char* options = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":quarantine_size_mb=16").c_str(), 1);
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-services-memory");
  const std::filesystem::path state = dir / "state";
  const std::filesystem::path content = ASHVALE_CONTENT_DIR;
  testing_support::ChildProcess services({ASHVALE_SERVICES_EXECUTABLE, "--state-dir", state.string(), "--settings",
                                          (content / "config/settings.json").string(), "--ab-test",
                                          (content / "config/abtest/shop-v2.json").string(), "--events",
                                          (content / "LiveEvents").string(), "--rest",
                                          (content / "config/rest.json").string(), "--kv-store",
                                          (content / "config/kvstore.json").string(), "--accounts",
                                          "--compliance", "--reports", "--crm",
                                          (content / "config/crm.json").string()});
  std::map<std::string, std::string> urls;
  // The reading ends when the callback returns true, at the game server's line, or when the 30
  // seconds are over. A module that printed its line after that one would not get into the map.
  services.ReadLinesUntil(Clock::now() + std::chrono::seconds(30), [&](const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && line.find("http://", space) == space + 1) {
      urls[line.substr(0, space)] = line.substr(space + 1);
    }
    return line.rfind("game-server ", 0) == 0;
  });
  ASSERT_TRUE(urls.count("game-server")) << "the services did not say where they listen";
  ASSERT_GE(urls.size(), 8u);
  if (options) {
    ::setenv("ASAN_OPTIONS", options, 1);
  } else {
    ::unsetenv("ASAN_OPTIONS");
  }

  // Just under the request cap, so each is read whole and refused by its module, not by the server.
  const std::string body = "{\"pad\":\"" + std::string(4 * 1024 * 1024 - 64, 'x') + "\"}";
  const std::vector<std::pair<std::string, std::string>> targets = {
      {"game-server", "/v2/rpc/set_nimbrel_id"}, {"abtest", "/status"}, {"events", "/active-event"},
      {"kvstore", "/values"},                    {"analytics", "/events"}, {"reports", "/user/get-state"},
      {"crm", "/redeem"},                        {"compliance", "/check"}, {"accounts", "/link"},
      {"china-backend", "/quota"}};
  const long before = ResidentMiB(services.Pid());
  std::map<std::string, int> statuses;
  int sent = 0;
  // Goes round the targets until 500 requests are sent; modules without an address are skipped.
  // With eight of them listening, 62 rounds make 496 and the next stops after four. The game
  // server was asserted above, so each round sends something and the loop ends.
  while (sent < 500) {
    for (const auto& [module, path] : targets) {
      const auto it = urls.find(module);
      if (it == urls.end() || sent >= 500) continue;
      // "http://127.0.0.1:port/prefix": the client takes the origin, the request the rest.
      const std::size_t pathStart = std::min(it->second.find('/', 7), it->second.size());
      httplib::Client client(it->second.substr(0, pathStart));
      client.set_read_timeout(30);
      client.set_write_timeout(30);
      const std::string prefix = it->second.substr(pathStart);
      const httplib::Result result = client.Post((prefix + path).c_str(), body, "application/json");
      ASSERT_TRUE(result) << module << path;
      EXPECT_NE(result->status, 200) << module << path << " took a caller without a credential";
      statuses[module] = result->status;
      ++sent;
    }
  }
  std::string seen;
  for (const auto& [module, status] : statuses) seen += " " + module + "=" + std::to_string(status);
  // Taken while the services still run. About 2000 MiB went through them, and 300 MiB is the room
  // of some 75 bodies.
  EXPECT_LT(ResidentMiB(services.Pid()), 300) << "MiB resident after 500 refused 4 MiB requests (" << before
                                              << " MiB before); answers:" << seen;
  // Room for about two bodies, so logs that kept three of the 500 would fail.
  EXPECT_LT(FolderBytes(state), std::uintmax_t{8} * 1024 * 1024) << "bytes written to the state folder";
  // The services stop first, so that nothing writes into the folder while it is being removed.
  services.Kill();
  std::filesystem::remove_all(dir);
}

}  // namespace
