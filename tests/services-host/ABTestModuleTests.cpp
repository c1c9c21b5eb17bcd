// The A/B test server checks its callers against the game server of its process: a player's test
// is given, confirmed, left or told only to a caller signed in as that player.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ABTestModule.h"
#include "GameServerModule.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using loopback::ABTestModule;
using loopback::GameServerModule;

// Sent as the basic-auth user name with an empty password; it must equal the key given to the game
// server's options below.
constexpr const char* kKey = "CallerTestKey001";

// Runs both servers in this process on loopback ports, with three signed-in accounts: two with an
// in-house id and one without. Each test gets its own servers and state directory, so acceptances
// and id registrations do not carry over.
class ABTestCallers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir);
    // Port 0 lets the system pick a free port, so the real one must be read from the server after
    // it has started.
    ASSERT_TRUE(gameServer.Start("127.0.0.1", 0));
    ABTestModule::Offer offer;
    // The same key appears in the request paths of the tests, such as /v2/test/shop-test.
    offer.testKey = "shop-test";
    offer.variantKey = "b";
    abTests.SetOffer(offer);
    ASSERT_TRUE(abTests.Start("127.0.0.1", 0));
    first = SignIn("caller-test-device-first", "player-first");
    second = SignIn("caller-test-device-second", "player-second");
    withoutId = SignIn("caller-test-device-third", "");
    // SignIn answers an empty string on failure. Without these checks an empty token would be sent
    // as no token, and the rows expecting 401 would pass for the wrong reason.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_FALSE(withoutId.empty());
  }
  ~ABTestCallers() override {
    // The A/B test server keeps its state file in this directory, so it is stopped before the
    // directory is removed.
    abTests.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // A device sign-in, with the in-house id registered as the game registers it (none: not).
  std::string SignIn(const std::string& deviceId, const std::string& inHouseId) {
    const std::string url = "http://127.0.0.1:" + std::to_string(gameServer.Port());
    httplib::Client client(url);
    client.set_basic_auth(kKey, "");
    const httplib::Result signedIn =
        client.Post("/v2/account/authenticate/device?create=true", Json{{"id", deviceId}}.dump(), "application/json");
    if (!signedIn || signedIn->status != 200) return {};
    const std::string token = Json::parse(signedIn->body).value("token", "");
    if (!inHouseId.empty()) {
      httplib::Client rpc(url);
      rpc.set_bearer_token_auth(token);
      // The payload is JSON inside a JSON string: the inner dump makes the text
      // {"nimbrel_id":"player-first"}, and the outer Json value turns that text into a quoted,
      // escaped string when it is dumped.
      const Json payload = Json(Json{{"nimbrel_id", inHouseId}}.dump());
      const httplib::Result registered = rpc.Post("/v2/rpc/set_nimbrel_id", payload.dump(), "application/json");
      // Only the HTTP status is looked at here; a refusal given inside the reply shows through
      // SetInHouseId instead.
      if (!registered || registered->status != 200) return {};
    }
    return token;
  }

  // The status code the game server answers an in-house id registration of the token's account.
  int SetInHouseId(const std::string& token, const std::string& inHouseId) {
    httplib::Client rpc("http://127.0.0.1:" + std::to_string(gameServer.Port()));
    rpc.set_bearer_token_auth(token);
    const Json payload = Json(Json{{"nimbrel_id", inHouseId}}.dump());
    const httplib::Result answer = rpc.Post("/v2/rpc/set_nimbrel_id", payload.dump(), "application/json");
    // Refusals also arrive with HTTP status 200, so this only sorts out failed calls; the verdict
    // is in the body.
    if (!answer || answer->status != 200) return 0;
    const Json envelope = Json::parse(answer->body, nullptr, false);
    // The reply is nested like the request: the envelope's payload is text that has to be parsed
    // again. With exceptions off, unreadable text gives a value that is not an object.
    const Json reply = Json::parse(envelope.value("payload", std::string()), nullptr, false);
    // 0 stands for no usable answer; the tests expect 1 or -1003, so it cannot pass for either.
    return reply.is_object() ? reply.value("status_code", 0) : 0;
  }

  // The status of a call to the A/B test server (no body: a GET).
  int Call(const std::string& path, const Json& body, const std::string& token) {
    // The paths passed in already begin with /v2, so the last three characters of the base URL are
    // cut off.
    httplib::Client client(abTests.BaseUrl().substr(0, abTests.BaseUrl().size() - 3));
    httplib::Headers headers;
    // An empty token leaves the header out altogether, which is a different case from sending a
    // bad token.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const httplib::Result result = body.is_null() ? client.Get(path.c_str(), headers)
                                                  : client.Post(path.c_str(), headers, body.dump(), "application/json");
    // 0 means that no response came, which matches none of the expected statuses.
    return result ? result->status : 0;
  }

  // Without a status this is the body of a registration; with one it is the body of a status
  // notice.
  static Json Body(const std::string& userId, const char* status = nullptr) {
    Json body{{"appId", "ashvale-test"}, {"userId", userId}, {"platform", "android"}};
    if (status) body["testInstanceStatus"] = status;
    return body;
  }

  // The members depend on this order: the path is used to build abTests, and gameServer is
  // declared before abTests so that it outlives the callback holding this.
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-abtest-callers");
  GameServerModule gameServer{GameServerModule::Options{kKey, {}, 7200}};
  // The callback asks the game server about the token, so the A/B test server follows id
  // registrations and revocations made after it was started.
  ABTestModule abTests{m_dir / "abtest.json",
                       [this](const std::string& token) { return gameServer.NimbrelIdOfToken(token); }};
  std::string first;
  std::string second;
  std::string withoutId;
};

