// The camp profile on the loopback game server, over HTTP as the game's client calls it:
// "create_profile" and "update_account" keep the display name and the avatar, refuse a bad one with
// the functions' usual status, and every user the server answers with (the account, users by id,
// a den's members, the friend list) carries both, also after a restart on the state file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameServerModule.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using Json = nlohmann::json;

// Serves both as the first of the server's options and as the basic-auth user name in SignIn, so
// the two have to stay the same.
constexpr const char* kKey = "profile-test-key";
constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})";

// Gives each test a directory and a running server of its own, with one device account already
// signed in. The helpers open a new HTTP client per call and read the server's port each time, so
// they keep working when a test replaces the server.
class GameServerProfile : public ::testing::Test {
 protected:
  // The order matters: SignIn needs a listening server, and its create=true makes the account that
  // UserIdOfDevice then looks up.
  GameServerProfile() {
    std::filesystem::create_directories(m_dir);
    Start();
    token = SignIn("profile-device-01");
    userId = server->UserIdOfDevice("profile-device-01");
  }
  // The server is destroyed by hand because members outlive the destructor's body; otherwise it
  // would still exist while its directory is removed.
  ~GameServerProfile() override {
    server.reset();
    std::filesystem::remove_all(m_dir);
  }

  // Port 0 lets the system pick a free port, so a restart may land on another one. The new server
  // is built before the assignment destroys an old one, so a restart must reset the pointer first,
  // or two servers would share the state file.
  void Start() {
    server = std::make_unique<GameServerModule>(GameServerModule::Options{kKey, m_dir / "game-server.json", 7200});
    ASSERT_TRUE(server->Start("127.0.0.1", 0));
  }

  std::string SignIn(const std::string& deviceId) {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_basic_auth(kKey, "");
    const auto result =
        client.Post("/v2/account/authenticate/device?create=true", Json{{"id", deviceId}}.dump(), "application/json");
    EXPECT_TRUE(result && result->status == 200);
    return result ? Json::parse(result->body).value("token", "") : "";
  }

  // The status code of a function's answer envelope; -9999 when there is none.
  int Rpc(const std::string& id, const std::string& payload) {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_bearer_token_auth(token);
    // The payload is JSON text wrapped once more as a JSON string: {"a":1} is sent as "{\"a\":1}".
    const auto result = client.Post("/v2/rpc/" + id, Json(payload).dump(), "application/json");
    if (!result || result->status != 200) return -9999;
    // The answer is nested the same way, an object whose "payload" is text to parse again. Without
    // exceptions, unreadable text becomes a discarded value, which is no object and so ends as
    // -9999.
    const Json envelope = Json::parse(Json::parse(result->body).value("payload", ""), nullptr, false);
    return envelope.is_object() ? envelope.value("status_code", -9999) : -9999;
  }

  // A request without an answer gives null after the failed expectation, and calling value() on
  // that throws, which ends the test.
  Json Get(const std::string& path) {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_bearer_token_auth(token);
    const auto result = client.Get(path);
    EXPECT_TRUE(result && result->status == 200) << path;
    return result ? Json::parse(result->body, nullptr, false) : Json();
  }

