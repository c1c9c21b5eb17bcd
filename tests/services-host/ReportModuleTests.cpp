#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AccountModule.h"
#include "ReportModule.h"
#include "WorldClock.h"

namespace {

using Json = nlohmann::json;
constexpr const char* kSecret = "report-module-test-secret";

// A report service vouched for by an account service on which players u1 and u2 registered.
class ReportModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(accounts.Start("127.0.0.1", 0, &error)) << error;
    ASSERT_TRUE(module.Start("127.0.0.1", 0, &error)) << error;
    u1 = Register("u1");
    u2 = Register("u2");
    ASSERT_FALSE(u1.empty());
    ASSERT_FALSE(u2.empty());
  }
  void TearDown() override {
    module.Stop();
    accounts.Stop();
  }
  std::string Register(const std::string& userId) {
    httplib::Client client("127.0.0.1", accounts.Port());
    const auto answer = client.Post("/register", Json{{"userId", userId}, {"localAuthIDs", Json::array()}}.dump(),
                                    "application/json");
    if (!answer || answer->status != 200) return {};
    return Json::parse(answer->body)["qvAccountToken"];
  }
  httplib::Result Post(const std::string& path, const Json& body, const std::string& authorization) {
    httplib::Client client("127.0.0.1", module.Port());
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return client.Post(path, headers, body.dump(), "application/json");
  }
  httplib::Result Post(const std::string& path, const Json& body) { return Post(path, body, "Bearer " + u1); }

  loopback::AccountModule accounts{{{}, kSecret, {}, std::chrono::hours(1)}};
  loopback::ReportModule module{{accounts.Verifier()}};
  std::string u1;
  std::string u2;
};

