// The requests of the game-server client, pinned to the server's documented v2 HTTP API: for every
// call the client makes, the method, the path, the query's names and values, the authorization and
// content headers and the body. The server here is a plain HTTP server that only records what it
// got, so the forms are checked against the API itself, not against the loopback game server's
// reading of them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WebTestServer.h"
#include "platform/async/Task.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaClient.h"

namespace {

using Json = nlohmann::json;
using platform::nakama::Client;
using platform::nakama::FriendState;
using platform::nakama::Session;

// The Basic header below is a literal made from this key, so both have to change together.
constexpr const char* kFormServerKey = "QbTrWmXkPzHsDuGn";
// "Basic " + base64("QbTrWmXkPzHsDuGn:")
constexpr const char* kBasic = "Basic UWJUcldtWGtQekhzRHVHbjo=";

// Makes a token that Session::Restore can read. The signature part is fixed and the claims are
// dumped in sorted key order, so equal arguments give equal strings; the refresh case relies on
// this when it builds its expected token anew.
std::string Token(const std::string& uid, std::int64_t exp) {
  const std::string header = platform::nakama::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  const std::string claims = platform::nakama::Base64UrlEncode(
      Json{{"uid", uid}, {"usn", "player"}, {"exp", exp}, {"iat", exp - 3600}}.dump());
  return header + "." + claims + ".c2lnbmF0dXJl";
}

struct Received {
  std::string method;
  std::string path;
  // A multimap, because a name may repeat: a list of two ids is sent as ids=u2 and ids=u3.
  std::multimap<std::string, std::string> query;
  std::string authorization;
  std::string contentType;
  std::string accept;
  std::optional<std::string> body;  // none: no body sent
};

// One call of the client and the request the documented API expects of it.
struct FormCase {
  const char* name;
  // Calls with different result types share one table because Void strips the result from their
  // tasks; calls that already return Task<void> go in as they are.
  std::function<platform::Task<void>(const Client&, const Session&)> call;
  const char* method;
  const char* path;
  std::multimap<std::string, std::string> query;
  bool basicAuth;           // the server key; otherwise the session's bearer token
  std::optional<Json> body;  // a JSON body; none: no body at all
  // Matters only while `body` is empty: it marks a call that sends a body of zero length, for
  // which the content type is left open.
  bool emptyBody = false;    // a body of no bytes (the call has nothing to send)
};

// GoogleTest finds this by its name and prints a case by its name instead of by its raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

// The task is taken by value, so the coroutine keeps it in its own frame across the wait, after
// the caller's temporary has gone.
template <class T>
platform::Task<void> Void(platform::Task<T> task) {
  (void)co_await task;
}

class NakamaRequestFormTest : public ::testing::TestWithParam<FormCase> {
 protected:
  void SetUp() override {
    // Runs on a thread of the server while the test reads `received` on its own, so both sides
    // take the mutex.
    server.server().set_logger([this](const httplib::Request& request, const httplib::Response&) {
      Received got;
      got.method = request.method;
      got.path = request.path;
      // The params are already split and percent-decoded, so the cases compare plain names and
      // values.
      for (const auto& [name, value] : request.params) got.query.emplace(name, value);
      got.authorization = request.get_header_value("Authorization");
      got.contentType = request.get_header_value("Content-Type");
      got.accept = request.get_header_value("Accept");
      // A length header with no bytes gives an empty string, and neither header nor bytes leaves
      // the optional unset.
      if (request.has_header("Content-Length") || !request.body.empty()) got.body = request.body;
      std::lock_guard lock(mutex);
      received.push_back(std::move(got));
    });
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
      // An empty object is enough for most calls, but sign-in and refresh need tokens that can be
      // read, and a function call needs its id. "/v2/rpc/" has 8 characters, so substr(8) of
      // "/v2/rpc/unlink_facebook" gives "unlink_facebook".
      Json body = Json::object();
      if (request.path.starts_with("/v2/account/authenticate/") || request.path == "/v2/account/session/refresh")
        body = Json{{"token", token}, {"refresh_token", refreshToken}, {"created", false}};
      else if (request.path.starts_with("/v2/rpc/"))
        body = Json{{"id", request.path.substr(8)}, {"payload", "{}"}};
      response.set_content(body.dump(), "application/json");
    };
    server.server().Get(".*", answer);
    server.server().Post(".*", answer);
    server.server().Delete(".*", answer);
  }