// The rows run in order against one server state. The player registers and accepts first, so the
// later refused attempts to leave have an acceptance they could have destroyed.
TEST_F(ABTestCallers, APlayersTestIsAnsweredOnlyToACallerSignedInAsThatPlayer) {
  const std::string registerPath = "/v2/register";
  const std::string notifyPath = "/v2/test/shop-test/notify-status";
  const std::string statusPath = "/v2/test/shop-test";
  struct Case {
    const char* name;
    std::string path;
    Json body;  // null: a GET
    std::string token;
    int status;
  };
  // The path and body can be right while the token is wrong: the same registration for
  // player-first gets 401 with four different callers and 200 only with that player's own token.
  const std::vector<Case> cases = {
      {"register without a token", registerPath, Body("player-first"), "", 401},
      {"register with a text that is no token", registerPath, Body("player-first"), "not.a.token", 401},
      {"register with another player's token", registerPath, Body("player-first"), second, 401},
      {"register with the token of an account without an in-house id", registerPath, Body("player-first"), withoutId,
       401},
      {"register as the player", registerPath, Body("player-first"), first, 200},
      {"accept as the player", notifyPath, Body("player-first", "ACCEPTED"), first, 200},
      {"leave with another player's token", notifyPath, Body("player-first", "REJECTED"), second, 401},
      {"leave without a token", notifyPath, Body("player-first", "REJECTED"), "", 401},
      {"the test's status without a token", statusPath, Json(), "", 401},
      {"the test's status to the player", statusPath, Json(), first, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(c.path, c.body, c.token), c.status);
  }
  // Only the player's own acceptance was kept; the refused leave changed nothing.
  const Json state = Json::parse(testing_support::ReadFileText(m_dir / "abtest.json"), nullptr, false);
  // The map from player to accepted test must hold exactly this one entry, so an acceptance stored
  // for somebody else would fail too.
  EXPECT_EQ(state.value("accepted", Json()), (Json{{"player-first", "shop-test"}})) << state.dump();
}

TEST_F(ABTestCallers, TheTestsStatusActsOnlyForTheCallersOwnPlayer) {
  ASSERT_EQ(Call("/v2/register", Body("player-first"), first), 200);
  ASSERT_EQ(Call("/v2/test/shop-test/notify-status", Body("player-first", "ACCEPTED"), first), 200);
  // Drops the two setup calls, so the record holds only the status calls made in the loop.
  abTests.Record().Clear();
  struct Case {
    const char* name;
    std::string query;  // after "/v2/test/shop-test"
    std::string token;
    int status;
    std::string recordedUser;  // whom the recorded call was for
  };
  // The player comes from the token, and a userId in the query may only repeat it. In the row with
  // two userId values the first one fits the caller and the second does not, so a check of the
  // first value alone would let it through.
  const std::vector<Case> cases = {
      {"no token", "", "", 401, ""},
      {"no token, naming the player", "?userId=player-first", "", 401, ""},
      {"a text that is no token", "", "not.a.token", 401, ""},
      {"an account without an in-house id", "", withoutId, 401, ""},
      {"another account's token, naming the player", "?userId=player-first", second, 401, ""},
      {"another account's token, naming the player after itself", "?userId=player-second&userId=player-first",
       second, 401, ""},
      {"another account's token, naming nobody: its own status", "?appVersion=1.0", second, 200, "player-second"},
      {"the own token, naming nobody", "?appVersion=1.0", first, 200, "player-first"},
      {"the own token, naming the player", "?userId=player-first", first, 200, "player-first"},
      {"the own token, naming another player", "?userId=player-second", first, 401, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call("/v2/test/shop-test" + c.query, Json(), c.token), c.status);
    // Refused calls are recorded as well, so the last entry belongs to the call just made; for a
    // refusal its user must be empty.
    const std::vector<loopback::RecordedRequest> entries = abTests.Record().Entries();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().userId, c.recordedUser);
  }
  // No status call changed what the players accepted.
  const Json state = Json::parse(testing_support::ReadFileText(m_dir / "abtest.json"), nullptr, false);
  EXPECT_EQ(state.value("accepted", Json()), (Json{{"player-first", "shop-test"}})) << state.dump();
}

