// The den chat as a member of a den plays it in the shipped game, beside every service scripts/run
// starts (content/Scripts/camp_dens_chat.touch): at the camp entry after the one whose first hatch
// unlocked the dens, the player opens the dens and the chat tab, which connects the chat; the den's
// leader, a second client on the same game server, writes into the den's channel and the message is
// listed; the player's typed message is listed as the player's own once the server echoes it; the
// leader then removes the player, which shows the kicked dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ArcadiaPlayer.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/QVNakamaSessionApi.h"
#include "backend/dens/chat/ChatRoom.h"
#include "features/dens/DensChatItem.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewChat.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::ChatMessage;
using ashvale::ChatRoom;
using ashvale::DensUI;
using ashvale::DensViewChat;
using ashvale::RpcResponseCode;

constexpr const char* kDevice = "7a1e4c9d2b6f4e08a3c5d7e9f1b3a5c7";
constexpr const char* kLeaderDevice = "leader-device-of-the-den-chat-02";
constexpr const char* kLeaderText = "Welcome to the watch";
constexpr const char* kTyped = "Good morning, den";
constexpr int kFrames = 1400;

// A term of the content in the game's language, with its "{0}" replaced.
std::string Term(const char* key, const std::string& value) {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  const nlohmann::json terms = nlohmann::json::parse(in);
  const nlohmann::json& table = terms.contains("terms") ? terms.at("terms") : terms;
  std::string text = table.at(key).at("zh-CN").get<std::string>();
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The game server as an earlier run left it: this install's account, its camp named, a member of a
// den another player leads.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(userId, "Fern Hollow", R"({"tag":"FERN"})");
    leaderId = server.AddDeviceAccount(kLeaderDevice);
    server.SetUserProfile(leaderId, "Warden", R"({"dragon_power":900})");
    denId = server.AddDen(leaderId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
    server.AddDenMember(denId, userId, 2);
  }
  std::string userId;
  std::string leaderId;
  std::string denId;
};

DensViewChat* ChatPanel() {
  DensUI* ui = DensUI::Instance();
  return ui ? dynamic_cast<DensViewChat*>(ui->View(DensUI::DensPanelType::Chat)) : nullptr;
}

class DenChatPanelHost : public ::testing::Test {
 protected:
  ~DenChatPanelHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chat-panel");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DenChatPanelHost, AMemberReadsTheLeadersMessageSeesItsOwnAfterTheEchoAndIsKicked) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  // The camp's first hatch, at the entry before, unlocked the dens.
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(m_data, m_services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;
  ashvale::host::HostOptions options;
  options.frames = kFrames;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  // A device in Simplified Chinese: the dens are of the camp's language, zh-CN.
  options.language = "ChineseSimplified";
  options.level = "Level_Home";
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_chat.touch";
  const std::string arguments = m_services.GameArguments();
  host_test::PointAtServices(options, arguments);
  ASSERT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(m_services.ProfanityFilter(), nullptr));

  std::optional<ashvale::QVNakamaSessionApi::ServerProfile> profile =
      ashvale::QVNakamaSessionApi::ParseServerUrl(options.gameServer);
  ASSERT_TRUE(profile.has_value()) << options.gameServer;
  profile->serverKey = ServerKeyOfTheContent();
  const auto leader = std::make_shared<ashvale::QVNakamaSessionApi>(*profile);
  std::optional<platform::Task<platform::nakama::Session>> signIn;
  std::optional<platform::Task<platform::nakama::Account>> account;
  std::shared_ptr<ChatRoom> leaderRoom;
  std::optional<platform::Task<RpcResponseCode>> joined, written;
  std::optional<platform::Task<void>> kick;
  std::string leaderSeen, ownSeen, kickedSeen;
  std::vector<std::string> heardByLeader;
  int ownItems = 0;
  bool ownFromServer = false;
  bool done = false;

