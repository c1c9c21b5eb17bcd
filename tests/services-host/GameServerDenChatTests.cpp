// A den's chat on the loopback game server outlives the services: its messages, the server's own
// notices among them, are kept with the den in the state file, read back in order after a restart,
// and later messages follow them; a state file from before chat was kept loads with an empty chat.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "GameServerModule.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using Channel = std::vector<std::pair<std::int32_t, std::string>>;

constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})";

class GameServerDenChat : public ::testing::Test {
 protected:
  GameServerDenChat() { std::filesystem::create_directories(m_dir); }
  ~GameServerDenChat() override {
    server.reset();
    std::filesystem::remove_all(m_dir);
  }
  void Restart() {
    server.reset();
    server = std::make_unique<GameServerModule>(GameServerModule::Options{"chat-test-key", StateFile(), 7200});
  }
  std::filesystem::path StateFile() const { return m_dir / "game-server.json"; }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-den-chat");
  std::unique_ptr<GameServerModule> server;
};

TEST_F(GameServerDenChat, TheChatIsReadBackInOrderAfterARestartAndLaterMessagesFollowIt) {
  Restart();
  const std::string keeper = server->AddDeviceAccount("chat-device-keeper-0001");
  const std::string den = server->AddDen(keeper, "Ember Hollow", kOpenMeta, "Warm", "en");
  server->AddDenChannelMessage(den, 0, R"({"m":"Hello"})");
  server->AddDenChannelMessage(den, -3, R"({"u":"Wren"})");
  const Channel before = server->DenChannel(den);
  ASSERT_EQ(before.size(), 2u);

  Restart();
  EXPECT_EQ(server->DenChannel(den), before);
  server->AddDenChannelMessage(den, 0, R"({"m":"Again"})");
  Channel expected = before;
  expected.emplace_back(0, R"({"m":"Again"})");
  EXPECT_EQ(server->DenChannel(den), expected);
  Restart();
  EXPECT_EQ(server->DenChannel(den), expected) << "the message after the restart is kept too";
}

TEST_F(GameServerDenChat, AStateFileWithoutChatLoadsTheDenWithAnEmptyChat) {
  Restart();
  const std::string keeper = server->AddDeviceAccount("chat-device-keeper-0002");
  const std::string den = server->AddDen(keeper, "Quiet Nook", kOpenMeta, "", "en");
  server->AddDenChannelMessage(den, 0, R"({"m":"Hello"})");
  server.reset();
  // The same file as the services wrote it before they kept the chat.
  nlohmann::json state = nlohmann::json::parse(testing_support::ReadFileText(StateFile()));
  for (nlohmann::json& item : state.at("dens")) {
    item.erase("channel");
    item.erase("next_channel_seq");
  }
  std::ofstream(StateFile(), std::ios::trunc) << state.dump();

  Restart();
  EXPECT_TRUE(server->DenChannel(den).empty());
  server->AddDenChannelMessage(den, 0, R"({"m":"First"})");
  EXPECT_EQ(server->DenChannel(den), (Channel{{0, R"({"m":"First"})"}}));
}

}  // namespace
