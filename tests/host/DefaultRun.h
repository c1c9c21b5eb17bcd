#pragma once

// A run as scripts/run makes it: the loopback services (one ashvale-services process, its state in
// <data folder>/services, serving the content's game server, A/B test, live events and key-value
// store) started beside the game and stopped after it, and the game pointed at them.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "host/Host.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"

namespace host_test {

class DefaultRunServices {
 public:
  // Starts the services for the data folder; their output goes to <data folder>/services/services.out,
  // as scripts/run keeps it (a pipe nobody reads during a long run would stop them).
  explicit DefaultRunServices(const std::filesystem::path& dataDir) : m_stateDir(dataDir / "services") {
    std::filesystem::create_directories(m_stateDir);
    const std::filesystem::path content = ASHVALE_CONTENT_DIR;
    const std::filesystem::path out = m_stateDir / "services.out";
    // The addresses are read from the new output only: an earlier run's names services long gone.
    std::filesystem::remove(out);
    std::ostringstream command;
    command << "exec '" << ASHVALE_SERVICES_EXECUTABLE << "' --state-dir '" << m_stateDir.string() << "' --settings '"
            << (content / "config" / "settings.json").string() << "' --ab-test '"
            << (content / "config" / "abtest" / "shop-v2.json").string() << "' --events '"
            << (content / "LiveEvents").string() << "' --rest '" << (content / "config" / "rest.json").string()
            << "' --kv-store '" << (content / "config" / "kvstore.json").string() << "' --reports --crm '"
            << (content / "config" / "crm.json").string() << "' > '" << out.string()
            << "' 2>&1";
    m_process =
        std::make_unique<testing_support::ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command.str()});
    // The game server's address comes last, once every service listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_gameServer.empty() && std::chrono::steady_clock::now() < deadline) {
      ReadAddresses(testing_support::ReadFileText(out));
      if (m_gameServer.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (m_gameServer.empty()) m_problem = "the services did not start: " + testing_support::ReadFileText(out);
  }
  ~DefaultRunServices() { Stop(); }
  DefaultRunServices(const DefaultRunServices&) = delete;
  DefaultRunServices& operator=(const DefaultRunServices&) = delete;

  // Empty once every service listens.
  const std::string& Problem() const { return m_problem; }

  // The services end on SIGTERM, as scripts/run stops them; true when they ended cleanly.
  bool Stop() {
    if (!m_process) return true;
    const int status = m_process->Signal(SIGTERM);
    m_process.reset();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The game's options, as scripts/run passes them.
  void PointAt(ashvale::host::HostOptions& options) const {
    options.gameServer = m_gameServer;
    options.abTestServer = m_abTest;
    options.eventServer = m_events;
    options.timeEndpoint = m_events + "/time";
    options.kvStoreServer = m_kvStore;
    options.reportServer = m_reports;
    options.crmServer = m_crm;
  }
  std::string Arguments() const {
    return " --game-server " + m_gameServer + " --ab-test-server " + m_abTest + " --event-server " + m_events +
           " --time-endpoint " + m_events + "/time --kv-store-server " + m_kvStore + " --report-server " + m_reports +
           " --crm-server " + m_crm + (m_analytics.empty() ? std::string() : " --analytics-server " + m_analytics);
  }

 private:
  void ReadAddresses(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const auto take = [&line](const char* mark, std::string& into) {
        const std::string prefix = std::string(mark) + " ";
        if (line.rfind(prefix, 0) == 0) into = line.substr(prefix.size());
      };
      take("kvstore", m_kvStore);
      take("events", m_events);
      take("abtest", m_abTest);
      take("reports", m_reports);
      take("crm", m_crm);
      take("analytics", m_analytics);
      take("game-server", m_gameServer);
    }
  }

  std::filesystem::path m_stateDir;
  std::unique_ptr<testing_support::ChildProcess> m_process;
  std::string m_gameServer, m_abTest, m_events, m_kvStore, m_reports, m_crm, m_analytics;
  std::string m_problem;
};

// One default run of the program on the data folder (3600 frames of 0.1 s, auto-played), the
// services started for it and stopped after it; its log.
inline std::string DefaultRun(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
                              std::string& problem) {
  DefaultRunServices services(dataDir);
  if (!services.Problem().empty()) {
    problem = services.Problem();
    return {};
  }
  host_test::StoreTermsAccepted(dataDir);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 3600 --dt 0.1 --auto-play" + services.Arguments() + " --data-dir '" +
                              dataDir.string() + "' > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem = "the run ended with status " + std::to_string(status);
  if (!services.Stop() && problem.empty()) problem = "the services did not end cleanly";
  return testing_support::ReadFileText(logFile);
}

}  // namespace host_test
