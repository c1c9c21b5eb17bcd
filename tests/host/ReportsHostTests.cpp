#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RequestRecord.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One start of the game program on the folder with the shipped services, as scripts/run makes it.
void Start(const fs::path& data) { host_test::StartShippedGame(data, "--report-server"); }

// A warning the player was shown whose informed call had not gone through when the game stopped.
void LeavePendingTag(const fs::path& data, const std::string& tag) {
  host_test::StoreTermsAccepted(data);
  platform::Preferences stored(data / "preferences.json");
  stored.SetString("incident_tags_to_inform", Json::array({tag}).dump());
  stored.SetString("incident_tag_payload_to_inform", Json{{"screen", "warning"}}.dump());
  // The game's store reads the text keys its list names.
  const std::string list = stored.GetString("database_string_Keys");
  std::string keys = list;
  for (const char* key : {"incident_tags_to_inform", "incident_tag_payload_to_inform"})
    if (("||" + list + "||").find(std::string("||") + key + "||") == std::string::npos)
      keys += (keys.empty() ? "" : "||") + std::string(key);
  stored.SetString("database_string_Keys", keys);
  ASSERT_TRUE(stored.Save());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

std::string Preference(const fs::path& data, const char* key) {
  const Json preferences = Json::parse(testing_support::ReadFileText(data / "preferences.json"));
  return preferences.contains(key) ? preferences[key]["v"].get<std::string>() : std::string();
}

// A tag left pending by the last run is sent to the report service during start-up, before the
// report manager's state fetch, and leaves the saved list once the service took it. Every call, the
// fresh install's first ones too, waits for the sign-in and carries the account token the report
// service checks (hashed in the service's log, never in the clear), so none is refused.
TEST(ReportsHost, APendingInformedTagIsResentAtStartUpWithTheAccountToken) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-reports");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path requests = data / "services" / "reports-requests.log";

  LeavePendingTag(data, "tag-42");
  Start(data);
  std::vector<std::string> lines = Lines(testing_support::ReadFileText(requests));
  ASSERT_FALSE(lines.empty()) << testing_support::ReadFileText(data / "run.log");
  EXPECT_EQ(lines[0].rfind("reports POST /user/informed 200 ", 0), 0u) << lines[0];
  EXPECT_EQ(Field(lines[0], "user"), Preference(data, "userService_UserId"));
  EXPECT_NE(lines[0].find(R"("incidentTag":"tag-42")"), std::string::npos) << lines[0];
  const auto fetches = [&] {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("/user/get-state") != std::string::npos; });
  };
  EXPECT_EQ(fetches(), 1) << "the report manager's start-up fetch, after the informed call";
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(" 200 "), std::string::npos) << line;
    EXPECT_FALSE(Field(line, "token").empty()) << line;
  }
  EXPECT_EQ(Preference(data, "incident_tags_to_inform"), "[]");
  EXPECT_EQ(Preference(data, "incident_tag_payload_to_inform"), "null");

  LeavePendingTag(data, "tag-43");
  Start(data);
  lines = Lines(testing_support::ReadFileText(requests));
  EXPECT_EQ(fetches(), 2);
  std::erase_if(lines, [](const std::string& line) { return line.find("/user/informed") == std::string::npos; });
  ASSERT_EQ(lines.size(), 2u) << testing_support::ReadFileText(requests);
  EXPECT_NE(lines[1].find(R"("incidentTag":"tag-43")"), std::string::npos) << lines[1];
  const std::string token =
      Json::parse(testing_support::ReadFileText(data / "qvaccount-credentials.json"))["token"]["v"];
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(lines[1].rfind("reports POST /user/informed 200 ", 0), 0u) << lines[1];
  EXPECT_FALSE(Field(lines[1], "token").empty()) << lines[1];
  EXPECT_EQ(testing_support::ReadFileText(requests).find(token), std::string::npos);
  EXPECT_EQ(Preference(data, "incident_tags_to_inform"), "[]");
  fs::remove_all(dir);
}

}  // namespace
