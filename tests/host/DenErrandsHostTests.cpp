// What the auto-play does with the dens and the den chest in a long game through the program's own
// start-up: fresh data folder, every service scripts/run starts, starts 8 h of game time apart (then
// a day apart, to reach the den chest event's end). The dens unlock once the camp's own dragon power
// reaches the threshold, in the camp; later camp visits open them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "LongGame.h"
#include "SavedFiles.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

// The lines of the text that hold the mark.
std::vector<std::string> LinesWith(const std::string& text, const std::string& mark) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(mark) != std::string::npos) lines.push_back(line);
  return lines;
}

// The game server's state in a data folder, opened while its services are down.
loopback::GameServerModule::Options ServerState(const fs::path& data) {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  const std::string key = nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
  fs::create_directories(data / "services");
  fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
  return loopback::GameServerModule::Options{key, data / "services" / "game-server.json", 7200};
}

std::string Requests(const fs::path& data) {
  return testing_support::ReadFileText(data / "services" / "game-server-requests.log");
}

TEST(DenErrandsHost, WithNoDenOnTheServerTheLongGameNamesTheCampOpensTheDensSearchesAndClosesThem) {
  host_test::LongGame game("den-errands-no-den");
  // The castle asks for the camp's profile first; the dens open once it is saved. Nothing to join:
  // the search's empty answer is read and the dens are closed again, within the errand's time.
  const int start = game.PlayUntil("Session: dens: named the camp, opened the dens\n", 7);
  ASSERT_GT(start, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  EXPECT_THAT(log, ::testing::HasSubstr("Session: in Level_Home, dens: name the camp and open the dens\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("Session: camp feature dens: named the camp, opened the dens"));
  EXPECT_THAT(game.AllLogs(), ::testing::Not(::testing::HasSubstr("left them open")));
  EXPECT_THAT(LinesWith(Requests(game.Data()), "search_group"), ::testing::Not(::testing::IsEmpty()));
}

TEST(DenErrandsHost, TheLongGameJoinsAnOpenDenAndClaimsAndOpensItsChestForFreeOnceTheChestEventIsOver) {
  host_test::LongGame game("den-errands-join");
  // Another camp's open den, of the camp's language, on the game server before the first start.
  std::string den;
  {
    loopback::GameServerModule server{ServerState(game.Data())};
    const std::string keeper = server.AddDeviceAccount("1a2b3c4d5e6f708192a3b4c5d6e7f809");
    server.SetUserProfile(keeper, "Keeper", R"({"dragon_power":2500})");
    den = server.AddDen(keeper, "Ember Hollow",
                        R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Welcome","blk":null})",
                        "Warm and kind", "zh-CN");
  }
  // A device in Simplified Chinese, whose dens are of the camp's language, zh-CN.
  const std::string chinese = " --language ChineseSimplified";
  int joined = 0;
  for (int i = 0; i < 7 && joined == 0; ++i)
    if (game.Play(3600, "8h", chinese).find(", joined Ember Hollow\n") != std::string::npos)
      joined = static_cast<int>(game.Logs().size());
  ASSERT_GT(joined, 0) << game.AllLogs();
  const std::string& joinLog = game.Logs()[static_cast<std::size_t>(joined - 1)];
  EXPECT_THAT(joinLog, ::testing::HasSubstr("opened the dens, joined Ember Hollow\n"));
  EXPECT_THAT(Requests(game.Data()), ::testing::HasSubstr("/v2/group/" + den + "/join"));
  {
    loopback::GameServerModule server{ServerState(game.Data())};
    const std::string me = server.UserIdOfDevice(host_test::StoredDeviceId(game.Data()));
    ASSERT_FALSE(me.empty());
    EXPECT_THAT(server.DenMembers(den), ::testing::Contains(::testing::Key(me))) << "the player is a member";
  }

  // The den chest event ends three days of game time after the first start: starts a day apart
  // reach it. The chest is the den's only when its members scored in the event (a dragon made in
  // the camp while in the den scores): then the next camp visit claims it and opens it with the
  // free opening; a den that did not score has no chest, and nothing is offered.
  int chest = 0;
  bool ended = false;
  for (int i = 0; i < 4 && chest == 0 && !ended; ++i) {
    const std::string log = game.Play(3600, "1d", chinese);
    if (log.find("Session: den chest: claimed") != std::string::npos) chest = static_cast<int>(game.Logs().size());
    ended = log.find("[DEN CHEST] A stored end notice of den '" + den + "' has no results") != std::string::npos;
  }
  if (ended) {
    // The next starts that visit the camp offer no chest.
    std::string after;
    for (int i = 0; i < 3 && after.find("Session: camp feature den chest: ") == std::string::npos; ++i) {
      after = game.Play(3600, "1d", chinese);
      EXPECT_THAT(after, ::testing::Not(::testing::HasSubstr("Session: in Level_Home, den chest: ")));
    }
    EXPECT_THAT(after, ::testing::HasSubstr("Session: camp feature den chest: not used (no chest to claim or open)"));
    return;
  }
  ASSERT_GT(chest, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(chest - 1)];
  EXPECT_THAT(log, ::testing::HasSubstr("Session: in Level_Home, den chest: claim the den chest and open it\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("Session: den chest: claimed the den chest and opened it\n")) << log;
  // The chest's level is the one the den's points reached (the player's, the den's only scorer),
  // over the shipped thresholds 5, 15 and 30.
  const std::vector<std::string> scores = LinesWith(game.AllLogs(), "[DEN CHEST] Score by user: ");
  ASSERT_FALSE(scores.empty()) << game.AllLogs();
  long long points = std::atoll(scores.back().c_str() + scores.back().rfind(", ") + 2);
  int level = 0;
  for (const int threshold : {5, 15, 30}) {
    if (points < threshold) break;
    points -= threshold;
    ++level;
  }
  EXPECT_THAT(
      LinesWith(log, "GEM COST: "),
      ::testing::ElementsAre(::testing::HasSubstr("DEN CHEST LEVEL: " + std::to_string(level) + " / GEM COST: 0")))
      << "only the free opening, of the level the den reached\n"
      << scores.back();
  // The opening saved the chest's going with the orb of its rewards (which the merging taps open
  // later); the save holds the claim taken and no chest left in the camp.
  EXPECT_THAT(log, ::testing::HasSubstr("Game: saving Level_Home after the den chest's opening\n"));
  const nlohmann::json player = host_test::SavedFile(game.Data(), game.Dir(), ashvale::SaveData_PlayerData::ID);
  const std::string claim = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  ASSERT_TRUE(player.is_object() && player.contains(claim)) << player.dump();
  EXPECT_EQ(player.at(claim).dump(), "-1");
  const nlohmann::json camp = host_test::SavedFile(game.Data(), game.Dir(), "Level_Home");
  ASSERT_TRUE(camp.is_object());
  EXPECT_EQ(host_test::ObjectRecords(camp, "DenChest_", true), 0u);
  // Every errand closed the dens it opened.
  EXPECT_THAT(game.AllLogs(), ::testing::Not(::testing::HasSubstr("left them open")));
  EXPECT_THAT(game.AllLogs(), ::testing::Not(::testing::HasSubstr("left the dens open")));
}

}  // namespace
