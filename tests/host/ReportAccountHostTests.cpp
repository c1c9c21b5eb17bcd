#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AccountModule.h"
#include "RequestRecord.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "backend/QVAccountToken.h"
#include "backend/QVAccountTokenStore.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One start of the game program on the folder with the shipped services, as scripts/run makes it.
void Start(const fs::path& data) { host_test::StartShippedGame(data, "--report-server"); }

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(testing_support::ReadFileText(file));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The text after "name=" up to the next space.
std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

std::string Preference(const fs::path& data, const char* key) {
  const Json preferences = Json::parse(testing_support::ReadFileText(data / "preferences.json"));
  return preferences.contains(key) ? preferences[key]["v"].get<std::string>() : std::string();
}

// The token a folder kept from before the account service had a signing key of its own: the same
// account, player and times, signed with another key.
std::string SignedWithAnotherKey(const std::string& token) {
  const std::optional<ashvale::QVAccountToken::Claims> claims = ashvale::QVAccountToken::JwtToClaims(token);
  const Json payload = Json::parse(ashvale::QVAccountToken::JwtUnpack(token).value_or("{}"));
  return loopback::AccountModule::MakeToken(claims.value().Subject.value(), payload.value("uid", ""),
                                            "the key of an older account service", claims->IssuedAt,
                                            loopback::AccountModule::kDefaultTokenLifetime);
}

// A folder whose account token the account service no longer accepts: the next start's login is
// refused, the game says so, registers a new account and keeps its token, and the report calls of
// that start carry the new token and are served.
TEST(ReportAccountHost, ARefusedStoredAccountIsReplacedAndReportsGoOnWithTheNewOne) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-report-account");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path accounts = data / "services" / "accounts-requests.log";
  const fs::path reports = data / "services" / "reports-requests.log";
  const fs::path tokenFile = data / ashvale::QVAccountTokenStore::kFileName;

  Start(data);
  const std::string first = ashvale::QVAccountTokenStore(tokenFile).Read();
  ASSERT_FALSE(first.empty()) << testing_support::ReadFileText(data / "run.log");
  const std::string stale = SignedWithAnotherKey(first);
  ASSERT_NE(stale, first);
  ASSERT_TRUE(ashvale::QVAccountTokenStore(tokenFile).Write(stale));
  const std::size_t reportsBefore = Lines(reports).size();

  Start(data);
  const std::string log = testing_support::ReadFileText(data / "run.log");
  EXPECT_NE(log.find("the stored account was refused; registering anew"), std::string::npos) << log;
  const std::vector<std::string> lines = Lines(accounts);
  ASSERT_EQ(lines.size(), 3u) << testing_support::ReadFileText(accounts);
  EXPECT_EQ(lines[1].rfind("accounts POST /login 401 ", 0), 0u) << lines[1];
  EXPECT_EQ(Field(lines[1], "token"), loopback::SecretHash(stale));
  EXPECT_EQ(lines[2].rfind("accounts POST /register 200 ", 0), 0u) << lines[2];
  const std::string renewed = ashvale::QVAccountTokenStore(tokenFile).Read();
  EXPECT_EQ(Field(lines[2], "answered"), loopback::SecretHash(renewed));
  EXPECT_NE(ashvale::QVAccountToken::GetGameAccountId(renewed), ashvale::QVAccountToken::GetGameAccountId(first));

  std::vector<std::string> served = Lines(reports);
  ASSERT_GT(served.size(), reportsBefore) << "the start-up state fetch";
  served.erase(served.begin(), served.begin() + static_cast<std::ptrdiff_t>(reportsBefore));
  for (const std::string& line : served) {
    EXPECT_NE(line.find(" 200 "), std::string::npos) << line;
    EXPECT_EQ(Field(line, "token"), loopback::SecretHash(renewed)) << line;
  }
  fs::remove_all(dir);
}

// A report time the preferences hold that does not read is dropped by the start that finds it, and
// what did read is stored back then: the next start reads it without the error line.
TEST(ReportAccountHost, ABadReportStampIsStoredBackOnceAndTheNextStartReadsItClean) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-report-stamps");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const std::int64_t reported = static_cast<std::int64_t>(std::time(nullptr)) - 100;
  {
    host_test::StoreTermsAccepted(data);
    platform::Preferences stored(data / "preferences.json");
    stored.SetString("reported_users_info", Json{{"player-1", reported}, {"player-2", -5}}.dump());
    // The game's store reads the text keys its list names.
    const std::string list = stored.GetString("database_string_Keys");
    stored.SetString("database_string_Keys", list.empty() ? "reported_users_info" : list + "||reported_users_info");
    ASSERT_TRUE(stored.Save());
  }
  const std::string dropped = "reported_users_info does not read for 1 id(s)";

  Start(data);
  EXPECT_NE(testing_support::ReadFileText(data / "run.log").find(dropped), std::string::npos)
      << testing_support::ReadFileText(data / "run.log");
  EXPECT_EQ(Json::parse(Preference(data, "reported_users_info")), (Json{{"player-1", reported}}));

  Start(data);
  const std::string log = testing_support::ReadFileText(data / "run.log");
  EXPECT_EQ(log.find("reported_users_info does not read"), std::string::npos) << log;
  EXPECT_EQ(Json::parse(Preference(data, "reported_users_info")), (Json{{"player-1", reported}}));
  fs::remove_all(dir);
}

}  // namespace
