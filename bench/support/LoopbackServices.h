#pragma once

// The loopback services (ashvale-services) for the host benches, as scripts/run starts them beside
// the game: every module on the built-in configuration, their state and output under a folder of
// the bench, and the game's addresses pointed at them as scripts/run's arguments point the host.
// A host played this way asks the game server, the A/B test server, the live-event service with its
// time endpoint, the key-value store, the account, report and CRM services, the China back end,
// the profanity filter and the analytics collector, so its frames are measured with what a run has.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "services/analytics/sdk/SdkSettings.h"

extern char** environ;

namespace bench_support {

class LoopbackServices {
 public:
  explicit LoopbackServices(const std::filesystem::path& stateDir) : m_out(stateDir / "services.out") {
    std::filesystem::create_directories(stateDir);
    const std::filesystem::path content(ASHVALE_CONTENT_DIR);
    const std::vector<std::string> arguments = {
        ASHVALE_SERVICES_EXECUTABLE,
        "--state-dir", stateDir.string(),
        "--settings", (content / "config" / "settings.json").string(),
        "--ab-test", (content / "config" / "abtest" / "shop-v2.json").string(),
        "--events", (content / "LiveEvents").string(),
        "--rest", (content / "config" / "rest.json").string(),
        "--kv-store", (content / "config" / "kvstore.json").string(),
        "--accounts", "--compliance", "--reports",
        "--crm", (content / "config" / "crm.json").string(),
        "--parent", (content / "config" / "parent.json").string(),
        "--profanity-words", (content / "Data" / "ProfanityWords.txt").string(),
    };
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The game server's address comes last, once every module listens; a loaded machine may take a
    // while to start them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_pid > 0 && Address("game-server").empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LoopbackServices() { Stop(); }
  // Ends the services and waits for them.
  void Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }
  LoopbackServices(const LoopbackServices&) = delete;
  LoopbackServices& operator=(const LoopbackServices&) = delete;

  bool Started() const { return !Address("game-server").empty(); }
  // The live-event service's time endpoint.
  std::string TimeEndpoint() const { return Address("events") + "/time"; }

  // The host's options point at these as scripts/run's arguments do, and the addresses the program
  // sets before the host starts (the analytics collector, the profanity filter) are set; the reason
  // when an address is refused, empty when all were taken.
  std::string Connect(ashvale::host::HostOptions& options) const {
    options.gameServer = Address("game-server");
    options.abTestServer = Address("abtest");
    options.eventServer = Address("events");
    options.timeEndpoint = TimeEndpoint();
    options.kvStoreServer = Address("kvstore");
    options.accountServer = Address("accounts");
    options.reportServer = Address("reports");
    options.crmServer = Address("crm");
    options.chinaBackend = Address("china-backend");
    return ConnectProgram();
  }

  // What the services printed (their addresses, then their log).
  std::string Output() const {
    std::ifstream in(m_out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string ConnectProgram() const {
    std::string problem;
    if (!ashvale::SetAnalyticsServerUrl(Address("analytics"), &problem)) return "analytics collector: " + problem;
    if (!ashvale::ProfanityFilterConnection::Current().SetServerUrl(Address("profanity"), &problem))
      return "profanity filter: " + problem;
    return {};
  }

  // The address a module printed on a line of its own ("<name> <url>"); empty until it has.
  std::string Address(const std::string& name) const {
    const std::string text = Output();
    const std::string mark = name + " ";
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos) break;  // a line still being written
      if (text.compare(at, mark.size(), mark) == 0) return text.substr(at + mark.size(), end - at - mark.size());
      at = end + 1;
    }
    return {};
  }

  std::filesystem::path m_out;
  pid_t m_pid = -1;
};

}  // namespace bench_support
