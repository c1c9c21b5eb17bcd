// The friend functions and friend calls against the loopback game server: the requests as sent,
// the results on success and on failure, and the failure lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FriendApiFixture.h"
#include "app/QVNakamaFriendApi.h"
#include "app/QVUserModel.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_friends::FriendServerFixture;

using Done = std::function<void(std::string result)>;

// Checks the friend API from the call to the wire and back: an operation runs against a scripted
// reply or an injected refusal, the fixture is stepped until the callback or task finishes, and
// the recorded requests, result, error log and reports are compared. The function callbacks take
// different arguments, so small helpers flatten them into one text, which lets a single
// parameterized test cover the whole table. Calls that return tasks or use the client's own routes
// have separate tests, and the last test converts records without a server.
std::string Flag(bool ok) {
  return ok ? "true" : "false";
}

// Writes each user as id/tag/camp name, joined by commas. An empty tag leaves its place empty, as
// in "u-9//Moss", and an empty list gives an empty text.
std::string UsersText(const std::vector<std::shared_ptr<QVUserModel>>& users) {
  std::string text;
  for (const auto& user : users) text += (text.empty() ? "" : ",") + user->Id + "/" + user->Tag + "/" + user->CampName;
  return text;
}

// One function called through its operation: what the server answers (a reply text, or a refusal
// when empty), what the record must hold, what the caller gets and which error line is written
// (none when empty).
struct RpcCase {
  const char* name;
  const char* rpcId;
  std::string reply;
  // Starts one operation and passes its flattened answer to Done. The adapters capture Done by
  // value, because the answer can arrive after the adapter has returned.
  std::function<void(const QVNakamaFriendApi&, Done)> call;
  // Compared only when the row has a reply; for a refused call the test expects the bare POST line
  // instead.
  std::string request;
  std::string result;
  std::string errorLine;
  // Has a default so that rows without an expected report can stop at the error line.
  std::string report = {};  // a fragment of a report made (none when empty)
};

// Shared by the suggestion and the find rows. The tag and dragon power sit inside the metadata, so
// reading them back proves that the nested object is read as well.
const std::string kUser =
    R"({"id":"u-7","display_name":"Fern Hollow","avatar_url":"pic_3",)"
    R"("metadata":{"tag":"FERN7","dragon_power":12,"stars":40,"muted":true}})";

