// Finding, joining and running a den as a player of the shipped game plays it, beside every service
// scripts/run starts. A new player (content/Scripts/camp_dens_join.touch) opens the dens, types a
// den's name into the search, opens the den found, joins it and sees the welcome popup and the
// den's members, then leaves it again. A player who leads a den of three
// (content/Scripts/camp_dens_lead.touch) kicks a member, writes a new message of the day and hands
// the leadership over: the server is asked to make the member leader (role 0) and then the player
// a plain member (role 2).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ArcadiaPlayer.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLeaderDevice = "3c9d1e7f0a2b4c6d8e0f1a3b5c7d9e1f";
constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Welcome","blk":null})";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// What one start shows: the first dump with each screen, and the log.
struct Play {
  std::string welcomeDump;
  std::string membersDump;
  std::string log;
  std::vector<std::string> errors;
};

class DensJoinHost : public ::testing::Test {
 protected:
  ~DensJoinHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  static Play Run(const fs::path& data, const host_test::ShippedServices& services, const char* script, int frames) {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    // A device in Simplified Chinese: the dens are of the camp's language, zh-CN.
    options.language = "ChineseSimplified";
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    const std::string arguments = services.GameArguments();
    host_test::PointAtServices(options, arguments);
    EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(services.ProfanityFilter(), nullptr));
    testing_support::LogCapture log;
    Play play;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine) return;
      const std::string dump = platform::UIDump::Text(*engine);
      if (play.welcomeDump.empty() && dump.find("Dens-Popup-OnJoin(Clone)") != std::string::npos)
        play.welcomeDump = dump;
      // The members panel once its second row is there (the dump is indented, one object a line).
      if (play.membersDump.empty() && dump.find("Dens-Panel-Members(Clone)") != std::string::npos &&
          dump.find(" Member_1 ") != std::string::npos)
        play.membersDump = dump;
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& entry : log.Entries()) play.log += entry.message + "\n";
    play.errors = log.Errors();
    return play;
  }

  // The game server's request lines that name the text, in order.
  static std::vector<std::string> Requests(const fs::path& data, const std::string& text) {
    std::ifstream in(data / "services" / "game-server-requests.log");
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

  // The services' folder of a data folder, and the game server's state in it seeded by the test.
  static loopback::GameServerModule::Options ServerState(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    return loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200};
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-join");
};

TEST_F(DensJoinHost, ANewPlayerFindsADenByNameJoinsItAndSeesTheWelcomeAndTheMembers) {
  const fs::path data = m_dir / "joiner";
  std::string wanted;
  {
    loopback::GameServerModule server{ServerState(data)};
    // The recommended list shows the older den first; only the typed name finds "Ember Hollow".
    const std::string elder = server.AddDeviceAccount("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    server.SetUserProfile(elder, "Elder", R"({"dragon_power":4000})");
    (void)server.AddDen(elder, "Ashen Court", kOpenMeta, "Old friends", "zh-CN");
    const std::string keeper = server.AddDeviceAccount("1a2b3c4d5e6f708192a3b4c5d6e7f809");
    server.SetUserProfile(keeper, "Keeper", R"({"dragon_power":2500})");
    wanted = server.AddDen(keeper, "Ember Hollow", kOpenMeta, "Warm and kind", "zh-CN");
  }
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const Play play = Run(data, services, "camp_dens_join.touch", 1000);

  const std::vector<std::string> searches = Requests(data, "search_group");
  ASSERT_GE(searches.size(), 2u) << play.log;
  EXPECT_THAT(searches.back(), ::testing::HasSubstr("Ember")) << "the typed name";
  EXPECT_THAT(searches.back(), ::testing::HasSubstr(R"("limit":30)"));
  EXPECT_THAT(Requests(data, "/v2/group/" + wanted + "/join"), ::testing::SizeIs(1)) << play.log;
  EXPECT_THAT(play.welcomeDump, ::testing::HasSubstr("<color=#ffdd15>Ember Hollow</color>")) << play.log;
  EXPECT_THAT(play.membersDump, ::testing::HasSubstr("\"Keeper\"")) << play.log;
  EXPECT_THAT(Requests(data, "/v2/group/" + wanted + "/leave"), ::testing::SizeIs(1)) << play.log;
  EXPECT_THAT(play.errors, ::testing::IsEmpty());
}

TEST_F(DensJoinHost, ALeaderKicksAMemberWritesTheMessageOfTheDayAndHandsTheDenOver) {
  const fs::path data = m_dir / "leader";
  std::string den;
  std::string heir;
  std::string kicked;
  std::string player;
  {
    loopback::GameServerModule server{ServerState(data)};
    host_test::StoreDeviceId(data, kLeaderDevice);
    // The player's named camp leads the den; two camps of its dragon power joined it since, which the
    // members list shows after the player in the order they joined.
    player = server.AddDeviceAccount(kLeaderDevice);
    server.SetUserProfile(player, "Stone Hollow", R"({"dragon_power":10})");
    den = server.AddDen(player, "Stone Keep", kOpenMeta, "Builders", "zh-CN");
    kicked = server.AddDeviceAccount("4d5e6f708192a3b4c5d6e7f8091a2b3c");
    server.SetUserProfile(kicked, "Bramble", R"({"dragon_power":10})");
    server.AddDenMember(den, kicked, 2);
    heir = server.AddDeviceAccount("2b3c4d5e6f708192a3b4c5d6e7f8091a");
    server.SetUserProfile(heir, "Cinder", R"({"dragon_power":10})");
    server.AddDenMember(den, heir, 2);
  }
  Play play;
  {
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    // The camp's first hatch, at the entry before, unlocked the dens.
    int hatched = -1;
    const std::string hatch = host_test::RunShippedGame(data, services.GameArguments(), "Level_Home", 400,
                                                        "camp_dens_unlock", m_dir / "hatch.log", &hatched);
    ASSERT_EQ(hatched, 0) << hatch;
    play = Run(data, services, "camp_dens_lead.touch", 1000);
  }
  EXPECT_THAT(Requests(data, "/v2/group/" + den + "/kick"), ::testing::SizeIs(1)) << play.log;
  const std::vector<std::string> updates = Requests(data, "update_group");
  ASSERT_THAT(updates, ::testing::SizeIs(1)) << play.log;
  EXPECT_THAT(updates[0], ::testing::HasSubstr(R"("mo":"Merge at dawn, friends")"));
  const std::vector<std::string> roles = Requests(data, "set_group_user_role");
  ASSERT_THAT(roles, ::testing::SizeIs(2)) << play.log;
  EXPECT_THAT(roles[0], ::testing::HasSubstr(heir));
  EXPECT_THAT(roles[0], ::testing::HasSubstr(R"("value":0)"));
  EXPECT_THAT(roles[1], ::testing::HasSubstr(player));
  EXPECT_THAT(roles[1], ::testing::HasSubstr(R"("value":2)"));
  // The server holds the outcome: the heir leads, the player is a plain member, the kicked one is out.
  loopback::GameServerModule server{ServerState(data)};
  EXPECT_THAT(server.DenMembers(den), ::testing::UnorderedElementsAre(std::pair<std::string, int>{heir, 0},
                                                                      std::pair<std::string, int>{player, 2}));
  EXPECT_THAT(play.errors, ::testing::IsEmpty());
}

}  // namespace
