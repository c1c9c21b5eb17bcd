/*
 * Runs the game-server client over real HTTP against a loopback server and checks sessions,
 * accounts, functions, friends, notifications and failures. The fixture starts the server first
 * and then builds the client on its port. Calls return tasks that finish while the engine is
 * advanced, so the helpers step frames until a task is done and then turn it into a result, a pair
 * of refusal statuses or a single status. The last two tests do without the fixture: one reads
 * tokens only, the other makes a call while no engine exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "GameServerModule.h"
#include "WebTestServer.h"
#include "platform/async/Task.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaClient.h"

namespace {

using loopback::GameServerModule;
using platform::nakama::ApiError;
using platform::nakama::Client;
using platform::nakama::FriendState;
using platform::nakama::NakamaException;
using platform::nakama::Session;
using web_test::PollUntil;

constexpr const char* kServerKey = "QbTrWmXkPzHsDuGn";

// The loopback game server on a free port, and a client of it on a running engine.
class NakamaClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose, so the client can be built only after this call, when Port()
    // has its real value.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    client = MakeClient();
  }

  Client MakeClient() const { return Client(kServerKey, "http", "127.0.0.1", server.Port()); }

  // Steps the engine by one frame of 0.016 on each poll until the task ends. A time-out is
  // recorded as a failure, and the ASSERT leaves this helper only, not the calling test.
  template <class T>
  void Finish(const platform::Task<T>& task) {
    ASSERT_TRUE(PollUntil([&] {
      engine.Advance(0.016);
      return task.IsCompleted();
    })) << "the call did not finish";
  }

  // Gives the task's result. A failed call is recorded with its message and yields a
  // default-constructed T, so the test goes on and T needs a default constructor; a void task
  // yields nothing.
  template <class T>
  T Await(const platform::Task<T>& task) {
    Finish(task);
    if (task.IsFaulted()) {
      try {
        std::rethrow_exception(task.Exceptions().front());
      } catch (const std::exception& error) {
        ADD_FAILURE() << "the call failed: " << error.what();
      }
      if constexpr (!std::is_void_v<T>) return T{};
      else return;
    }
    if constexpr (!std::is_void_v<T>) return task.Result();
  }

  Session SignIn(const std::string& deviceId, const std::optional<std::string>& username = {}) {
    return Await(client.AuthenticateDeviceAsync(deviceId, username));
  }

  // The HTTP and gRPC status of a failed call; {-1, -1} when it did not fail with an ApiError.
  template <class T>
  std::pair<long, int> Refusal(const platform::Task<T>& task) {
    // A success and a failure of another type both give {-1, -1}, which no expected pair uses, so
    // either one shows up as a mismatch in the caller.
    Finish(task);
    if (!task.IsFaulted()) return {-1, -1};
    try {
      std::rethrow_exception(task.Exceptions().front());
    } catch (const ApiError& error) {
      return {error.HttpStatus(), error.GrpcStatus()};
    } catch (...) {
    }
    return {-1, -1};
  }

  // The status of a call that failed without a refusal (a NakamaException that is no ApiError).
  template <class T>
  long Unusable(const platform::Task<T>& task) {
    // Gives -1 for a success or a foreign exception and -2 for a refusal, so neither can be
    // mistaken for the expected 0 or 200. The ApiError handler has to stand before the
    // NakamaException one, because handlers are tried in order and the wider type would take both.
    Finish(task);
    if (!task.IsFaulted()) return -1;
    try {
      std::rethrow_exception(task.Exceptions().front());
    } catch (const ApiError&) {
      return -2;
    } catch (const NakamaException& error) {
      // The injected answers use "oops" as their body, so finding it in the message would mean
      // that the server's text leaked into the error.
      EXPECT_EQ(std::string(error.what()).find("oops"), std::string::npos) << error.what();
      return error.StatusCode();
    } catch (...) {
    }
    return -1;
  }

  GameServerModule server{GameServerModule::Options{kServerKey, {}, 7200}};
  platform::Engine engine;
  // Holds port 0 only until SetUp replaces it; the server has no port while the members are being
  // built.
  Client client{kServerKey, "http", "127.0.0.1", 0};
};

TEST_F(NakamaClientTest, DeviceSessionCarriesTheTokensClaimsAndServesTheAccountAndFunctions) {
  const Session first = SignIn("device-0001", "player");
  EXPECT_TRUE(first.Created);
  EXPECT_EQ(first.Username, "player");
  EXPECT_EQ(first.UserId, server.UserIdOfDevice("device-0001"));
  EXPECT_FALSE(first.RefreshToken.empty());
  const double now = engine.clock().UtcNowSeconds();
  EXPECT_FALSE(first.IsExpired(now));
  // The server was set up with 7200 and the token was issued before `now` was read, so 7201
  // seconds later it has run out.
  EXPECT_TRUE(first.IsExpired(now + 7201));

  // The same device id without a username finds the existing account: Created is false and the
  // user id stays the same.
  const Session again = SignIn("device-0001");
  EXPECT_FALSE(again.Created);
  EXPECT_EQ(again.UserId, first.UserId);

  const platform::nakama::Account account = Await(client.GetAccountAsync(again));
  EXPECT_EQ(account.user.Id, first.UserId);
  EXPECT_EQ(account.user.Username, "player");
  EXPECT_EQ(account.Devices.size(), 1u);
  // The text form may show the user id, but not the device id that serves as a sign-in credential.
  const std::string text = platform::nakama::ToString(account);
  EXPECT_THAT(text, testing::HasSubstr(first.UserId));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("device-0001")));

  server.SetRpc("echo", [](const GameServerModule::RpcCall& call) {
    return GameServerModule::Reply("got " + call.payload + " from " + call.userId);
  });
  const platform::nakama::RpcResult rpc = Await(client.RpcAsync(again, "echo", R"({"nimbrel_id":"abc"})"));
  EXPECT_EQ(rpc.Id, "echo");
  EXPECT_EQ(rpc.Payload, std::string(R"(got {"nimbrel_id":"abc"} from )") + first.UserId);
  // With no payload the function sees an empty string, which leaves two spaces in a row between
  // "got" and "from".
  EXPECT_EQ(Await(client.RpcAsync(again, "echo")).Payload, "got  from " + first.UserId);
  // This test registers only "echo", so the answer to "is_child" comes from the server module
  // itself, while an id it does not know is refused with 404 and gRPC code 5.
  EXPECT_EQ(Await(client.RpcAsync(again, "is_child")).Payload, R"({"status_code":-3})");
  EXPECT_EQ(Refusal(client.RpcAsync(again, "missing", "{}")), std::make_pair(404L, 5));

  // The record names the calls and hashes the secrets.
  for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
    const std::string line = loopback::RequestRecord::Line(entry);
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("device-0001")));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr(first.AuthToken)));
  }
  // The two are the sign-ins of `first` and `again`; the account and function calls go to other
  // paths.
  EXPECT_EQ(server.Record().Count("/v2/account/authenticate/device"), 2);
}

TEST_F(NakamaClientTest, CustomSessionsLinksAndUsers) {
  const Session one = Await(client.AuthenticateCustomAsync("custom-one", std::string("one")));
  const Session two = Await(client.AuthenticateCustomAsync("custom-two", std::string("two")));
  EXPECT_TRUE(one.Created);
  EXPECT_NE(one.UserId, two.UserId);
  // With create off, an unknown id is refused instead of getting a new account.
  EXPECT_EQ(Refusal(client.AuthenticateCustomAsync("custom-new", {}, /*create=*/false)), std::make_pair(404L, 5));

  Await(client.LinkCustomAsync(one, "custom-one-more"));
  // Create is off here, so this sign-in can succeed only because the link above attached the id to
  // an existing user.
  EXPECT_EQ(Await(client.AuthenticateCustomAsync("custom-one-more", {}, false)).UserId, one.UserId);
  // An id belongs to one user at a time: it is already linked to `one`, so `two` gets a conflict,
  // 409 with code 6. The Facebook token below follows the same rule.
  EXPECT_EQ(Refusal(client.LinkCustomAsync(two, "custom-one-more")), std::make_pair(409L, 6));

  Await(client.LinkFacebookAsync(one, "fb-access-token", true));
  EXPECT_EQ(Refusal(client.LinkFacebookAsync(two, "fb-access-token")), std::make_pair(409L, 6));
  // The server assigns the Facebook id, so it is read back from the account before it can be used
  // for a lookup.
  const std::string facebookId = Await(client.GetAccountAsync(one)).user.FacebookId;
  ASSERT_FALSE(facebookId.empty());

  // One user is asked for by id and the other by username in a single call; the checks below
  // expect the id match first.
  const platform::nakama::Users byId = Await(client.GetUsersAsync(two, {one.UserId}, {"two"}));
  ASSERT_EQ(byId.users.size(), 2u);
  EXPECT_EQ(byId.users[0].Username, "one");
  EXPECT_EQ(byId.users[1].Id, two.UserId);
  const platform::nakama::Users byFacebook = Await(client.GetUsersAsync(two, {}, {}, {facebookId}));
  ASSERT_EQ(byFacebook.users.size(), 1u);
  EXPECT_EQ(byFacebook.users[0].Id, one.UserId);
}