std::vector<RpcCase> RpcCatalogue() {
  const auto createProfile = [](const QVNakamaFriendApi& api, Done done) {
    api.CreateProfile("Camp \"Ash\" \xE6\x9C\xA8", "pic_1",
                      [done](bool ok, const std::string& tag) { done(Flag(ok) + " " + tag); });
  };
  // The stats are filled by position: 8 is the dragon power, 3 the dragons discovered, 100 the
  // score and 12 the stars. The numbers all differ, so two swapped fields would show in the
  // request.
  const auto updateStats = [](const QVNakamaFriendApi& api, Done done) {
    api.UpdateStats({"Level_3", 8, 3, 100, 12}, [done](bool ok) { done(Flag(ok)); });
  };
  const auto updateInfo = [](const QVNakamaFriendApi& api, Done done) {
    api.UpdateInfo("Fern", "pic_2", [done](bool ok) { done(Flag(ok)); });
  };
  const auto claim = [](const QVNakamaFriendApi& api, Done done) {
    api.ClaimSocialReward([done](bool ok) { done(Flag(ok)); });
  };
  // Writes the time even when the flag is false, so a row can tell a refusal that carried a time
  // ("false 5") from one that had none ("false 0").
  const auto invite = [](const QVNakamaFriendApi& api, Done done) {
    api.SendSocialNetworkInvite([done](bool ok, std::int64_t at) { done(Flag(ok) + " " + std::to_string(at)); });
  };
  const auto suggestions = [](const QVNakamaFriendApi& api, Done done) {
    api.FindSuggestions([done](bool ok, const std::vector<std::shared_ptr<QVUserModel>>& users) {
      done(Flag(ok) + " " + UsersText(users));
    });
  };
  // A missing user is written as "none" before any field is read, since the pointer is null in the
  // failing rows.
  const auto findUser = [](const QVNakamaFriendApi& api, Done done) {
    api.FindUser("FERN7", [done](bool ok, const std::shared_ptr<QVUserModel>& user) {
      done(Flag(ok) + " " + (user ? user->Id + "/" + user->Tag + "/" + std::to_string(user->DragonPower) : "none"));
    });
  };
  // The gift call hands over the status and payload as they were read and leaves their meaning to
  // the caller, so status 3 arrives here as 3 and not as a plain failure.
  const auto sendGift = [](const QVNakamaFriendApi& api, Done done) {
    api.SendGift("u-7", "Dreamflower_1", [done](const RpcResponse& reply) {
      done(std::to_string(reply.status_code) + " " + (reply.payload.is_null() ? "none" : reply.payload.dump()));
    });
  };
  const std::string createRequest = R"(rpc create_profile {"display_name":"Camp \"Ash\" 木","avatar_url":"pic_1"})";
  const std::string statsRequest =
      R"(rpc update_user_stats {"best_level":"Level_3","dragon_power":8,"dragons_discovered":3,"score":100,"stars":12})";
  const std::string infoRequest = R"(rpc update_account {"display_name":"Fern","avatar_url":"pic_2"})";
  // The operations do not share one rule for success. Stats count as sent even with status 9,
  // while an invite with status 0 but no payload is a failure. Suggestions with an unusable
  // payload succeed with an empty list, yet a find with an empty list fails and is logged. A tag
  // that is not found (status 5) fails without a line. Results such as "false " end in a space
  // because the adapter still adds its separator before an empty text.
  return {
      {"profile created", "create_profile", R"({"status_code":0,"payload":{"tag":"ASH42"}})", createProfile,
       createRequest, "true ASH42", ""},
      {"profile refused names the status only", "create_profile",
       R"({"status_code":3,"payload":{"reason":"name taken: Camp Ash"}})", createProfile, createRequest, "false ",
       "[Friends] Failed to create_profile: missing tag", "create_profile returned error: status_code 3"},
      {"profile without a tag", "create_profile", R"({"status_code":0,"payload":{"tag":""}})", createProfile,
       createRequest, "false ", "[Friends] Failed to create_profile: missing tag"},
      {"profile call refused", "create_profile", "", createProfile, createRequest, "false ",
       "[Friends] Failed to create_profile: missing tag"},
      {"stats sent whatever the reply", "update_user_stats", R"({"status_code":9})", updateStats, statsRequest, "true",
       ""},
      {"stats call refused", "update_user_stats", "", updateStats, statsRequest, "false",
       "[Nakama] update stats failed: "},
      {"info updated", "update_account", R"({"status_code":0})", updateInfo, infoRequest, "true", ""},
      {"info refused", "update_account", R"({"status_code":2})", updateInfo, infoRequest, "false", ""},
      {"info call refused is reported", "update_account", "", updateInfo, infoRequest, "false", "", "update_account"},
      {"reward claimed", "claim_social_reward", R"({"status_code":0})", claim, "rpc claim_social_reward ", "true",
       ""},
      {"reward refused", "claim_social_reward", R"({"status_code":1})", claim, "rpc claim_social_reward ", "false",
       ""},
      {"reward call refused", "claim_social_reward", "", claim, "rpc claim_social_reward ", "false",
       "[Nakama] claim social reward failed: "},
      {"invite sent", "send_social_network_invite", R"({"status_code":0,"payload":{"timestamp":77}})", invite,
       "rpc send_social_network_invite ", "true 77", ""},
      {"invite refused keeps its time", "send_social_network_invite", R"({"status_code":2,"payload":{"timestamp":5}})",
       invite, "rpc send_social_network_invite ", "false 5", ""},
      {"invite without a payload", "send_social_network_invite", R"({"status_code":0})", invite,
       "rpc send_social_network_invite ", "false 0", ""},
      {"invite call refused", "send_social_network_invite", "", invite, "rpc send_social_network_invite ", "false 0",
       ""},
      {"suggestions in order", "find_random_suggestions",
       R"({"status_code":0,"payload":{"users":[)" + kUser + R"(,{"id":"u-9","display_name":"Moss","metadata":{}}]}})",
       suggestions, "rpc find_random_suggestions ", "true u-7/FERN7/Fern Hollow,u-9//Moss", ""},
      {"suggestions as an array", "find_random_suggestions", R"({"status_code":0,"payload":[1,2]})", suggestions,
       "rpc find_random_suggestions ", "true ", ""},
      {"suggestions without users", "find_random_suggestions", R"({"status_code":0,"payload":{"people":[]}})",
       suggestions, "rpc find_random_suggestions ", "true ", ""},
      {"suggestions refused", "find_random_suggestions", R"({"status_code":4})", suggestions,
       "rpc find_random_suggestions ", "false ", "[Nakama] find suggestions returned code=4"},
      {"suggestions call refused", "find_random_suggestions", "", suggestions, "rpc find_random_suggestions ",
       "false ", "[Nakama] find suggestions failed: "},
      {"user found", "find_user_by_tag", R"({"status_code":0,"payload":{"user":[)" + kUser + "]}}", findUser,
       R"(rpc find_user_by_tag {"tag":"FERN7"})", "true u-7/FERN7/12", ""},
      {"user list empty", "find_user_by_tag", R"({"status_code":0,"payload":{"user":[]}})", findUser,
       R"(rpc find_user_by_tag {"tag":"FERN7"})", "false none", "[Nakama] find user failed: "},
      {"user not found is not logged", "find_user_by_tag", R"({"status_code":5})", findUser,
       R"(rpc find_user_by_tag {"tag":"FERN7"})", "false none", ""},
      {"gift reply as read", "send_gift", R"({"status_code":3,"payload":{"left":1}})", sendGift,
       R"(rpc send_gift {"user_id":"u-7","gift_id":"Dreamflower_1"})", R"(3 {"left":1})", ""},
      {"gift call refused", "send_gift", "", sendGift, R"(rpc send_gift {"user_id":"u-7","gift_id":"Dreamflower_1"})",
       "-1 none", "[Nakama] send gift failed: "},
  };
}

