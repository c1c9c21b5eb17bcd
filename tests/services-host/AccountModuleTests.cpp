/*
 * Runs AccountModule on a free loopback port and drives it through real HTTP posts, then checks
 * each reply against what the module itself reports through Verify, LocalIdsOf, AccountCount and
 * its request record. Envelope builds the common request body and Post sends it, so a test states
 * just the fields it is about. Registration yields a token, and that token is the way into the
 * login and link calls that follow. Tests that care about files give the module paths inside the
 * fixture's folder, and the others leave the paths empty.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "AccountModule.h"
#include "WorldClock.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using loopback::AccountModule;

// The secret behind the reply header's signature. It is not the key that signs tokens: a token
// made with it is refused further down.
constexpr const char* kSecret = "account-module-test-secret";

// With no answer at all the status stays 0 and the body null, so a status check fails before the
// body matters.
struct Reply {
  int status = 0;
  Json body;
};

// Parsing is told not to throw: a body that is no JSON becomes a discarded value, and the test
// goes on to report the status.
Reply Post(const AccountModule& server, const std::string& path, const Json& body) {
  httplib::Client client(server.BaseUrl());
  const httplib::Result result = client.Post(path, body.dump(), "application/json");
  if (!result) return {};
  return {result->status, Json::parse(result->body, nullptr, false)};
}

// Keys in extra win over the defaults, since update overwrites what is already there. Extra must
// be an object; an empty one gives the bare envelope.
Json Envelope(Json extra) {
  Json body{{"userId", "user-1"}, {"sdkVersion", "4.1.0"}};
  body.update(extra);
  return body;
}

class AccountModuleTest : public ::testing::Test {
 protected:
  // Removing a folder that was never created is no error, so tests that keep nothing on disk need
  // no setup. A module local to a test body is already destroyed when this runs.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir = testing_support::UniqueTempPath("account-module");
};

// The accounts and the signing key outlive the module: the key file is made once (owner-only),
// a token of the first process logs in on the next, and a reply's header is the one made over its
// time stamp, its token and the shared secret. The token names the account and the player.
TEST_F(AccountModuleTest, AccountsAndTheirKeyLastAcrossRestartsAndRepliesAreSigned) {
  fs::create_directories(dir);
  // Both modules below get these same options, so the second one starts from the files the first
  // one left.
  const AccountModule::Options options{dir / "accounts.json", kSecret, dir / "signing.key"};
  std::string token;
  std::string accountId;
  std::string keyText;
  {
    // The inner block ends this module's life before the second one opens the same files. What has
    // to be compared later is copied to the strings outside it.
    AccountModule server(options);
    ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    const Reply reply =
        Post(server, "/register", Envelope({{"localAuthIDs", Json::array({{{"type", "device_id"}, {"value", "d"}}})}}));
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    token = reply.body["qvAccountToken"];
    EXPECT_EQ(reply.body["status"], "ok");
    // The expected header is computed from the time stamp in the reply itself, so the check does
    // not depend on the test reading the same second.
    EXPECT_EQ(reply.body["header"],
              AccountModule::Signature(reply.body["responseTimestamp"].get<std::int64_t>(), token, kSecret));
    const std::optional<loopback::VerifiedToken> verified = server.Verify(token);
    ASSERT_TRUE(verified.has_value());
    accountId = verified->accountId;
    EXPECT_EQ(verified->userId, "user-1");
    server.Stop();
    ASSERT_TRUE(fs::exists(options.keyFile));
    // The mask keeps the nine read, write and execute bits, and the comparison is exact: a group
    // or other bit fails it, and so does an owner execute bit.
    EXPECT_EQ(fs::status(options.keyFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    keyText = testing_support::ReadFileText(options.keyFile);
  }
  AccountModule server(options);
  ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  EXPECT_EQ(testing_support::ReadFileText(options.keyFile), keyText) << "the key is made once";
  // Verify is called before Start here: checking a token needs the key and the accounts, not a
  // listening port.
  EXPECT_EQ(server.Verify(token)->accountId, accountId);
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const Reply login = Post(server, "/login", Envelope({{"qvAccountToken", token}}));
  ASSERT_EQ(login.status, 200) << login.body.dump();
  // Login hands out a token of its own, which need not equal the one sent, so the accounts behind
  // the two are compared rather than the texts.
  EXPECT_EQ(server.Verify(login.body["qvAccountToken"])->accountId, accountId);
  EXPECT_EQ(server.LocalIdsOf(accountId)->at("device_id"), "d");
  // The record and the state keep neither tokens nor the key.
  for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
    // The login just made carried this token in its body, so a record that copied bodies would
    // show it here.
    EXPECT_EQ(loopback::RequestRecord::Line(entry).find(token), std::string::npos);
    EXPECT_EQ(loopback::RequestRecord::Line(entry).find(keyText.substr(0, 16)), std::string::npos);
  }
  // Sixteen characters of the key are searched for rather than all of it, so a shortened copy is
  // found as well.
  EXPECT_EQ(testing_support::ReadFileText(options.stateFile).find(keyText.substr(0, 16)), std::string::npos);
  // Another install's service has a key of its own: this token means nothing there.
  AccountModule other({dir / "other-accounts.json", kSecret, dir / "other.key"});
  EXPECT_NE(testing_support::ReadFileText(dir / "other.key"), keyText);
  // Both services were given the same kSecret, so knowing the shared secret is not enough for a
  // token to count.
  EXPECT_FALSE(other.Verify(token).has_value());
}

// A key file that does not hold a key stops the module; it is never replaced by a fresh key.
TEST_F(AccountModuleTest, AKeyFileWithoutAKeyIsAProblemAndStaysAsItIs) {
  fs::create_directories(dir);
  // Neither length nor alphabet alone makes a key: 64 characters that are no hex digits are
  // refused, and so are 62 that are.
  for (const std::string& text : {std::string("short"), std::string(64, 'z'), std::string(62, 'a')}) {
    SCOPED_TRACE(text);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the module reads it.
    std::ofstream(dir / "signing.key", std::ios::binary | std::ios::trunc) << text;
    AccountModule server({dir / "accounts.json", kSecret, dir / "signing.key"});
    // The problem is known once the module is constructed; no Start is needed to find it.
    EXPECT_NE(server.StateProblem().find("signing key"), std::string::npos) << server.StateProblem();
    EXPECT_EQ(testing_support::ReadFileText(dir / "signing.key"), text);
  }
}

// Account ids are random, never counted: distinct within one service and across installs.
TEST_F(AccountModuleTest, AccountIdsAreRandomAndDistinctAcrossInstalls) {
  std::vector<std::string> ids;
  for (int install = 0; install < 2; ++install) {
    // A new module without files stands for a new install. All three players send the same user
    // id, so an account id taken from it would repeat.
    AccountModule server({{}, kSecret});
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    for (int player = 0; player < 3; ++player) {
      const Reply reply = Post(server, "/register", Envelope({{"localAuthIDs", Json::array()}}));
      ASSERT_EQ(reply.status, 200) << reply.body.dump();
      ids.push_back(server.Verify(reply.body["qvAccountToken"])->accountId);
    }
  }
  for (const std::string& id : ids) {
    EXPECT_TRUE(std::regex_match(id, std::regex("acc-[0-9a-f]{32}"))) << id;
    // The count includes the id itself, so 1 means that none of the other five equals it.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  }
}

TEST_F(AccountModuleTest, ForgedExpiredAndIncompleteRequestsAreRefused) {
  // The fourth option is the token lifetime, one hour here.
  AccountModule server({{}, kSecret, {}, std::chrono::hours(1)});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string good =
      Post(server, "/register", Envelope({{"localAuthIDs", Json::array()}})).body["qvAccountToken"];
  const std::string accountId = server.Verify(good)->accountId;
  const std::int64_t now = loopback::WorldSeconds();
  // Issued two hours ago with a lifetime of one hour, this token ran out an hour ago, though its
  // signature and account are good.
  const std::string expired = server.IssueToken(accountId, "user-1", now - 2 * 3600);
  struct Case {
    const char* name;
    const char* path;
    Json body;
    int status;
  };
  // Each case is meant to fail for one reason. The unknown account's token is signed by the
  // service itself, so its account is what is wrong, and the cases expecting 400 that carry a
  // token carry a valid one.
  const Case cases[] = {
      {"token signed with another key", "/login",
       Envelope({{"qvAccountToken", AccountModule::MakeToken(accountId, "user-1", "other", now, std::chrono::hours(1))}}),
       401},
      {"token signed with the shipped secret", "/login",
       Envelope({{"qvAccountToken", AccountModule::MakeToken(accountId, "user-1", kSecret, now, std::chrono::hours(1))}}),
       401},
      {"token of an unknown account", "/login", Envelope({{"qvAccountToken", server.IssueToken("acc-9", "user-1", now)}}),
       401},
      {"expired token linking", "/link/local",
       Envelope({{"qvAccountToken", expired}, {"localAuthIDs", Json::array({{{"type", "idfa"}, {"value", "i"}}})}}),
       401},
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
  // Still the one account of the first registration: the refused register call created none.
  EXPECT_EQ(server.AccountCount(), 1u);
  EXPECT_TRUE(server.LocalIdsOf(accountId)->empty()) << "the expired token linked nothing";
  EXPECT_FALSE(server.Verify(expired).has_value());

  // A login renews an expired token of the service's own: a token that is valid again.
  const Reply renewed = Post(server, "/login", Envelope({{"qvAccountToken", expired}}));
  ASSERT_EQ(renewed.status, 200) << renewed.body.dump();
  EXPECT_EQ(server.Verify(renewed.body["qvAccountToken"])->accountId, accountId);
}

// A global link's record names the kind linked, a kind that is no plain name only as "<other>", and
// never the identity itself.
TEST_F(AccountModuleTest, AGlobalLinkRecordsItsKindButNotTheIdentity) {
  AccountModule server({{}, kSecret});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string token =
      Post(server, "/register", Envelope({{"localAuthIDs", Json::array()}})).body["qvAccountToken"];
  // The second kind holds a space, a line break and an equals sign, which copied as they are would
  // split the record line and add a field to it.
  for (const auto& [kind, recorded] : {std::pair<std::string, std::string>{"facebook", "globalAuthType=facebook"},
                                       {"face book\nforged=1", "globalAuthType=<other>"}}) {
    SCOPED_TRACE(kind);
    // Drops the registration and the previous round, so the single entry left belongs to this link
    // request.
    server.Record().Clear();
    const Reply reply = Post(
        server, "/link/global",
        Envelope(
            {{"qvAccountToken", token}, {"globalAuthType", kind}, {"globalAuthAccountToken", "fb-identity-secret"}}));
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string line = loopback::RequestRecord::Line(entries[0]);
    // The leading space ties the match to the start of a field, not to the tail of a longer name.
    EXPECT_NE(line.find(" " + recorded), std::string::npos) << line;
    EXPECT_EQ(line.find("forged"), std::string::npos) << line;
    EXPECT_EQ(line.find("fb-identity-secret"), std::string::npos) << line;
  }
}

}  // namespace