  testing_support::LogCapture log;
  bool leaderGone = false;
  // The leader's room closes while the game still runs its frames, which end its socket's steps.
  const auto leaderLeaves = [&] {
    if (leaderRoom && !leaderGone) leaderRoom->Disconnect();
    leaderGone = true;
  };
  options.beforeFrame = [&](int frame) {
    if (frame >= kFrames - 100) leaderLeaves();
    if (done) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::Engine* engine = platform::Engine::Current();
    const DensViewChat* chat = ChatPanel();
    if (!engine || !chat || !chat->IsConnected()) {
      if (kick && kickedSeen.empty() && engine) {
        const std::string dump = platform::UIDump::Text(*engine);
        if (dump.find(Term("Script/Den_YouWereKicked_Header", "Ember Watch")) != std::string::npos) {
          kickedSeen = dump;
          done = true;
          leaderLeaves();
        }
      }
      return;
    }
    const std::string dump = platform::UIDump::Text(*engine);
    if (leaderSeen.empty() && dump.find(std::string("\"") + kLeaderText + "\"") != std::string::npos) leaderSeen = dump;
    const std::size_t own = dump.find("Dens-ChatMyMessageItem(Clone)");
    if (ownSeen.empty() && own != std::string::npos &&
        dump.find(std::string("\"") + kTyped + "\"", own) != std::string::npos) {
      ownSeen = dump;
      // The item is the server's message: its id, and the player as its sender.
      for (const auto& handle : chat->Items())
        if (const ashvale::DensChatItem* item = handle.Get(); item && item->Message().text == kTyped) {
          ++ownItems;
          ownFromServer = !item->Message().id.empty() && item->MemberId() == m_earlier.userId;
        }
    }
    // The leader signs in, joins the den's channel and writes once the player's chat is connected.
    if (!signIn) {
      signIn = leader->client().AuthenticateDeviceAsync(kLeaderDevice);
    } else if (!account && signIn->IsCompleted()) {
      leader->SetSession(signIn->Result());
      account = leader->client().GetAccountAsync(*leader->session());
    } else if (account && !leaderRoom && account->IsCompleted()) {
      // Signed in with its own account: the room's socket is the leader's.
      leader->SetAccount(account->Result());
      leaderRoom = ChatRoom::Create(leader, m_earlier.denId, platform::nakama::ChannelType::Group);
      leaderRoom->Event_ReceivedMessage.Add(
          ChatRoom::ChatMessageDelegate::Handler([&heardByLeader](const std::string&, const ChatMessage& message) {
            heardByLeader.push_back(message.text.value_or(""));
          }));
      joined = leaderRoom->ConnectAsync();
    } else if (joined && joined->IsCompleted() && !written) {
      ChatMessage message = ChatMessage::Create();
      message.text = kLeaderText;
      message.username = "Warden";
      message.role = ChatMessage::Rights::SuperAdmin;
      written = leaderRoom->SendMessageAsync(message);
    } else if (written && !leaderSeen.empty() && !ownSeen.empty() && !kick) {
      kick = leader->client().KickGroupUsersAsync(*leader->session(), m_earlier.denId, {m_earlier.userId});
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string played;
  for (const auto& entry : log.Entries()) played += entry.message + "\n";

  ASSERT_TRUE(joined.has_value()) << played;
  EXPECT_EQ(joined->Result(), RpcResponseCode::Success);
  // The leader's message, under the leader's name from the member list.
  ASSERT_FALSE(leaderSeen.empty()) << "the leader's message was never listed";
  EXPECT_THAT(leaderSeen, ::testing::HasSubstr("Dens-ChatMessageItem(Clone)"));
  EXPECT_THAT(leaderSeen, ::testing::HasSubstr("\"Warden\""));
  // The typed message, the player's own item, listed from the echo only.
  ASSERT_FALSE(ownSeen.empty()) << "the typed message was never listed";
  EXPECT_EQ(ownItems, 1);
  EXPECT_TRUE(ownFromServer);
  EXPECT_THAT(heardByLeader, ::testing::Contains(kTyped));
  // The kick's dialog.
  ASSERT_TRUE(kick.has_value());
  EXPECT_TRUE(kick->IsCompletedSuccessfully());
  EXPECT_FALSE(kickedSeen.empty()) << "the kicked dialog was never shown";
  EXPECT_THAT(kickedSeen, ::testing::HasSubstr("ModalDialogGeneric1Button(Clone)"));
  EXPECT_THAT(kickedSeen, ::testing::HasSubstr(Term("Script/Den_YouWereKicked_Body", "Ember Watch")));
  // The den service's own lines of a removal: the reloaded member list lacks the player and the
  // server refuses the leave of a player it took out already.
  EXPECT_THAT(log.Errors(), ::testing::IsSubsetOf({"Failed to find our own member ID in our group's member list",
                                                   "Failed to leave group"}))
      << played;
}

}  // namespace
