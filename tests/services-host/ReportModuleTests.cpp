#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AccountModule.h"
#include "ReportModule.h"

namespace {

using Json = nlohmann::json;
constexpr const char* kSecret = "report-module-test-secret";

class ReportModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(module.Start("127.0.0.1", 0, &error)) << error;
  }
  void TearDown() override { module.Stop(); }
  httplib::Result Post(const std::string& path, const Json& body, const std::string& token = {}) {
    httplib::Client client("127.0.0.1", module.Port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client.Post(path, headers, body.dump(), "application/json");
  }
  loopback::ReportModule module{{kSecret}};
};

TEST_F(ReportModuleTest, StatesAreScriptedPerUserAndDenAndAnInformedWarningClears) {
  module.SetUserState("u1", {"WARNED", "t1", "rude", false, std::nullopt});
  module.SetGroupState("den-1", {"BANNED", "g1", "spam", false, 1'900'000'000});
  const std::string token = loopback::AccountModule::MakeToken("acc-1", kSecret, 1'700'000'000);

  auto answer = Post("/user/get-state", Json{{"userId", "u1"}}, token);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  Json body = Json::parse(answer->body);
  EXPECT_EQ(body["state"], "WARNED");
  EXPECT_EQ(body["incidentTag"], "t1");
  EXPECT_TRUE(body["expireTimestamp"].is_null());
  EXPECT_EQ(Json::parse(Post("/user/get-state", Json{{"userId", "u2"}})->body)["state"], "CLEAR");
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
  EXPECT_EQ(entries[0].tokenHash, loopback::SecretHash(token));
  EXPECT_EQ(entries[0].userId, "u1");
  EXPECT_NE(entries[3].rpcPayload.find("\"incidentTag\":\"t1\""), std::string::npos);
}

TEST_F(ReportModuleTest, BadTokensBodiesAndScriptedFailuresAreRefused) {
  struct Case {
    const char* path;
    Json body;
    std::string token;
    int status;
  };
  const std::string foreign = loopback::AccountModule::MakeToken("acc-1", "another secret", 1'700'000'000);
  const std::vector<Case> cases{
      {"/user/report", Json{{"userId", "u1"}, {"reportedUserId", "u2"}, {"reportingReasonId", "other"}}, foreign, 401},
      {"/user/report", Json{{"userId", "u1"}, {"reportingReasonId", "other"}}, "", 400},
      {"/group/get-state", Json{{"userId", "u1"}}, "", 400},
      {"/message/report", Json{{"reportedMessageId", "m1"}, {"reportingReasonId", "other"}}, "", 400},
      {"/user/nothing", Json{{"userId", "u1"}}, "", 404},
      {"/message/report",
       Json{{"userId", "u1"}, {"reportedMessageId", "m1"}, {"reportingReasonId", "other"}, {"groupId", "den-1"}}, "",
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body.dump());
    auto answer = Post(c.path, c.body, c.token);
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

}  // namespace
