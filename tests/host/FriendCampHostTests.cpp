// A camp visit through the host's own start-up: the player in the camp visits the built-in friend,
// offline, sees that camp (its name on the HUD, its land, fog markers and dragons), taps the way
// home and is back in the own camp. The visit writes nothing of the player's save: the camp and
// dragon files read the same bytes before and after. A visit of another player whose server reply
// is hostile ends in the error callback and changes nothing either.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "SavedFiles.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/QVUserModel.h"
#include "features/friendcamp/FriendCampScene.h"
#include "features/friendcamp/QVCamp.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace {

using ashvale::Game;
using ashvale::GameStateID;

// Runs this test alone in a new process when an earlier test of this process booted the services.
bool RanAlone(const std::filesystem::path& dir, const std::string& filter) {
  if (!ashvale::QVServices::isReady()) return false;
  std::filesystem::create_directories(dir);
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=" + filter + " > '" + (dir / "alone.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "alone.log");
  return true;
}

class FriendCampHost : public ::testing::Test {
 protected:
  FriendCampHost() {
    options.dt = 0.1;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
  }
  ~FriendCampHost() override { std::filesystem::remove_all(m_dir); }

  bool InPlayingCamp() const {
    Game* game = Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
           level->State() == ashvale::LevelStateID::Playing;
  }
  std::string Row(const std::string& id) const { return host_test::SavedFileText(options.dataDir, m_dir, id); }
  // An earlier session in the camp: the player's camp and dragons are saved before this one.
  void PlayEarlierSession() const {
    std::filesystem::create_directories(options.dataDir);
    host_test::StoreTermsAccepted(options.dataDir);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 300 --dt 0.1 --quiet --level Level_Home" +
                                " --data-dir '" + options.dataDir.string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' > '" + (m_dir / "earlier.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "earlier.log");
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-friend-camp");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(FriendCampHost, OfflineTheBuiltInFriendsCampIsVisitedAndThePlayerTapsBackHome) {
  if (RanAlone(m_dir, "FriendCampHost.OfflineTheBuiltInFriendsCampIsVisitedAndThePlayerTapsBackHome")) return;
  ASSERT_NO_FATAL_FAILURE(PlayEarlierSession());
  options.frames = 900;
  enum class Step { Boot, Asked, InCamp, Tapped, Home } step = Step::Boot;
  int playingFrames = 0;
  int visitOk = 0;
  int visitError = 0;
  std::string campBefore, dragonsBefore, campAfter, dragonsAfter, dump;
  ashvale::QVCamp::BuildCounts counts;
  std::size_t shownDragons = 0;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    switch (step) {
      case Step::Boot: {
        if (!InPlayingCamp() || ++playingFrames < 30) return;
        auto& friends = ashvale::QVServices::GetFriendService();
        std::shared_ptr<ashvale::QVUserModel> npc;
        friends.GetNPCs([&npc](const auto& list) { npc = list.empty() ? nullptr : list.front(); }, nullptr);
        ASSERT_NE(npc, nullptr);
        friends.VisitCamp(npc, [&] { ++visitOk; }, [&] { ++visitError; });
        step = Step::Asked;
        return;
      }
      case Step::Asked: {
        if (Game::GameState() != GameStateID::InFriendCamp) return;
        // The camp left behind was saved on the way out; the visit writes nothing more.
        campBefore = Row("Level_Home");
        dragonsBefore = Row("_ownedMonsters");
        dump = platform::UIDump::Text(*engine);
        ashvale::QVCamp* camp = ashvale::QVCamp::Instance();
        ASSERT_NE(camp, nullptr);
        counts = camp->Counts();
        shownDragons = camp->Monsters().size();
        step = Step::InCamp;
        return;
      }
      case Step::InCamp: {
        const auto point = ashvale::host::ScreenPointOfUIPath(*engine, "FriendCamp_UI/QuitCamp");
        ASSERT_TRUE(point.has_value());
        engine->input().PressAt(0, *point);
        step = Step::Tapped;
        return;
      }
      case Step::Tapped:
        engine->input().Release(0);
        if (!InPlayingCamp()) return;
        campAfter = Row("Level_Home");
        dragonsAfter = Row("_ownedMonsters");
        step = Step::Home;
        return;
      case Step::Home:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Home) << "the visit or the way home did not finish";
  EXPECT_EQ(visitOk, 1);
  EXPECT_EQ(visitError, 0);
  // What the player saw in the friend's camp.
  EXPECT_THAT(dump, testing::HasSubstr("Vavu's Camp"));
  EXPECT_GT(counts.tiles, 100u);
  EXPECT_GT(counts.markers, 0u);
  EXPECT_GE(counts.skippedObjects, 2u) << "the ship and the empty loot orb are left out";
  EXPECT_GT(counts.objects, 10u);
  EXPECT_EQ(shownDragons, 6u);
  // Remote pictures come only from the hosts the settings name.
  EXPECT_THAT(ashvale::Component_NGUI_CampProfilePic::RemotePolicy().allowedHosts,
              testing::ElementsAre("pictures.ashvale.example.invalid"));
  // Nothing of the player's own camp changed.
  ASSERT_FALSE(campBefore.empty());
  ASSERT_FALSE(dragonsBefore.empty());
  EXPECT_EQ(campAfter, campBefore);
  EXPECT_EQ(dragonsAfter, dragonsBefore);
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

TEST_F(FriendCampHost, AHostileVisitReplyEndsInTheErrorAndLeavesThePlayersCampAsItWas) {
  if (RanAlone(m_dir, "FriendCampHost.AHostileVisitReplyEndsInTheErrorAndLeavesThePlayersCampAsItWas")) return;
  ASSERT_NO_FATAL_FAILURE(PlayEarlierSession());
  loopback::GameServerModule server{loopback::GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  // A reply shaped like a camp, with a deep, large and mistyped payload.
  const std::string hostile = R"({"status_code":1,"payload":{"camp":")" + std::string(1'000'000, '[') +
                              R"(","dragons":{"0":[1,2,{"x":"y"}]}}})";
  server.SetRpc("friend_visit", [&hostile](const loopback::GameServerModule::RpcCall&) {
    loopback::GameServerModule::RpcReply reply;
    reply.payload = hostile;
    return reply;
  });
  options.frames = 1500;
  options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
  enum class Step { Boot, Asked, Done } step = Step::Boot;
  int visitOk = 0;
  int visitError = 0;
  int framesAfter = 0;
  std::string campBefore, dragonsBefore, campAfter, dragonsAfter;
  options.beforeFrame = [&](int) {
    switch (step) {
      case Step::Boot: {
        // Frames run far faster than the clock; the sign-in's calls take real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!InPlayingCamp()) return;
        auto& friends = ashvale::QVServices::GetFriendService();
        if (!friends.GetMyUserModel()) return;
        campBefore = Row("Level_Home");
        dragonsBefore = Row("_ownedMonsters");
        auto other = std::make_shared<ashvale::QVUserModel::Friend>();
        other->Id = "u-other-player";
        friends.VisitCamp(other, [&] { ++visitOk; }, [&] { ++visitError; });
        step = Step::Asked;
        return;
      }
      case Step::Asked:
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (visitOk + visitError == 0 || ++framesAfter < 30) return;
        campAfter = Row("Level_Home");
        dragonsAfter = Row("_ownedMonsters");
        step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Done) << "the friend service never signed in, or the visit never answered";
  EXPECT_EQ(visitOk, 0);
  EXPECT_EQ(visitError, 1);
  EXPECT_EQ(server.Record().Count("/v2/rpc/friend_visit"), 1);
  EXPECT_EQ(Game::GameState(), GameStateID::InLevel) << "no camp scene was entered";
  ASSERT_FALSE(campBefore.empty());
  EXPECT_EQ(campAfter, campBefore);
  EXPECT_EQ(dragonsAfter, dragonsBefore);
  // The reply is read as data and refused with its reason; nothing else went wrong.
  EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("[Nakama] visit friend failed")));
}

}  // namespace
