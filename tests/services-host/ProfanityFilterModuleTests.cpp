#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProfanityFilterModule.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
constexpr const char* kAppId = "5895959";
constexpr const char* kSeed = "seed-0001";
constexpr const char* kSecret = "secret-0001";

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (unsigned(std::uint8_t(bytes[i])) << 16) | (unsigned(std::uint8_t(bytes[i + 1])) << 8) |
                       std::uint8_t(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
  }
  if (i < bytes.size()) {
    unsigned n = unsigned(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= unsigned(std::uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A token as the client signs it: Base64 of hex HMAC-SHA256 "|" "quor|player|app|expiry".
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
  return Base64(hex + "|" + message);
}

std::int64_t InAnHour() {
  return static_cast<std::int64_t>(std::time(nullptr)) + 3600;
}

class ProfanityFilterModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(module.Start("127.0.0.1", 0)); }
  void TearDown() override { module.Stop(); }

  httplib::Result Check(const std::string& id, const std::string& token, const std::string& appId = kAppId) {
    httplib::Client client(module.BaseUrl());
    const httplib::Headers headers{{"app-id", appId}, {"auth-type", "user"}, {"Authorization", "token " + token}};
    return client.Get("/profanityfilter/isProfaneID?id=" + id + "&languageCodes=all", headers);
  }

  loopback::ProfanityFilterModule module{{kAppId, kSeed, kSecret, {"Darn", "grum"}}};
};

TEST_F(ProfanityFilterModuleTest, OnlyATokenSignedUnderTheSettingsPairForTheAppAndNotExpiredIsServed) {
  struct Case {
    const char* name;
    std::string token;
    std::string appId;
    int status;
  };
  const std::vector<Case> cases{
      {"signed", Token("bx-1", kAppId, InAnHour()), kAppId, 200},
      {"expired", Token("bx-1", kAppId, std::time(nullptr) - 1), kAppId, 401},
      {"for another app", Token("bx-1", "1234567", InAnHour()), kAppId, 401},
      {"under another key", Token("bx-1", kAppId, InAnHour(), "other|key"), kAppId, 401},
      {"another app id header", Token("bx-1", kAppId, InAnHour()), "1234567", 401},
      {"not a token", "bm90IGEgdG9rZW4=", kAppId, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const httplib::Result result = Check("Ember", c.token, c.appId);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
  }
  const auto entries = module.Record().Entries();
  ASSERT_EQ(entries.size(), cases.size());
  EXPECT_EQ(entries[0].userId, "bx-1");
  EXPECT_NE(entries[0].tokenHash.find("sha256:"), std::string::npos) << "the token only as a hash";
}

TEST_F(ProfanityFilterModuleTest, FindsAndMasksTheWordsInAnyCaseAndPlaysScriptedAnswersOnce) {
  const std::string token = Token("bx-1", kAppId, InAnHour());
  const httplib::Result found = Check("Old%20DARN%20grumble", token);
  ASSERT_TRUE(found);
  EXPECT_EQ(
      Json::parse(found->body),
      (Json{{"status_code", 200},
            {"data", {{"profaneTokens", {"darn", "grum"}}, {"filtered", "Old **** ****ble"}, {"profane", true}}}}));

  httplib::Client client(module.BaseUrl());
  const httplib::Headers headers{{"app-id", kAppId}, {"auth-type", "user"}, {"Authorization", "token " + token}};
  const httplib::Result filtered = client.Post("/profanityfilter/filterOut", headers,
                                               R"({"text": "darn it", "languageCode": "en"})", "application/json");
  ASSERT_TRUE(filtered);
  EXPECT_EQ(Json::parse(filtered->body), (Json{{"status_code", 200}, {"data", "**** it"}}));
  const httplib::Result bad = client.Post("/profanityfilter/filterOut", headers, R"({"text": 3})", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  loopback::HttpResponse failure;
  failure.status = 503;
  failure.body = "down";
  module.QueueAnswer("/profanityfilter/isProfaneID", failure);
  ASSERT_TRUE(Check("Ember", token));
  EXPECT_EQ(Check("Ember", token)->status, 200) << "a scripted answer is used once";
  EXPECT_EQ(module.Record().Entries()[3].status, 503);
  EXPECT_EQ(Json::parse(module.Record().Entries()[0].rpcPayload),
            (Json{{"app-id", kAppId}, {"auth-type", "user"}, {"languageCodes", "all"},
                  {"idHash", loopback::SecretHash("Old DARN grumble")}, {"idLength", 16}}))
      << "the checked text is recorded only as its hash and length";
}

TEST(ProfanityFilterExecutableTest, TheServicesRunTheFilterOnTheSettingsPairAndTheWordFile) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-profanity-services");
  std::filesystem::create_directories(dir / "state");
  std::ofstream(dir / "settings.json") << Json{{"nakama", {{"serverKey", "ServicesTestKey1"}}},
                                               {"crm", {{"brellixAppId", kAppId}}},
                                               {"brellixViReq", {{"seed", kSeed}, {"sharedSecret", kSecret}}}}
                                              .dump();
  std::ofstream(dir / "words.txt") << "ember\n\nfrost\n";
  testing_support::ChildProcess process({ASHVALE_SERVICES_EXECUTABLE, "--state-dir", (dir / "state").string(),
                                         "--settings", (dir / "settings.json").string(), "--profanity-words",
                                         (dir / "words.txt").string()});
  std::string url;
  std::string output;
  process.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20), [&](const std::string& line) {
    output += line + "\n";
    if (line.starts_with("profanity ")) url = line.substr(10);
    return line.starts_with("game-server ");
  });
  ASSERT_FALSE(url.empty()) << output;
  httplib::Client client(url);
  const httplib::Headers headers{
      {"app-id", kAppId}, {"auth-type", "user"}, {"Authorization", "token " + Token("bx-2", kAppId, InAnHour())}};
  const httplib::Result result = client.Get("/profanityfilter/isProfaneID?id=Frosty&languageCodes=en", headers);
  ASSERT_TRUE(result);
  EXPECT_EQ(Json::parse(result->body).at("data").at("profaneTokens"), Json({"frost"}));
  process.Signal(SIGTERM);
  const std::string log = testing_support::ReadFileText(dir / "state" / "profanity-requests.log");
  EXPECT_NE(log.find("profanity GET /profanityfilter/isProfaneID 200 user=bx-2 token=sha256:"), std::string::npos)
      << log;
  std::filesystem::remove_all(dir);
}

}  // namespace