TEST_F(NakamaClientTest, FriendsAreInvitedAcceptedDeletedAndBlocked) {
  const Session ann = SignIn("device-ann-01", "ann");
  const Session bob = SignIn("device-bob-01", "bob");
  // Reduces a player's friend list to pairs of username and state, so one comparison checks the
  // entries, their states and that there are no extra ones.
  const auto stateOf = [&](const Session& who) {
    const platform::nakama::FriendList list = Await(client.ListFriendsAsync(who));
    std::vector<std::pair<std::string, FriendState>> out;
    for (const auto& entry : list.Friends) out.emplace_back(entry.user.Username, entry.State);
    return out;
  };
  using Edges = std::vector<std::pair<std::string, FriendState>>;

  Await(client.AddFriendsAsync(ann, {}, {"bob"}));
  EXPECT_EQ(stateOf(ann), (Edges{{"bob", FriendState::InviteSent}}));
  EXPECT_EQ(stateOf(bob), (Edges{{"ann", FriendState::InviteReceived}}));
  EXPECT_TRUE(Await(client.ListFriendsAsync(bob, FriendState::Friend)).Friends.empty());

  // Adding someone whose invite is waiting accepts it: both sides move from InviteSent and
  // InviteReceived to Friend.
  Await(client.AddFriendsAsync(bob, {ann.UserId}));
  EXPECT_EQ(stateOf(ann), (Edges{{"bob", FriendState::Friend}}));
  EXPECT_EQ(Await(client.ListFriendsAsync(bob, FriendState::Friend, 10)).Friends.size(), 1u);

  // One side's delete removes the relation from both lists.
  Await(client.DeleteFriendsAsync(ann, {bob.UserId}));
  EXPECT_TRUE(stateOf(ann).empty());
  EXPECT_TRUE(stateOf(bob).empty());

  Await(client.BlockFriendsAsync(bob, {}, {"ann"}));
  EXPECT_EQ(stateOf(bob), (Edges{{"ann", FriendState::Blocked}}));
  Await(client.AddFriendsAsync(ann, {bob.UserId}));  // a blocked player's invite goes nowhere
  // Await would have recorded a refusal, so the invite was answered as a success and still left no
  // entry on ann's list.
  EXPECT_TRUE(stateOf(ann).empty());
  // Naming nobody, neither by id nor by username, is a bad request.
  EXPECT_EQ(Refusal(client.AddFriendsAsync(ann, {})), std::make_pair(400L, 3));
}