// The id decides whose tests an account may touch, so taking over an id would take over the tests
// with it. The test tries that first at the game server and then at the A/B test server.
TEST_F(ABTestCallers, AnAccountCannotTakeTheInHouseIdAnotherHoldsNorWithItThatPlayersTests) {
  ASSERT_EQ(Call("/v2/register", Body("player-first"), first), 200);
  ASSERT_EQ(Call("/v2/test/shop-test/notify-status", Body("player-first", "ACCEPTED"), first), 200);
  struct Case {
    const char* name;
    std::string token;
    std::string inHouseId;
    int statusCode;
  };
  // Order matters for the account without an id: it is refused the taken id first and only gets
  // player-third in the last row. Registering the id an account already holds counts as success,
  // not as a conflict.
  const std::vector<Case> cases = {
      {"an account without an id takes another's", withoutId, "player-first", -1003},
      {"an account with an id takes another's", second, "player-first", -1003},
      {"an empty id", second, "", -1003},
      {"the account's own id again", first, "player-first", 1},
      {"an id nobody holds", withoutId, "player-third", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetInHouseId(c.token, c.inHouseId), c.statusCode);
  }
  // Checks the stored id and not just the answer: two refusals, for a taken and for an empty id,
  // must have left player-second in place.
  EXPECT_EQ(gameServer.NimbrelIdOfToken(second), "player-second") << "a refused registration changes nothing";
  EXPECT_EQ(gameServer.NimbrelIdOfToken(withoutId), "player-third");
  // Neither can act as the first player at the A/B test server.
  EXPECT_EQ(Call("/v2/test/shop-test/notify-status", Body("player-first", "REJECTED"), second), 401);
  // By now this account holds player-third, so it is turned away as a different player and no
  // longer as one without an id.
  EXPECT_EQ(Call("/v2/test/shop-test/notify-status", Body("player-first", "REJECTED"), withoutId), 401);
  const Json state = Json::parse(testing_support::ReadFileText(m_dir / "abtest.json"), nullptr, false);
  EXPECT_EQ(state.value("accepted", Json()), (Json{{"player-first", "shop-test"}})) << state.dump();
}

// The same token and body are sent twice with a revocation in between, so the token's standing is
// the only thing that differs.
TEST_F(ABTestCallers, ATokenTheGameServerNoLongerTakesIsRefusedAndTokensAreRecordedOnlyAsHashes) {
  EXPECT_EQ(Call("/v2/register", Body("player-first"), first), 200);
  gameServer.RevokeAllTokens();
  // The A/B test server must not rely on having accepted this token a moment ago.
  EXPECT_EQ(Call("/v2/register", Body("player-first"), first), 401);

  const std::vector<loopback::RecordedRequest> entries = abTests.Record().Entries();
  // The sign-ins in SetUp went to the game server, so this record holds just the two
  // registrations, the refused one included.
  ASSERT_EQ(entries.size(), 2u);
  for (const loopback::RecordedRequest& entry : entries) {
    // Both entries carry the same hash, so calls made with one token can be matched without the
    // token being kept.
    EXPECT_EQ(entry.tokenHash, loopback::SecretHash(first));
    // The text form of an entry is searched for the raw token, since a correct hash field would
    // not rule out the token appearing elsewhere in the line.
    EXPECT_EQ(loopback::RequestRecord::Line(entry).find(first), std::string::npos);
  }
}

}  // namespace
