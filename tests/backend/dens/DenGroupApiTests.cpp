/*
 * Runs the den calls against a loopback game server and checks them from three sides: the requests
 * the server recorded, the code or event the caller receives, and the dens the server holds
 * afterwards. Dens and other players are mostly put straight on the server before Initialize()
 * lets the service load its state. Calls through the group service also change the player's
 * current den, while calls on the api with a session are used where the bare response code
 * matters. The last test needs no fixture and starts two servers in turn on one state file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DenServerFixture.h"
#include "backend/dens/QVNakamaGroupApi.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using Api = QVNakamaGroupApi;
using S = QVNakamaGroupService;

// Has to match, character for character and in key order, what DenRequest() serializes to, since
// the first test compares the create request as text.
constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":1,"em":"e1","mo":"hello","blk":null})";

// Fields not set here keep their defaults, which go out as "h":false, "dp":0 and "blk":null.
Api::CreateGroupRequest DenRequest(const std::string& name, int playType = 1) {
  Api::CreateGroupRequest request;
  request.Name = name;
  request.Desc = "A den";
  request.Language = "en";
  request.Metadata.PlayType = playType;
  request.Metadata.Emblem = "e1";
  request.Metadata.MotD = "hello";
  return request;
}

class DenGroupApi : public DenServerFixture {};

// The player founds a den, hands it on and steps out: every call in the wire form the server reads.
TEST_F(DenGroupApi, CreatingPromotingKickingAndLeavingSendTheirWireForms) {
  Initialize();
  ASSERT_EQ(Await(S::CreateGroupAsync(DenRequest("Emberfall"))), RpcResponseCode::Success);
  const std::string den = S::MyGroup()->Id;
  const std::string heir = OtherPlayer("device-dens-heir-0001");
  const std::string guest = OtherPlayer("device-dens-guest-001");
  // Both join behind the service's back with role 2. The promotion below sends value 0, the role
  // the heir is found with at the end.
  server.AddDenMember(den, heir, 2);
  server.AddDenMember(den, guest, 2);

  // The order matters: the heir is promoted and the guest kicked while the player still leads, and
  // only then does the player leave, so the den is never without a leader.
  ASSERT_EQ(Await(S::PromoteUserAsync(den, heir)), RpcResponseCode::Success);
  ASSERT_EQ(Await(S::KickUserAsync(den, guest)), RpcResponseCode::Success);
  ASSERT_EQ(Await(S::LeaveGroupAsync(den)), RpcResponseCode::Success);

  // Only the first and last request are checked by position; those between are looked up anywhere
  // in the list, so additional reads do not break the test.
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(requests.front(), std::string("rpc create_group ") +
                                  R"({"name":"Emberfall","desc":"A den","lang":"en","meta":)" + kOpenMeta + "}");
  EXPECT_THAT(requests, Contains("GET /v2/group/" + den + "/user?limit=30"));
  EXPECT_THAT(requests, Contains(R"(rpc set_group_user_role {"user_id":")" + heir + R"(","group_id":")" + den +
                                 R"(","value":0})"));
  EXPECT_THAT(requests, Contains("POST /v2/group/" + den + "/kick?user_ids=" + guest));
  EXPECT_EQ(requests.back(), "POST /v2/group/" + den + "/leave");
  // The server holds the result: the heir leads alone.
  EXPECT_EQ(server.DenMembers(den), (std::vector<std::pair<std::string, int>>{{heir, 0}}));
  EXPECT_EQ(S::MyGroup(), nullptr);
}

// Joining a listed den loads it with one page of the player's groups; a den alone is deleted.
TEST_F(DenGroupApi, JoiningListsOneGroupAndALoneLeaderDeletesTheDen) {
  const std::string leader = OtherPlayer("device-dens-leader-01");
  const std::string den = server.AddDen(leader, "Stonewatch", kOpenMeta);
  Initialize();
  Await(S::JoinGroupAsync(den));
  ASSERT_NE(S::MyGroup(), nullptr);
  EXPECT_EQ(S::MyGroup()->Name, "Stonewatch");
  // Here the sequence itself is checked: join, then the player's own group, then that den's
  // members, whose path needs the den's id.
  std::vector<std::string> requests = Requests();
  EXPECT_EQ(requests.at(0), "POST /v2/group/" + den + "/join");
  EXPECT_EQ(requests.at(1), "GET /v2/user/" + playerId + "/group?limit=1");
  EXPECT_EQ(requests.at(2), "GET /v2/group/" + den + "/user?limit=30");
  ASSERT_EQ(Await(S::LeaveGroupAsync(den)), RpcResponseCode::Success);

  ASSERT_EQ(Await(S::CreateGroupAsync(DenRequest("Lonely Hollow"))), RpcResponseCode::Success);
  const std::string mine = S::MyGroup()->Id;
  server.Record().Clear();
  ASSERT_EQ(Await(S::DeleteGroupAsync(mine)), RpcResponseCode::Success);
  EXPECT_EQ(Requests().back(), "DELETE /v2/group/" + mine);
  // The one left is "Stonewatch", which outlived the player's leaving because its leader is still
  // in it.
  EXPECT_EQ(server.DenCount(), 1);
}

// The server's refusals that the game reads as den codes, and one it does not.
TEST_F(DenGroupApi, ATakenNameAndAFullDenAreReadFromTheirStatusCodes) {
  const std::string leader = OtherPlayer("device-dens-leader-02");
  server.AddDen(leader, "Ashen Court", kOpenMeta);
  const std::string full = server.AddDen(OtherPlayer("device-dens-leader-03"), "Crowded", kOpenMeta);
  // Starts at 1 because the leader already holds a place: with a capacity of 30, i runs from 1 to
  // 29 and fills the den exactly. Adding 100 keeps the device ids distinct and equally long.
  for (int i = 1; i < loopback::GameServerModule::kDenCapacity; ++i)
    server.AddDenMember(full, OtherPlayer("device-dens-filler-" + std::to_string(100 + i)), 2);
  Initialize();

  // Names are taken whatever their case.
  EXPECT_EQ(Await(S::CreateGroupAsync(DenRequest("ashen court"))), RpcResponseCode::DenNameNotUnique);
  // The service call's result is not looked at; the refusal is read from the event it raises.
  Await(S::JoinGroupAsync(full));
  EXPECT_THAT(events, Contains("JoinedGroup:400"));
  EXPECT_EQ(server.DenMembers(full).size(), 30u) << "the 31st join is refused";

  // A refusal with gRPC status 3 has no den code of its own, so the caller gets UnknownError and
  // the status is kept in the report keys for diagnosis.
  server.InjectFault("group/join", loopback::GameServerModule::Refuse(400, 3));
  EXPECT_EQ(Await(Api::JoinGroupAsync(session, full)), RpcResponseCode::UnknownError);
  EXPECT_THAT(reportKeys.back(), Contains(std::pair<const std::string, std::string>("group_grpc", "3")));
}

// A reply that is no envelope is no success for a den call.
TEST_F(DenGroupApi, AReplyThatIsNoEnvelopeIsAnInvalidResponse) {
  Initialize();
  // Replaces the server's answer to this one rpc with a body that is not JSON, as a proxy's error
  // page would be.
  server.SetRpc("search_group", [](const loopback::GameServerModule::RpcCall&) {
    return loopback::GameServerModule::Reply("<html>gateway</html>");
  });
  const auto searched = Await(S::SearchForGroupsAsync("Den", "", 0, -1, 30));
  EXPECT_EQ(searched.ResponseCode, RpcResponseCode::InvalidResponse);
  EXPECT_TRUE(log.Contains("[Nakama] [Dens] Failed to deserialize json with type"));
}

// The text typed into the search and the den names expected back, in order.
struct SearchCase {
  const char* typed;
  std::vector<std::string> listed;
};

// Being built on the fixture, each case gets its own server and seeds all five dens anew.
class DenSearch : public DenGroupApi, public ::testing::WithParamInterface<SearchCase> {};

// The server lists no hidden den but by its exact name, no den that blocks the player, no full den,
// and takes the typed text literally.
TEST_P(DenSearch, ListsOnlyTheDensThePlayerMayFind) {
  const std::string leader = OtherPlayer("device-dens-leader-04");
  server.AddDen(leader, "Oak Grove", kOpenMeta);
  server.AddDen(OtherPlayer("device-dens-leader-05"), "Secret Oak", R"({"h":true,"dp":0,"pt":1,"em":"","mo":"","blk":null})");
  // The raw string is split to splice in the player's id, which is not known until the fixture has
  // run.
  server.AddDen(OtherPlayer("device-dens-leader-06"), "Oak Bans",
                R"({"h":false,"dp":0,"pt":1,"em":"","mo":"","blk":[")" + playerId + R"("]})");
  // The underscore is there for the "_" case below: it makes this the only findable den with that
  // character.
  server.AddDen(OtherPlayer("device-dens-leader-07"), "100_Oaks", kOpenMeta);
  const std::string full = server.AddDen(OtherPlayer("device-dens-leader-08"), "Oak Full", kOpenMeta);
  for (int i = 1; i < loopback::GameServerModule::kDenCapacity; ++i)
    server.AddDenMember(full, OtherPlayer("device-dens-search-" + std::to_string(100 + i)), 2);
  Initialize();

  const auto found = Await(S::SearchForGroupsAsync(GetParam().typed, "en", 0, -1, 30));
  ASSERT_EQ(found.ResponseCode, RpcResponseCode::Success);
  std::vector<std::string> names;
  for (const Api::Group& group : found.Data.SearchResults) {
    names.push_back(group.Name);
    // A found den carries its creation time as a number only; the date string stays at its
    // placeholder.
    EXPECT_EQ(group.CreateTime.GetDateString(), "--");
    EXPECT_GT(group.CreateTime.UnixTime, 0);
  }
  // Compares order as well as content: the dens come back in the order they were added.
  EXPECT_EQ(names, GetParam().listed);
  const std::string sent = Requests().back();
  EXPECT_THAT(sent, HasSubstr(R"("limit":30,"cursor":null})"));
}

// Ordinary names match on any part and in any case, so "oak" finds both open dens. A hidden den
// needs its exact spelling: "Secret Oak" finds it, "secret oak" does not. "%" and "_" are
// wildcards in SQL patterns; taken literally, "%" finds nothing and "_" only "100_Oaks". Empty
// text lists every den the player may find.
INSTANTIATE_TEST_SUITE_P(Typed, DenSearch,
                         ::testing::Values(SearchCase{"oak", {"Oak Grove", "100_Oaks"}},
                                           SearchCase{"Secret Oak", {"Secret Oak"}},
                                           SearchCase{"secret oak", {}},
                                           SearchCase{"%", {}},
                                           SearchCase{"_", {"100_Oaks"}},
                                           SearchCase{"", {"Oak Grove", "100_Oaks"}}));

// Joining is checked on the server: the den's minimum dragon power and its blocked ids.
TEST_F(DenGroupApi, TheServerRefusesAJoinBelowTheMinimumPowerOrFromABlockedPlayer) {
  const std::string strong = server.AddDen(OtherPlayer("device-dens-leader-09"), "Strong",
                                           R"({"h":false,"dp":50,"pt":1,"em":"","mo":"","blk":null})");
  const std::string banned = server.AddDen(OtherPlayer("device-dens-leader-10"), "Banned",
                                           R"({"h":false,"dp":0,"pt":1,"em":"","mo":"","blk":[")" + playerId + R"("]})");
  // One point short of the 50 that "Strong" asks for. The same join succeeds below at exactly 50,
  // so the limit is inclusive.
  server.SetUserProfile(playerId, "Player", R"({"dragon_power":49})");
  Initialize();
  EXPECT_EQ(Await(Api::JoinGroupAsync(session, strong)), RpcResponseCode::UnknownError);
  // This den asks for no power, so only the player's id in its blocked list can cause the refusal.
  EXPECT_EQ(Await(Api::JoinGroupAsync(session, banned)), RpcResponseCode::UnknownError);
  server.SetUserProfile(playerId, "Player", R"({"dragon_power":50})");
  EXPECT_EQ(Await(Api::JoinGroupAsync(session, strong)), RpcResponseCode::Success);
}

// The den chat channel opens on a socket for the den's members only.
TEST_F(DenGroupApi, TheDenChatJoinsForAMemberAndIsRefusedToAnOutsider) {
  const std::string own = server.AddDen(playerId, "Chatters", kOpenMeta);
  const std::string other = server.AddDen(OtherPlayer("device-dens-leader-11"), "Others", kOpenMeta);
  Initialize();
  const auto socket = Await(Api::ConnectNewSocketAsync(session));
  ASSERT_EQ(socket.ResponseCode, RpcResponseCode::Success);
  const auto joined = Await(Api::ConnectToChatAsync(session, socket.Data, own, platform::nakama::ChannelType::Group));
  ASSERT_EQ(joined.ResponseCode, RpcResponseCode::Success);
  EXPECT_EQ(joined.Data->GroupId, own);
  // The same session and socket are used as for the join that succeeded, so membership is the only
  // difference between the two answers.
  const auto refused = Await(Api::ConnectToChatAsync(session, socket.Data, other, platform::nakama::ChannelType::Group));
  EXPECT_EQ(refused.ResponseCode, RpcResponseCode::UnknownError);
  EXPECT_THAT(reports, Contains("ConnectToChatException -- Error while trying to connect to chat room"));
  Await(socket.Data->CloseAsync());
}

// The dens live in the server's state file across a restart.
TEST(DenServerState, DensAndTheirMembersSurviveARestart) {
  // The process id in the name keeps test runs going on at the same time from sharing a state
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ashvale-dens-state-" + std::to_string(::getpid()) + ".json");
  std::string den;
  {
    // The inner scope destroys the first server before the second one opens the file, so whatever
    // the second knows it must have read from disk.
    loopback::GameServerModule first{loopback::GameServerModule::Options{"key", file, 7200}};
    const std::string leader = first.AddDeviceAccount("device-dens-state-001");
    den = first.AddDen(leader, "Kept", R"({"h":false})");
    first.AddDenMember(den, first.AddDeviceAccount("device-dens-state-002"), 1);
  }
  loopback::GameServerModule second{loopback::GameServerModule::Options{"key", file, 7200}};
  EXPECT_TRUE(second.StateProblem().empty()) << second.StateProblem();
  EXPECT_EQ(second.DenMembers(den).size(), 2u);
  // The leader is the first member and the added one the second; its role 1 shows that roles are
  // stored along with the ids.
  EXPECT_EQ(second.DenMembers(den).at(1).second, 1);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace ashvale::testing_dens