GameServerModule::PushedNotification Pushed(int code, bool persistent) {
  GameServerModule::PushedNotification n;
  n.subject = "subject";
  n.content = R"({"n":1})";
  n.code = code;
  n.persistent = persistent;
  return n;
}

TEST_F(NakamaClientTest, NotificationsPageByCacheableCursorAndAreDeleted) {
  const Session me = SignIn("device-0002");
  // Three notifications are stored and a fourth, with code 1, is pushed as not persistent. The
  // fourth must not turn up in the lists below.
  for (int code : {10, -2, 1002}) server.Notify(me.UserId, Pushed(code, true));
  server.Notify(me.UserId, Pushed(1, false));

  // With a limit of 2 the first page holds codes 10 and -2. Its cursor leads to a page with 1002
  // alone, and that page's cursor leads to an empty one.
  const platform::nakama::NotificationList first = Await(client.ListNotificationsAsync(me, 2));
  ASSERT_EQ(first.Notifications.size(), 2u);
  EXPECT_EQ(first.Notifications[0].Code, 10);
  EXPECT_EQ(first.Notifications[1].Code, -2);
  EXPECT_EQ(first.Notifications[0].Content, R"({"n":1})");
  EXPECT_TRUE(first.Notifications[0].Persistent);

  const platform::nakama::NotificationList rest = Await(client.ListNotificationsAsync(me, 2, first.CacheableCursor));
  ASSERT_EQ(rest.Notifications.size(), 1u);
  EXPECT_EQ(rest.Notifications[0].Code, 1002);
  EXPECT_TRUE(Await(client.ListNotificationsAsync(me, 2, rest.CacheableCursor)).Notifications.empty());

  // Deletes one entry from each page, 10 and 1002, which leaves only -2.
  Await(client.DeleteNotificationsAsync(me, {first.Notifications[0].Id, rest.Notifications[0].Id}));
  const platform::nakama::NotificationList left = Await(client.ListNotificationsAsync(me));
  ASSERT_EQ(left.Notifications.size(), 1u);
  EXPECT_EQ(left.Notifications[0].Code, -2);
}

