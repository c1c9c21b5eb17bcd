#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "AccountModule.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using loopback::AccountModule;

constexpr const char* kSecret = "account-module-test-secret";

struct Reply {
  int status = 0;
  Json body;
};

Reply Post(const AccountModule& server, const std::string& path, const Json& body) {
  httplib::Client client(server.BaseUrl());
  const httplib::Result result = client.Post(path, body.dump(), "application/json");
  if (!result) return {};
  return {result->status, Json::parse(result->body, nullptr, false)};
}

Json Envelope(Json extra) {
  Json body{{"userId", "user-1"}, {"sdkVersion", "4.1.0"}};
  body.update(extra);
  return body;
}

class AccountModuleTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir = testing_support::UniqueTempPath("account-module");
};

// The accounts outlive the module: a token of the first process logs in on the next, and a reply's
// header is the one made over its time stamp, its token and the secret.
TEST_F(AccountModuleTest, AccountsLastAcrossRestartsAndRepliesAreSigned) {
  fs::create_directories(dir);
  std::string token;
  {
    AccountModule server({dir / "accounts.json", kSecret});
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    const Reply reply =
        Post(server, "/register", Envelope({{"localAuthIDs", Json::array({{{"type", "device_id"}, {"value", "d"}}})}}));
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    token = reply.body["qvAccountToken"];
    EXPECT_EQ(reply.body["status"], "ok");
    EXPECT_EQ(reply.body["header"],
              AccountModule::Signature(reply.body["responseTimestamp"].get<std::int64_t>(), token, kSecret));
    EXPECT_EQ(AccountModule::VerifyToken(token, kSecret), "acc-1");
    server.Stop();
  }
  AccountModule server({dir / "accounts.json", kSecret});
  ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const Reply login = Post(server, "/login", Envelope({{"qvAccountToken", token}}));
  ASSERT_EQ(login.status, 200) << login.body.dump();
  EXPECT_EQ(AccountModule::VerifyToken(login.body["qvAccountToken"], kSecret), "acc-1");
  EXPECT_EQ(server.LocalIdsOf("acc-1")->at("device_id"), "d");
  // The record keeps hashes of the tokens only.
  for (const loopback::RecordedRequest& entry : server.Record().Entries())
    EXPECT_EQ(loopback::RequestRecord::Line(entry).find(token), std::string::npos);
}

TEST_F(AccountModuleTest, ForgedTokensAndIncompleteBodiesAreRefused) {
  AccountModule server({{}, kSecret});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string good =
      Post(server, "/register", Envelope({{"localAuthIDs", Json::array()}})).body["qvAccountToken"];
  struct Case {
    const char* name;
    const char* path;
    Json body;
    int status;
  };
  const Case cases[] = {
      {"token signed with another secret", "/login",
       Envelope({{"qvAccountToken", AccountModule::MakeToken("acc-1", "other", 1)}}), 401},
      {"token of an unknown account", "/login",
       Envelope({{"qvAccountToken", AccountModule::MakeToken("acc-9", kSecret, 1)}}), 401},
      {"no token", "/link/local", Envelope({{"localAuthIDs", Json::array()}}), 401},
      {"no user id", "/login", Json{{"qvAccountToken", good}}, 400},
      {"register without its list", "/register", Envelope(Json::object()), 400},
      {"an id without its value", "/link/local",
       Envelope({{"qvAccountToken", good}, {"localAuthIDs", Json::array({{{"type", "idfa"}}})}}), 400},
      {"global link without an identity", "/link/global",
       Envelope({{"qvAccountToken", good}, {"globalAuthType", "apple_sign_in"}}), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = Post(server, c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body.dump();
    EXPECT_EQ(reply.body["status"], "error");
    EXPECT_FALSE(reply.body.contains("qvAccountToken"));
  }
  EXPECT_EQ(server.AccountCount(), 1u);
}

// A global link's record names the kind linked, a kind that is no plain name only as "<other>", and
// never the identity itself.
TEST_F(AccountModuleTest, AGlobalLinkRecordsItsKindButNotTheIdentity) {
  AccountModule server({{}, kSecret});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string token =
      Post(server, "/register", Envelope({{"localAuthIDs", Json::array()}})).body["qvAccountToken"];
  for (const auto& [kind, recorded] : {std::pair<std::string, std::string>{"facebook", "globalAuthType=facebook"},
                                       {"face book\nforged=1", "globalAuthType=<other>"}}) {
    SCOPED_TRACE(kind);
    server.Record().Clear();
    const Reply reply = Post(
        server, "/link/global",
        Envelope(
            {{"qvAccountToken", token}, {"globalAuthType", kind}, {"globalAuthAccountToken", "fb-identity-secret"}}));
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string line = loopback::RequestRecord::Line(entries[0]);
    EXPECT_NE(line.find(" " + recorded), std::string::npos) << line;
    EXPECT_EQ(line.find("forged"), std::string::npos) << line;
    EXPECT_EQ(line.find("fb-identity-secret"), std::string::npos) << line;
  }
}

}  // namespace
