// A start of the shipped game against every service scripts/run starts, whose game server holds the
// player as a member of another player's den (left by an earlier run): once the den has loaded the
// chat connects in the background and joins the den's channel; when the den's leader kicks the
// player on the server, the game leaves the den locally and closes its chat.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/QVDensChat.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::QVDensChat;
using ashvale::QVNakamaGroupService;
using ashvale::RpcResponseCode;

constexpr const char* kDevice = "5d1c8e2a7f4b4c0e9a3d6b1f0e2c7a95";
constexpr const char* kLeaderDevice = "leader-device-of-the-den-chat-01";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The game server's state as an earlier run of the services left it: this install's account, a
// member of a den another player leads. Written before the services start, which read it.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    leaderId = server.AddDeviceAccount(kLeaderDevice);
    denId = server.AddDen(leaderId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
    server.AddDenMember(denId, userId, 2);
  }
  std::string userId;
  std::string leaderId;
  std::string denId;
};

class DenChatHost : public ::testing::Test {
 protected:
  ~DenChatHost() override { fs::remove_all(m_dir); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chat-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DenChatHost, TheChatJoinsTheDensChannelAfterTheDenLoadsAndALeadersKickLeavesTheDenLocally) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  std::vector<std::string> left;
  QVNakamaGroupService::Current().Event_LeftGroup.Add(QVNakamaGroupService::GroupIdEvent::Handler(
      [&left](RpcResponseCode code, const std::string& id) {
        left.push_back(std::string(ashvale::RpcResponseCodeName(code)) + " " + id);
      }));

  ashvale::host::HostOptions options;
  options.frames = 1500;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  std::map<std::string, std::string> services;
  std::istringstream words(m_services.GameArguments());
  for (std::string flag, value; words >> flag >> value;) services[flag] = value;
  options.gameServer = services.at("--game-server");
  options.abTestServer = services.at("--ab-test-server");
  options.eventServer = services.at("--event-server");
  options.timeEndpoint = services.at("--time-endpoint");
  options.kvStoreServer = services.at("--kv-store-server");

  // The leader, on a device of its own, kicks the player once the player's chat is connected.
  std::optional<ashvale::QVNakamaSessionApi::ServerProfile> profile =
      ashvale::QVNakamaSessionApi::ParseServerUrl(options.gameServer);
  ASSERT_TRUE(profile.has_value()) << options.gameServer;
  profile->serverKey = ServerKeyOfTheContent();
  const auto leader = std::make_shared<ashvale::QVNakamaSessionApi>(*profile);
  std::optional<platform::Task<platform::nakama::Session>> signIn;
  std::optional<platform::Task<void>> kick;
  bool chatConnected = false;
  bool done = false;
  options.beforeFrame = [&](int) {
    if (done) return;
    // Real time for the server's answers while the chat connects and the kick is played.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!chatConnected) {
      chatConnected = QVDensChat::IsConnectedToChatServer();
      return;
    }
    if (!signIn) {
      signIn = leader->client().AuthenticateDeviceAsync(kLeaderDevice);
    } else if (!kick && signIn->IsCompleted()) {
      kick = leader->client().KickGroupUsersAsync(signIn->Result(), m_earlier.denId, {m_earlier.userId});
    } else if (kick && kick->IsCompleted()) {
      done = !QVNakamaGroupService::MyGroup() && !QVDensChat::MyGroupChat();
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(chatConnected);
  ASSERT_TRUE(kick.has_value());
  EXPECT_TRUE(kick->IsCompletedSuccessfully());
  EXPECT_TRUE(done);
  // The game left the den itself: the server had already taken the player out.
  EXPECT_THAT(left, ::testing::Contains("Success " + m_earlier.denId));
  EXPECT_EQ(QVNakamaGroupService::MyGroup(), nullptr);
  EXPECT_EQ(QVDensChat::MyGroupChat(), nullptr);

  // The server's request log shows the chat's join of the den's channel and its first history
  // page after the den's load, and the den loaded again after the kick.
  const std::string requests = testing_support::ReadFileText(m_data / "services" / "game-server-requests.log");
  const std::size_t membersLoaded = requests.find("/v2/group/" + m_earlier.denId + "/user");
  const std::size_t joined = requests.find("channel_join /ws 200 user=" + m_earlier.userId);
  ASSERT_NE(membersLoaded, std::string::npos) << requests;
  ASSERT_NE(joined, std::string::npos) << requests;
  EXPECT_LT(membersLoaded, joined);
  EXPECT_NE(requests.find("target=" + m_earlier.denId + "&type=3", joined), std::string::npos) << requests;
  EXPECT_NE(requests.find("GET /v2/channel/3." + m_earlier.denId + "..", joined), std::string::npos) << requests;
  const std::size_t kicked = requests.find("POST /v2/group/" + m_earlier.denId + "/kick");
  ASSERT_NE(kicked, std::string::npos) << requests;
  EXPECT_NE(requests.find("/v2/user/" + m_earlier.userId + "/group", kicked), std::string::npos) << requests;
}

}  // namespace