TEST_F(NakamaClientTest, RefusalsCarryTheirStatusesAndUnusableAnswersFailWithoutTheirBody) {
  const Session me = SignIn("device-0003");
  // The temporary client lives until the end of the whole expression, so it outlasts the wait
  // inside Refusal. The device id is already known, which leaves the wrong key as the only reason
  // for the 401.
  EXPECT_EQ(Refusal(Client("WrongKey", "http", "127.0.0.1", server.Port()).AuthenticateDeviceAsync("device-0003")),
            std::make_pair(401L, 16));
  EXPECT_EQ(Refusal(client.AuthenticateDeviceAsync("short")), std::make_pair(400L, 3));

  struct RefusalCase {
    const char* name;
    GameServerModule::Fault fault;
    std::pair<long, int> expected;
  };
  // Refuse puts a gRPC code in the answer. The Answer rows carry none, so the client has to derive
  // it from the HTTP status: 403 gives 7 and 401 gives 16.
  const RefusalCase refusals[] = {
      {"gRPC code in the body", GameServerModule::Refuse(500, 13), {500, 13}},
      {"unauthenticated", GameServerModule::Refuse(401, 16), {401, 16}},
      {"not found", GameServerModule::Refuse(404, 5), {404, 5}},
      {"no JSON body: the code the HTTP status stands for", GameServerModule::Answer("oops", 403), {403, 7}},
      {"empty body", GameServerModule::Answer("", 401), {401, 16}},
  };
  for (const RefusalCase& c : refusals) {
    SCOPED_TRACE(c.name);
    // The fault is set just before the call it is meant for, so each case meets its own.
    server.InjectFault("account", c.fault);
    EXPECT_EQ(Refusal(client.GetAccountAsync(me)), c.expected);
  }

  struct UnusableCase {
    const char* name;
    GameServerModule::Fault fault;
    long expected;
  };
  // This is well-formed JSON of 200 characters with 100 nested arrays, so it is not a syntax error
  // that makes it unusable.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Expects 200 where an answer arrived whole but could not be used, and 0 where none was taken in
  // full. The oversized row is kMaxAnswerBytes letters plus two quotes, two bytes over the cap.
  const UnusableCase unusable[] = {
      {"empty answer", GameServerModule::Answer(""), 200},
      {"not JSON", GameServerModule::Answer("oops"), 200},
      {"not an object", GameServerModule::Answer("[1]"), 200},
      {"nested too deep", GameServerModule::Answer(deep), 200},
      {"larger than the cap", GameServerModule::Answer("\"" + std::string(Client::kMaxAnswerBytes, 'x') + "\""), 0},
      {"dropped connection", GameServerModule::Drop(), 0},
  };
  for (const UnusableCase& c : unusable) {
    SCOPED_TRACE(c.name);
    server.InjectFault("account", c.fault);
    EXPECT_EQ(Unusable(client.GetAccountAsync(me)), c.expected);
  }

  // The session object is unchanged and has not expired; only the server stops accepting its
  // token.
  server.RevokeAllTokens();
  EXPECT_EQ(Refusal(client.GetAccountAsync(me)), std::make_pair(401L, 16));
}

