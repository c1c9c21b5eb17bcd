#pragma once

// A run in the dragon house as a player plays it: a fresh data folder, the shipped content and every
// loopback service scripts/run starts, a touch script from content/Scripts; and the analytics events
// its log shows.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace host_test {

// An event as logged, its keys in the order sent.
using LoggedEvent = nlohmann::ordered_json;

// The JSON of each "Analytics: <name> " line of the log, in order.
inline std::vector<LoggedEvent> LoggedEvents(const std::string& log, const std::string& name) {
  std::vector<LoggedEvent> events;
  const std::string prefix = "Analytics: " + name + " ";
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(prefix);
    if (at != std::string::npos)
      events.push_back(LoggedEvent::parse(line.substr(at + prefix.size()), nullptr, false));
  }
  return events;
}

class HouseScriptPlay : public ::testing::Test {
 protected:
  explicit HouseScriptPlay(const char* folderName)
      : m_dir(testing_support::UniqueTempPath(folderName)), m_data(m_dir / "data") {
    std::filesystem::create_directories(m_data);
  }
  ~HouseScriptPlay() override { std::filesystem::remove_all(m_dir); }

  // 600 frames of 0.1 s in the house playing the script; its log. A failed run or a tap on an object
  // that did not show fails the test.
  std::string PlayInTheHouse(const std::string& script) {
    ShippedServices services(m_data);
    EXPECT_TRUE(services.Started()) << services.Output();
    StoreTermsAccepted(m_data);
    const std::filesystem::path logFile = m_dir / (script + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --dt 0.1 --seed 5 --frames 600 --level Level_MonsterHouse_1 --script '" +
                                (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / script).string() + "'" +
                                services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = testing_support::ReadFileText(logFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_EQ(log.find("Host: touch script: no UI object"), std::string::npos) << "every tapped object showed";
    return log;
  }

  const std::filesystem::path m_dir;
  const std::filesystem::path m_data;
};

}  // namespace host_test
