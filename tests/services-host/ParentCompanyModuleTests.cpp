// The parent company's module: who may ask for assignments and register a push contact, what the
// mapping keeps across a restart, and what the record keeps of a contact.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ParentCompanyModule.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
constexpr const char* kAppId = "5895959";
constexpr const char* kSeed = "seed-0001";
constexpr const char* kSecret = "secret-0001";

std::string Token(const std::string& player, const std::string& app, std::int64_t expiry,
                  const std::string& key = std::string(kSecret) + "|" + kSeed) {
  const std::string message = "quor|" + player + "|" + app + "|" + std::to_string(expiry);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &length);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[mac[i] >> 4];
    hex += kHex[mac[i] & 0x0F];
  }
  const std::string plain = hex + "|" + message;
  std::string encoded(4 * ((plain.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                  reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  return encoded;
}

std::int64_t Later() {
  return static_cast<std::int64_t>(std::time(nullptr)) + 3600;
}

class ParentCompanyModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    if (module) module->Stop();
    std::filesystem::remove_all(dir);
  }
  void Start() {
    if (module) module->Stop();
    module = std::make_unique<loopback::ParentCompanyModule>(
        loopback::ParentCompanyModule::Options{kAppId, kSeed, kSecret, dir / "parent.json", {}});
    module->SetExperiment("av_offer", Json{{"variant", "A"}, {"variables", {{"id", "offer_a"}}}});
    module->SetExperiment("av_wide", Json{{"variant", "B"}, {"gameWide", true}});
    std::string error;
    ASSERT_TRUE(module->Start("127.0.0.1", 0, &error)) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", module->Port());
  }
  httplib::Headers Signed(const std::string& token, const std::string& app = kAppId) {
    return {{"Authorization", "token " + token}, {"app-id", app}, {"auth-type", "user"}};
  }
  Json Assignments(const std::string& player, bool gameWide) {
    return Json{{"appId", kAppId},
                {"playerId", player},
                {"brellixId", player},
                {"attributes", Json::object()},
                {"assignments", {{{"experiment", "av_offer"}}, {{"experiment", "av_none"}}}},
                {"includeGamewideExperiments", gameWide}};
  }

  std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-parent-module");
  std::unique_ptr<loopback::ParentCompanyModule> module;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ParentCompanyModuleTest, OnlyAFreshTokenOfThisAppForTheRequestsPlayerIsAnswered) {
  struct Case {
    const char* why;
    std::string token;
    std::string app;
    int status;
  };
  const Case cases[] = {
      {"signed for the player", Token("bx-1", kAppId, Later()), kAppId, 200},
      {"expired", Token("bx-1", kAppId, std::time(nullptr) - 1), kAppId, 401},
      {"another key", Token("bx-1", kAppId, Later(), "other|key"), kAppId, 401},
      {"another player's token", Token("bx-2", kAppId, Later()), kAppId, 401},
      {"another app's header", Token("bx-1", kAppId, Later()), "1234", 401},
      {"no token", "", kAppId, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto answer = client->Post(loopback::ParentCompanyModule::kAssignmentsPath, Signed(c.token, c.app),
                                     Assignments("bx-1", false).dump(), "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
  }
  const auto answer =
      client->Post(loopback::ParentCompanyModule::kAssignmentsPath, Signed(Token("bx-1", kAppId, Later())),
                   Assignments("bx-1", true).dump(), "application/json");
  ASSERT_TRUE(answer);
  const Json data = Json::parse(answer->body)["data"];
  ASSERT_EQ(data.size(), 3u) << answer->body;
  EXPECT_EQ(data[0]["variant"], "A");
  EXPECT_EQ(data[0]["variables"]["id"], "offer_a");
  EXPECT_EQ(data[1]["error"]["code"], "EXPERIMENT_NOT_FOUND");
  EXPECT_EQ(data[2]["experiment"], "av_wide") << "the game-wide experiment not asked for";
}

TEST_F(ParentCompanyModuleTest, AMappingIsKeptAcrossARestartAndAContactOnlyForTheTokensPlayer) {
  const Json map{{"fromNetwork", 50}, {"userIds", {"user-1"}}};
  const auto first = client->Post(loopback::ParentCompanyModule::kMapPath, map.dump(), "application/json");
  ASSERT_TRUE(first);
  const std::string bxid = Json::parse(first->body)["user-1"]["18"];
  EXPECT_FALSE(bxid.empty());
  const auto other = client->Post(loopback::ParentCompanyModule::kMapPath,
                                  Json{{"fromNetwork", 7}, {"userIds", {"user-1"}}}.dump(), "application/json");
  ASSERT_TRUE(other);
  EXPECT_EQ(Json::parse(other->body), Json::object()) << "another network maps nothing";

  Start();
  const auto again = client->Post(loopback::ParentCompanyModule::kMapPath, map.dump(), "application/json");
  ASSERT_TRUE(again);
  EXPECT_EQ(Json::parse(again->body)["user-1"]["18"], bxid) << "kept in the state file";

  const Json contact{{"client_id", "3"},  {"device_id", "device-1"},      {"locale", "zh"},
                     {"platform", "GCM"}, {"product_id", "104729310558"}, {"token", "push-secret"}};
  const std::string path = std::string("/messaging/v1/app/") + kAppId + "/channel/pn/id/" + bxid;
  const auto refused =
      client->Put(path, Signed(Token("bx-someone-else", kAppId, Later())), contact.dump(), "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  const auto saved = client->Put(path, Signed(Token(bxid, kAppId, Later())), contact.dump(), "application/json");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 200);
  const Json kept = module->ContactOf(bxid);
  EXPECT_EQ(kept["platform"], "GCM");
  EXPECT_NE(kept["token"], "push-secret") << "the push token only as its hash";
  EXPECT_EQ(testing_support::ReadFileText(dir / "parent.json").find("push-secret"), std::string::npos);
}

}  // namespace
