// The friend hub through the host's own start-up. The friend features are off in this build: the
// camp's HUD makes the hub button, which hides itself on the first frame of the camp, so the player
// sees no hub button and no inbox pip. With the social module switched on through the friend
// service's test seam before the start, the sample camp (dragon power 5) still shows no button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "GameServerModule.h"

#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "board/BoardRegistries.h"
#include "features/friends/Component_NGUI_FriendHub.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Component_NGUI_FriendHubButton;
using ashvale::Game;
using ashvale::GameStateID;

bool RanAlone(const std::filesystem::path& dir, const std::string& filter) {
  if (!ashvale::QVServices::isReady()) return false;
  std::filesystem::create_directories(dir);
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=" + filter + " > '" + (dir / "alone.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "alone.log");
  return true;
}

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

bool InPlayingCamp() {
  Game* game = Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
         level->State() == ashvale::LevelStateID::Playing;
}

Component_NGUI_FriendHubButton* HubButton(const platform::Engine& engine) {
  return engine.FindObjectOfType<Component_NGUI_FriendHubButton>(platform::IncludeInactive::Yes);
}

class FriendHubHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    options.dt = 0.1;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.frames = 600;
    options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
  }
  void TearDown() override {
    ashvale::QVNakamaFriendService::SetSocialModuleForTests(std::nullopt);
    std::filesystem::remove_all(dir);
  }

  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-friend-hub");
  loopback::GameServerModule server{loopback::GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
  ashvale::host::HostOptions options;
};

TEST_F(FriendHubHost, WithFriendsOffTheCampShowsNoHubButtonAndNoInboxPip) {
  if (RanAlone(dir, "FriendHubHost.WithFriendsOff*")) return;
  testing_support::LogCapture log;
  int playingFrames = 0;
  bool made = false, decided = false, social = true;
  std::string campDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !campDump.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!InPlayingCamp() || ++playingFrames < 30) return;
    if (!ashvale::QVServices::GetFriendService().GetMyUserModel()) return;
    const Component_NGUI_FriendHubButton* button = HubButton(*engine);
    made = button != nullptr;
    decided = button && button->DidLoadLevel();
    social = ashvale::QVServices::GetFriendService().IsSocialModuleEnabled();
    campDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(ashvale::host::RunHost(options), 0);

  ASSERT_FALSE(campDump.empty()) << "the camp never played with a signed-in friend service";
  EXPECT_FALSE(social);
  EXPECT_TRUE(made) << "the camp HUD makes the hub button";
  EXPECT_TRUE(decided) << "and it decided on the camp's first frame";
  for (const char* name : {"FriendHubButton", "FriendRequestCountPip", "FriendNoGiftCooldownPipContainer",
                           "FriendHub", "InboxTab"})
    EXPECT_THAT(campDump, testing::Not(testing::HasSubstr(name))) << name;
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(FriendHubHost, WithTheSocialModuleOnACampOfDragonPowerFiveStillShowsNoHubButton) {
  if (RanAlone(dir, "FriendHubHost.WithTheSocialModuleOnACamp*")) return;
  testing_support::LogCapture log;
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
  int playingFrames = 0;
  int power = -1;
  bool decided = false, social = false;
  std::string campDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !campDump.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!InPlayingCamp() || ++playingFrames < 30) return;
    if (!ashvale::QVServices::GetFriendService().GetMyUserModel()) return;
    power = ashvale::GameBoardContext::CurrentRegistries().TotalDragonPower;
    const Component_NGUI_FriendHubButton* button = HubButton(*engine);
    decided = button && button->DidLoadLevel() && !button->gameObject().activeSelf();
    social = ashvale::QVServices::GetFriendService().IsSocialModuleEnabled();
    campDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(ashvale::host::RunHost(options), 0);

  ASSERT_FALSE(campDump.empty());
  EXPECT_TRUE(social) << "the seam switched the module on";
  EXPECT_LE(power, 7) << "the sample camp's dragon power";
  EXPECT_TRUE(decided) << "the button hid itself for the scene";
  EXPECT_THAT(campDump, testing::Not(testing::HasSubstr("FriendHubButton")));
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
