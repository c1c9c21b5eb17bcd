#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "app/QVNakamaSessionApi.h"
#include "backend/QVNakamaFriendService.h"
#include "platform/engine/DeviceIdStore.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using platform::DeviceIdStore;

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

std::string StoredPreference(const std::filesystem::path& data, const std::string& key,
                             const char* file = "preferences.json") {
  const nlohmann::json stored = nlohmann::json::parse(testing_support::ReadFileText(data / file));
  return stored.contains(key) ? stored[key].value("v", "") : "";
}

// The sign-in secrets are kept in the credentials file.
std::string StoredCredential(const std::filesystem::path& data, const std::string& key) {
  return StoredPreference(data, key, "credentials.json");
}

// Installs of the game, each its own data folder, against one game server.
class DeviceIdHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
  }
  ~DeviceIdHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program as its own process, in real time: the sign-in starts with the services,
  // after the first scene's 3 s, and has the rest of the 6 s. The log is returned.
  std::string RunProgram(const std::filesystem::path& data, const std::string& logName) {
    const std::filesystem::path logFile = m_dir / logName;
    host_test::StoreTermsAccepted(data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 360 --data-dir '" + data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --game-server http://127.0.0.1:" +
                                std::to_string(server.Port()) + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = testing_support::ReadFileText(logFile);
    EXPECT_EQ(status, 0) << logName << "\n" << log;
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << logName << "\n" << log;
    return log;
  }

  // The users whose accounts the runs fetched, in order.
  std::vector<std::string> FetchingUsers() {
    std::vector<std::string> users;
    for (const auto& entry : server.Record().Entries()) {
      if (entry.path == "/v2/account" && entry.status == 200) users.push_back(entry.userId);
    }
    return users;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-device-id");
  const std::string m_key = ServerKeyOfTheContent();
  GameServerModule server{GameServerModule::Options{m_key, {}, 7200}};
};

// Two installs on one machine against one server are two players: each makes its own id at its
// first start, signs in with it and gets an account of its own; the shared id signs nobody in. An
// install whose session is gone signs in with its kept id again and is the same player.
TEST_F(DeviceIdHost, TwoFreshDataFoldersSignInAsTwoUsersAndEachStaysItself) {
  const std::filesystem::path first = m_dir / "first";
  const std::filesystem::path second = m_dir / "second";
  const std::string firstLog = RunProgram(first, "first.log");
  const std::string secondLog = RunProgram(second, "second.log");

  const std::string firstId = host_test::StoredDeviceId(first);
  const std::string secondId = host_test::StoredDeviceId(second);
  ASSERT_TRUE(DeviceIdStore::IsWellFormed(firstId)) << firstId;
  ASSERT_TRUE(DeviceIdStore::IsWellFormed(secondId)) << secondId;
  EXPECT_NE(firstId, secondId);
  for (const auto& data : {first, second}) {
    EXPECT_EQ(std::filesystem::status(data / DeviceIdStore::kFileName).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }

  const std::string firstUser = server.UserIdOfDevice(firstId);
  const std::string secondUser = server.UserIdOfDevice(secondId);
  ASSERT_FALSE(firstUser.empty()) << firstLog;
  ASSERT_FALSE(secondUser.empty()) << secondLog;
  EXPECT_NE(firstUser, secondUser);
  EXPECT_TRUE(server.UserIdOfDevice(std::string(DeviceIdStore::kSharedId)).empty());
  EXPECT_EQ(server.Record().Count("/v2/account/authenticate/device"), 2);
  EXPECT_EQ(FetchingUsers(), (std::vector<std::string>{firstUser, secondUser}));
  // Each install's friend service keeps its own user.
  EXPECT_EQ(StoredPreference(first, ashvale::QVNakamaFriendService::NAKAMA_USERID), firstUser);
  EXPECT_EQ(StoredPreference(second, ashvale::QVNakamaFriendService::NAKAMA_USERID), secondUser);
  // The id is a sign-in credential: no log line and no record line carries it.
  for (const std::string& id : {firstId, secondId}) {
    EXPECT_EQ(firstLog.find(id), std::string::npos);
    EXPECT_EQ(secondLog.find(id), std::string::npos);
    for (const auto& entry : server.Record().Entries())
      EXPECT_EQ(loopback::RequestRecord::Line(entry).find(id), std::string::npos);
  }

  // The first install without its session: it signs in with the id it kept, as the same user.
  nlohmann::json credentials = nlohmann::json::parse(testing_support::ReadFileText(first / "credentials.json"));
  ASSERT_EQ(credentials.erase(ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN), 1u);
  std::ofstream(first / "credentials.json", std::ios::binary | std::ios::trunc) << credentials.dump();
  RunProgram(first, "again.log");
  EXPECT_EQ(host_test::StoredDeviceId(first), firstId);
  EXPECT_EQ(server.Record().Count("/v2/account/authenticate/device"), 3);
  EXPECT_EQ(FetchingUsers().back(), firstUser);
  EXPECT_EQ(server.UserIdOfDevice(firstId), firstUser);
}

// An install that signed in before it had an id of its own holds a session of the account every
// install shared. At its next start it drops that session, signs in with a fresh id of its own and
// is a user of its own; the shared account's session is never used again.
TEST_F(DeviceIdHost, AnInstallHoldingTheSharedAccountsSessionSignsInAsAUserOfItsOwn) {
  httplib::Client client("127.0.0.1", server.Port());
  client.set_basic_auth(m_key, "");
  const httplib::Result made =
      client.Post("/v2/account/authenticate/device?create=true",
                  nlohmann::json{{"id", std::string(DeviceIdStore::kSharedId)}}.dump(), "application/json");
  ASSERT_TRUE(made && made->status == 200);
  const std::string sharedToken = nlohmann::json::parse(made->body).at("token").get<std::string>();
  const std::string sharedUser = server.UserIdOfDevice(std::string(DeviceIdStore::kSharedId));
  ASSERT_FALSE(sharedUser.empty());

  struct Case {
    const char* name;
    const char* storedId;  // none: an install from before ids were stored
  };
  const std::vector<Case> cases = {
      {"no id stored", nullptr},
      {"the shared id stored", "0000000000000000"},
  };
  std::set<std::string> users{sharedUser};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path data = m_dir / c.name;
    std::filesystem::create_directories(data);
    std::ofstream(data / "preferences.json", std::ios::binary)
        << nlohmann::json{{ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN, {{"t", "s"}, {"v", sharedToken}}},
                          {"__NAKAMA_USERID", {{"t", "s"}, {"v", sharedUser}}},
                          {"__friends_cache", {{"t", "s"}, {"v", "[\"the shared user's friend\"]"}}}}
               .dump();
    if (c.storedId) host_test::StoreDeviceId(data, c.storedId);
    server.Record().Clear();

    const std::string log = RunProgram(data, std::string(c.name) + ".log");
    EXPECT_NE(log.find("it is dropped, so this install signs in as its own user"), std::string::npos) << log;
    const std::string id = host_test::StoredDeviceId(data);
    ASSERT_TRUE(DeviceIdStore::IsWellFormed(id)) << id;
    const std::string user = server.UserIdOfDevice(id);
    ASSERT_FALSE(user.empty()) << log;
    EXPECT_TRUE(users.insert(user).second) << "a user signed in twice: " << user;
    EXPECT_EQ(server.Record().Count("/v2/account/authenticate/device"), 1);
    const std::vector<std::string> fetching = FetchingUsers();
    ASSERT_FALSE(fetching.empty());
    for (const std::string& fetched : fetching) EXPECT_EQ(fetched, user);
    for (const auto& entry : server.Record().Entries())
      EXPECT_NE(entry.tokenHash, loopback::SecretHash(sharedToken)) << entry.path;
    const std::string token = StoredCredential(data, ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(StoredPreference(data, ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN), "")
        << "the token left the shared preferences";
    EXPECT_NE(token, sharedToken);
    EXPECT_NE(StoredPreference(data, "__NAKAMA_USERID"), sharedUser) << "the shared user's id goes with its session";
    EXPECT_EQ(StoredPreference(data, "__friends_cache").find("the shared user's friend"), std::string::npos);
  }
}

}  // namespace
