#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The exit status of one run of the game program on the folder with these arguments; its output
// goes to <data>/run.log.
int RunGame(const fs::path& data, const std::string& arguments) {
  const fs::path log = data / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 60 --dt 0.1" + arguments + " --data-dir '" + data.string() + "' > '" +
                              log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The loopback services list their analytics collector, and the game takes its address as
// scripts/run passes it; an address that would send events in the clear off this machine is refused.
TEST(EventSdkHost, TheServicesRunTheCollectorAndTheGameTakesItsAddress) {
  const fs::path data = testing_support::UniqueTempPath("event-sdk-host");
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  ASSERT_EQ(services.AnalyticsCollector().rfind("http://127.0.0.1:", 0), 0u) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_NE(arguments.find(" --analytics-server " + services.AnalyticsCollector()), std::string::npos) << arguments;
  host_test::StoreTermsAccepted(data);
  EXPECT_EQ(RunGame(data, arguments), 0) << testing_support::ReadFileText(data / "run.log");
  EXPECT_NE(RunGame(data, " --analytics-server http://collector.example.invalid/"), 0);
  const std::string log = testing_support::ReadFileText(data / "run.log");
  EXPECT_NE(log.find("the --analytics-server URL cannot be used"), std::string::npos) << log;
  EXPECT_EQ(log.find("collector.example.invalid"), std::string::npos) << log;
  fs::remove_all(data);
}

// The event labels ("i", "l", "c:post_login", ...) and answer statuses of the collector's request
// log, in order.
struct Request {
  std::string label;
  std::string status;
};
std::vector<Request> CollectorRequests(const fs::path& log) {
  std::vector<Request> requests;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    // "analytics POST / 200 rpc=c:post_login payload="
    if (line.rfind("analytics POST ", 0) != 0) continue;
    const std::size_t rpc = line.find(" rpc=");
    const std::size_t end = line.find(' ', rpc + 5);
    const std::size_t statusAt = line.find(' ', std::string("analytics POST ").size()) + 1;
    requests.push_back(Request{line.substr(rpc + 5, end - rpc - 5), line.substr(statusAt, 3)});
  }
  return requests;
}

std::size_t LinesOf(const fs::path& file) {
  std::ifstream in(file);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) ++lines;
  return lines;
}

int RunShippedGame(const fs::path& data, const std::string& servicesArguments, int frames) {
  host_test::ShippedServices services(data, {}, servicesArguments);
  if (!services.Started()) return -2;
  host_test::StoreTermsAccepted(data);
  const fs::path log = data / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames " + std::to_string(frames) + " --dt 0.1" + services.GameArguments() +
                              " --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A first start of the shipped game sends install, login and post_login, then the load funnel, to
// the analytics collector, each accepted.
TEST(EventSdkHost, AFreshRunSendsInstallLoginPostLoginAndTheLoadEvents) {
  const fs::path data = testing_support::UniqueTempPath("event-sdk-fresh");
  fs::create_directories(data);
  ASSERT_EQ(RunShippedGame(data, "", 200), 0) << testing_support::ReadFileText(data / "run.log");
  const std::vector<Request> requests = CollectorRequests(data / "services" / "analytics-requests.log");
  ASSERT_GE(requests.size(), 4u) << testing_support::ReadFileText(data / "services" / "analytics-requests.log");
  EXPECT_EQ(requests[0].label, "i");
  EXPECT_EQ(requests[1].label, "l");
  EXPECT_EQ(requests[2].label, "c:post_login");
  bool load = false;
  for (const Request& request : requests) {
    EXPECT_EQ(request.status, "200") << request.label;
    load = load || request.label.rfind("c:load", 0) == 0;
  }
  EXPECT_TRUE(load) << testing_support::ReadFileText(data / "services" / "analytics-requests.log");
  fs::remove_all(data);
}

// With the collector failing, only the oldest event is tried (again after a wait) and every event
// stays in the encrypted buffer file; the next run, with the collector answering, sends those first,
// oldest first, before its own login. Events go up one at a time, so the second run is long
// enough for the kept ones and its own to go up even on a loaded machine.
TEST(EventSdkHost, EventsKeptWhileTheCollectorFailsAreSentInOrderByTheNextRun) {
  const fs::path data = testing_support::UniqueTempPath("event-sdk-offline");
  fs::create_directories(data);
  ASSERT_EQ(RunShippedGame(data, " --analytics-answer error:503", 60), 0)
      << testing_support::ReadFileText(data / "run.log");
  const fs::path requestLog = data / "services" / "analytics-requests.log";
  const std::vector<Request> failed = CollectorRequests(requestLog);
  ASSERT_FALSE(failed.empty());
  for (const Request& request : failed) {
    EXPECT_EQ(request.label, "i");
    EXPECT_EQ(request.status, "503");
  }
  const std::size_t kept = LinesOf(data / "quor_analytics_buffer");
  EXPECT_GE(kept, 4u);
  fs::remove(requestLog);

  ASSERT_EQ(RunShippedGame(data, "", 900), 0) << testing_support::ReadFileText(data / "run.log");
  const std::vector<Request> sent = CollectorRequests(requestLog);
  ASSERT_GT(sent.size(), kept) << testing_support::ReadFileText(requestLog);
  EXPECT_EQ(sent[0].label, "i");
  EXPECT_EQ(sent[1].label, "l");
  EXPECT_EQ(sent[2].label, "c:post_login");
  // The kept events come first; this run's own login follows them.
  EXPECT_EQ(sent[kept].label, "l");
  int installs = 0;
  for (const Request& request : sent) {
    EXPECT_EQ(request.status, "200") << request.label;
    installs += request.label == "i" ? 1 : 0;
  }
  EXPECT_EQ(installs, 1);
  fs::remove_all(data);
}

}  // namespace
