#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AccountModule.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One start of the game program on the folder with the shipped services, as scripts/run makes it.
void Start(const fs::path& data) { host_test::StartShippedGame(data, "--account-server"); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The text after "name=" up to the next space.
std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

std::string SharedSecret() {
  const Json rest = Json::parse(testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "config" / "rest.json"));
  return rest["qvAccount"]["sharedSecret"];
}

// A new player's first start registers the install with the account service, whose signed reply
// the game keeps (the token in its own private file, the ids it sent as linked); the next start
// logs in with that token and links nothing, as no id changed.
TEST(AccountsHost, TheFirstStartRegistersAndTheNextLogsInWithTheSavedToken) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-accounts");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path requests = data / "services" / "accounts-requests.log";
  const fs::path tokenFile = data / "qvaccount-credentials.json";

  Start(data);
  std::vector<std::string> lines = Lines(testing_support::ReadFileText(requests));
  ASSERT_EQ(lines.size(), 1u) << testing_support::ReadFileText(requests);
  EXPECT_EQ(lines[0].rfind("accounts POST /register 200 ", 0), 0u) << lines[0];
  const Json preferences = Json::parse(testing_support::ReadFileText(data / "preferences.json"));
  const std::string userId = preferences["userService_UserId"]["v"];
  EXPECT_EQ(Field(lines[0], "user"), userId);
  // The token the game kept is the one the reply carried, and the reply's check header is the one
  // made with the shared secret over its time stamp and that token.
  const Json credentials = Json::parse(testing_support::ReadFileText(tokenFile));
  const std::string token = credentials["token"]["v"];
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(Field(lines[0], "answered"), loopback::SecretHash(token));
  EXPECT_EQ(Field(lines[0], "header"),
            loopback::AccountModule::Signature(std::stoll(Field(lines[0], "responseTimestamp")), token, SharedSecret()));
  EXPECT_EQ(fs::status(tokenFile).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_FALSE(preferences.contains("qvaccount_token"));
  ASSERT_TRUE(preferences.contains("linked_local_auth_ids"));
  const Json linked = Json::parse(preferences["linked_local_auth_ids"]["v"].get<std::string>());
  ASSERT_TRUE(linked.is_array() && !linked.empty()) << linked.dump();
  EXPECT_EQ(linked[0], (Json{{"type", "nimbrel_user_id"}, {"value", userId}}));
  // No log line of the game or the services carries the token.
  EXPECT_EQ(testing_support::ReadFileText(data / "services" / "services.out").find(token), std::string::npos);
  EXPECT_EQ(testing_support::ReadFileText(requests).find(token), std::string::npos);
  EXPECT_EQ(testing_support::ReadFileText(data / "run.log").find(token), std::string::npos);

  Start(data);
  lines = Lines(testing_support::ReadFileText(requests));
  ASSERT_EQ(lines.size(), 2u) << testing_support::ReadFileText(requests);
  EXPECT_EQ(lines[1].rfind("accounts POST /login 200 ", 0), 0u) << lines[1];
  EXPECT_EQ(Field(lines[1], "token"), loopback::SecretHash(token));
  const Json after = Json::parse(testing_support::ReadFileText(data / "preferences.json"));
  EXPECT_EQ(after["linked_local_auth_ids"], preferences["linked_local_auth_ids"]);
  const std::string second = Json::parse(testing_support::ReadFileText(tokenFile))["token"]["v"];
  EXPECT_EQ(Field(lines[1], "answered"), loopback::SecretHash(second));
  fs::remove_all(dir);
}

}  // namespace