// GoogleTest finds this by the argument's type and uses it to show the parameter; without it a
// failure would print the struct's raw bytes.
void PrintTo(const RpcCase& c, std::ostream* out) {
  *out << c.name;
}

// The server fixture already brings GoogleTest's base class, so only the parameter interface is
// added here.
class FriendRpcCatalogue : public FriendServerFixture, public ::testing::WithParamInterface<RpcCase> {};

TEST_P(FriendRpcCatalogue, SendsItsRequestAndGivesItsResult) {
  const RpcCase& c = GetParam();
  SignIn();
  if (c.reply.empty()) {
    // The fault is keyed by the function's id, so it meets this row's call and no other function.
    server.InjectFault(std::string("rpc/") + c.rpcId, GameServerModule::Refuse(500, 13));
  } else {
    Answer(c.rpcId, c.reply);
  }
  QVNakamaFriendApi api(session);
  int calls = 0;
  std::string result;
  // The callback writes to locals of this test, so the test waits for it before going on.
  c.call(api, [&](std::string got) {
    ++calls;
    result = std::move(got);
  });
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // The wait above stops at the first answer; the extra frames give a wrong second one time to
  // arrive, which the count of 1 would then reveal.
  RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result, c.result);
  // A refused call is turned away before the function sees its payload.
  EXPECT_THAT(Requests(), ElementsAre(c.reply.empty() ? std::string("POST /v2/rpc/") + c.rpcId : c.request));
  // A row without an error line demands a log with no errors at all, not merely the absence of one
  // known line.
  if (c.errorLine.empty()) {
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
  } else {
    EXPECT_TRUE(log.Contains(c.errorLine)) << testing::PrintToString(log.Errors());
  }
  if (!c.report.empty()) {
    EXPECT_THAT(reports, testing::Contains(HasSubstr(c.report)));
  }
  // No reply text, which may carry what the player typed, reaches a report.
  for (const std::string& report : reports) EXPECT_THAT(report, testing::Not(HasSubstr("name taken")));
}