  // The avatar the account answers with; "(none)" when it carries no "avatar_url".
  std::string AccountAvatar() {
    const Json user = Get("/v2/account").value("user", Json::object());
    return user.value("avatar_url", std::string("(none)"));
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-game-server-profile");
  std::unique_ptr<GameServerModule> server;
  std::string token;
  std::string userId;
};

TEST_F(GameServerProfile, TheProfileFunctionsKeepTheAvatarAndRefuseABadOneWithoutChangingAnything) {
  // Exactly at the limit, so it must be accepted; the step that appends one more character must be
  // refused.
  const std::string longest(GameServerModule::kMaxAvatarUrl, 'a');
  struct Step {
    const char* label;
    const char* function;
    std::string payload;
    int status;
    std::string avatar;  // what the account then carries
    std::string name;
  };
  // The steps share one account and build on each other, so their order counts. The refused ones
  // send "Oak" but expect the "Fern" and Profile_picture_2 left by earlier steps; "Oak" first
  // appears once the longest avatar is accepted.
  const std::vector<Step> steps = {
      {"created", "create_profile", R"({"display_name":"Moss","avatar_url":"Profile_picture_4"})", 0,
       "Profile_picture_4", "Moss"},
      {"changed", "update_account", R"({"display_name":"Moss","avatar_url":"Profile_picture_2"})", 0,
       "Profile_picture_2", "Moss"},
      {"left out: kept", "update_account", R"({"display_name":"Fern"})", 0, "Profile_picture_2", "Fern"},
      {"null: kept", "update_account", R"({"display_name":"Fern","avatar_url":null})", 0, "Profile_picture_2", "Fern"},
      {"a number", "update_account", R"({"display_name":"Oak","avatar_url":7})", -1003, "Profile_picture_2", "Fern"},
      {"an object", "create_profile", R"({"display_name":"Oak","avatar_url":{"p":1}})", -1003, "Profile_picture_2",
       "Fern"},
      {"one too long", "update_account", Json{{"display_name", "Oak"}, {"avatar_url", longest + "a"}}.dump(), -1003,
       "Profile_picture_2", "Fern"},
      {"the longest", "update_account", Json{{"display_name", "Oak"}, {"avatar_url", longest}}.dump(), 0, longest,
       "Oak"},
      {"a bad name keeps the avatar too", "update_account", R"({"display_name":"","avatar_url":"Profile_picture_1"})",
       -1003, longest, "Oak"},
      {"empty: none", "update_account", R"({"display_name":"Oak","avatar_url":""})", 0, "(none)", "Oak"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    EXPECT_EQ(Rpc(step.function, step.payload), step.status);
    // Read back after refusals too, so a call that fails but has already stored one of the two
    // fields is caught.
    EXPECT_EQ(AccountAvatar(), step.avatar);
    EXPECT_EQ(Get("/v2/account")["user"].value("display_name", ""), step.name);
  }
}

TEST_F(GameServerProfile, EveryUserTheServerAnswersWithCarriesTheAvatarAlsoAfterARestart) {
  ASSERT_EQ(Rpc("create_profile", R"({"display_name":"Moss","avatar_url":"Profile_picture_4"})"), 0);
  const std::string friendId = server->AddDeviceAccount("profile-device-02");
  server->SetUserProfile(friendId, "Fern", R"({"dragon_power":40})", "Profile_picture_6");
  server->AddFriends(userId, friendId);
  const std::string den = server->AddDen(friendId, "Hollow", kOpenMeta);
  server->AddDenMember(den, userId, 2);

  // The second pass repeats the checks on a server that knows these users only from the state
  // file. It still sends the token from the first sign-in, so that has to stay valid across the
  // restart.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "after a restart");
    EXPECT_EQ(AccountAvatar(), "Profile_picture_4");
    const Json users = Get("/v2/user?ids=" + userId + "&ids=" + friendId).value("users", Json::array());
    // Asserted, not expected, because indexing a const array past its end is undefined.
    ASSERT_EQ(users.size(), 2u) << users.dump();
    EXPECT_EQ(users[0].value("avatar_url", ""), "Profile_picture_4");
    EXPECT_EQ(users[1].value("avatar_url", ""), "Profile_picture_6");
    const Json members = Get("/v2/group/" + den + "/user").value("group_users", Json::array());
    ASSERT_EQ(members.size(), 2u) << members.dump();
    // The den's creator comes first and the member added later second.
    EXPECT_EQ(members[0]["user"].value("display_name", ""), "Fern");
    EXPECT_EQ(members[0]["user"].value("avatar_url", ""), "Profile_picture_6");
    EXPECT_EQ(members[1]["user"].value("display_name", ""), "Moss");
    EXPECT_EQ(members[1]["user"].value("avatar_url", ""), "Profile_picture_4");
    const Json friends = Get("/v2/friend").value("friends", Json::array());
    ASSERT_EQ(friends.size(), 1u) << friends.dump();
    EXPECT_EQ(friends[0]["user"].value("avatar_url", ""), "Profile_picture_6");
    server.reset();
    Start();
  }
}

TEST_F(GameServerProfile, AUserWithoutAnAvatarIsAnsweredWithoutOne) {
  ASSERT_EQ(Rpc("create_profile", R"({"display_name":"Moss"})"), 0);
  const Json user = Get("/v2/account")["user"];
  EXPECT_EQ(user.value("display_name", ""), "Moss");
  // Checks that the member is absent; value() with an empty default could not tell that from an
  // empty avatar.
  EXPECT_FALSE(user.contains("avatar_url")) << user.dump();
}

}  // namespace