  web_test::LoopbackServer server;
  platform::Engine engine;
  std::mutex mutex;
  std::vector<Received> received;
  // The two tokens differ in their expiry by one second, so a request that carries the wrong one
  // of them is noticed.
  const std::string token = Token("user-1", 4102444800);
  const std::string refreshToken = Token("user-1", 4102444801);
};

TEST_P(NakamaRequestFormTest, TheRequestIsTheDocumentedOne) {
  const FormCase& c = GetParam();
  const Client client(kFormServerKey, "http", "127.0.0.1", server.port());
  // Restoring the session from its tokens sends no request, so the call under test is the only one
  // recorded.
  std::optional<Session> session = Session::Restore(token, refreshToken);
  ASSERT_TRUE(session.has_value());
  const platform::Task<void> call = c.call(client, *session);
  ASSERT_TRUE(web_test::PollUntil([&] {
    engine.Advance(0.016);
    return call.IsCompleted();
  }));
  EXPECT_TRUE(call.IsCompletedSuccessfully()) << "the recording server answers every call";
  // The server's logger records a request after its answer has gone out, so the call may finish
  // first on a loaded machine.
  EXPECT_TRUE(web_test::PollUntil([&] {
    std::lock_guard lock(mutex);
    return !received.empty();
  }));

  // Held to the end of the test, because `got` refers to an element of the guarded vector.
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 1u) << "one request per call";
  const Received& got = received.front();
  EXPECT_EQ(got.method, c.method);
  EXPECT_EQ(got.path, c.path);
  // Different names may come in any order, but values under the same name keep theirs, so u2 has
  // to precede u3.
  EXPECT_EQ(got.query, c.query);
  EXPECT_EQ(got.authorization, c.basicAuth ? std::string(kBasic) : "Bearer " + token);
  EXPECT_EQ(got.accept, "application/json");
  if (c.body) {
    EXPECT_EQ(got.contentType, "application/json");
    ASSERT_TRUE(got.body.has_value());
    // Compares parsed JSON, so spacing and key order do not matter. Parsing runs without
    // exceptions: a malformed body gives a discarded value, which fails the comparison and prints
    // the text.
    EXPECT_EQ(Json::parse(*got.body, nullptr, false), *c.body) << *got.body;
  } else if (c.emptyBody) {
    EXPECT_EQ(got.body.value_or(""), "");
  } else {
    EXPECT_EQ(got.body.value_or(""), "") << "no body";
    EXPECT_EQ(got.contentType, "");
  }
}

using Q = std::multimap<std::string, std::string>;

