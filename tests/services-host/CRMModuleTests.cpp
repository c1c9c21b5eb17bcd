/*
 * Checks that CRMModule grants codes and gifts just to the player whose token accompanies the
 * request, and that a grant, once made, stays the same through repeats and restarts. A live
 * AccountModule issues the tokens, and its verifier is handed to the CRM module, so accounts has
 * to be running and the players registered before StartModule. Calling StartModule again is the
 * restart: it builds a new module on the same state file while the account service, and with it
 * the tokens, lives on.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "AccountModule.h"
#include "CRMModule.h"
#include "RequestRecord.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
// Belongs to the CRM module; the account service in the fixture has a different secret.
constexpr const char* kSecret = "crm-module-test-secret";

// A CRM service with one stone code, vouched for by an account service on which players u1 and u2
// registered; its state in a folder of the test's, so that a second module can read it back.
class CRMModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(accounts.Start("127.0.0.1", 0, &error)) << error;
    u1 = Register("u1");
    u2 = Register("u2");
    ASSERT_FALSE(u1.empty());
    ASSERT_FALSE(u2.empty());
    StartModule();
  }
  // The module is still empty if SetUp failed early. It is stopped before the account service it
  // checks tokens with, and a folder that cannot be removed does not throw.
  void TearDown() override {
    if (module) module->Stop();
    accounts.Stop();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void StartModule() {
    if (module) module->Stop();
    // Emplace destroys the old module before it constructs the new one, so the two never hold
    // crm.json at once.
    module.emplace(loopback::CRMModule::Options{dir / "crm.json", {}, kSecret, accounts.Verifier()});
    ASSERT_TRUE(module->StateProblem().empty()) << module->StateProblem();
    // Codes and gifts are defined again at each start, so after a restart STONES is worth 500
    // ashvale_stone until a test redefines it.
    module->AddCode("STONES", "ashvale_stone", 500);
    module->AddGift(Json{{"id", "gift-1"}, {"product", "ashvale_item"}, {"payloads", Json::array()}});
    std::string error;
    ASSERT_TRUE(module->Start("127.0.0.1", 0, &error)) << error;
  }
  // Returns the player's token, or an empty string on failure, which SetUp checks: a fatal
  // assertion cannot be used in a function that returns a value.
  std::string Register(const std::string& userId) {
    httplib::Client client("127.0.0.1", accounts.Port());
    const auto answer =
        client.Post("/register", Json{{"userId", userId}, {"localAuthIDs", Json::array()}}.dump(), "application/json");
    if (!answer || answer->status != 200) return {};
    return Json::parse(answer->body)["qvAccountToken"];
  }
  // The answer's status and body (null when it did not parse).
  std::pair<int, Json> Post(const std::string& path, const Json& body, const std::string& authorization) {
    httplib::Client client("127.0.0.1", module->Port());
    httplib::Headers headers;
    // An empty authorization sends no header at all, which is a different case from a header
    // holding "Bearer " and no token.
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    const auto answer = client.Post(path, headers, body.dump(), "application/json");
    if (!answer) return {0, Json()};
    return {answer->status, Json::parse(answer->body, nullptr, false)};
  }
  std::pair<int, Json> Redeem(const std::string& userId, const std::string& token, const std::string& code) {
    return Post("/redeem/code", Json{{"userId", userId}, {"code", code}}, "Bearer " + token);
  }

  fs::path dir = testing_support::UniqueTempPath("ashvale-crm-module");
  // Kept in memory, with tokens good for an hour. Declared before the module, it is destroyed
  // after it.
  loopback::AccountModule accounts{{{}, "account-secret", {}, std::chrono::hours(1)}};
  std::optional<loopback::CRMModule> module;
  std::string u1;
  std::string u2;
};

TEST_F(CRMModuleTest, OnlyTheTokenOfTheBodysPlayerIsServedAndARefusedCallChangesNothing) {
  // Keeps the token up to and including its last dot and replaces what follows, so the claims are
  // untouched and just the signature is wrong.
  const std::string forged = u1.substr(0, u1.rfind('.') + 1) + "AAAA";
  struct Case {
    const char* name;
    std::string authorization;
  };
  // The token of u2 is valid in itself; it is refused because the bodies below name u1.
  const Case refused[] = {
      {"no token", ""},
      {"not a bearer token", u1},
      {"a forged token", "Bearer " + forged},
      {"another player's token", "Bearer " + u2},
      {"an empty bearer", "Bearer "},
  };
  const Json calls[] = {
      Json{{"path", "/redeem/code"}, {"body", {{"userId", "u1"}, {"code", "STONES"}}}},
      Json{{"path", "/redeem/gift/status"}, {"body", {{"userId", "u1"}, {"ids", {"gift-1"}}}}},
      Json{{"path", "/redeem/gift"}, {"body", {{"userId", "u1"}}}},
      Json{{"path", "/user-attributes"}, {"body", {{"userId", "u1"}, {"payload", Json::object()}}}},
  };
  // Five bad authorizations against four calls make twenty requests, and the checks after the
  // loops look at what all of them left behind.
  for (const Case& c : refused) {
    for (const Json& call : calls) {
      SCOPED_TRACE(std::string(c.name) + " " + call["path"].get<std::string>());
      const auto [status, body] = Post(call["path"], call["body"], c.authorization);
      EXPECT_EQ(status, 401);
      EXPECT_FALSE(body.contains("redeemedCode") || body.contains("gifts"));
    }
  }
  EXPECT_EQ(module->RedeemedCount("u1"), 0u);
  EXPECT_TRUE(module->Delivered("u1").empty());
  // The folder exists since SetUp, so a missing file means that no refused call saved any state.
  EXPECT_FALSE(fs::exists(dir / "crm.json")) << "nothing was written";
  // Tokens reach the record only as hashes.
  for (const auto& entry : module->Record().Entries()) {
    // This has to come before the accepted calls below, whose entries have status 200.
    EXPECT_EQ(entry.status, 401);
    EXPECT_EQ(entry.tokenHash.find(u2), std::string::npos);
  }

  // The player's own token is served.
  EXPECT_EQ(Redeem("u1", u1, "STONES").first, 200);
  EXPECT_EQ(Post("/redeem/gift/status", Json{{"userId", "u1"}, {"ids", {"gift-1"}}}, "Bearer " + u1).first, 200);
  // Asking for the gift's status is what marks it delivered, and for the asking player alone.
  EXPECT_EQ(module->Delivered("u1"), std::set<std::string>{"gift-1"});
  EXPECT_TRUE(module->Delivered("u2").empty());
}

TEST_F(CRMModuleTest, ARepeatOfTheSamePlayerAnswersTheFirstGrantAgainAcrossARestart) {
  const auto first = Redeem("u1", u1, "STONES");
  ASSERT_EQ(first.first, 200);
  // Kept as a copy to compare the later answers with, because the code's definition changes in
  // between.
  const Json granted = first.second["redeemedCode"];
  EXPECT_EQ(granted["product"], "ashvale_stone");
  EXPECT_EQ(granted["amount"], 500);

  // A retry after a lost answer, also once the code's definition changed and the service restarted.
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "after a restart" : "at once");
    if (restart) StartModule();
    // Comes after the restart on purpose: StartModule has just defined STONES as 500 stones again,
    // and an answer built from that definition would look like the kept grant.
    module->AddCode("STONES", "ashvale_gem", 1);
    const auto again = Redeem("u1", u1, "STONES");
    EXPECT_EQ(again.first, 200);
    EXPECT_EQ(again.second["redeemedCode"]["product"], granted["product"]);
    EXPECT_EQ(again.second["redeemedCode"]["amount"], granted["amount"]);
    EXPECT_EQ(again.second["redeemedCode"]["code"], "STONES");
    EXPECT_EQ(module->RedeemedCount("u1"), 1u);
  }

  // Another player redeems the code for himself, with the code as it is now.
  const auto other = Redeem("u2", u2, "STONES");
  EXPECT_EQ(other.first, 200);
  EXPECT_EQ(other.second["redeemedCode"]["product"], "ashvale_gem");
  EXPECT_EQ(module->RedeemedCount("u2"), 1u);
  // An unknown code stays unknown however often it is sent.
  for (int i = 0; i < 2; ++i) {
    const auto unknown = Redeem("u1", u1, "NO-SUCH-CODE");
    EXPECT_EQ(unknown.first, 404);
    EXPECT_EQ(unknown.second["errorCode"], loopback::CRMModule::kUnknownCode);
  }
  // The two unknown codes added nothing to the player's count.
  EXPECT_EQ(module->RedeemedCount("u1"), 1u);
}

TEST_F(CRMModuleTest, AStateFileListingOnlyTheCodesHashesStillKnowsThemRedeemedOnce) {
  // The module is stopped and destroyed before its state file is replaced, so it cannot write over
  // the new text.
  module->Stop();
  module.reset();
  // Lists the code's hash under u1 with no product or amount. The temporary stream closes with the
  // statement, before StartModule reads the file.
  std::ofstream(dir / "crm.json") << Json{{"redeemed", {{"u1", {loopback::SecretHash("STONES")}}}}}.dump();
  StartModule();
  // The grant it kept no product of is the code's; the repeat is answered, not redeemed again.
  for (int i = 0; i < 2; ++i) {
    const auto answer = Redeem("u1", u1, "STONES");
    EXPECT_EQ(answer.first, 200);
    // The file holds no amount, so 500 can come just from the definition StartModule added.
    EXPECT_EQ(answer.second["redeemedCode"]["amount"], 500);
    EXPECT_EQ(module->RedeemedCount("u1"), 1u);
  }
}

}  // namespace