TEST_F(ReportModuleTest, StatesAreScriptedPerUserAndDenAndAnInformedWarningClears) {
  module.SetUserState("u1", {"WARNED", "t1", "rude", false, std::nullopt});
  module.SetGroupState("den-1", {"BANNED", "g1", "spam", false, 1'900'000'000});

  auto answer = Post("/user/get-state", Json{{"userId", "u1"}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  Json body = Json::parse(answer->body);
  EXPECT_EQ(body["state"], "WARNED");
  EXPECT_EQ(body["incidentTag"], "t1");
  EXPECT_TRUE(body["expireTimestamp"].is_null());
  EXPECT_EQ(Json::parse(Post("/user/get-state", Json{{"userId", "u2"}}, "Bearer " + u2)->body)["state"], "CLEAR");
  body = Json::parse(Post("/group/get-state", Json{{"userId", "u1"}, {"groupId", "den-1"}})->body);
  EXPECT_EQ(body["state"], "BANNED");
  EXPECT_EQ(body["expireTimestamp"], 1'900'000'000);

  body = Json::parse(Post("/user/informed", Json{{"userId", "u1"}, {"incidentTag", "t1"}})->body);
  EXPECT_EQ(body["previousState"], "WARNED");
  EXPECT_EQ(body["newState"], "CLEAR");
  EXPECT_TRUE(module.UserState("u1")->informed);

  // The token appears in the record only as its hash.
  const auto entries = module.Record().Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].tokenHash, loopback::SecretHash(u1));
  EXPECT_EQ(entries[0].userId, "u1");
  EXPECT_NE(entries[3].rpcPayload.find("\"incidentTag\":\"t1\""), std::string::npos);
}

// Every call of u1 without u1's own valid token is refused before anything is read or changed: no
// report kept, no state marked informed, no scripted answer used up.
TEST_F(ReportModuleTest, CallsWithoutThePlayersOwnValidTokenAreRefusedAndChangeNothing) {
  module.SetUserState("u1", {"WARNED", "t1", "rude", false, std::nullopt});
  module.SetGroupState("den-1", {"WARNED", "g1", "spam", false, std::nullopt});
  loopback::HttpResponse scripted;
  scripted.body = R"({"status":"ok","state":"BANNED"})";
  module.QueueAnswer("/user/get-state", scripted);

  const std::string accountOfU1 = accounts.Verify(u1)->accountId;
  const std::int64_t now = loopback::WorldSeconds();
  const struct {
    const char* name;
    std::string authorization;
  } refusals[] = {
      {"no token", ""},
      {"not a bearer token", u1},
      {"another player's token", "Bearer " + u2},
      {"a token signed with another key",
       "Bearer " + loopback::AccountModule::MakeToken(accountOfU1, "u1", "forger's key", now, std::chrono::hours(1))},
      {"a token signed with the shipped secret",
       "Bearer " + loopback::AccountModule::MakeToken(accountOfU1, "u1", kSecret, now, std::chrono::hours(1))},
      {"an expired token", "Bearer " + accounts.IssueToken(accountOfU1, "u1", now - 2 * 3600)},
      {"a token of an unknown account", "Bearer " + accounts.IssueToken("acc-0", "u1", now)},
      {"a mangled token", "Bearer " + u1.substr(0, u1.size() - 2)},
  };
  const struct {
    const char* path;
    Json body;
  } calls[] = {
      {"/user/report", Json{{"userId", "u1"}, {"reportedUserId", "u2"}, {"reportingReasonId", "other"}}},
      {"/group/report", Json{{"userId", "u1"}, {"reportedGroupId", "den-1"}, {"reportingReasonId", "other"}}},
      {"/message/report", Json{{"userId", "u1"}, {"reportedMessageId", "m1"}, {"reportingReasonId", "other"}}},
      {"/user/get-state", Json{{"userId", "u1"}}},
      {"/group/get-state", Json{{"userId", "u1"}, {"groupId", "den-1"}}},
      {"/user/informed", Json{{"userId", "u1"}, {"incidentTag", "t1"}}},
      {"/group/informed", Json{{"userId", "u1"}, {"incidentTag", "g1"}}},
  };
  for (const auto& refusal : refusals) {
    for (const auto& call : calls) {
      SCOPED_TRACE(std::string(refusal.name) + " " + call.path);
      auto answer = Post(call.path, call.body, refusal.authorization);
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 401);
      EXPECT_EQ(answer->body.find("state"), std::string::npos) << answer->body;
    }
  }
  EXPECT_TRUE(module.Reports().empty());
  EXPECT_FALSE(module.UserState("u1")->informed);
  for (const loopback::RecordedRequest& entry : module.Record().Entries()) EXPECT_EQ(entry.status, 401);

  // The owner's own token still gets the scripted answer, then the held states.
  EXPECT_EQ(Json::parse(Post("/user/get-state", Json{{"userId", "u1"}})->body)["state"], "BANNED");
  EXPECT_EQ(Json::parse(Post("/group/informed", Json{{"userId", "u1"}, {"incidentTag", "g1"}})->body)["previousState"],
            "WARNED");
}

TEST_F(ReportModuleTest, BadBodiesAndScriptedFailuresAreAnswered) {
  struct Case {
    const char* path;
    Json body;
    int status;
  };
  const std::vector<Case> cases{
      {"/user/report", Json{{"userId", "u1"}, {"reportingReasonId", "other"}}, 400},
      {"/group/get-state", Json{{"userId", "u1"}}, 400},
      {"/message/report", Json{{"reportedMessageId", "m1"}, {"reportingReasonId", "other"}}, 400},
      {"/user/nothing", Json{{"userId", "u1"}}, 404},
      {"/message/report",
       Json{{"userId", "u1"}, {"reportedMessageId", "m1"}, {"reportingReasonId", "other"}, {"groupId", "den-1"}}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body.dump());
    auto answer = Post(c.path, c.body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
  }
  ASSERT_EQ(module.Reports().size(), 1u);
  EXPECT_EQ(module.Reports()[0]["groupId"], "den-1");

  loopback::HttpResponse failure;
  failure.status = 503;
  failure.body = R"({"status":"error","errorCode":503,"errorMessage":"down"})";
  module.QueueAnswer("/user/informed", failure);
  EXPECT_EQ(Post("/user/informed", Json{{"userId", "u1"}, {"incidentTag", "t1"}})->status, 503);
  EXPECT_EQ(Post("/user/informed", Json{{"userId", "u1"}, {"incidentTag", "t1"}})->status, 200);
}

// Without an account service to vouch for tokens, nobody is served.
TEST(ReportModuleWithoutAccounts, RefusesEveryRequest) {
  loopback::AccountModule accounts{{{}, kSecret}};
  const std::string token = accounts.IssueToken("acc-1", "u1", loopback::WorldSeconds());
  loopback::ReportModule module{loopback::ReportModule::Options{}};
  ASSERT_TRUE(module.Start("127.0.0.1", 0));
  httplib::Client client("127.0.0.1", module.Port());
  const auto answer = client.Post("/user/get-state", httplib::Headers{{"Authorization", "Bearer " + token}},
                                  Json{{"userId", "u1"}}.dump(), "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 401);
  module.Stop();
}

}  // namespace
