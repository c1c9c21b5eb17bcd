// Two players of the shipped game against one set of the services scripts/run starts, each on a
// data folder of their own: the first leads the den "Ember Hollow" (left on the game server by an
// earlier run) and has unlocked the dens by the camp's first hatch. A second, new player's start
// joins the den by taps and, in that same run, writes a message in the den's chat
// (content/Scripts/camp_dens_join_chat.touch), at scripts/run's fixed step of 0.1 s; the first
// player's next start opens the dens' chat (content/Scripts/camp_dens_chat_read.touch) and reads that
// message under the second player's camp name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ArcadiaPlayer.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLeaderDevice = "7e2b9c4d1a0f4e3b8c6d5a2f1e0b9c87";
constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Welcome","blk":null})";
constexpr const char* kWritten = "Hello from the second camp";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The game server as an earlier run of the first player left it: the first player's account, its
// camp named, leading "Ember Hollow" of the camp's language.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kLeaderDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    leaderId = server.AddDeviceAccount(kLeaderDevice);
    server.SetUserProfile(leaderId, "Keeper", R"({"dragon_power":2500})");
    denId = server.AddDen(leaderId, "Ember Hollow", kOpenMeta, "Warm and kind", "zh-CN");
  }
  std::string leaderId;
  std::string denId;
};

class DenJoinChatHost : public ::testing::Test {
 protected:
  ~DenJoinChatHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-join-chat");
  const fs::path m_leader = m_dir / "leader";
  const fs::path m_joiner = m_dir / "joiner";
  EarlierRun m_earlier{m_leader};
  host_test::ShippedServices m_services{m_leader};
};

TEST_F(DenJoinChatHost, ASecondPlayerJoinsTheDenAndWritesInThatRunAndTheLeadersNextStartReadsIt) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  // The first player's earlier camp entry: its first hatch unlocked the dens.
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(m_leader, m_services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;

  // The second player: a new install's start of the program, as scripts/run makes it.
  const fs::path joinerLog = m_dir / "joiner.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --language ChineseSimplified --content '" +
                              ASHVALE_CONTENT_DIR + "' --level Level_Home --frames 800 --dt 0.1 --seed 5 --script '" +
                              (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_join_chat.touch").string() +
                              "'" + m_services.GameArguments() + " --data-dir '" + m_joiner.string() + "' > '" +
                              joinerLog.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string joined = testing_support::ReadFileText(joinerLog);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << joined;
  EXPECT_THAT(joined, ::testing::HasSubstr(R"(Analytics: ui {"type":"OnJoin:Close","screen":"Dens")"));
  const std::string requests = testing_support::ReadFileText(m_leader / "services" / "game-server-requests.log");
  EXPECT_THAT(requests, ::testing::HasSubstr("POST /v2/group/" + m_earlier.denId + "/join")) << requests;
  EXPECT_THAT(requests, ::testing::HasSubstr("channel_message_send /ws 200")) << requests;

  // The first player's next start opens the chat and lists the message.
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 700;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_leader;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  // A device in Simplified Chinese: the dens are of the camp's language, zh-CN.
  options.language = "ChineseSimplified";
  options.level = "Level_Home";
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_chat_read.touch";
  host_test::PointAtServices(options, m_services.GameArguments());
  ASSERT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(m_services.ProfanityFilter(), nullptr));
  std::string read;
  options.beforeFrame = [&](int) {
    if (!read.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (dump.find(std::string("\"") + kWritten + "\"") != std::string::npos) read = dump;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string played;
  for (const auto& entry : log.Entries()) played += entry.message + "\n";
  ASSERT_FALSE(read.empty()) << "the second player's message was never listed\n" << played;
  EXPECT_THAT(read, ::testing::HasSubstr("Dens-ChatMessageItem(Clone)"));
}

}  // namespace
