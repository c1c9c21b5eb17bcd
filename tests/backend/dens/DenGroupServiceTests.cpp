/*
 * Runs the den service against a loopback game server and checks rights, event order, role
 * changes, records, logging and the member cache. A test first builds dens and accounts directly
 * on the server, then loads the service with the player's session, and from there acts through the
 * service or straight through the API below it. Loading with the fixture's Initialize() also wipes
 * the recorded requests and events, so what a test sees afterwards stems from its own action. Den
 * state set up on the server after that load is unknown to the client until it fetches again. Two
 * suites are table-driven: one row per rank, and one row per action with the events it must raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "DenServerFixture.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/DateTimeUtils.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;
using Api = QVNakamaGroupApi;
using S = QVNakamaGroupService;
using P = S::PermissionType;

// Metadata that parses, with a dp of 0 and no blocked ids, so that den metadata raises no parse
// report in tests that are about something else.
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":0,"em":"","mo":"","blk":null})";
// The order is shared with RankCase::allowed and the column heading above the rank table; moving
// an entry here means moving the matching column in each row.
constexpr std::array<P, 8> kPermissions = {P::CreateGroup, P::JoinGroup,          P::LeaveGroup,  P::DeleteGroup,
                                           P::UpdateGroupProfile, P::PromoteUser, P::DemoteUser, P::KickUser};

// The player's den as the server holds it: the player in a state (-1: no den) among other members.
struct RankCase {
  const char* name;
  // 0 leads the den, 1 is an admin and 2 a plain member, the same numbers the server keeps for
  // each member.
  int playerState;
  std::vector<int> others;
  std::array<bool, 8> allowed;  // in the order of kPermissions
};

class DenPermissions : public DenServerFixture, public ::testing::WithParamInterface<RankCase> {};

TEST_P(DenPermissions, FollowTheRightsTheServerGivesThePlayer) {
  const RankCase& rank = GetParam();
  if (rank.playerState >= 0) {
    // AddDen enters its first argument as the leader, so a leading player must not be added a
    // second time; otherwise a stand-alone leader account owns the den and the player joins in the
    // given state.
    const bool leads = rank.playerState == 0;
    const std::string den = server.AddDen(leads ? playerId : OtherPlayer("device-dens-rank-leader"), "Ranked", kMeta);
    if (!leads) server.AddDenMember(den, playerId, rank.playerState);
    // The index gives each further member its own device id, and thus an account of its own: the
    // first is device-dens-rank-100, the second device-dens-rank-101.
    for (std::size_t i = 0; i < rank.others.size(); ++i)
      server.AddDenMember(den, OtherPlayer("device-dens-rank-" + std::to_string(100 + i)), rank.others[i]);
  }
  // Before a load the service can't tell a player without a den from one whose den is not known
  // yet, so even CreateGroup must be refused, though the NoDen row allows it later.
  for (const P permission : kPermissions) EXPECT_FALSE(S::CheckMyPermission(permission)) << "before the first load";
  Initialize();
  ASSERT_TRUE(S::IsInitialized());
  // Collecting the answers first lets one comparison show the whole row on a failure, not just the
  // first permission that differs.
  std::array<bool, 8> allowed{};
  for (std::size_t i = 0; i < kPermissions.size(); ++i) allowed[i] = S::CheckMyPermission(kPermissions[i]);
  EXPECT_THAT(allowed, ElementsAreArray(rank.allowed));
}

// The three leader rows differ in leave and delete alone. A sole leader may delete but not leave;
// with lower ranks in the den neither is allowed; with a second leader the player may leave,
// because the den keeps a leader, but may not delete. The admin row allows promote, which is the
// client's answer and not the server's.
INSTANTIATE_TEST_SUITE_P(
    Ranks, DenPermissions,
    ::testing::Values(
        //                                   create join  leave  delete update promote demote kick
        RankCase{"NoDen", -1, {}, {true, true, false, false, false, false, false, false}},
        RankCase{"Member", 2, {}, {false, false, true, false, false, false, false, false}},
        RankCase{"Admin", 1, {2}, {false, false, true, false, true, true, false, true}},
        RankCase{"LeaderAlone", 0, {}, {false, false, false, true, true, true, true, true}},
        RankCase{"LeaderWithMembers", 0, {1, 2}, {false, false, false, false, true, true, true, true}},
        RankCase{"LeaderWithAnotherLeader", 0, {0}, {false, false, true, false, true, true, true, true}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

// Declared ahead because OrderCase::run takes a reference to the fixture, while the fixture needs
// OrderCase as its parameter type.
class DenEventOrder;
struct OrderCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture; whatever they need comes
  // through the fixture reference.
  void (*run)(DenEventOrder& test);
  // Entries read "event:code" with the number of the response code: 1 is success, -996
  // PermissionDenied.
  std::vector<std::string> expected;
};

// The base keeps these members protected. The table's lambdas stand outside the class, so the
// using declarations make them public here.
class DenEventOrder : public DenServerFixture, public ::testing::WithParamInterface<OrderCase> {
 public:
  using DenServerFixture::Await;
  using DenServerFixture::Initialize;
  using DenServerFixture::OtherPlayer;
  using DenServerFixture::events;
  using DenServerFixture::playerId;
  using DenServerFixture::server;
  using DenServerFixture::session;

  // The player leads a den of its own with one other member; the member's id.
  std::string OwnDenWithMember() {
    const std::string den = server.AddDen(playerId, "Own", kMeta);
    const std::string member = OtherPlayer("device-dens-order-member");
    server.AddDenMember(den, member, 2);
    // Must come after both members are on the server, so that the load sees them, and before the
    // action under test, because it empties the event list.
    Initialize();
    return member;
  }
};

TEST_P(DenEventOrder, EachActionAnnouncesItsOutcomeInOrder) {
  GetParam().run(*this);
  // Compares the whole list, so an additional, missing or swapped event fails as well as a wrong
  // code.
  EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DenEventOrder,
    ::testing::Values(
        OrderCase{"FirstLoadInADen",
                  [](DenEventOrder& t) {
                    t.server.AddDen(t.playerId, "Own", kMeta);
                    // Awaits InitializeAsync directly: the Initialize() helper would clear the
                    // very events this row is about.
                    t.Await(S::InitializeAsync(t.session));
                  },
                  {"RetrievedMembers:1", "LoadedService:1"}},
        OrderCase{"FirstLoadWithoutADen", [](DenEventOrder& t) { t.Await(S::InitializeAsync(t.session)); },
                  {"LoadedService:1"}},
        OrderCase{"SecondLoad",
                  [](DenEventOrder& t) {
                    // This first load is forgotten by the helper; the expected event therefore
                    // belongs to the second load alone, which still announces itself.
                    t.Initialize();
                    t.Await(S::InitializeAsync(t.session));
                  },
                  {"LoadedService:1"}},
        OrderCase{"Create",
                  [](DenEventOrder& t) {
                    t.Initialize();
                    Api::CreateGroupRequest request;
                    request.Name = "Fresh";
                    t.Await(S::CreateGroupAsync(request));
                  },
                  {"RetrievedMembers:1", "CreatedGroup:1"}},
        OrderCase{"Join",
                  [](DenEventOrder& t) {
                    const std::string den = t.server.AddDen(t.OtherPlayer("device-dens-order-lead"), "Open", kMeta);
                    t.Initialize();
                    t.Await(S::JoinGroupAsync(den));
                  },
                  {"RetrievedMembers:1", "JoinedGroup:1"}},
        OrderCase{"Leave",
                  [](DenEventOrder& t) {
                    const std::string den = t.server.AddDen(t.OtherPlayer("device-dens-order-lead"), "Open", kMeta);
                    // State 2 matters: a plain member may leave, while a leader alone in a den may
                    // not.
                    t.server.AddDenMember(den, t.playerId, 2);
                    t.Initialize();
                    t.Await(S::LeaveGroupAsync(den));
                  },
                  {"RetrievedMembers:1", "LeftGroup:1"}},
        OrderCase{"Delete",
                  [](DenEventOrder& t) {
                    // The player has to be the den's sole member, since a leader with others in
                    // the den may not delete it.
                    const std::string den = t.server.AddDen(t.playerId, "Own", kMeta);
                    t.Initialize();
                    t.Await(S::DeleteGroupAsync(den));
                  },
                  {"RetrievedMembers:1", "LeftGroup:1", "DeletedGroup:1"}},
        OrderCase{"DeleteRefusedByTheServer",
                  [](DenEventOrder& t) {
                    const std::string den = t.server.AddDen(t.playerId, "Own", kMeta);
                    t.Initialize();
                    // Set after the load and for the delete request alone. RetrievedMembers:1 is
                    // still expected, so the member list is fetched before the delete is sent;
                    // LeftGroup must not follow a refusal.
                    t.server.InjectFault("group/delete", loopback::GameServerModule::Refuse(500, 13));
                    t.Await(S::DeleteGroupAsync(den));
                  },
                  {"RetrievedMembers:1", "DeletedGroup:-1000"}},
        OrderCase{"Promote",
                  [](DenEventOrder& t) {
                    const std::string member = t.OwnDenWithMember();
                    // MyGroup() can be dereferenced here because OwnDenWithMember has already
                    // loaded the service with the den in place.
                    t.Await(S::PromoteUserAsync(S::MyGroup()->Id, member));
                  },
                  {"RetrievedMembers:1", "UserPromoted:1"}},
        OrderCase{"Kick",
                  [](DenEventOrder& t) {
                    const std::string member = t.OwnDenWithMember();
                    // The order is the reverse of the other actions: the kick is announced first
                    // and the refreshed member list follows.
                    t.Await(S::KickUserAsync(S::MyGroup()->Id, member));
                  },
                  {"UserKicked:1", "RetrievedMembers:1"}},
        OrderCase{"ProfileUpdate",
                  [](DenEventOrder& t) {
                    t.OwnDenWithMember();
                    Api::UpdateGroupProfileRequest request;
                    // The id names no den of the player's, yet the player's own den must be the
                    // one renamed: the update does not follow the id in the request.
                    request.Id = "not-the-den";
                    request.Name = "Renamed";
                    t.Await(S::UpdateGroupProfileAsync(request));
                    // Read without another load, so the service's own copy of the den has to carry
                    // the new name as soon as the update ends.
                    EXPECT_EQ(S::MyGroup()->Name, "Renamed");
                  },
                  {"UpdatedGroupProfile:1"}},
        OrderCase{"Search",
                  [](DenEventOrder& t) {
                    t.Initialize();
                    t.Await(S::SearchForGroupsAsync("x", "", 0, -1, 30));
                  },
                  {"ReceivedSearchResults:1"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Keeps the den and its plain member in fields, so that a test can use both after one call to
// Den().
class DenRoles : public DenServerFixture {
 protected:
  // A den led by `leader` with the player in `playerState` and one plain member; the member's id.
  std::string Den(const std::string& leader, int playerState) {
    den = server.AddDen(leader, "Roles", kMeta);
    // A leading player is already in the den through AddDen; playerState then goes unused.
    if (leader != playerId) server.AddDenMember(den, playerId, playerState);
    member = OtherPlayer("device-dens-roles-member");
    server.AddDenMember(den, member, 2);
    Initialize();
    return member;
  }
  std::string den;
  std::string member;
};

// An Admin may ask to promote (the client allows it) but only a leader may: the server refuses. A
// leader is out of an Admin's reach for a kick, so nothing is sent.
TEST_F(DenRoles, AnAdminCanNeitherPromoteNorKickTheLeader) {
  const std::string leader = OtherPlayer("device-dens-roles-leader");
  Den(leader, 1);
  EXPECT_EQ(Await(S::PromoteUserAsync(den, member)), RpcResponseCode::PermissionDenied);
  // The refusal comes from the server, so it is announced like any other outcome, with the code of
  // PermissionDenied.
  EXPECT_THAT(events, Contains("UserPromoted:-996"));
  EXPECT_THAT(Requests(), Contains(::testing::HasSubstr("rpc set_group_user_role")));
  // Drops the promotion's requests, so that the next check on the record speaks for the kick
  // alone.
  server.Record().Clear();
  EXPECT_EQ(Await(S::KickUserAsync(den, leader)), RpcResponseCode::PermissionDenied);
  EXPECT_THAT(Requests(), Not(Contains(::testing::HasSubstr("/kick"))));
  // Asked directly, the server refuses a kick of a higher rank too.
  EXPECT_EQ(Await(Api::KickUserAsync(session, den, leader)), RpcResponseCode::UnknownError);
  // The leader is still the first entry and still in state 0, so neither refused kick changed the
  // den.
  EXPECT_EQ(server.DenMembers(den).front(), (std::pair<std::string, int>{leader, 0}));
  // The same admin can kick the plain member, which shows that the refusals above came from the
  // leader's rank.
  EXPECT_EQ(Await(S::KickUserAsync(den, member)), RpcResponseCode::Success);
}

// A leader steps down only right after handing the den on, and only in the player's den.
TEST_F(DenRoles, ALeaderStepsDownOnlyAfterHandingTheDenOn) {
  const std::string heir = Den(playerId, 0);
  // A den the player does not belong to, for the rule that roles are changed in the player's own
  // den only.
  const std::string elsewhere = server.AddDen(OtherPlayer("device-dens-roles-else"), "Elsewhere", kMeta);
  EXPECT_EQ(Await(S::DemoteUserAsync(den, playerId)), RpcResponseCode::PermissionDenied);
  EXPECT_EQ(Await(S::DemoteUserAsync(elsewhere, heir)), RpcResponseCode::PermissionDenied);
  // Covers both refusals at once; Den() emptied the record, so a role request from either would
  // show here.
  EXPECT_THAT(Requests(), Not(Contains(::testing::HasSubstr("set_group_user_role")))) << "refused before sending";
  // An assertion that ends the test, since stepping down is allowed only on the strength of this
  // promotion.
  ASSERT_EQ(Await(S::PromoteUserAsync(den, heir)), RpcResponseCode::Success);
  EXPECT_EQ(Await(S::DemoteUserAsync(den, playerId)), RpcResponseCode::Success);
  // One promotion takes the heir from 2 straight to 0, and the demotion takes the player from 0 to
  // 2. The list keeps its order of joining.
  EXPECT_EQ(server.DenMembers(den), (std::vector<std::pair<std::string, int>>{{playerId, 2}, {heir, 0}}));
}

// The server keeps its own rules whatever a client sends.
TEST_F(DenRoles, TheServerDemotesOnlyALowerRankAndKeepsALeader) {
  Den(playerId, 0);
  const std::string coLeader = OtherPlayer("device-dens-roles-co");
  // Added after the load, so the client's list lacks this leader; that does not matter here, as
  // the cases go straight to the API.
  server.AddDenMember(den, coLeader, 0);
  struct Case {
    std::string user;
    int value;
    RpcResponseCode expected;
  };
  // The cases share one den and run in order, each on what the former left. Only 0 and 2 are taken
  // as new roles; 1 is an invalid parameter. Making the member a leader comes before the player
  // steps down, and that result is also what the check after the loop builds on.
  const std::vector<Case> cases = {
      {coLeader, 2, RpcResponseCode::PermissionDenied},  // another leader is no lower rank
      {"nobody", 0, RpcResponseCode::UserNotFound},
      {member, 1, RpcResponseCode::InvalidParameter},
      {member, 0, RpcResponseCode::Success},
      {playerId, 2, RpcResponseCode::Success},  // two other leaders remain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + " to " + std::to_string(c.value));
    EXPECT_EQ(Await(Api::SetUserRoleAsync(session, Api::SetUserRoleRequest{c.user, den, c.value})), c.expected);
  }
  // No longer a leader, the player changes no role.
  EXPECT_EQ(Await(Api::SetUserRoleAsync(session, Api::SetUserRoleRequest{member, den, 2})),
            RpcResponseCode::PermissionDenied);
}

class DenRecords : public DenServerFixture {};

TEST_F(DenRecords, StatesMapToRightsAndMembersAreOnlineForTenMinutes) {
  // Numbers outside 0 to 2 fall to Member, the lowest rights, so an unexpected state from the
  // server never grants more.
  const std::vector<std::pair<int, Api::Member::Rights>> states = {
      {0, Api::Member::Rights::SuperAdmin}, {1, Api::Member::Rights::Admin}, {2, Api::Member::Rights::Member},
      {3, Api::Member::Rights::Member},     {-1, Api::Member::Rights::Member}};
  for (const auto& [state, rights] : states) EXPECT_EQ(Api::Member::ConvertUserStateToRights(state), rights) << state;

  Api::Member member;
  EXPECT_FALSE(member.IsOnline()) << "never active";
  member.LastActiveDateTime = DateTimeUtils::DeviceUtcNow() - std::chrono::minutes(9);
  EXPECT_TRUE(member.IsOnline());
  // Ten minutes is already offline: the limit is exclusive. Time that passes before IsOnline reads
  // the clock only makes the member older, so the check does not depend on the machine's speed.
  member.LastActiveDateTime = DateTimeUtils::DeviceUtcNow() - std::chrono::minutes(10);
  EXPECT_FALSE(member.IsOnline());

  platform::nakama::GroupUser unparsable;
  unparsable.user.UpdateTime = "yesterday";
  // An update time that can't be read becomes the earliest date, the value that counts as long
  // inactive, and the conversion itself goes on.
  EXPECT_EQ(Api::Member::ConvertFromIGroupUser(unparsable).LastActiveDateTime, UtcDateTime{JsonDate::kMin});
}

TEST_F(DenRecords, MetadataThatDoesNotParseIsLoggedEachTimeAndNotCached) {
  Api::Group group;
  // Two reads of the broken text must give defaults and two reports: a failure is not remembered,
  // so the next read parses again.
  group.Meta = "{not json";
  EXPECT_EQ(group.GetMetadata().MinDP, 0);
  EXPECT_EQ(group.GetMetadata().BlockedIds, std::nullopt);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "GroupMetadataParseException -- Failed to parse Group metadata"), 2);
  group.Meta = R"({"h":true,"dp":7,"blk":["a"]})";
  EXPECT_EQ(group.GetMetadata().MinDP, 7);
  // Once a parse has succeeded, a change to Meta goes unnoticed: the text now says 8 but the
  // answer stays 7. A group with new metadata has to be a new object.
  group.Meta = R"({"dp":8})";
  EXPECT_EQ(group.GetMetadata().MinDP, 7) << "a parsed value is kept";

  platform::nakama::Group listed;
  listed.CreateTime = "2026-12-01T10:00:00Z";
  EXPECT_EQ(Api::Group::ConvertFromIApiGroup(listed).CreateTime.GetDateString(), "2026-12-01T10:00:00Z");
  // A den without a creation time is shown as "--" and not as some earliest date.
  EXPECT_EQ(Api::Group::ConvertFromIApiGroup(platform::nakama::Group{}).CreateTime.GetDateString(), "--");
}

TEST_F(DenRecords, ErrorsCarryTheDenContextAndWarningsTheirTime) {
  const std::string den = server.AddDen(playerId, "Logged", kMeta);
  Initialize();
  // The checks below count and index from zero, so anything reported during the load must go
  // first.
  reports.clear();
  reportKeys.clear();
  QVDenUtils::LogError("Offline", "no network", RpcResponseCode::NetworkNotReachable);
  EXPECT_TRUE(reports.empty()) << "no record for want of a network";

  Api::SetUserRoleRequest request{"u1", den, 2};
  // The den context is taken from the loaded service; the request is added as JSON and its den id
  // under a key of its own.
  QVDenUtils::LogError("SetUserRoleException", "Failed to demote user", RpcResponseCode::PermissionDenied, request, den);
  ASSERT_EQ(reportKeys.size(), 1u);
  EXPECT_EQ(reportKeys[0], (ErrorKeys{{"group_id", den},
                                      {"group_member", "SuperAdmin"},
                                      {"group_response_code", "PermissionDenied"},
                                      {"group_request_id", den},
                                      {"group_request", R"({"user_id":"u1","group_id":")" + den + R"(","value":2})"}}));
  // A number without a name in the enum is written as digits, so the code from the server is not
  // lost.
  QVDenUtils::LogError("Odd", "odd code", static_cast<RpcResponseCode>(12345));
  EXPECT_EQ(reportKeys.back().at("group_response_code"), "12345");
  // An empty request id leaves its key out altogether; it is not recorded as an empty value.
  QVDenUtils::LogErrorWithId("Plain", "no request", RpcResponseCode::PermissionDenied, "");
  EXPECT_EQ(reportKeys.back(), (ErrorKeys{{"group_id", den},
                                          {"group_member", "SuperAdmin"},
                                          {"group_response_code", "PermissionDenied"}}))
      << "without a request and its id only the den context and the code";

  QVDenUtils::LogWarning("socket gone");
  ASSERT_EQ(warnings.size(), 1u);
  // The whole line has to match: a time with a decimal point in brackets, the two tags, then the
  // text.
  EXPECT_TRUE(std::regex_match(warnings[0], std::regex(R"(\([0-9]+\.[0-9]+\) \[Nakama\] \[Dens\] socket gone)")))
      << warnings[0];
}

// Member lists of other dens are cached up to a bound; the player's own den stays.
TEST_F(DenRecords, TheMemberCacheKeepsTheOwnDenAndABoundedNumberOfOthers) {
  const std::string own = server.AddDen(playerId, "Mine", kMeta);
  Initialize();
  const std::string leader = OtherPlayer("device-dens-cache-lead");
  std::vector<std::string> others;
  // The <= makes one den more than the bound. Were the bound 3, dens 0 to 3 would be loaded and
  // den 0 alone would have to give way.
  for (std::size_t i = 0; i <= S::kMaxCachedOtherDens; ++i) {
    others.push_back(server.AddDen(leader, "Other " + std::to_string(i), kMeta));
    ASSERT_EQ(Await(S::RetrieveMembersAsync(others.back(), false)).ResponseCode, RpcResponseCode::Success);
  }
  EXPECT_EQ(S::GetCachedGroupMembers(others.front()), nullptr) << "the oldest other den is dropped";
  EXPECT_NE(S::GetCachedGroupMembers(others.back()), nullptr);
  EXPECT_NE(S::GetCachedGroupMembers(own), nullptr);
  // Compares pointers, so the cache and MyGroupMembers() must share one list; two equal copies
  // would fail.
  EXPECT_EQ(S::GetCachedGroupMembers(own), S::MyGroupMembers()) << "the same list";

  server.Record().Clear();
  // The den holds just its leader, hence one member. With false as the second argument a cached
  // list is enough, and the empty record afterwards proves that nothing was sent.
  EXPECT_EQ(Await(S::RetrieveMembersAsync(others.back(), false)).Data->Members.size(), 1u);
  EXPECT_TRUE(Requests().empty()) << "served from the cache";
  EXPECT_EQ(Await(S::RetrieveMembersAsync("", true)).ResponseCode, RpcResponseCode::UnknownError);
}

}  // namespace
}  // namespace ashvale::testing_dens
