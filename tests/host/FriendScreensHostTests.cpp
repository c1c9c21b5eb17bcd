// The friend screens through the host's own start-up. The friend features are off in this build:
// the player in the camp sees no friend screen, button or pip. With the social module switched on
// through the friend service's test seam, the friends tab built over the camp lists the player and
// the built-in friend; the player taps the built-in friend's visit button and is in that camp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "TermsAccepted.h"
#include "GameServerModule.h"

#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "game/Game.h"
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
#include "ui/shell/UIPanelManager.h"

namespace {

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

// The object's UI path from its root object.
std::string PathOf(platform::Transform& object) {
  std::string path = object.gameObject().Name();
  for (platform::Transform* up = object.parent(); up; up = up->parent()) path = up->gameObject().Name() + "/" + path;
  return path;
}

bool InPlayingCamp() {
  Game* game = Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
         level->State() == ashvale::LevelStateID::Playing;
}

TEST(FriendScreensHost, NoFriendScreenShowsInThisBuildAndTheFriendsTabVisitsTheBuiltInFriend) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-friend-screens");
  if (RanAlone(dir, "FriendScreensHost.*")) return;
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.frames = 1500;
  // The friend list comes from the game server: the loopback one, with no friends on it.
  loopback::GameServerModule server{loopback::GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());

  enum class Step { Boot, TabShown, Tapped, InFriendCamp } step = Step::Boot;
  int playingFrames = 0;
  int tabFrames = 0;
  bool socialBefore = true;
  std::string campDump, tabDump;
  ashvale::Component_NGUI_FriendsTab* tab = nullptr;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    // Frames run far faster than the clock; the server's answers take real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    switch (step) {
      case Step::Boot: {
        if (!InPlayingCamp() || ++playingFrames < 30) return;
        if (!ashvale::QVServices::GetFriendService().GetMyUserModel()) return;
        campDump = platform::UIDump::Text(*engine);
        socialBefore = ashvale::QVServices::GetFriendService().IsSocialModuleEnabled();
        ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
        platform::GameObject* object = engine->InstantiateTemplate(
            ashvale::Component_NGUI_FriendsTab::kPrefabName,
            ashvale::UIPanelManager::GetRootTransform(ashvale::UIPanelType::NGUI_Modal));
        ASSERT_NE(object, nullptr);
        tab = object->GetComponent<ashvale::Component_NGUI_FriendsTab>();
        ASSERT_NE(tab, nullptr);
        tab->Refresh();
        step = Step::TabShown;
        return;
      }
      case Step::TabShown: {
        // The rows show their gift and visit buttons a frame after the layout.
        if (tab->Rows().empty() || ++tabFrames < 5) return;
        tabDump = platform::UIDump::Text(*engine);
        // The built-in friend's row comes right after the player's own.
        const auto rows = tab->Rows();
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[1]->User()->Name, "Vavu's Camp");
        platform::Transform* visit = rows[1]->transform().Find("GiftVisitFriendContainer/VisitButton");
        ASSERT_NE(visit, nullptr);
        // The player's tap at the visit button's centre.
        const std::optional<platform::Vector2> point = ashvale::host::ScreenPointOfUIPath(*engine, PathOf(*visit));
        ASSERT_TRUE(point.has_value());
        engine->input().PressAt(0, *point);
        engine->input().Release(0);
        step = Step::Tapped;
        return;
      }
      case Step::Tapped:
        if (Game::GameState() != GameStateID::InFriendCamp) return;
        step = Step::InFriendCamp;
        return;
      case Step::InFriendCamp:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(std::nullopt);
  std::filesystem::remove_all(dir);

  EXPECT_FALSE(socialBefore);
  for (const char* name : {"FriendsTab", "FindFriendsTab", "FriendScrollItem", "ModalEditCamp", "FriendHub",
                           "RequestCountPip"})
    EXPECT_THAT(campDump, testing::Not(testing::HasSubstr(name))) << name;
  EXPECT_THAT(tabDump, testing::HasSubstr("Vavu's Camp"));
  EXPECT_THAT(tabDump, testing::HasSubstr("FriendScrollItem"));
  ASSERT_EQ(step, Step::InFriendCamp) << "the visit did not reach the built-in friend's camp";
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
