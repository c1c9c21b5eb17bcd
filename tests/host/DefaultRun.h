#pragma once

// A run as scripts/run makes it: the loopback services (one ashvale-services process with every
// module scripts/run starts, its state in <data folder>/services) started beside the game and
// stopped after it, and the game pointed at them.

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

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"

namespace host_test {

class DefaultRunServices {
 public:
  // Starts every service scripts/run starts for the data folder, on the game's clock of
  // <data folder>/game-clock; their output goes to <data folder>/services/services.out.
  explicit DefaultRunServices(const std::filesystem::path& dataDir) : m_services(dataDir) {
    if (!m_services.Started()) m_problem = "the services did not start: " + m_services.Output();
  }
  DefaultRunServices(const DefaultRunServices&) = delete;
  DefaultRunServices& operator=(const DefaultRunServices&) = delete;

  // Empty once every service listens.
  const std::string& Problem() const { return m_problem; }

  // The services end on SIGTERM, as scripts/run stops them; true when they ended cleanly.
  bool Stop() { return m_services.Stop(); }

  // The game's options, as scripts/run passes them.
  void PointAt(ashvale::host::HostOptions& options) const {
    const std::string arguments = m_services.GameArguments();
    PointAtServices(options, arguments);
    options.crmServer = Argument(arguments, "--crm-server");
  }
  std::string Arguments() const { return m_services.GameArguments(); }

 private:
  ShippedServices m_services;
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
