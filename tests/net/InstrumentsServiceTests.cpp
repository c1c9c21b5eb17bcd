/*
 * Runs the service against two loopback servers, one for the address and location answers and one
 * for the time, and checks what its callbacks hear, what it logs and which requests arrive. The
 * canned answers sit in numbered slots that a test rewrites before it makes its calls. Each call
 * reports into its own record of outcomes, and engine frames are then run until that record is
 * filled. The settings tests at the end need neither server nor engine: they feed JSON text to the
 * parser and look at its result or error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NetTestFrames.h"
#include "net/InstrumentsService.h"
#include "net/InstrumentsServiceConsts.h"
#include "platform/WebTestServer.h"  // the loopback server of the platform tests
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"

namespace ashvale {
namespace {

using net_test::RunFramesUntil;

// What the caller of one service operation heard.
struct Heard {
  // Kept as text so that one type serves callbacks with different parameters; a test joins or
  // converts the arguments before storing them.
  std::vector<std::string> successes;
  int errors = 0;
  // Counts both outcomes, so an operation that reported a success and also an error shows up as 2.
  int calls() const { return static_cast<int>(successes.size()) + errors; }
  // The callback points back at this object, which must therefore stay in place and outlive the
  // call it was given to.
  IInstrumentsService::ErrorCallback Error() {
    return [this] { ++errors; };
  }
};

// Owns the servers and the answers they give. The route handlers run on server threads while the
// test body runs on its own, which is why the shared texts are locked and the status is atomic.
class InstrumentsServiceTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  web_test::LoopbackServer location;
  web_test::LoopbackServer time;
  net_test::LockedTexts paths;
  // The answers: 0 the address, 1 the address and location, 2 the time; each with its
  // Content-Encoding (none unless set), so the test can send bodies already compressed.
  net_test::LockedTexts bodies;
  net_test::LockedTexts encodings;
  // Used by both address routes; the time route does not read it and keeps the default status.
  std::atomic<int> locationStatus{200};

  void Serve(std::size_t answer, httplib::Response& res) {
    const std::string encoding = encodings.At(answer);
    if (encoding.empty()) {
      res.set_content(bodies.At(answer), "application/json");
    } else {
      res.set_header("Content-Encoding", encoding);
      res.set_content(bodies.At(answer), "application/octet-stream");  // the server compresses it no further
    }
  }

  void SetUp() override {
    bodies.Set(0, R"({"status":"ok","ipAddress":"203.0.113.7"})");
    bodies.Set(1, R"({"status":"ok","ipAddress":"203.0.113.7","country":"NZ","city":"Wellington",)"
                  R"("location":"-41.28,174.77"})");
    bodies.Set(2, R"({"status":"ok","responseTimestamp":1700000123})");
    // An empty encoding sends Serve down its plain JSON branch, so only a test that fills a slot
    // gets a Content-Encoding header.
    for (std::size_t answer = 0; answer < 3; ++answer) encodings.Set(answer, "");
    location.server().Get("/ip", [this](const httplib::Request& req, httplib::Response& res) {
      // The target includes a query string if there is one, so an unexpected parameter would break
      // the comparison with "/ip".
      paths.Add(req.target);
      res.status = locationStatus;
      Serve(0, res);
    });
    location.server().Get("/ipAndLocation", [this](const httplib::Request& req, httplib::Response& res) {
      paths.Add(req.target);
      res.status = locationStatus;
      Serve(1, res);
    });
    time.server().Get("/", [this](const httplib::Request& req, httplib::Response& res) {
      // The prefix tells the time server's root path apart from requests to the other server, as
      // both write into the same list.
      paths.Add("time:" + req.target);
      Serve(2, res);
    });
    engine.Advance(0.02);
  }

  // Maps Development alone. The test that needs an environment without a URL depends on this, so
  // adding Production here would break it.
  InstrumentsServiceSettings Settings() const {
    InstrumentsServiceSettings settings;
    settings.locationApi.sharedSecret = "location-test-secret";
    settings.locationApi.urlMappings = {{Environment::Development, location.Url("")}};
    settings.timeApi.urlMappings = {{Environment::Development, time.Url("")}};
    return settings;
  }
  // Takes the service through Awake and then Start, as the operations fail before Awake. The
  // environment is captured by value because the provider is kept after this function has
  // returned.
  std::unique_ptr<InstrumentsService> Service(Environment environment = Environment::Development) {
    auto service = std::make_unique<InstrumentsService>(Settings(), [environment] { return environment; });
    service->Awake();
    service->Start();
    return service;
  }
  // Waits for the first callback, then runs some more frames so that a second one would be caught
  // by the count. A failed ASSERT leaves only this helper, not the test that called it.
  void Settle(const Heard& heard) {
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return heard.calls() > 0; }));
    net_test::RunSomeFrames(engine);
    EXPECT_EQ(heard.calls(), 1) << "exactly one callback per call";
  }
};

TEST_F(InstrumentsServiceTest, AnswersTheAddressTheLocationAndTheServerTime) {
  auto service = Service();
  Heard ip;
  Heard where;
  Heard clock;
  // The three operations are started before any frame is run, so they are pending together and
  // must not mix up their answers.
  service->GetPublicIp([&](const std::string& address) { ip.successes.push_back(address); }, ip.Error());
  service->GetPublicIpAndLocation(
      [&](const std::string& address, const std::string& country, const std::string& place) {
        where.successes.push_back(address + "|" + country + "|" + place);
      },
      where.Error());
  service->GetServerTimestamp([&](std::int64_t seconds) { clock.successes.push_back(std::to_string(seconds)); },
                              clock.Error());
  for (const Heard* h : {&ip, &where, &clock}) Settle(*h);
  EXPECT_EQ(ip.successes, std::vector<std::string>{"203.0.113.7"});
  EXPECT_EQ(where.successes, std::vector<std::string>{"203.0.113.7|NZ|-41.28,174.77"}) << "the city is not passed on";
  EXPECT_EQ(clock.successes, std::vector<std::string>{"1700000123"});
  std::vector<std::string> arrived = paths.Items();
  // Requests that are pending together may arrive in any order, so the list is sorted before it is
  // compared.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"/ip", "/ipAndLocation", "time:/"}));
}

TEST_F(InstrumentsServiceTest, AnswersWithoutAddressOrWithAnErrorStatusEndInTheErrorCallback) {
  // Status 200 alone is not enough: the first case is well-formed JSON without an address, the
  // last is not JSON at all. Both must fail just like the 503.
  const struct {
    const char* name;
    std::string body;
    int status;
  } cases[] = {
      {"no_address", R"({"status":"ok","country":"NZ","location":"x"})", 200},
      {"http_error", R"({"status":"error","errorCode":5,"errorMessage":"down"})", 503},
      {"garbled", "{{", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bodies.Set(0, c.body);
    bodies.Set(1, c.body);
    locationStatus = c.status;
    auto service = Service();
    Heard ip;
    Heard where;
    service->GetPublicIp([&](const std::string& a) { ip.successes.push_back(a); }, ip.Error());
    service->GetPublicIpAndLocation(
        [&](const std::string& a, const std::string&, const std::string&) { where.successes.push_back(a); },
        where.Error());
    Settle(ip);
    Settle(where);
    EXPECT_EQ(ip.errors, 1);
    EXPECT_EQ(where.errors, 1);
  }
}

// Both APIs cap their answers by what they inflate to: a long address or time answer ends in the
// error callback and is logged as refused; a normal one is still taken.
TEST_F(InstrumentsServiceTest, AnswersPastTheCapEndInTheErrorCallback) {
  // The two texts are the head and tail of one JSON object, cut inside the "pad" string, so filler
  // put between them leaves the object valid. Both lists are walked with one index and must have
  // the same cases in the same order.
  const auto ipCases =
      testing_support::CappedAnswerCases(R"({"status":"ok","ipAddress":"203.0.113.7","pad":")", R"("})");
  const auto timeCases =
      testing_support::CappedAnswerCases(R"({"status":"ok","responseTimestamp":1700000123,"pad":")", R"("})");
  // Built from the constant, so the expected message follows a change of the cap.
  const std::string refused =
      "was refused: Response body larger than " + std::to_string(InstrumentsServiceConsts::kMaxAnswerBytes) + " bytes";
  for (std::size_t i = 0; i < ipCases.size(); ++i) {
    SCOPED_TRACE(ipCases[i].name);
    bodies.Set(0, ipCases[i].body);
    encodings.Set(0, ipCases[i].contentEncoding);
    bodies.Set(2, timeCases[i].body);
    encodings.Set(2, timeCases[i].contentEncoding);
    // A fresh capture for each case keeps the counts apart: a refused case logs 2 lines, one for
    // the address and one for the time.
    testing_support::LogCapture log;
    auto service = Service();
    Heard ip;
    Heard clock;
    service->GetPublicIp([&](const std::string& a) { ip.successes.push_back(a); }, ip.Error());
    service->GetServerTimestamp([&](std::int64_t seconds) { clock.successes.push_back(std::to_string(seconds)); },
                                clock.Error());
    Settle(ip);
    Settle(clock);
    if (ipCases[i].accepted) {
      EXPECT_EQ(ip.successes, std::vector<std::string>{"203.0.113.7"});
      EXPECT_EQ(clock.successes, std::vector<std::string>{"1700000123"});
      EXPECT_EQ(log.Count(refused), 0);
    } else {
      EXPECT_EQ(ip.errors, 1);
      EXPECT_EQ(clock.errors, 1);
      EXPECT_EQ(log.Count(refused), 2);
    }
  }
}

// A missing timestamp is not an error here: the success callback hears 0, so a caller has to treat
// 0 as "no time given".
TEST_F(InstrumentsServiceTest, TimeAnswerWithoutTimestampIsZero) {
  bodies.Set(2, R"({"status":"ok"})");
  auto service = Service();
  Heard clock;
  service->GetServerTimestamp([&](std::int64_t s) { clock.successes.push_back(std::to_string(s)); }, clock.Error());
  Settle(clock);
  EXPECT_EQ(clock.successes, std::vector<std::string>{"0"});
}

// Production has no URL in these settings, so each error callback runs inside the call itself, and
// the caller must be ready for that.
TEST_F(InstrumentsServiceTest, EnvironmentWithoutURLLogsAndFailsAtOnce) {
  testing_support::LogCapture log;
  auto service = Service(Environment::Production);
  Heard ip;
  Heard where;
  Heard clock;
  service->GetPublicIp([&](const std::string& a) { ip.successes.push_back(a); }, ip.Error());
  service->GetPublicIpAndLocation(
      [&](const std::string& a, const std::string&, const std::string&) { where.successes.push_back(a); },
      where.Error());
  service->GetServerTimestamp([&](std::int64_t) { clock.successes.push_back("t"); }, clock.Error());
  EXPECT_EQ(ip.errors, 1) << "before any frame";
  EXPECT_EQ(where.errors, 1);
  EXPECT_EQ(clock.errors, 1);
  EXPECT_TRUE(log.Contains("An exception occured during adapter.GetPublicIp remote call."));
  EXPECT_TRUE(log.Contains("An exception occured during adapter.GetPublicIpAndLocation remote call."));
  EXPECT_TRUE(log.Contains("An exception occured during adapter.GetServerTimestamp remote call."));
  EXPECT_FALSE(log.Contains("location-test-secret"));
  net_test::RunSomeFrames(engine);
  // Frames have run by now, so a request that was merely delayed would have been recorded. The sum
  // of 3 shows that none of the operations reported twice.
  EXPECT_TRUE(paths.Items().empty());
  EXPECT_EQ(ip.calls() + where.calls() + clock.calls(), 3);
}

TEST_F(InstrumentsServiceTest, ACallBeforeTheServiceIsAwakeFails) {
  testing_support::LogCapture log;
  // Built directly rather than through Service(), which would call Awake. The call still ends in
  // the error callback, at once and with the same log line as a missing URL.
  InstrumentsService service(Settings(), [] { return Environment::Development; });
  Heard ip;
  service.GetPublicIp([&](const std::string& a) { ip.successes.push_back(a); }, ip.Error());
  EXPECT_EQ(ip.errors, 1);
  EXPECT_TRUE(log.Contains("An exception occured during adapter.GetPublicIp remote call."));
}

// A file that cannot be opened gives an empty string, which then shows up as a parse error in the
// test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InstrumentsSettings, TheBuiltInFileMapsEveryEnvironment) {
  const auto result = ParseInstrumentsServiceSettings(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/config/rest.json"));
  // Must stop the test on failure, since the settings are dereferenced below.
  ASSERT_TRUE(result.Ok()) << result.error;
  for (Environment e : {Environment::Development, Environment::Test, Environment::Staging, Environment::Production}) {
    SCOPED_TRACE(EnvironmentName(e));
    EXPECT_TRUE(result.settings->locationApi.urlMappings.contains(e));
    EXPECT_TRUE(result.settings->timeApi.urlMappings.contains(e));
  }
  EXPECT_TRUE(result.settings->timeApi.sharedSecret.empty());
}

// Errors give the path of the offending key but not its content. In the third case an empty "urls"
// object passes, since the complaint is about "time"; in the last two "location" is reported
// although "time" is empty as well.
TEST(InstrumentsSettings, BadFilesAreNamedWithoutTheirValues) {
  const struct {
    const char* name;
    const char* json;
    const char* error;
  } cases[] = {
      {"not_json", "{", "The REST settings are not valid JSON"},
      {"no_instruments", R"({"other":{}})", "The REST settings have no \"instruments\" object"},
      {"no_time", R"({"instruments":{"location":{"sharedSecret":"abc","urls":{}}}})",
       "instruments.time is missing or not an object"},
      {"unknown_environment",
       R"({"instruments":{"location":{"sharedSecret":"abc","urls":{"Moon":"https://x"}},"time":{}}})",
       "instruments.location.urls has an unknown environment name"},
      {"url_not_text", R"({"instruments":{"location":{"sharedSecret":"abc","urls":{"Test":3}},"time":{}}})",
       "instruments.location.urls.Test is not a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = ParseInstrumentsServiceSettings(c.json);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, c.error);
    // "abc" is the shared secret in the last three inputs, and it must not leak into the message.
    EXPECT_EQ(result.error.find("abc"), std::string::npos);
  }
}

}  // namespace
}  // namespace ashvale