// Each case's name becomes part of its test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, NakamaRequestFormTest,
    ::testing::Values(
        FormCase{"AuthenticateDevice",
                 [](const Client& client, const Session&) {
                   // The create flag and the username travel in the query, the id and the
                   // variables in the body.
                   return Void(client.AuthenticateDeviceAsync("device-0001", std::string("amber"), true, {{"k", "v"}}));
                 },
                 "POST", "/v2/account/authenticate/device", Q{{"create", "true"}, {"username", "amber"}}, true,
                 Json{{"id", "device-0001"}, {"vars", {{"k", "v"}}}}},
        FormCase{"AuthenticateCustomWithoutCreating",
                 [](const Client& client, const Session&) {
                   // An absent username leaves its parameter out of the query, while create is
                   // sent even when it is false.
                   return Void(client.AuthenticateCustomAsync("custom-0001", std::nullopt, false));
                 },
                 "POST", "/v2/account/authenticate/custom", Q{{"create", "false"}}, true,
                 Json{{"id", "custom-0001"}, {"vars", Json::object()}}},
        FormCase{"AuthenticateFacebookSyncsFriends",
                 [](const Client& client, const Session&) {
                   return Void(client.AuthenticateFacebookAsync("fb-access", std::nullopt, true, true));
                 },
                 "POST", "/v2/account/authenticate/facebook", Q{{"create", "true"}, {"sync", "true"}}, true,
                 Json{{"token", "fb-access"}, {"vars", Json::object()}}},
        FormCase{"SessionRefresh",
                 [](const Client& client, const Session& session) {
                   // The body carries the refresh token, expiry 4102444801, and the server key
                   // authorizes the call in place of the bearer token.
                   return Void(client.SessionRefreshAsync(session));
                 },
                 "POST", "/v2/account/session/refresh", Q{}, true,
                 Json{{"token", Token("user-1", 4102444801)}, {"vars", Json::object()}}},
        FormCase{"GetAccount",
                 [](const Client& client, const Session& session) { return Void(client.GetAccountAsync(session)); },
                 "GET", "/v2/account", Q{}, false, std::nullopt},
        FormCase{"LinkCustom",
                 [](const Client& client, const Session& session) { return client.LinkCustomAsync(session, "custom-0002"); },
                 "POST", "/v2/account/link/custom", Q{}, false, Json{{"id", "custom-0002"}}},
        FormCase{"LinkFacebookWithoutSync",
                 [](const Client& client, const Session& session) {
                   return client.LinkFacebookAsync(session, "fb-access", false);
                 },
                 "POST", "/v2/account/link/facebook", Q{{"sync", "false"}}, false, Json{{"token", "fb-access"}}},
        FormCase{"RpcWithPayload",
                 [](const Client& client, const Session& session) {
                   // The payload is sent as one JSON string with its quotes escaped, not as an
                   // object; Json(...) around a string builds just that.
                   return Void(client.RpcAsync(session, "set_nimbrel_id", R"({"nimbrel_id":"n1"})"));
                 },
                 "POST", "/v2/rpc/set_nimbrel_id", Q{}, false, Json(R"({"nimbrel_id":"n1"})")},
        FormCase{"RpcWithoutPayload",
                 [](const Client& client, const Session& session) {
                   // Without a payload the request is still a POST, but with nothing in its body.
                   return Void(client.RpcAsync(session, "unlink_facebook"));
                 },
                 "POST", "/v2/rpc/unlink_facebook", Q{}, false, std::nullopt, true},
        FormCase{"ListFriends",
                 [](const Client& client, const Session& session) {
                   // Pins the number behind the enumerator: InviteReceived goes out as state 2.
                   return Void(client.ListFriendsAsync(session, FriendState::InviteReceived, 50, "next"));
                 },
                 "GET", "/v2/friend", Q{{"limit", "50"}, {"state", "2"}, {"cursor", "next"}}, false, std::nullopt},
        FormCase{"AddFriends",
                 [](const Client& client, const Session& session) {
                   // Everything is in the query, with one `ids` for each id, and the POST has an
                   // empty body.
                   return client.AddFriendsAsync(session, {"u2", "u3"}, {"amber"});
                 },
                 "POST", "/v2/friend", Q{{"ids", "u2"}, {"ids", "u3"}, {"usernames", "amber"}}, false, std::nullopt,
                 true},
        FormCase{"DeleteFriends",
                 [](const Client& client, const Session& session) { return client.DeleteFriendsAsync(session, {"u2"}); },
                 "DELETE", "/v2/friend", Q{{"ids", "u2"}}, false, std::nullopt},
        FormCase{"BlockFriends",
                 [](const Client& client, const Session& session) {
                   // An empty id list adds no `ids` parameter at all.
                   return client.BlockFriendsAsync(session, {}, {"amber"});
                 },
                 "POST", "/v2/friend/block", Q{{"usernames", "amber"}}, false, std::nullopt, true},
        FormCase{"GetUsers",
                 [](const Client& client, const Session& session) {
                   // The three lists keep their own names in the query: ids, usernames and
                   // facebook_ids.
                   return Void(client.GetUsersAsync(session, {"u2"}, {"amber"}, {"fb9"}));
                 },
                 "GET", "/v2/user", Q{{"ids", "u2"}, {"usernames", "amber"}, {"facebook_ids", "fb9"}}, false,
                 std::nullopt},
        FormCase{"ListNotifications",
                 [](const Client& client, const Session& session) {
                   // The cursor is called cacheable_cursor here, whereas the friend list sends its
                   // own as cursor.
                   return Void(client.ListNotificationsAsync(session, 100, "cc1"));
                 },
                 "GET", "/v2/notification", Q{{"limit", "100"}, {"cacheable_cursor", "cc1"}}, false, std::nullopt},
        FormCase{"DeleteNotifications",
                 [](const Client& client, const Session& session) {
                   // A DELETE names its targets in the query and must carry neither a body nor a
                   // content type.
                   return client.DeleteNotificationsAsync(session, {"n1", "n2"});
                 },
                 "DELETE", "/v2/notification", Q{{"ids", "n1"}, {"ids", "n2"}}, false, std::nullopt}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

}  // namespace