INSTANTIATE_TEST_SUITE_P(Rpcs, FriendRpcCatalogue, ::testing::ValuesIn(RpcCatalogue()),
                         [](const ::testing::TestParamInfo<RpcCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "user list empty" becomes "user_list_empty". The results
                           // must also be unique: two rows whose names differ only in punctuation
                           // would collide.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

using FriendApi = FriendServerFixture;

TEST_F(FriendApi, ARefusedProfileIsReportedWithItsStatusThenAsMissingTag) {
  SignIn();
  Answer("create_profile", R"({"status_code":3,"payload":"Camp Ash"})");
  std::optional<bool> ok;
  // The API object is a temporary that is gone at the end of this statement, before the wait
  // begins. The answer still has to arrive, so the operation must not depend on the object staying
  // alive.
  QVNakamaFriendApi(session).CreateProfile("Camp Ash", "pic", [&](bool done, const std::string&) { ok = done; });
  ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  // Asserted, since both entries are read by index below. The order matters too: first the status
  // from the reply, then the general missing-tag failure.
  ASSERT_EQ(reports.size(), 2u) << testing::PrintToString(reports);
  EXPECT_THAT(reports[0], HasSubstr("create_profile returned error: status_code 3"));
  // The payload of the refusal is the camp name itself, so this shows that the reply's text stays
  // out of the report.
  EXPECT_THAT(reports[0], testing::Not(HasSubstr("Camp Ash")));
  EXPECT_EQ(reports[1], "CreateProfileFail -- [Friends] Failed to create_profile: missing tag");
}

TEST_F(FriendApi, MetadataIsReadAndAReplyWithoutOneFailsTheTask) {
  SignIn();
  Answer("get_metadata",
         R"({"status_code":0,"payload":{"gifts":{"recipients":["a","b"],"reset_timestamp":5999},)"
         R"("invite":{"rewards_claimed":1,"invites_sent":3,"reset_timestamp":86400123}}})");
  QVNakamaFriendApi api(session);
  platform::Task<QVNakamaFriendApi::Payload::Metadata> read = api.GetMetadata();
  ASSERT_TRUE(RunUntil([&] { return read.IsCompleted(); }));
  ASSERT_TRUE(read.IsCompletedSuccessfully());
  EXPECT_THAT(*read.Result().gifts.recipients, ElementsAre("a", "b"));
  // The times come through exactly as sent; at this level 5999 is not yet cut down to whole
  // seconds.
  EXPECT_EQ(read.Result().gifts.reset_timestamp, 5999);
  EXPECT_EQ(read.Result().invite.invites_sent, 3);
  EXPECT_EQ(read.Result().invite.rewards_claimed, 1);
  EXPECT_EQ(read.Result().invite.reset_timestamp, 86400123);
  EXPECT_THAT(Requests(), ElementsAre("rpc get_metadata "));

  // Three ways to have no usable metadata: no payload, gifts of the wrong JSON type, and text that
  // is not JSON.
  for (const char* reply : {R"({"status_code":0})", R"({"status_code":0,"payload":{"gifts":[]}})", "not json"}) {
    SCOPED_TRACE(reply);
    Answer("get_metadata", reply);
    platform::Task<QVNakamaFriendApi::Payload::Metadata> failed = api.GetMetadata();
    ASSERT_TRUE(RunUntil([&] { return failed.IsCompleted(); }));
    // The task faults instead of giving a default record, so a caller cannot take unreadable
    // metadata for a player with no gifts sent.
    EXPECT_TRUE(failed.IsFaulted());
  }
}

TEST_F(FriendApi, AVisitSucceedsOnlyWithStatusOne) {
  SignIn();
  QVNakamaFriendApi api(session);
  // An empty reply stands for a refused call, as in the table above. The result is read only after
  // the wait, when the task has completed.
  const auto visit = [&](const std::string& reply) {
    if (reply.empty()) {
      server.InjectFault("rpc/friend_visit", GameServerModule::Refuse(500, 13));
    } else {
      Answer("friend_visit", reply);
    }
    platform::Task<QVNakamaFriendApi::VisitResponse> task = api.VisitFriend("u-7");
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  };
  const QVNakamaFriendApi::VisitResponse visited = visit(R"({"status_code":1,"payload":{"camp":"C","dragons":"D"}})");
  EXPECT_TRUE(visited.success);
  EXPECT_EQ(visited.data.camp, "C");
  EXPECT_EQ(visited.data.dragons, "D");
  // Zero, which is success for most functions in the table, is a failure here even with a complete
  // payload. It writes no error line; only the refused call further down does.
  EXPECT_FALSE(visit(R"({"status_code":0,"payload":{"camp":"C","dragons":"D"}})").success);
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
  const QVNakamaFriendApi::VisitResponse refused = visit("");
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.data.camp, "");
  EXPECT_EQ(log.Errors().size(), 1u);
  // The key is userId here, while the gift function sends user_id; the server sees two different
  // spellings.
  EXPECT_EQ(Requests().front(), R"(rpc friend_visit {"userId":"u-7"})");
}

// The calls of the client other than functions: requests in order, and what a refusal of the
// first call gives.
TEST_F(FriendApi, ClientCallsSendTheirRequestsAndAFirstRefusalStopsTheSecond) {
  SignIn();
  QVNakamaFriendApi api(session);
  // Takes any task, because the calls below return bools, a notification page or optionals.
  const auto run = [&](auto task) {
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  };

  EXPECT_TRUE(run(api.AcceptInvitation("u-7", "n-1")));
  // The last argument chooses what happens to the sender: true blocks them, false removes the
  // friend entry. Both go by username, while accepting goes by id, and both then delete the
  // notification.
  EXPECT_TRUE(run(api.DeclineInvitation("FERN7", "n-2", true)));
  EXPECT_TRUE(run(api.DeclineInvitation("FERN7", "n-3", false)));
  EXPECT_TRUE(run(api.ConsumeNotifications(std::vector<std::string>{"n-4", "n-5"})));
  EXPECT_TRUE(run(api.RemoveFriend("u-8")));
  const QVNakamaFriendApi::NotificationResponse page = run(api.GetNotifications(20, std::string("c-1")));
  EXPECT_TRUE(page.success);
  (void)run(api.GetUsers({"u-7"}));
  (void)run(api.GetFriends());
  std::vector<std::string> answers;
  api.AddFriend("u-7", [&](bool ok) { answers.push_back("add " + Flag(ok)); });
  // Each callback call is awaited before the next one starts, so the order in the record is the
  // order of the calls.
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 1; }));
  api.BlockUser("u-7", [&](bool ok) { answers.push_back("block " + Flag(ok)); });
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
  api.UnblockUser("u-7", [&](bool ok) { answers.push_back("unblock " + Flag(ok)); });
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
  bool consumed = false;
  // This form returns a task without a value and gives its outcome through the callback, which
  // must have run by the time the task completes.
  platform::Task<void> consume = api.ConsumeNotifications({"n-6"}, [&](bool ok) { consumed = ok; });
  ASSERT_TRUE(RunUntil([&] { return consume.IsCompleted(); }));
  EXPECT_TRUE(consumed);
  EXPECT_THAT(answers, ElementsAre("add true", "block true", "unblock true"));
  // Accepting and both forms of declining take two requests each, with the notification deleted
  // second. Unblocking is sent as a DELETE on the friend route, the same kind of request as
  // removing a friend.
  EXPECT_THAT(Requests(), ElementsAre("POST /v2/friend?ids=u-7", "DELETE /v2/notification?ids=n-1",
                                      "POST /v2/friend/block?usernames=FERN7", "DELETE /v2/notification?ids=n-2",
                                      "DELETE /v2/friend?usernames=FERN7", "DELETE /v2/notification?ids=n-3",
                                      "DELETE /v2/notification?ids=n-4&ids=n-5", "DELETE /v2/friend?ids=u-8",
                                      "GET /v2/notification?cacheable_cursor=c-1&limit=20", "GET /v2/user?ids=u-7",
                                      "GET /v2/friend?limit=1000", "POST /v2/friend?ids=u-7",
                                      "POST /v2/friend/block?ids=u-7", "DELETE /v2/friend?ids=u-7",
                                      "DELETE /v2/notification?ids=n-6"));
  EXPECT_THAT(log.Errors(), testing::IsEmpty());

  // Refusals: the failure result and the operation's own failure line; no second call.
  server.Record().Clear();
  struct Refusal {
    // The route of the operation's first request, which is the one to refuse: accepting fails at
    // "friend", a blocking decline at "friend/block".
    const char* route;
    std::function<bool()> call;
    const char* line;
  };
  // The calls have different result types, so each entry reduces its own to a bool: the success
  // flag of a page, or whether an optional holds anything.
  const std::vector<Refusal> refusals{
      {"friend", [&] { return run(api.AcceptInvitation("u-7", "n-1")); }, "[Nakama] accept invitation failed: "},
      {"friend/block", [&] { return run(api.DeclineInvitation("FERN7", "n-2", true)); },
       "[Nakama] decline invitation failed: "},
      {"notification", [&] { return run(api.ConsumeNotifications(std::vector<std::string>{"n-4"})); },
       "[Nakama] consume notification failed: "},
      {"friend", [&] { return run(api.RemoveFriend("u-8")); }, "[Nakama] remove friend failed: "},
      {"notification", [&] { return run(api.GetNotifications(20, std::nullopt)).success; },
       "[Nakama] get notifications failed: "},
      {"user", [&] { return run(api.GetUsers({"u-7"})).has_value(); }, "[Nakama] get user failed: "},
      {"friend", [&] { return run(api.GetFriends()).has_value(); }, "[Nakama] get friends failed: "},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.line);
    // Cleared for each operation, so that the count of 1 below belongs to this one alone.
    log.Clear();
    server.InjectFault(refusal.route, GameServerModule::Refuse(500, 13));
    EXPECT_FALSE(refusal.call());
    EXPECT_EQ(log.Count(refusal.line), 1);
  }
  // If accepting and declining went on after their refused first request, each would add a
  // notification delete and the count would be 3.
  int notificationDeletes = 0;
  for (const std::string& line : Requests()) notificationDeletes += line.starts_with("DELETE /v2/notification") ? 1 : 0;
  EXPECT_EQ(notificationDeletes, 1);  // only the consume call itself, refused
}

