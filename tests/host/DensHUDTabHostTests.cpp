// The HUD's dens tab of the shipped game, beside every service scripts/run starts. A new player
// hatches the camp's eggs, which unlocks the dens, names the camp through the castle and taps the
// tab: the dens open on the Search panel (content/Scripts/camp_dens_tab.touch). A player whose
// account earlier runs left named and in another player's den, and whose camp's first hatch unlocked
// the dens, taps the tab at the next camp entry: the dens open on the Chest panel
// (content/Scripts/camp_dens_tab_member.touch); messages the den's leader writes from a client of
// their own then raise the tab's count.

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
#include "backend/dens/chat/ChatMessage.h"
#include "backend/dens/chat/QVDensChat.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/nakama/NakamaSocket.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::QVDensChat;

// The member test stores this id in the data folder and seeds the server account with the same id,
// so the game's own sign-in lands on the account that already has a name and a den. The two uses
// must stay equal.
constexpr const char* kDevice = "3a9d6e1c0b7f4e2a8c5d9f0e1b2a3c4d";
constexpr const char* kLeaderDevice = "leader-device-of-the-dens-tab-01";

// Both the seeded server and the leader's client take their key from here, so they agree with the
// shipped content. A missing entry throws in at() instead of giving an empty key.
std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The dump's line of an object by its name, and the lines under it (deeper indentation).
std::string Subtree(const std::string& dump, const std::string& name) {
  // The spaces on both sides make this a whole-word match: "TabChest" does not match inside a
  // longer name. The first match in the dump wins, and an absent name gives an empty string, in
  // which later searches find nothing.
  const std::size_t at = dump.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t lineStart = dump.rfind('\n', at) == std::string::npos ? 0 : dump.rfind('\n', at) + 1;
  const std::size_t indent = dump.find_first_not_of(' ', lineStart) - lineStart;
  std::size_t end = dump.find('\n', at);
  // Moves end forward one line at a time while lines are indented deeper than the object. For
  // indents 2, 4, 6, 2 with the object on the first line, it takes the lines at 4 and 6 and stops
  // at the second 2, a sibling. An empty line counts as indent 0 and also ends the subtree.
  while (end != std::string::npos && end + 1 < dump.size()) {
    const std::size_t next = end + 1;
    const std::size_t nextIndent = dump.find_first_not_of(' ', next) - next;
    if (nextIndent <= indent) break;
    end = dump.find('\n', next);
  }
  // The first line keeps its leading spaces, so a result can be passed to Subtree again with the
  // indents still comparable.
  return dump.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
}

class DensHUDTabHost : public ::testing::Test {
 protected:
  // Options points the shared ProfanityFilterConnection at this test's services, so that setting
  // has to be undone before another test runs. The services are locals of the test bodies and are
  // already destroyed when the folder is removed here.
  ~DensHUDTabHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  static ashvale::host::HostOptions Options(const fs::path& data, const host_test::ShippedServices& services,
                                            const std::string& script, int frames) {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / (script + ".touch");
    const std::string arguments = services.GameArguments();
    host_test::PointAtServices(options, arguments);
    // The filter's address goes to the shared connection and not into the options, which is why
    // the destructor has to reset it.
    EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(services.ProfanityFilter(), nullptr));
    return options;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-tab");
};

