/*
 * Checks how the Nakama session object signs in, keeps and renews its session, sends calls and
 * reads replies, by running it against a game server on the loopback address. The server records
 * the requests and can be told to refuse or to give a set answer, and the tests compare its counts
 * with the token kept in the engine's credentials. Tasks are waited for through Await, which keeps
 * the engine advancing. Several session objects share one engine, which imitates later runs of the
 * app. The last test needs none of this and checks how server addresses are parsed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GameServerModule.h"
#include "app/IUserService.h"
#include "app/QVNakamaSessionApi.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaSession.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing_support::LogCapture;

// The first test searches the log and both records for this value, and no line may contain it.
constexpr const char* kDeviceId = "device-sess-0001";
// The name under which the token is stored, not a token itself.
constexpr const char* kToken = QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN;

// Supplies the id that a sign-in registers with the server. It takes the id as given, so a test
// can also pass one that must be refused.
class FixedUserService final : public AbstractService, public IUserService {
 public:
  explicit FixedUserService(std::string id) : m_id(std::move(id)) {}
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return m_id; }
  bool IsFirstInstall() const override { return false; }

 private:
  std::string m_id;
};

// The default 0 is also what a reply without a readable payload yields, so the reply rows use
// other numbers for data that was read.
struct Payload {
  int gems = 0;
};
// Found by argument-dependent lookup, so it must stay in the namespace of Payload. A missing key
// or a payload that is no object makes at() throw.
void from_json(const nlohmann::json& json, Payload& payload) {
  payload.gems = json.at("gems").get<int>();
}

// The session object against the loopback game server, with an engine for its preferences, device
// id and reachability, and the recorded lines captured.
class SessionApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port. MakeSession reads server.Port() and so has to come
    // after the start.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = kDeviceId;
    // The sink is set on the class and captures this fixture, so TearDown has to remove it before
    // the mutex and the list are destroyed.
    QVNakamaSessionApi::SetRecordSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      recorded.push_back(line);
    });
    session = MakeSession();
  }
  void TearDown() override {
    QVNakamaSessionApi::SetRecordSink(nullptr);
    ServiceLocator::Instance().Destroy();
  }

  // Each object starts without a session and finds only what the engine has stored, like the app
  // after a restart. All of them count into the same authenticated field.
  std::shared_ptr<QVNakamaSessionApi> MakeSession() {
    auto made = std::make_shared<QVNakamaSessionApi>(QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    made->AddOnAuthenticate(QVNakamaSessionApi::SessionHandler([this](QVNakamaSessionApi&) { ++authenticated; }));
    return made;
  }

  // Puts a user service into the process-wide locator. A test that wants another id destroys the
  // locator first.
  void RegisterUser(const std::string& id) {
    ServiceBatch batch;
    batch.Add<IUserService>(std::make_shared<FixedUserService>(id));
    ServiceLocator::Instance().LoadServices(batch);
  }

  // Advances the engine by 0.016 seconds per poll, about one frame at 60 per second, until the
  // task completes. Tests that expect a fault poll by hand instead, because they need the task's
  // state and not its result.
  template <class T>
  T Await(const platform::Task<T>& task) {
    EXPECT_TRUE(web_test::PollUntil([&] {
      engine.Advance(0.016);
      return task.IsCompleted();
    }));
    return task.Result();
  }

  // Counted on the server's side, so a restored session shows as no change here.
  int DeviceAuths() { return server.Record().Count("/v2/account/authenticate/device"); }
  std::string StoredToken() { return engine.credentials().GetString(kToken); }
  // Compares whole lines, not parts of them. The lock is the one the sink takes, so a line added
  // meanwhile cannot disturb the search.
  bool Recorded(const std::string& line) {
    std::lock_guard lock(mutex);
    return std::find(recorded.begin(), recorded.end(), line) != recorded.end();
  }

  // The key is the same as in MakeSession's profile. 7200 is the token lifetime in seconds, which
  // the refresh test builds on.
  GameServerModule server{GameServerModule::Options{"key", {}, 7200}};
  platform::Engine engine;
  std::shared_ptr<QVNakamaSessionApi> session;
  std::mutex mutex;
  std::vector<std::string> recorded;
  int authenticated = 0;
};

TEST_F(SessionApiTest, TwoCallersShareOneAttemptThatSignsInRegistersTheIdAndStoresTheToken) {
  RegisterUser("nimbrel-7");
  LogCapture log;
  auto first = session->Authenticate();
  // The first attempt has not been awaited yet, so this call joins it: two tasks, but one device
  // request and one event.
  auto second = session->Authenticate();
  EXPECT_EQ(Await(first), RpcResponseCode::Success);
  EXPECT_EQ(Await(second), RpcResponseCode::Success);
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_EQ(authenticated, 1);
  EXPECT_TRUE(session->isAuthenticated());
  EXPECT_EQ(server.NimbrelIdOf(session->account()->user.Id), "nimbrel-7");
  EXPECT_EQ(StoredToken(), session->session()->AuthToken);
  EXPECT_TRUE(Recorded("New session"));

  // A call after the attempt ended starts a new one, which restores nothing (a session is current).
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  EXPECT_EQ(DeviceAuths(), 1);
  // The event is raised for each successful attempt, not for each new session, so it goes from 1
  // to 2 without another device request.
  EXPECT_EQ(authenticated, 2);

  // No line holds the token or the device id: not the log, not the record, not the server's record.
  const std::string token = StoredToken();
  std::vector<std::string> lines = recorded;
  for (const auto& entry : log.Entries()) lines.push_back(entry.message);
  for (const auto& entry : server.Record().Entries()) lines.push_back(loopback::RequestRecord::Line(entry));
  for (const std::string& line : lines) {
    EXPECT_THAT(line, testing::Not(testing::HasSubstr(token)));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr(kDeviceId)));
  }
  // Shows that an account line was really written, so the search above did not pass merely because
  // there was nothing to find.
  EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                          [](const std::string& line) { return line.starts_with("Nakama Account: Account(user_id="); }));
}

TEST_F(SessionApiTest, TheStoredTokenIsRestoredUnlessExpiredOrUnreadable) {
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  const std::string token = StoredToken();

  // A second run: a new object restores the stored token and authenticates no device.
  auto rerun = MakeSession();
  EXPECT_EQ(Await(rerun->Authenticate()), RpcResponseCode::Success);
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_TRUE(Recorded("Session restored"));

  struct Case {
    const char* name;
    std::string stored;
  };
  // With this header the first row is a token that can be decoded but is long expired: exp 1000
  // lies 1000 seconds after the start of 1970. The second row has no dots and cannot be split into
  // parts at all.
  const std::string header = platform::nakama::Base64UrlEncode(R"({"alg":"HS256"})");
  const Case cases[] = {
      {"expired", header + "." + platform::nakama::Base64UrlEncode(R"({"uid":"u","exp":1000})") + ".sig"},
      {"unreadable", "garbage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.credentials().SetString(kToken, c.stored);
    // Taken anew in each row, because every row adds one device request.
    const int before = DeviceAuths();
    auto fresh = MakeSession();
    EXPECT_EQ(Await(fresh->Authenticate()), RpcResponseCode::Success);
    EXPECT_EQ(DeviceAuths(), before + 1);
    EXPECT_NE(StoredToken(), c.stored);
    // The same device leads to the same user, so replacing a bad token does not cost the player
    // the account.
    EXPECT_EQ(fresh->session()->UserId, session->session()->UserId);
  }
}

TEST_F(SessionApiTest, AnUnauthenticatedAccountFetchDeletesTheTokenAndTheNextCallAuthenticatesTheDevice) {
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  auto rerun = MakeSession();
  // The new object restores the stored token, and the refusal hits the account fetch after it. No
  // device request is made, so the count stays at 1.
  server.InjectFault("account", GameServerModule::Refuse(401, 16));
  EXPECT_EQ(Await(rerun->Authenticate()), RpcResponseCode::NotAuthenticated);
  EXPECT_FALSE(engine.credentials().HasKey(kToken));
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_TRUE(Recorded("[Nakama] invalidate session.  (session is not null)"));

  // The fault covered one request and the token is gone, so the same object now signs in by device
  // and the count becomes 2.
  EXPECT_EQ(Await(rerun->Authenticate()), RpcResponseCode::Success);
  EXPECT_EQ(DeviceAuths(), 2);

  // Another refusal is reported too and gives up the session the same way.
  server.InjectFault("account", GameServerModule::Refuse(500, 13));
  // The temporary session object lives until the whole statement ends, so it outlasts the wait.
  EXPECT_EQ(Await(MakeSession()->Authenticate()), RpcResponseCode::NotAuthenticated);
  EXPECT_FALSE(engine.credentials().HasKey(kToken));
}

TEST_F(SessionApiTest, NoNetworkKeepsTheSessionAndMakesNoCall) {
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  const std::string token = StoredToken();
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  auto offline = MakeSession();
  // The sign-in above has filled the record. Emptied here, it can show that the offline object
  // sends nothing.
  server.Record().Clear();
  // Being offline comes back as a response code, not as a faulted task, and the stored token is
  // kept for later use.
  const auto reply = Await(QVNakamaSessionApi::SendRpcAsync<Payload>(offline, "anything", nlohmann::json::object()));
  EXPECT_EQ(reply.ResponseCode, RpcResponseCode::NetworkNotReachable);
  EXPECT_TRUE(server.Record().Entries().empty());
  EXPECT_EQ(StoredToken(), token);

  // Without a stored token the device is tried first, and a failure there gives NotAuthenticated.
  engine.credentials().DeleteKey(kToken);
  server.InjectFault("authenticate/device", GameServerModule::Refuse(503, 14));
  EXPECT_EQ(Await(MakeSession()->Authenticate()), RpcResponseCode::NotAuthenticated);
}

TEST_F(SessionApiTest, AnIdTheServerDoesNotTakeFailsTheSignIn) {
  struct Case {
    const char* name;
    std::string userId;
    std::optional<GameServerModule::Fault> fault;
  };
  // The first row injects no fault, as the id alone is enough to fail. In the third the server
  // does answer, but the payload "x" is no envelope, so an answer by itself does not count as a
  // registration.
  const Case cases[] = {
      {"empty user id", "", std::nullopt},
      {"refused registration", "nimbrel-1", GameServerModule::Refuse(500, 13)},
      {"answer not an envelope", "nimbrel-1", GameServerModule::Answer(R"({"id":"set_nimbrel_id","payload":"x"})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the user service of the previous row, so that the id registered next is the one in
    // use.
    ServiceLocator::Instance().Destroy();
    RegisterUser(c.userId);
    if (c.fault) server.InjectFault("rpc/set_nimbrel_id", *c.fault);
    auto fresh = MakeSession();
    EXPECT_EQ(Await(fresh->Authenticate()), RpcResponseCode::NotAuthenticated);
    // A failed registration must leave no token behind, or the next run would restore a session
    // whose id was never registered.
    EXPECT_FALSE(engine.credentials().HasKey(kToken));
  }
  ServiceLocator::Instance().Destroy();
  EXPECT_EQ(Await(MakeSession()->Authenticate()), RpcResponseCode::Success) << "no user service: no id to register";
}

TEST_F(SessionApiTest, RepliesAreReadIntoCodeAndData) {
  struct Case {
    const char* name;
    std::string reply;
    RpcResponseCode code;
    int gems;
    bool errorLine;
  };
  // Code and data are read separately. Status 7 matches no known code and becomes Undefined with
  // an error line, yet its 3 gems still arrive. The payload [1] is no object, so the code becomes
  // InvalidResponse and gems stays 0. Text that is not JSON gives Success with default data, and
  // just the error line tells it from an empty reply.
  const Case cases[] = {
      {"envelope", R"({"status_code":1,"payload":{"gems":5}})", RpcResponseCode::Success, 5, false},
      {"failure with a payload keeps both", R"({"status_code":-1010,"payload":{"gems":2}})", RpcResponseCode::UserNotFound, 2, false},
      {"no payload", R"({"status_code":-999})", RpcResponseCode::NotAuthenticated, 0, false},
      {"empty reply", "", RpcResponseCode::Success, 0, false},
      {"not JSON", "oops", RpcResponseCode::Success, 0, true},
      {"unknown code 7", R"({"status_code":7,"payload":{"gems":3}})", RpcResponseCode::Undefined, 3, true},
      {"payload of the wrong shape (reported)", R"({"status_code":1,"payload":[1]})", RpcResponseCode::InvalidResponse, 0, true},
  };
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  std::string answer;
  // The handler holds a reference to answer, so each row changes the server's reply by assigning
  // to it, without registering the call again.
  server.SetRpc("shop", [&answer](const GameServerModule::RpcCall&) { return GameServerModule::Reply(answer); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.reply;
    // A capture for each row keeps the error lines of one row out of the next.
    LogCapture log;
    const auto reply = Await(QVNakamaSessionApi::SendRpcAsync<Payload>(session, "shop", nlohmann::json{{"x", 1}}));
    EXPECT_EQ(reply.ResponseCode, c.code);
    EXPECT_EQ(reply.Data.gems, c.gems);
    EXPECT_EQ(!log.Errors().empty(), c.errorLine);
  }
  // The last entry is the request of the final row; it shows that the arguments reach the server
  // as compact JSON text.
  EXPECT_EQ(server.Record().Entries().back().rpcPayload, R"({"x":1})");

  // A null session is reported through the response code, so the caller gets a completed task here
  // and not a fault.
  EXPECT_EQ(Await(QVNakamaSessionApi::SendRpcAsync<Payload>(nullptr, "shop", {})).ResponseCode,
            RpcResponseCode::InvalidSession);
  EXPECT_EQ(Await(QVNakamaSessionApi::AuthenticateSessionAsync(nullptr)), RpcResponseCode::InvalidSession);

  // A refusal of the call fails the task with the client's error.
  server.InjectFault("rpc/shop", GameServerModule::Refuse(500, 13));
  auto refused = QVNakamaSessionApi::SendRpcAsync<Payload>(session, "shop", {});
  EXPECT_TRUE(web_test::PollUntil([&] {
    engine.Advance(0.016);
    return refused.IsCompleted();
  }));
  EXPECT_TRUE(refused.IsFaulted());
}

// A call near the session's expiry refreshes it first; a call the server refuses as
// unauthenticated renews the session once (the refresh, else a new sign-in) and is made again.
TEST_F(SessionApiTest, ACallRefreshesADueSessionAndRenewsARefusedOneOnce) {
  constexpr const char* kRefresh = "/v2/account/session/refresh";
  server.SetRpc("shop", [](const GameServerModule::RpcCall&) {
    return GameServerModule::Reply(R"({"status_code":1,"payload":{"gems":5}})");
  });
  ASSERT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  const std::string first = StoredToken();

  // Moves the engine's clock 7000 seconds into a token of 7200. The 200 seconds left are few
  // enough for the next call to refresh first.
  engine.clock().SetUtcNowSeconds(engine.clock().UtcNowSeconds() + 7000);
  // Lengthens new tokens by the same shift: one of 14200 seconds still has 7200 left on the
  // engine's clock, so the refreshed session is not due again at once.
  server.SetTokenLifetime(7200 + 7000);
  auto due = Await(QVNakamaSessionApi::SendRpcAsync<Payload>(session, "shop", nlohmann::json::object()));
  EXPECT_EQ(due.ResponseCode, RpcResponseCode::Success);
  EXPECT_EQ(due.Data.gems, 5);
  EXPECT_EQ(server.Record().Count(kRefresh), 1);
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_NE(StoredToken(), first);
  EXPECT_EQ(StoredToken(), session->session()->AuthToken);
  EXPECT_TRUE(Recorded("Session refreshed"));

  // Every token revoked: the refresh is refused too, and a new sign-in lets the call through.
  server.RevokeAllTokens();
  auto renewed = Await(QVNakamaSessionApi::SendRpcAsync<Payload>(session, "shop", nlohmann::json::object()));
  EXPECT_EQ(renewed.ResponseCode, RpcResponseCode::Success);
  EXPECT_EQ(renewed.Data.gems, 5);
  // The refused refresh is counted as well, which takes this from 1 to 2. The sign-in that follows
  // it does the same to the device count.
  EXPECT_EQ(server.Record().Count(kRefresh), 2);
  EXPECT_EQ(DeviceAuths(), 2);

  // Refused twice: one renewal, then the refusal reaches the caller.
  server.InjectFault("rpc/shop", GameServerModule::Fault{401, 16, std::nullopt, {}, false, 2});
  auto refused = QVNakamaSessionApi::SendRpcAsync<Payload>(session, "shop", nlohmann::json::object());
  EXPECT_TRUE(web_test::PollUntil([&] {
    engine.Advance(0.016);
    return refused.IsCompleted();
  }));
  EXPECT_TRUE(refused.IsFaulted());
  EXPECT_EQ(server.Record().Count(kRefresh), 3);
  EXPECT_EQ(DeviceAuths(), 2);
}

TEST_F(SessionApiTest, InvalidateOnASignedOutObjectStillRecordsAndDeletesTheToken) {
  // Planted without a sign-in, so a token is stored while the object holds no session.
  engine.credentials().SetString(kToken, "anything");
  session->Invalidate();
  EXPECT_TRUE(Recorded("[Nakama] invalidate session.  (session is null)"));
  EXPECT_FALSE(engine.credentials().HasKey(kToken));
}

TEST_F(SessionApiTest, FacebookLinkNeedsAnAccountAndTheUnlinkReadsStatusZero) {
  EXPECT_EQ(Await(session->LinkFacebook()), QVNakamaSessionApi::LinkResult::NotAuthenticated);
  EXPECT_FALSE(Await(session->UnlinkFacebook()));
  EXPECT_EQ(Await(session->Authenticate()), RpcResponseCode::Success);
  EXPECT_EQ(Await(session->LinkFacebook()), QVNakamaSessionApi::LinkResult::Success);
  // Here status 0 means success, whereas the envelopes in the reply test use 1, so the two must
  // not be read by the same rule.
  server.SetRpc("unlink_facebook", [](const GameServerModule::RpcCall&) { return GameServerModule::Reply(R"({"status_code":0})"); });
  EXPECT_TRUE(Await(session->UnlinkFacebook()));
  EXPECT_TRUE(Await(session->FetchAccount()));
  // A failed fetch does more than return false: the object also drops its session, as the last
  // check shows.
  server.InjectFault("account", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(Await(session->FetchAccount()));
  EXPECT_FALSE(session->session());
}

TEST(ServerUrl, ReadsSchemeHostAndPortAndRefusesEverythingElse) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    bool secure;
  };
  // A missing port becomes 80 for http and 443 for https. Plain http is accepted for the loopback
  // hosts and refused for others, and 127.0.0.1.example.org shows that matching the beginning of a
  // host is not enough. A port must lie in 1 to 65535, so 0 and 65536 are refused, and so is a
  // colon with nothing after it.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:7350", true, "127.0.0.1", 7350, false},
      {"http://localhost:7350/", true, "localhost", 7350, false},
      {"http://127.0.0.1", true, "127.0.0.1", 80, false},
      {"https://game.example.org", true, "game.example.org", 443, true},
      {"https://game.example.org:8443", true, "game.example.org", 8443, true},
      // Plain http leaves this machine only over https.
      {"http://game.example.org:7350", false, "", 0, false},
      {"http://127.0.0.1.example.org:7350", false, "", 0, false},
      {"ftp://127.0.0.1:7350", false, "", 0, false},
      {"127.0.0.1:7350", false, "", 0, false},
      {"http://", false, "", 0, false},
      {"http://127.0.0.1:", false, "", 0, false},
      {"http://127.0.0.1:0", false, "", 0, false},
      {"http://127.0.0.1:65536", false, "", 0, false},
      {"http://127.0.0.1:-1", false, "", 0, false},
      {"http://127.0.0.1:7350/v2", false, "", 0, false},
      {"http://127.0.0.1:7350?x=1", false, "", 0, false},
      {"http://user@127.0.0.1:7350", false, "", 0, false},
      {"https://[::1]:7350", false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string problem;
    const std::optional<QVNakamaSessionApi::ServerProfile> profile = QVNakamaSessionApi::ParseServerUrl(c.url, &problem);
    // Ends the test on a mismatch, because the checks below dereference the profile.
    ASSERT_EQ(profile.has_value(), c.ok) << problem;
    if (!c.ok) {
      // Each refusal has to give a reason. The string is new for every row, so an earlier text
      // cannot satisfy this.
      EXPECT_FALSE(problem.empty());
      continue;
    }
    EXPECT_EQ(profile->host, c.host);
    EXPECT_EQ(profile->port, c.port);
    EXPECT_EQ(profile->isSecure, c.secure);
    // The address carries no server key, so this field comes back empty.
    EXPECT_TRUE(profile->serverKey.empty());
  }
}

}  // namespace
}  // namespace ashvale