TEST_F(FriendApi, CallbackFriendEditsAnswerFalseWithTheirLine) {
  SignIn();
  QVNakamaFriendApi api(session);
  struct Edit {
    const char* route;
    std::function<void(QVNakamaFriendApi::OkCallback)> call;
    const char* line;
  };
  // Unblocking is refused on the "friend" route like adding, because it is sent as a friend
  // delete; the expected line is what tells the two apart.
  const std::vector<Edit> edits{
      {"friend", [&](auto cb) { api.AddFriend("u-7", cb); }, "[Nakama] add friend failed: "},
      {"friend/block", [&](auto cb) { api.BlockUser("u-7", cb); }, "[Nakama] block user failed: "},
      {"friend", [&](auto cb) { api.UnblockUser("u-7", cb); }, "[Nakama] unblock user failed: "},
      {"notification", [&](auto cb) { (void)api.ConsumeNotifications({"n-1"}, cb); }, "[Nakama] consume gifts failed: "},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.line);
    log.Clear();
    server.InjectFault(edit.route, GameServerModule::Refuse(500, 13));
    std::vector<bool> answers;
    edit.call([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // Exactly one answer: the failure is passed on as false and the callback is not called a
    // second time.
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_EQ(log.Count(edit.line), 1);
  }
}

TEST_F(FriendApi, ACallbackThatThrowsIsCalledOnce) {
  SignIn();
  Answer("claim_social_reward", R"({"status_code":0})");
  QVNakamaFriendApi api(session);
  std::vector<bool> answers;
  // The exception belongs to the callback, not to the call. If it were handled as a failed
  // request, the same callback would be called again with false.
  api.ClaimSocialReward([&](bool ok) {
    answers.push_back(ok);
    throw std::runtime_error("screen gone");
  });
  // The same check for a client call, since the first one went through a server function.
  api.AddFriend("u-7", [&](bool ok) {
    answers.push_back(ok);
    throw std::runtime_error("screen gone");
  });
  ASSERT_TRUE(RunUntil([&] { return answers.size() >= 2; }));
  // Gives a wrong repeat call time to show up before the answers are compared.
  RunFrames(10);
  EXPECT_THAT(answers, ElementsAre(true, true));
  // Both exceptions are logged, but neither as a failed operation, which the next line checks by
  // finding no "failed: " text.
  EXPECT_EQ(log.Count("screen gone"), 2);
  EXPECT_EQ(log.Count("failed: "), 0);
}

// There is no sign-in here. Each operation still has to answer, with false or with the gift call's
// -1, and the empty record at the end shows that they failed before anything was sent.
TEST_F(FriendApi, WithoutASessionEveryOperationFails) {
  QVNakamaFriendApi api(session);
  std::vector<std::string> answers;
  api.UpdateStats({}, [&](bool ok) { answers.push_back(Flag(ok)); });
  api.FindUser("X", [&](bool ok, const std::shared_ptr<QVUserModel>&) { answers.push_back(Flag(ok)); });
  api.SendGift("u", "g", [&](const RpcResponse& reply) { answers.push_back(std::to_string(reply.status_code)); });
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
  EXPECT_THAT(answers, ElementsAre("false", "false", "-1"));
  platform::Task<bool> removed = api.RemoveFriend("u");
  ASSERT_TRUE(RunUntil([&] { return removed.IsCompleted(); }));
  EXPECT_FALSE(removed.Result());
  EXPECT_TRUE(server.Record().Entries().empty());
}

TEST(FriendApiRecords, UserMetadataAndUsersReadLenientlyAndRecordsWriteInDeclarationOrder) {
  // This test has no fixture, so it makes its own engine and log capture.
  platform::Engine engine;
  testing_support::LogCapture log;
  using Payload = QVNakamaFriendApi::Payload;
  // The key "TAG" still fills tag, so case does not matter; the unknown "extra" is ignored, and a
  // key that is absent, such as best_level, leaves an empty text without an error line.
  const Payload::UserMetadata read =
      Payload::UserMetadata::ParsedMetadata(R"({"TAG":"T1","dragon_power":9,"disabled":true,"extra":1})");
  EXPECT_EQ(read.tag, "T1");
  EXPECT_EQ(read.dragon_power, 9);
  EXPECT_TRUE(read.disabled);
  EXPECT_EQ(read.best_level, "");
  EXPECT_THAT(log.Errors(), testing::IsEmpty());

  // Text that cannot be parsed gives a record of defaults and one error line that quotes the text,
  // not an exception.
  const Payload::UserMetadata broken = Payload::UserMetadata::ParsedMetadata("tag=T1");
  EXPECT_EQ(broken.tag, "");
  EXPECT_EQ(broken.dragon_power, 0);
  EXPECT_THAT(log.Errors(), ElementsAre("[Nakama] failed to parse UserMetadata: tag=T1"));

  platform::nakama::User user;
  user.Id = "u-1";
  user.DisplayName = "Ash Camp";
  user.AvatarUrl = "pic_9";
  // The keys are deliberately in another order than the record's, and some are left out. The
  // output below follows the record's own order and writes the absent ones with defaults, such as
  // dragon_power 0 and muted false.
  user.Metadata = R"({"tag":"ASH","nimbrel_id":"nb-1","best_level":"L9","score":7,"stars":3,"dragons_discovered":2})";
  const Payload::User converted = Payload::User::ConvertFromIApiUser(user);
  EXPECT_EQ(platform::DumpJson(OrderedJson(converted)),
            R"({"id":"u-1","display_name":"Ash Camp","avatar_url":"pic_9","metadata":{"tag":"ASH","best_level":"L9",)"
            R"("nimbrel_id":"nb-1","dragon_power":0,"dragons_discovered":2,"score":7,"stars":3,"disabled":false,)"
            R"("muted":false}})");
  EXPECT_EQ(platform::DumpJson(OrderedJson(QVNakamaFriendApi::Request::UpdateInfo{"a", "b"})),
            R"({"display_name":"a","avatar_url":"b"})");
}

}  // namespace
}  // namespace ashvale
