/*
 * Runs the ashvale-services executable as a child process and judges it from outside: by its
 * printed lines, its HTTP answers, its exit code and the files in its state folder. Starting a
 * Services object reads output up to the game server's address, so afterwards either the URL is
 * set and requests can be sent, or it is empty and the start counts as refused. The addresses of
 * the other services are cut out of the output read so far, which works because they are printed
 * before the game server's line. The fixture gives each test a temporary folder of its own, and
 * runs within one test share it, which is how state is seen to outlast a restart.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChinaBackendModule.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
// Passed to the program as its key and sent by the clients as the basic-auth user name; both sides
// must agree or sign-in answers 401.
constexpr const char* kKey = "ServicesTestKey1";
constexpr const char* kDeviceId = "services-test-device-0001";

// `ashvale-services` on a state folder, with its output read until it says where it listens.
class Services {
 public:
  // Puts the executable's path in front of the arguments and starts it. If the address line does
  // not come before the process ends or 20 seconds pass, the URL stays empty; nothing is thrown,
  // so each test has to check Url() itself.
  explicit Services(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ASHVALE_SERVICES_EXECUTABLE);
    m_process = std::make_unique<testing_support::ChildProcess>(arguments);
    m_process->ReadLinesUntil(Clock::now() + std::chrono::seconds(20), [this](const std::string& line) {
      // Stored before the line is examined, so Output() also holds the address line and, after a
      // refused start, the line giving the reason.
      m_output += line + "\n";
      const std::string prefix = "game-server ";
      if (line.starts_with(prefix)) m_url = line.substr(prefix.size());
      // Returning true ends the reading. Whatever the program prints later, such as its "stopped"
      // line, is missing from Output() until ReadToEnd is called.
      return !m_url.empty();
    });
  }

  const std::string& Url() const { return m_url; }
  const std::string& Output() const { return m_output; }
  testing_support::ChildProcess& Process() { return *m_process; }

  // Reads the rest of the output until the process ends (or 20 s pass).
  void ReadToEnd() {
    m_process->ReadLinesUntil(Clock::now() + std::chrono::seconds(20), [this](const std::string& line) {
      m_output += line + "\n";
      // Never asks to stop, so reading goes on to the end of the output, adding to the text the
      // constructor gathered.
      return false;
    });
  }

 private:
  std::unique_ptr<testing_support::ChildProcess> m_process;
  std::string m_url;
  std::string m_output;
};

struct Authenticated {
  // Stays 0 when no answer came at all, which no HTTP status can be.
  int status = 0;
  nlohmann::json body;
};

// Signs a device in with the server key as user name and an empty password; create=true lets an
// unknown device get an account. Without an answer the body is null, and value() on it would
// throw, so callers assert the status before they read a field.
Authenticated AuthenticateDevice(const std::string& url, const std::string& deviceId) {
  httplib::Client client(url);
  client.set_basic_auth(kKey, "");
  const nlohmann::json request{{"id", deviceId}};
  const httplib::Result result =
      client.Post("/v2/account/authenticate/device?create=true", request.dump(), "application/json");
  if (!result) return {};
  // The last argument turns off exceptions: a body that is not JSON becomes a discarded value
  // instead of ending the test with a throw.
  return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

int GetAccount(const std::string& url, const std::string& token) {
  httplib::Client client(url);
  client.set_bearer_token_auth(token);
  const httplib::Result result = client.Get("/v2/account");
  return result ? result->status : 0;
}

// Asks the server which user a token belongs to, so two tokens can be compared by account. Gives
// an empty string when there is no answer or the status is not 200.
std::string UserIdOf(const std::string& url, const std::string& token) {
  httplib::Client client(url);
  client.set_bearer_token_auth(token);
  const httplib::Result result = client.Get("/v2/account");
  if (!result || result->status != 200) return {};
  const nlohmann::json account = nlohmann::json::parse(result->body, nullptr, false);
  return account.is_object() ? account["user"].value("id", "") : "";
}

class ServicesExecutable : public ::testing::Test {
 protected:
  // The Services objects are locals of the test bodies, so they are destroyed before the folder is
  // removed.
  ~ServicesExecutable() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-services");
  // Must stay below m_dir: members are initialised in the order of their declaration, and this
  // path is built from that one.
  const std::filesystem::path m_state = m_dir / "state";
};

TEST_F(ServicesExecutable, ListensOnTheLoopbackKeepsItsStateAcrossARestartAndStopsOnASignal) {
  std::string token;
  std::string userId;
  {
    // The test does not create the state folder, so the first start has to make it. The enclosing
    // block ends this run before the second one opens the same folder.
    Services services({"--state-dir", m_state.string(), "--server-key", kKey});
    ASSERT_TRUE(services.Url().starts_with("http://127.0.0.1:")) << services.Output();
    const Authenticated first = AuthenticateDevice(services.Url(), kDeviceId);
    ASSERT_EQ(first.status, 200);
    // The fallback is the opposite of what is expected, so a missing field fails the check too;
    // the second sign-in below uses true for the same reason.
    EXPECT_TRUE(first.body.value("created", false));
    token = first.body.value("token", "");
    userId = UserIdOf(services.Url(), token);
    ASSERT_FALSE(userId.empty());
    // A wrong server key is refused.
    httplib::Client wrongKey(services.Url());
    wrongKey.set_basic_auth("NotTheKey", "");
    const httplib::Result refused =
        wrongKey.Post("/v2/account/authenticate/device", nlohmann::json{{"id", kDeviceId}}.dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    // Signal hands back the child's wait status, so the process is over when the rest of its
    // output is read. That rest is needed, as the constructor stopped reading at the address line.
    const int status = services.Process().Signal(SIGTERM);
    services.ReadToEnd();
    ASSERT_TRUE(WIFEXITED(status)) << services.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(services.Output().find("stopped"), std::string::npos);
  }

  // The second start on the same folder knows the account and still takes the token it issued.
  Services again({"--state-dir", m_state.string(), "--server-key", kKey});
  ASSERT_FALSE(again.Url().empty()) << again.Output();
  // The token came from the first process, so accepting it shows that the second one did not start
  // with new signing material.
  EXPECT_EQ(GetAccount(again.Url(), token), 200);
  const Authenticated second = AuthenticateDevice(again.Url(), kDeviceId);
  ASSERT_EQ(second.status, 200);
  EXPECT_FALSE(second.body.value("created", true));
  // A new sign-in with the same device must lead to the same user, whatever token it returns.
  EXPECT_EQ(UserIdOf(again.Url(), second.body.value("token", "")), userId);
  // The first run was stopped with SIGTERM and this one with SIGINT, so a normal exit is checked
  // for both.
  EXPECT_EQ(WEXITSTATUS(again.Process().Signal(SIGINT)), 0);

  // Every request is on record, with no token and no device id in the clear; the state file keeps
  // no device id either.
  const std::string record = testing_support::ReadFileText(m_state / "game-server-requests.log");
  // The sign-ins that got 200 were sent with "?create=true", so this match also shows that the
  // path is recorded without its query.
  EXPECT_NE(record.find("/v2/account/authenticate/device 200"), std::string::npos) << record;
  // The refused request was made in the first run alone. Finding it after the second shows that a
  // restart adds to the log and does not empty it.
  EXPECT_NE(record.find("/v2/account/authenticate/device 401"), std::string::npos) << record;
  EXPECT_EQ(record.find(token), std::string::npos);
  EXPECT_EQ(record.find(kDeviceId), std::string::npos);
  const std::string state = testing_support::ReadFileText(m_state / "game-server.json");
  // The user id does stand in the state file, so the missing device id below is not just the
  // result of an empty or unwritten file.
  EXPECT_NE(state.find(userId), std::string::npos);
  EXPECT_EQ(state.find(kDeviceId), std::string::npos);
}

TEST_F(ServicesExecutable, ReadsTheServerKeyFromTheGamesSettings) {
  std::filesystem::create_directories(m_dir);
  const std::filesystem::path settings = m_dir / "settings.json";
  std::ofstream(settings) << nlohmann::json{{"nakama", {{"serverKey", kKey}, {"host", "example.invalid"}}}}.dump();
  // No --server-key is given, so the 200 below can only come from the key at /nakama/serverKey in
  // the settings file.
  Services services({"--state-dir", m_state.string(), "--settings", settings.string()});
  ASSERT_FALSE(services.Url().empty()) << services.Output();
  EXPECT_EQ(AuthenticateDevice(services.Url(), kDeviceId).status, 200);
}

// With a records folder the live-event service runs too: its address comes first, it answers the
// folder's event, its requests go to events-requests.log; without the REST settings it does not start.
TEST_F(ServicesExecutable, RunsTheLiveEventServiceOnARecordsFolder) {
  const std::string content = ASHVALE_CONTENT_DIR;
  {
    Services services({"--state-dir", m_state.string(), "--server-key", kKey, "--events", content + "/LiveEvents",
                       "--rest", content + "/config/rest.json"});
    ASSERT_FALSE(services.Url().empty()) << services.Output();
    const std::string prefix = "events ";
    // Takes the first place where the prefix occurs, so no earlier output may contain "events ".
    const std::size_t at = services.Output().find(prefix);
    ASSERT_NE(at, std::string::npos) << services.Output();
    const std::string eventsUrl =
        services.Output().substr(at + prefix.size(), services.Output().find('\n', at) - at - prefix.size());
    ASSERT_TRUE(eventsUrl.starts_with("http://127.0.0.1:")) << eventsUrl;
    httplib::Client client(eventsUrl);
    const nlohmann::json envelope{{"appId", "ashvalecna"}, {"userId", "player-1"}};
    const httplib::Result answer = client.Post("/active-event", envelope.dump(), "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(nlohmann::json::parse(answer->body)["data"]["ID"], "evt_harvest_1");
    EXPECT_EQ(WEXITSTATUS(services.Process().Signal(SIGTERM)), 0);
  }
  // Read after the child has exited, so the log is no longer being written.
  EXPECT_NE(testing_support::ReadFileText(m_state / "events-requests.log").find("events POST /active-event 200"),
            std::string::npos);

  Services withoutSecret({"--state-dir", m_state.string(), "--server-key", kKey, "--events", content + "/LiveEvents"});
  EXPECT_TRUE(withoutSecret.Url().empty());
  // Wait sends no signal: the program is expected to end by itself, and a nonzero code tells this
  // from a normal stop.
  const int status = withoutSecret.Process().Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

// Started with --clock-start, the live-event service's clock (its time endpoint's) starts at that
// second rather than the system clock's, and the records' times count from it: the sample event
// starts at the clock's start and ends seven days later. Without a records folder the option is
// refused.
TEST_F(ServicesExecutable, TheLiveEventServicesClockStartsAtTheGivenSecond) {
  constexpr std::int64_t kStart = 1'900'000'000;
  const std::string content = ASHVALE_CONTENT_DIR;
  {
    Services services({"--state-dir", m_state.string(), "--server-key", kKey, "--events", content + "/LiveEvents",
                       "--rest", content + "/config/rest.json", "--clock-start", std::to_string(kStart)});
    ASSERT_FALSE(services.Url().empty()) << services.Output();
    const std::string prefix = "events ";
    const std::size_t at = services.Output().find(prefix);
    ASSERT_NE(at, std::string::npos) << services.Output();
    httplib::Client client(
        services.Output().substr(at + prefix.size(), services.Output().find('\n', at) - at - prefix.size()));
    const httplib::Result time = client.Get("/time");
    ASSERT_TRUE(time);
    // The fallback of 0 lies below kStart, so an answer without the field fails the next check.
    const std::int64_t now = nlohmann::json::parse(time->body).value("responseTimestamp", std::int64_t{0});
    EXPECT_GE(now, kStart);
    // The clock keeps running while the program starts and answers; a minute is allowed for that.
    EXPECT_LT(now, kStart + 60) << "the clock runs on from its start";
    const nlohmann::json envelope{{"appId", "ashvalecna"}, {"userId", "player-1"}};
    const httplib::Result answer = client.Post("/active-event", envelope.dump(), "application/json");
    ASSERT_TRUE(answer);
    const nlohmann::json event = nlohmann::json::parse(answer->body)["data"];
    EXPECT_EQ(event.value("StartDateTimestamp", std::int64_t{0}), kStart) << event.dump();
    // Seven days are 604'800 seconds, so the end is expected at 1'900'604'800.
    EXPECT_EQ(event.value("EndDateTimestamp", std::int64_t{0}), kStart + 7 * 86'400) << event.dump();
    EXPECT_EQ(WEXITSTATUS(services.Process().Signal(SIGTERM)), 0);
  }
  // Neither --events nor --kv-store is given here, so no service would use the clock. With
  // --kv-store alone the option is accepted, as the next test shows.
  Services withoutEvents({"--state-dir", m_state.string(), "--server-key", kKey, "--clock-start", "1"});
  EXPECT_TRUE(withoutEvents.Url().empty());
  const int status = withoutEvents.Process().Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

// --clock-start starts the key-value store's clock too, alone or beside the live-event service: a
// run before the daily streak's start is answered that the streak has no value, a run after it gets
// the streak's data.
TEST_F(ServicesExecutable, TheKeyValueStoresClockStartsAtTheGivenSecond) {
  const std::string content = ASHVALE_CONTENT_DIR;
  constexpr std::int64_t kStreakStart = 1'796'083'200;  // the shipped streak's start, 2026-12-01
  for (const bool withEvents : {false, true}) {
    // One day before the start and one minute after it: 1'795'996'800 and 1'796'083'260. With and
    // without the live-event service this makes four runs, one after another on the same state
    // folder.
    for (const std::int64_t clock : {kStreakStart - 86'400, kStreakStart + 60}) {
      SCOPED_TRACE(std::to_string(clock) + (withEvents ? " beside the live-event service" : ""));
      std::vector<std::string> arguments{"--state-dir", m_state.string(), "--server-key", kKey,
                                         "--kv-store", content + "/config/kvstore.json",
                                         "--rest", content + "/config/rest.json",
                                         "--clock-start", std::to_string(clock)};
      // Added at the end, so the two variants differ in nothing but the live-event service.
      if (withEvents) arguments.insert(arguments.end(), {"--events", content + "/LiveEvents"});
      Services services(arguments);
      ASSERT_FALSE(services.Url().empty()) << services.Output();
      const std::string prefix = "kvstore ";
      const std::size_t at = services.Output().find(prefix);
      ASSERT_NE(at, std::string::npos) << services.Output();
      httplib::Client client(
          services.Output().substr(at + prefix.size(), services.Output().find('\n', at) - at - prefix.size()));
      const nlohmann::json request{{"namespace", "vireq"}, {"key", "av_daily_streak"},
                                   {"variantKey", "conservative"}, {"userId", "player-1"}};
      const httplib::Result answer = client.Post("/get", request.dump(), "application/json");
      ASSERT_TRUE(answer);
      const nlohmann::json body = nlohmann::json::parse(answer->body, nullptr, false);
      // Before the start the answer is a 404 that still carries a JSON body with an error code, so
      // both are checked; the fallback of 0 would not match the code.
      if (clock < kStreakStart) {
        EXPECT_EQ(answer->status, 404) << answer->body;
        EXPECT_EQ(body.value("errorCode", 0), 10'000'002) << answer->body;
      } else {
        EXPECT_EQ(answer->status, 200) << answer->body;
        // The answer's own time must lie within a minute of the given second, which shows that the
        // store reports the shifted clock and not the system's.
        EXPECT_GE(body.value("responseTimestamp", std::int64_t{0}), clock) << answer->body;
        EXPECT_LT(body.value("responseTimestamp", std::int64_t{0}), clock + 60) << answer->body;
      }
      EXPECT_EQ(WEXITSTATUS(services.Process().Signal(SIGTERM)), 0);
    }
  }
}

// The A/B test server answers a player only to a caller signed in as that player on the game
// server of the same process, with the in-house id the game registers there.
TEST_F(ServicesExecutable, TheABTestServerTakesItsCallersFromItsOwnGameServer) {
  const std::string content = ASHVALE_CONTENT_DIR;
  Services services(
      {"--state-dir", m_state.string(), "--server-key", kKey, "--ab-test", content + "/config/abtest/shop-v2.json"});
  ASSERT_FALSE(services.Url().empty()) << services.Output();
  const std::string prefix = "abtest ";
  const std::size_t at = services.Output().find(prefix);
  ASSERT_NE(at, std::string::npos) << services.Output();
  const std::string abTestUrl =
      services.Output().substr(at + prefix.size(), services.Output().find('\n', at) - at - prefix.size());
  // The printed address includes the "/v2" path, unlike the other addresses used here; the client
  // below depends on that ending.
  ASSERT_TRUE(abTestUrl.ends_with("/v2")) << abTestUrl;

  const Authenticated signedIn = AuthenticateDevice(services.Url(), kDeviceId);
  ASSERT_EQ(signedIn.status, 200);
  const std::string token = signedIn.body.value("token", "");
  httplib::Client rpc(services.Url());
  rpc.set_bearer_token_auth(token);
  // The call takes its payload as a JSON string that itself holds JSON, hence the two steps: the
  // object is dumped to text, and that text is wrapped as a JSON value, to be quoted and escaped
  // by the second dump.
  const nlohmann::json payload = nlohmann::json(nlohmann::json{{"nimbrel_id", "player-services"}}.dump());
  const httplib::Result registered = rpc.Post("/v2/rpc/set_nimbrel_id", payload.dump(), "application/json");
  ASSERT_TRUE(registered);
  ASSERT_EQ(registered->status, 200);

  httplib::Client abTests(abTestUrl.substr(0, abTestUrl.size() - 3));
  // The userId must equal the nimbrel_id registered above, since that is what ties the token's
  // account to this player.
  const nlohmann::json body{{"appId", "ashvale-test"}, {"userId", "player-services"}, {"platform", "android"}};
  // Sent before the token is set on this client. The body is the same both times, so the token
  // alone makes the difference between 401 and 200.
  const httplib::Result anonymous = abTests.Post("/v2/register", body.dump(), "application/json");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
  abTests.set_bearer_token_auth(token);
  const httplib::Result answered = abTests.Post("/v2/register", body.dump(), "application/json");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
  EXPECT_EQ(nlohmann::json::parse(answered->body, nullptr, false).value("testKey", ""), "av-shop-v2-rollout")
      << answered->body;
  EXPECT_EQ(WEXITSTATUS(services.Process().Signal(SIGTERM)), 0);
}

// Each of these ends at once with exit code 1 and a line that says why, and leaves a state file
// that is there as it was.
TEST_F(ServicesExecutable, RefusesToStartWithoutAKeyOrOnADamagedState) {
  struct Case {
    const char* name;
    std::string settingsText;  // empty: no settings file
    bool giveKey;
    std::string stateText;  // empty: no state file
    const char* says;
    // The default lets the rows that need no database leave this field out.
    std::string storageText = {};  // empty: no storage database
  };
  // Each row has one fault. Settings that cannot be parsed give the same message as settings
  // without the key, while a state file is told apart by whether it is no JSON at all or JSON of
  // the wrong shape, such as a number where a device belongs.
  const std::vector<Case> cases = {
      {"no key", "", false, "", "give the game server's key"},
      {"settings without a key", R"({"nakama":{"host":"x"}})", false, "", "has no text at /nakama/serverKey"},
      {"settings that are not JSON", "{nakama", false, "", "has no text at /nakama/serverKey"},
      {"state that is not JSON", "", true, "{\"accounts\": [", "is not a JSON object"},
      {"state of the wrong shape", "", true, R"({"accounts":[{"id":"u1","devices":[7]}]})", "is damaged"},
      {"a storage database that is not one", "", true, "", "storage.sqlite cannot be used", std::string(4096, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so that no settings, state or database from an earlier row can cause
    // the refusal.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_state);
    std::vector<std::string> arguments{"--state-dir", m_state.string()};
    if (c.giveKey) arguments.insert(arguments.end(), {"--server-key", kKey});
    if (!c.settingsText.empty()) {
      // The stream is a temporary, closed at the end of the statement, so the text is on disk
      // before the child starts.
      std::ofstream(m_dir / "settings.json") << c.settingsText;
      arguments.insert(arguments.end(), {"--settings", (m_dir / "settings.json").string()});
    }
    if (!c.stateText.empty()) std::ofstream(m_state / "game-server.json") << c.stateText;
    if (!c.storageText.empty()) std::ofstream(m_state / "storage.sqlite") << c.storageText;

    Services services(arguments);
    EXPECT_TRUE(services.Url().empty());
    const int status = services.Process().Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // With no address line to stop at, the constructor has already read the output to its end, so
    // the reason is there without ReadToEnd.
    EXPECT_NE(services.Output().find(c.says), std::string::npos) << services.Output();
    // Compared as whole text: a refused start may neither repair nor rewrite the file.
    if (!c.stateText.empty()) EXPECT_EQ(testing_support::ReadFileText(m_state / "game-server.json"), c.stateText);
    if (!c.storageText.empty()) EXPECT_EQ(testing_support::ReadFileText(m_state / "storage.sqlite"), c.storageText);
  }
}


// The China back end's daily caps come from /chinaBackend/dailyCaps of the REST settings: a cap
// named there is kept (the client's limit is not), and a cap that is not a whole number of at least 1
// stops the services at once with a line that names it.
TEST_F(ServicesExecutable, TheChinaBackEndTakesItsDailyCapsFromTheRestSettingsAndRefusesBadOnes) {
  struct Case {
    const char* name;
    std::string restText;
    const char* says;  // empty: the services start
  };
  // One good row, then caps that are an array, a number below 1 and a number written as text. The
  // message for a bad cap names the full path down to its entry.
  const std::vector<Case> cases = {
      {"a cap of one", R"({"chinaBackend":{"url":"https://x.invalid","dailyCaps":{"TreasureChests":1}}})", ""},
      {"caps that are not an object", R"({"chinaBackend":{"dailyCaps":[1]}})",
       "has no object at /chinaBackend/dailyCaps"},
      {"a cap of zero", R"({"chinaBackend":{"dailyCaps":{"TreasureChests":0}}})",
       "no cap of at least 1 at /chinaBackend/dailyCaps/TreasureChests"},
      {"a cap as text", R"({"chinaBackend":{"dailyCaps":{"Nests":"2"}}})",
       "no cap of at least 1 at /chinaBackend/dailyCaps/Nests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_state);
    std::ofstream(m_dir / "rest.json") << c.restText;
    Services services(
        {"--state-dir", m_state.string(), "--server-key", kKey, "--rest", (m_dir / "rest.json").string()});
    // An empty text marks the row that must start; the refused rows are finished inside this
    // branch and skip the requests below.
    if (*c.says) {
      EXPECT_TRUE(services.Url().empty());
      const int status = services.Process().Wait();
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_NE(services.Output().find(c.says), std::string::npos) << services.Output();
      continue;
    }
    ASSERT_FALSE(services.Url().empty()) << services.Output();
    const std::string output = services.Output();
    const std::size_t at = output.find("china-backend ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::size_t from = at + std::string("china-backend ").size();
    httplib::Client client(output.substr(from, output.find('\n', from) - from));
    // Signed in as the partner signs a login, with the key the services keep in their state folder.
    std::string partnerKey;
    // The folder was emptied at the top of the loop, so this key was made by the run now
    // listening. getline drops the line end, which would otherwise become part of the key and
    // spoil the token.
    std::getline(std::ifstream(m_state / loopback::ChinaBackendModule::kPartnerKeyFile), partnerKey);
    ASSERT_FALSE(partnerKey.empty());
    EXPECT_EQ(std::filesystem::status(m_state / loopback::ChinaBackendModule::kPartnerKeyFile).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "the key is the owner's alone";
    // The token is made from the key and the account name, so "p-1" must be the same in both
    // places. The limit of 50 would allow both requests; the configured cap of 1 is what has to
    // stop the second.
    const nlohmann::json count{{"dataKey", "TreasureChests"},
                               {"accountName", "p-1"},
                               {"token", loopback::ChinaBackendModule::PartnerToken(partnerKey, "p-1")},
                               {"quantity", 1},
                               {"limit", 50}};
    std::vector<std::int64_t> codes;
    for (int i = 0; i < 2; ++i) {
      const httplib::Result result = client.Post("/game/counter/increment", count.dump(), "application/json");
      ASSERT_TRUE(result);
      // The fallback of -1 keeps an answer without an errorCode from passing as 0, which stands
      // for success here.
      codes.push_back(nlohmann::json::parse(result->body, nullptr, false).value("errorCode", std::int64_t{-1}));
    }
    EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 1090110})) << "the second is past the cap of one";
    EXPECT_EQ(WEXITSTATUS(services.Process().Signal(SIGTERM)), 0);
  }
}

}  // namespace