TEST_F(NakamaClientTest, RefusesBadInputBeforeSendingAnything) {
  const Session session = SignIn("device-0004");
  // The sign-in above was recorded too, so the record is emptied to let the last check count only
  // the calls below.
  server.Record().Clear();
  struct Case {
    const char* name;
    Client client;
    Session session;
    std::string rpcId;
  };
  const Case cases[] = {
      {"function id with a path", MakeClient(), session, "../account"},
      {"function id with a query", MakeClient(), session, "echo?x=1"},
      {"empty function id", MakeClient(), session, ""},
      {"no session token", MakeClient(), Session{}, "echo"},
      {"host with a path", Client("k", "http", "127.0.0.1/evil", server.Port()), session, "echo"},
      {"host with credentials", Client("k", "http", "user@127.0.0.1", server.Port()), session, "echo"},
      {"plain http to another machine", Client("k", "http", "game.example", server.Port()), session, "echo"},
      {"plain http to a look-alike", Client("k", "http", "127.0.0.1.example", server.Port()), session, "echo"},
      {"port out of range", Client("k", "http", "127.0.0.1", 70000), session, "echo"},
      {"scheme other than http(s)", Client("k", "file", "127.0.0.1", server.Port()), session, "echo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = c.client.RpcAsync(c.session, c.rpcId, "{}");
    EXPECT_TRUE(task.IsFaulted());  // at once, without a frame
    // Status 0 means that no HTTP answer was involved; a refusal by the server would give -2 here.
    EXPECT_EQ(Unusable(task), 0);
  }
  EXPECT_TRUE(server.Record().Entries().empty()) << "a refused call reached the server";
}

TEST(NakamaSessionTest, RestoresOnlyTokensWhoseClaimsRead) {
  using platform::nakama::Base64UrlEncode;
  const std::string header = Base64UrlEncode(R"({"alg":"HS256"})");
  // Builds the three dot-separated parts of a token around the given claims. The last part is a
  // fixed text, as the cases differ in their claims and not in their signature.
  const auto token = [&](const std::string& claims) { return header + "." + Base64UrlEncode(claims) + ".sig"; };
  const std::optional<Session> good =
      Session::Restore(token(R"({"uid":"u-1","usn":"ann","exp":1700000000,"vrs":{"k":"v"}})"));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->UserId, "u-1");
  EXPECT_EQ(good->Username, "ann");
  EXPECT_EQ(good->ExpireTime, 1700000000);
  EXPECT_EQ(good->Vars.at("k"), "v");
  // The expiry second itself counts as expired; one second earlier, at 1699999999, the session
  // still holds.
  EXPECT_TRUE(good->IsExpired(1700000000));
  EXPECT_FALSE(good->IsExpired(1699999999));

  // The rows cover a wrong number of parts, a part that is not base64url, claims that are not
  // JSON, a missing and an empty uid, an expiry given as a string, and nesting 20 levels deep.
  const std::string bad[] = {
      "",
      "not-a-token",
      header + "." + Base64UrlEncode(R"({"uid":"u","exp":1})"),  // two parts
      header + ".%%%.sig",
      token("not json"),
      token(R"({"exp":1})"),
      token(R"({"uid":"","exp":1})"),
      token(R"({"uid":"u","exp":"1"})"),
      token(std::string(20, '[') + std::string(20, ']')),
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Session::Restore(text));
  }
}

// No Engine is created here, so nothing would step the call to its end; it has to come back
// already failed instead of staying pending. The token is filled in so that its absence is not
// what fails the call.
TEST(NakamaClientWithoutEngineTest, FailsAtOnceWhenNothingWouldPollTheCall) {
  const Client client("k", "http", "127.0.0.1", 1);
  Session session;
  session.AuthToken = "tok";
  auto task = client.RpcAsync(session, "echo", "{}");
  ASSERT_TRUE(task.IsFaulted());
  try {
    std::rethrow_exception(task.Exceptions().front());
  } catch (const NakamaException& error) {
    EXPECT_NE(std::string(error.what()).find("no engine"), std::string::npos) << error.what();
  }
}

}  // namespace
