#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