TEST_F(DensHUDTabHost, ANewPlayerWhoNamedTheCampOpensTheDensOnTheSearchPanelFromTheTab) {
  const fs::path data = m_dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options(data, services, "camp_dens_tab", 700);
  std::string tabDump, openDump;
  options.beforeFrame = [&](int) {
    // Each frame advances the game by a fixed 0.1 s however little real time passes, while the
    // services answer in real time. The pause gives their answers time to arrive: 700 frames take
    // at least 2.1 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !openDump.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    // Keeps the first frame that shows the tab. It is tested before the panel, so a frame showing
    // both fills both dumps; once openDump is set, no more dumps are made.
    if (tabDump.empty() && dump.find(" MainTab ") != std::string::npos) tabDump = dump;
    if (dump.find("Dens-Panel-Search(Clone)") != std::string::npos) openDump = dump;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";

  EXPECT_THAT(text, ::testing::HasSubstr(R"(den_castle {"type":"no_profile")"));
  EXPECT_THAT(text, ::testing::HasSubstr("UI: dialog shown ModalEditCamp"));
  ASSERT_FALSE(tabDump.empty()) << "the named camp shows the HUD's dens tab\n" << text;
  ASSERT_FALSE(openDump.empty()) << "the tab opens the dens\n" << text;
  EXPECT_THAT(Subtree(openDump, "TabSearch"), ::testing::HasSubstr(" On ")) << openDump;
  EXPECT_THAT(openDump, ::testing::Not(::testing::HasSubstr("Dens-Panel-DenChest(Clone)")));
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST_F(DensHUDTabHost, InADenTheTabOpensTheChestPanelAndTheLeadersMessagesRaiseItsCount) {
  const fs::path data = m_dir / "data";
  fs::create_directories(data / "services");
  fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
  host_test::StoreDeviceId(data, kDevice);
  std::string userId, denId;
  {
    // Earlier runs: the install's account named its camp and joined a den another player leads.
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(userId, "Moss Hollow", R"({"tag":"M055"})");
    const std::string leaderId = server.AddDeviceAccount(kLeaderDevice);
    server.SetUserProfile(leaderId, "Ember Peak", R"({"tag":"EMB3"})");
    denId = server.AddDen(leaderId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
    server.AddDenMember(denId, userId, 2);
  }
  // Started only after the block above has destroyed the in-process server, which kept its state
  // under this same data folder.
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  // The camp's first hatch, at the entry before, unlocked the dens.
  int hatched = -1;
  // Uses the same data folder as the start under test, so the unlock carries over. The result
  // starts at -1, so a run that never reports a status fails the check below.
  const std::string hatch = host_test::RunShippedGame(data, services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options(data, services, "camp_dens_tab_member", 900);

  // The leader, on a device of their own, writes three messages into the den's channel once the
  // dens have opened on the chest.
  std::optional<ashvale::QVNakamaSessionApi::ServerProfile> profile =
      ashvale::QVNakamaSessionApi::ParseServerUrl(options.gameServer);
  ASSERT_TRUE(profile.has_value()) << options.gameServer;
  profile->serverKey = ServerKeyOfTheContent();
  const auto leader = std::make_shared<ashvale::QVNakamaSessionApi>(*profile);
  std::unique_ptr<platform::nakama::Socket> socket;
  // These empty optionals, with the empty writes, record how far the leader has got: sign in,
  // connect, join, write. A frame starts at most one step and never waits for it, so the game
  // keeps running meanwhile.
  std::optional<platform::Task<platform::nakama::Session>> signIn;
  std::optional<platform::Task<void>> connect;
  std::optional<platform::Task<platform::nakama::Channel>> join;
  std::vector<platform::Task<platform::nakama::ChannelMessageAck>> writes;
  std::string chestDump, chatCountDump, countDump;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !countDump.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    // The leader does nothing until the chest panel is open and the player's own chat is
    // connected. The frame that takes the dump returns too, so sign-in starts on the next one.
    if (chestDump.empty()) {
      if (dump.find("Dens-Panel-DenChest(Clone)") != std::string::npos && QVDensChat::IsConnectedToChatServer())
        chestDump = dump;
      return;
    }
    if (!signIn) {
      signIn = leader->client().AuthenticateDeviceAsync(kLeaderDevice);
    } else if (!connect && signIn->IsCompleted()) {
      socket = std::make_unique<platform::nakama::Socket>(leader->client(), platform::nakama::SocketEventThread::Socket);
      connect = socket->ConnectAsync(signIn->Result());
    } else if (connect && !join && connect->IsCompleted()) {
      join = socket->JoinChatAsync(denId, platform::nakama::ChannelType::Group);
    } else if (join && writes.empty() && join->IsCompleted()) {
      // One message object is reused, with its content built anew for each text. All three writes
      // start in the same frame, and their tasks are kept so that the outcomes can be checked
      // after the run.
      ashvale::ChatMessage message = ashvale::ChatMessage::Create();
      message.username = "Ember Peak";
      for (const char* text : {"Welcome to the den!", "The chest is filling up", "Hatch a dragon for points"}) {
        message.text = text;
        writes.push_back(socket->WriteChatMessageAsync(join->Result().Id,
                                                       ashvale::ChatMessage::ContentJson(message.ToContent())));
      }
    } else if (chatCountDump.empty()) {
      // The open dens count the messages on their chat tab; the player then closes the dens.
      if (Subtree(dump, "ChatPip").find("Count TextLabel \"3\"") == std::string::npos) return;
      chatCountDump = dump;
      const std::optional<platform::Vector2> close =
          ashvale::host::ScreenPointOfUIPath(*engine, "DensUI(Clone)/RootContent/RootPanel/CloseButton");
      // A failed assertion leaves only this callback, not the test. As chatCountDump is already
      // set, the close button is not pressed a second time.
      ASSERT_TRUE(close.has_value()) << dump;
      engine->input().PressAt(0, *close);
      engine->input().Release(0);
    } else if (Subtree(Subtree(dump, "HUDTab"), "MainPip").find("Count TextLabel \"3\"") != std::string::npos) {
      countDump = dump;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  if (socket) (void)socket->CloseAsync();
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";

  ASSERT_FALSE(chestDump.empty()) << "the tab opens the dens on the chest\n" << text;
  EXPECT_THAT(Subtree(chestDump, "TabChest"), ::testing::HasSubstr(" On ")) << chestDump;
  EXPECT_THAT(chestDump, ::testing::Not(::testing::HasSubstr("Dens-Panel-Search(Clone)")));
  // Checked before the loop, which would pass without testing anything if no message had been
  // written.
  ASSERT_EQ(writes.size(), 3u);
  for (const auto& write : writes) EXPECT_TRUE(write.IsCompletedSuccessfully());
  EXPECT_FALSE(chatCountDump.empty()) << "the open dens count the leader's three messages on the chat tab\n" << text;
  EXPECT_FALSE(countDump.empty()) << "closed, the dens count them on the HUD's tab\n" << text;
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

}  // namespace
