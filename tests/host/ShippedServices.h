#pragma once

// The loopback services as scripts/run starts them for a data folder: every module of
// ashvale-services (game server, A/B test server, live-event service with its time endpoint,
// key-value experiment store, China back end, profanity filter, account service, analytics
// collector, player-report service, CRM service) on the shipped
// configuration, following the game's clock of <data>/game-clock, their state in <data>/services and their output in <data>/services/services.out;
// and the game's arguments that point a run of the host at them, as scripts/run passes them. A host
// test that plays the shipped game starts these.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TermsAccepted.h"
#include "host/Host.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"

namespace host_test {

class ShippedServices {
 public:
  // The live-event service serves the content's events, or those of `eventsDir`; `extraArguments`
  // go to the services after the shipped ones (e.g. " --analytics-answer error:503"); the A/B test
  // server offers the content's test, or that of `abTestFile`; the CRM service serves the content's
  // codes and gifts, or those of `crmFile`.
  explicit ShippedServices(const std::filesystem::path& dataDir, const std::filesystem::path& eventsDir = {},
                           const std::string& extraArguments = {}, const std::filesystem::path& abTestFile = {},
                           const std::filesystem::path& crmFile = {})
      : m_out(dataDir / "services" / "services.out") {
    const std::filesystem::path content(ASHVALE_CONTENT_DIR);
    const std::filesystem::path events = eventsDir.empty() ? content / "LiveEvents" : eventsDir;
    // As scripts/run makes them: private from the moment they are made.
    std::filesystem::create_directories(dataDir / "services");
    std::filesystem::permissions(dataDir / "services", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The output of an earlier start on the same folder names addresses nothing listens on now.
    std::filesystem::remove(m_out);
    const std::string command =
        "umask 077; exec '" + std::string(ASHVALE_SERVICES_EXECUTABLE) + "' --state-dir '" + (dataDir / "services").string() +
        "' --settings '" + (content / "config" / "settings.json").string() + "' --ab-test '" +
        (abTestFile.empty() ? content / "config" / "abtest" / "shop-v2.json" : abTestFile).string() + "' --events '" + events.string() +
        "' --rest '" + (content / "config" / "rest.json").string() + "' --kv-store '" +
        (content / "config" / "kvstore.json").string() + "' --profanity-words '" +
        (content / "Data" / "ProfanityWords.txt").string() + "' --accounts --compliance --reports --crm '" + (crmFile.empty() ? content / "config" / "crm.json" : crmFile).string() + "' --parent '" +
        (content / "config" / "parent.json").string() + "' --game-clock '" + (dataDir / "game-clock").string() + "'" + extraArguments + " > '" + m_out.string() + "' 2>&1";
    m_process = std::make_unique<testing_support::ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command});
    // The game server's address comes last, once every module listens; a loaded machine may take a
    // while to start them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && Address("game-server").empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~ShippedServices() { Stop(); }

  // The services end on SIGTERM, as scripts/run stops them; true when they ended cleanly.
  bool Stop() {
    if (!m_process) return true;
    const int status = m_process->Signal(SIGTERM);
    m_process.reset();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ShippedServices(const ShippedServices&) = delete;
  ShippedServices& operator=(const ShippedServices&) = delete;

  bool Started() const { return !Address("game-server").empty(); }
  // What the services printed (their addresses, then their log).
  std::string Output() const { return testing_support::ReadFileText(m_out); }

  // The compliance server's address.
  std::string ComplianceServer() const { return Address("compliance"); }

  // The profanity filter's address.
  std::string ProfanityFilter() const { return Address("profanity"); }

  // The analytics collector's address.
  std::string AnalyticsCollector() const { return Address("analytics"); }
  // The player-report service's address.
  std::string ReportService() const { return Address("reports"); }
  // The CRM service's address.
  std::string CRMService() const { return Address("crm"); }

  // The parent company's services' address (the game binds them only with --parent-company-server).
  std::string ParentCompany() const { return Address("parent"); }

  // The loopback game server's address alone, for runs that bring their own other services.
  std::string GameServer() const { return Address("game-server"); }

  // The game's arguments for these services, as scripts/run passes them.
  std::string GameArguments() const {
    return " --game-server " + Address("game-server") + " --ab-test-server " + Address("abtest") + " --event-server " +
           Address("events") + " --time-endpoint " + Address("events") + "/time" + " --kv-store-server " +
           Address("kvstore") + " --china-backend " + Address("china-backend") + " --profanity-filter " +
           Address("profanity") + " --account-server " +
           Address("accounts") + " --analytics-server " + Address("analytics") + " --report-server " +
           Address("reports") + " --crm-server " + Address("crm");
  }

 private:
  // The address a module printed on its own line ("<name> <url>"); empty until it has.
  std::string Address(const std::string& name) const {
    const std::string text = testing_support::ReadFileText(m_out);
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
  std::unique_ptr<testing_support::ChildProcess> m_process;
};

// The value that follows an option in a run's arguments (as GameArguments gives them); empty when
// the option is not there.
inline std::string Argument(const std::string& arguments, const std::string& option) {
  std::istringstream words(arguments);
  for (std::string word; words >> word;)
    if (word == option && words >> word) return word;
  return {};
}

// Points a run of the host in this process at the services the arguments name (as GameArguments
// gives them): the game server, the A/B test and live-event servers with the time endpoint, the
// key-value store, the account and the player-report services.
inline void PointAtServices(ashvale::host::HostOptions& options, const std::string& arguments) {
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.accountServer = Argument(arguments, "--account-server");
  options.reportServer = Argument(arguments, "--report-server");
}

// One start of the game program on the folder with the shipped services, as scripts/run makes it
// (its log in <data>/run.log); the services' arguments must point the game at `option`.
inline void StartShippedGame(const std::filesystem::path& data, const std::string& option, int frames = 200) {
  ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_NE(arguments.find(" " + option + " http://127.0.0.1:"), std::string::npos) << arguments;
  StoreTermsAccepted(data);
  const std::filesystem::path log = data / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames " + std::to_string(frames) + " --dt 0.1" + arguments + " --data-dir '" +
                              data.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(log);
}

}  // namespace host_test
