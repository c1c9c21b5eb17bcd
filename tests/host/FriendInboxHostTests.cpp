// Through the host's start-up against the loopback game server, which holds a den-chest result for
// the player: the friend service signs in as the game starts, and the refill the dens and the den
// chest ask for (GetRequestsList(1004), no callbacks) reads the server's page, raises the parse
// event on the game's deferred queue with that page, and leaves the result in the inbox.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "core/SystemEventsDataModels.h"
#include "game/Game.h"
#include "host/Host.h"
#include "InstallDeviceId.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using ParsedData = ashvale::SystemEventsDataModels::OnPersistentNotificationsParsedData;
using Events = ashvale::SystemEventManager<ashvale::SystemEventType>;

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

class FriendInboxHost : public ::testing::Test {
 protected:
  ~FriendInboxHost() override { std::filesystem::remove_all(m_dir); }
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-friend-inbox");
};

TEST_F(FriendInboxHost, TheDenChestRefillReadsTheServersPageAndRaisesTheParseEvent) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services: this start runs alone in a fresh process.
    std::filesystem::create_directories(m_dir);
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=FriendInboxHost.* > '" + (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  const std::string key = ServerKeyOfTheContent();
  GameServerModule server{GameServerModule::Options{key, {}, 7200}};
  ASSERT_TRUE(server.Start("127.0.0.1", 0));

  // The player's account already exists on the server (this device played before), and the server
  // holds the result of a den chest that ended while the game was closed.
  const std::string device = "5d0e9b3a7c214f68b1e4a9d7c3f20b86";
  host_test::StoreDeviceId(m_dir / "data", device);
  httplib::Client client("127.0.0.1", server.Port());
  client.set_basic_auth(key, "");
  const httplib::Result made = client.Post("/v2/account/authenticate/device?create=true",
                                           nlohmann::json{{"id", device}}.dump(), "application/json");
  ASSERT_TRUE(made && made->status == 200);
  const std::string userId = server.UserIdOfDevice(device);
  ASSERT_FALSE(userId.empty());
  server.Notify(userId, GameServerModule::PushedNotification{
                            "den chest", R"({"r":[{"rank":2,"score":340,"owner_id":"den-owner","leaderboard_id":"lb-9"}],"d":"den-9"})",
                            1004, "", true});
  server.Record().Clear();

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = m_dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 1200;
  options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());

  bool asked = false;
  int askedFrame = -1;
  int eventFrame = -1;
  int frameNow = 0;
  bool parsedOk = false;
  std::vector<std::string> pageIds;
  std::vector<int> pageCodes;
  std::vector<std::string> bookDens;
  std::vector<std::int64_t> bookScores;
  std::vector<std::string> bookKeys;
  const Events::SystemEventListener listener([&](Events::SystemEvent event) {
    if (eventFrame >= 0) return;
    eventFrame = frameNow;
    const ParsedData* data = event.Data.As<ParsedData>();
    if (!data) return;
    parsedOk = data->IsParsedSuccessfully;
    if (data->ParsedNotifications) {
      for (const auto& notification : *data->ParsedNotifications) {
        pageIds.push_back(notification.Id);
        pageCodes.push_back(notification.Code);
      }
    }
    // What the den chest reads once the event arrives.
    for (const auto& entry : ashvale::QVServices::GetFriendService().GetCachedNotificationsList(1004, 100)) {
      const auto chest = std::dynamic_pointer_cast<ashvale::QVNakamaCompetitionApi::DenChestEndNotificationModel>(entry);
      if (!chest) continue;
      bookKeys.push_back(chest->RequestKey);
      bookDens.push_back(chest->DenID);
      for (const auto& result : chest->Results) bookScores.push_back(result.Score);
    }
  });
  options.beforeFrame = [&](int frame) {
    frameNow = frame;
    if (!asked) {
      // Frames run far faster than the clock; the sign-in's calls take real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!ashvale::Game::IsLoaded() || !ashvale::QVServices::isReady()) return;
      auto& friends = ashvale::QVServices::GetFriendService();
      if (!friends.GetMyUserModel()) return;
      ashvale::Game::Instance()->SystemEventManager().Subscribe(ashvale::SystemEventType::OnPersistentNotificationParsed,
                                                                listener);
      friends.GetRequestsList(1004, nullptr, nullptr);
      asked = true;
      askedFrame = frame;
    } else if (eventFrame < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the page is on its way
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(asked) << "the friend service never signed in";
  ASSERT_GE(eventFrame, 0) << "no parse event";
  EXPECT_GT(eventFrame, askedFrame);
  EXPECT_TRUE(parsedOk);
  ASSERT_EQ(pageCodes.size(), 1u);
  EXPECT_EQ(pageCodes[0], 1004);
  EXPECT_THAT(bookKeys, testing::ElementsAre(pageIds[0]));
  EXPECT_THAT(bookDens, testing::ElementsAre("den-9"));
  EXPECT_THAT(bookScores, testing::ElementsAre(340));
  // The refill read the friend list and one page, once each.
  EXPECT_EQ(server.Record().Count("/v2/friend"), 1);
  int pages = 0;
  for (const auto& entry : server.Record().Entries())
    if (entry.path == "/v2/notification" && entry.method == "GET") ++pages;
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
