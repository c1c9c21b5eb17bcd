// The A/B test adapter's guards: an answer past its byte cap (counted as inflated when it comes
// compressed) is refused with a log line that says so, and every call carries the caller's
// game-server token, which it waits for, since the A/B flow starts before the game signs in.

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ABTestModule.h"
#include "GameServerModule.h"
#include "app/IUserService.h"
#include "app/QVNakamaSessionApi.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "platform/engine/Engine.h"
#include "services/abtest/ABTestCallerToken.h"
#include "services/abtest/QuorABTestApiAdapter.h"
#include "support/Deadline.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using loopback::ABTestModule;
using loopback::GameServerModule;

// The same key goes to the loopback game server and to the session profile, so both ends of the
// sign-in use one value.
constexpr const char* kServerKey = "AdapterTestKey01";
// Doubles as the default caller in Register and as the id FixedUser reports, so the token a
// session gets belongs to the player named in the call.
constexpr const char* kPlayer = "player-adapter-1";

// Compresses the whole text in one deflate call and gives an empty string on failure. The length
// is narrowed to uInt, so the text has to stay below four gigabytes.
std::string Gzipped(const std::string& text) {
  z_stream stream{};
  // 15 window bits, plus 16: a gzip wrapper.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound needs the initialised stream and gives the worst-case size, so a single Z_FINISH
  // pass has room to end. The resize below cuts the string down to the bytes written.
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

// Gives the service locator a user with a known id; ABTestCallerTokenTest loads it before any
// session exists.
class FixedUser final : public AbstractService, public IUserService {
 public:
  explicit FixedUser(std::string id) : m_id(std::move(id)) {}
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return m_id; }
  bool IsFirstInstall() const override { return false; }

 private:
  std::string m_id;
};

// A token source the test answers by hand.
class HeldToken final : public IABTestCallerToken {
 public:
  // Only queues the callback, so a call stays waiting until the test runs its entry. Entries stand
  // in the order the calls were made.
  void Fetch(Ready ready) override { pending.push_back(std::move(ready)); }
  std::vector<Ready> pending;
};

// What one call ended in.
struct Outcome {
  // Counts rather than flags, so a callback that ran twice for one call would show as 2.
  int successes = 0;
  int errors = 0;
  std::string errorMessage;
};

// Serves an httplib server from a thread of its own while it lives.
class Serving {
 public:
  // Binding comes before the thread starts, so the port is known once the constructor returns. The
  // wait for is_running keeps a test from calling, or the destructor from stopping, a server that
  // is not listening yet. The server is held by reference and has to outlive this object.
  explicit Serving(httplib::Server& http) : m_http(http) {
    m_port = m_http.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http.listen_after_bind(); });
    for (testing_support::Deadline deadline; !m_http.is_running() && !deadline.Passed();)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The stop makes listen_after_bind return, which lets the join finish. Destroying the thread
  // while it is still joinable would end the process.
  ~Serving() {
    m_http.stop();
    m_thread.join();
  }
  // The "/v2" suffix matches the routes the tests post to: a register call lands on
  // "/v2/register".
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/v2"; }

 private:
  httplib::Server& m_http;
  int m_port = 0;
  std::thread m_thread;
};

class ABTestAdapterTest : public ::testing::Test {
 protected:
  // Fills in one environment and selects that same one, so the given address is the one looked up.
  static ABTestServerSettings SettingsFor(const std::string& url) {
    ABTestServerSettings settings;
    settings.urls[Environment::Development] = url;
    settings.environment = [] { return Environment::Development; };
    return settings;
  }

  // Sends a register call for the player; the outcome fills in as frames are stepped.
  std::shared_ptr<Outcome> Register(QuorABTestApiAdapter& adapter, const std::string& userId = kPlayer) {
    // Shared between the test and both callbacks, so it stays valid whichever side lets go last,
    // even when the adapter is destroyed with the call still waiting.
    auto outcome = std::make_shared<Outcome>();
    ABTestRegisterRequest request("ashvale-test", "1.0.0", userId, "android", ABTestServiceConsts::SdkVersion, "");
    request.type = "EXISTING_USER";
    adapter.Register(
        request, [outcome](const ABTestRegisterResponse&) { ++outcome->successes; },
        [outcome](const RestErrorResponse& error) {
          ++outcome->errors;
          outcome->errorMessage = error.errorMessage;
        });
    return outcome;
  }

  // Steps frames until the condition holds (or the wait runs out).
  bool StepUntil(const std::function<bool()>& condition) {
    // Each pass sleeps a millisecond of real time, so the server and network threads can work,
    // then moves the engine on by 0.02 seconds. The condition is checked before the first step, so
    // one that already holds costs no frame.
    for (testing_support::Deadline deadline; !deadline.Passed();) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.Advance(0.02);
    }
    // The last Advance may have been the one that met the condition, so it is checked once more
    // after the deadline.
    return condition();
  }
  // For checks that nothing more happens, where there is no condition to wait for. Twenty frames
  // give at least 40 milliseconds of real time and 0.4 seconds of engine time.
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine.Advance(0.02);
    }
  }
  static bool Ended(const std::shared_ptr<Outcome>& outcome) { return outcome->successes + outcome->errors > 0; }

  // A fixture member outlives the locals of a test body, so the engine is still there while
  // adapters and servers are destroyed.
  platform::Engine engine;
  testing_support::LogCapture log;
};

TEST_F(ABTestAdapterTest, AnAnswerPastTheCapIsRefusedWithALogLineEvenWhenItComesCompressed) {
  const std::string small = R"({"status":"ok","testKey":"shop-test","variantKey":"b"})";
  // Ten megabytes of answer, and a gzip stream of a few kilobytes that inflates to sixty-four.
  const std::string large = R"({"status":"ok","testKey":"shop-test","pad":")" + std::string(10'000'000, 'x') + "\"}";
  const std::string bomb = Gzipped(R"({"status":"ok","pad":")" + std::string(64u << 20, ' ') + "\"}");
  // Gzipped reports failure as an empty string, which would also pass the size check below, so it
  // is ruled out first.
  ASSERT_FALSE(bomb.empty());
  ASSERT_LT(bomb.size(), QuorABTestApiAdapter::kMaxAnswerBytes) << "only the inflated size passes the cap";

  // A null body stands for smallGzipped, which is built after the table. The other bodies are
  // pointers to locals that have to live as long as the server runs.
  struct Case {
    const char* name;
    const std::string* body;
    bool gzip;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"a small answer", &small, false, false},
      {"a small compressed answer", nullptr, true, false},
      {"a ten-megabyte answer", &large, false, true},
      {"a gzip bomb", &bomb, true, true},
  };
  const std::string smallGzipped = Gzipped(small);

  httplib::Server http;
  // Tells the handler which case to serve. It is null until the loop starts, so it has to be set
  // before a request is sent; the cases run one at a time.
  const Case* current = nullptr;
  http.Post("/v2/register", [&](const httplib::Request&, httplib::Response& response) {
    const std::string& body = current->body ? *current->body : smallGzipped;
    if (current->gzip) response.set_header("Content-Encoding", "gzip");
    // A type the test server does not compress on its own.
    response.set_content(body, "application/octet-stream");
  });
  // Declared after the server, the bodies and the current case, so it is destroyed before them:
  // its thread is joined while everything the handler refers to still exists.
  const Serving serving(http);
  QuorABTestApiAdapter adapter(SettingsFor(serving.BaseUrl()), 30.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    // The fixture's log spans all four cases; without the clear, the bomb's count would include
    // the line from the ten-megabyte answer.
    log.Clear();
    const std::shared_ptr<Outcome> outcome = Register(adapter);
    ASSERT_TRUE(StepUntil([&] { return Ended(outcome); }));
    // The call has ended by now; the extra frames give a wrongly repeated callback time to raise a
    // count to 2.
    StepFrames(5);
    EXPECT_EQ(outcome->successes, c.refused ? 0 : 1);
    EXPECT_EQ(outcome->errors, c.refused ? 1 : 0);
    EXPECT_EQ(log.Count("is longer than " + std::to_string(QuorABTestApiAdapter::kMaxAnswerBytes) + " bytes"),
              c.refused ? 1 : 0);
  }
}

TEST_F(ABTestAdapterTest, ACallWaitsForItsTokenAndCarriesItAsABearerToken) {
  httplib::Server http;
  std::vector<std::string> authorizations;
  // The handler runs on the server's threads while the test reads the list, so both sides take
  // this lock.
  std::mutex mutex;
  http.Post("/v2/register", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    // The dash marks a request with no Authorization header, which keeps it apart from one whose
    // header is empty.
    authorizations.push_back(request.has_header("Authorization") ? request.get_header_value("Authorization") : "-");
    response.set_content(R"({"status":"ok","testKey":"shop-test"})", "application/octet-stream");
  });
  const Serving serving(http);
  // Returns a copy made under the lock, so the caller can compare it while the server goes on.
  const auto heard = [&] {
    std::lock_guard lock(mutex);
    return authorizations;
  };

  auto tokens = std::make_unique<HeldToken>();
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference stays good for as long as the token source lives.
  HeldToken& held = *tokens;
  QuorABTestApiAdapter adapter(SettingsFor(serving.BaseUrl()), 30.0f, std::move(tokens));
  const std::shared_ptr<Outcome> withToken = Register(adapter);
  const std::shared_ptr<Outcome> withoutToken = Register(adapter);
  // Checked with no frame stepped in between: the token is asked for inside the Register call,
  // once per call.
  ASSERT_EQ(held.pending.size(), 2u);
  StepFrames(20);
  EXPECT_TRUE(heard().empty()) << "nothing is sent before the token is known";

  held.pending[0]("signed.in.token");
  // An answer without a token still releases the call, which then goes out with no Authorization
  // header.
  held.pending[1](std::nullopt);
  ASSERT_TRUE(StepUntil([&] { return Ended(withToken) && Ended(withoutToken); }));
  // The two requests go out together, so the server may hear them in either order.
  std::vector<std::string> both = heard();
  // The dash sorts before the letter B, so the order expected below is fixed.
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"-", "Bearer signed.in.token"}));
  EXPECT_EQ(withToken->successes, 1);

  // A missing address still throws at the call, before any wait.
  ABTestServerSettings none = SettingsFor("");
  // Removes the entry SettingsFor has just made, so the selected environment has no address at
  // all.
  none.urls.clear();
  QuorABTestApiAdapter nowhere(none, 30.0f, std::make_unique<HeldToken>());
  // This token source gives no answer, so the exception can only come from the Register call
  // itself.
  EXPECT_ANY_THROW(Register(nowhere));
}

TEST_F(ABTestAdapterTest, ATokenThatArrivesAfterTheAdapterIsGoneSendsNothing) {
  ABTestModule server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  auto tokens = std::make_unique<HeldToken>();
  HeldToken& held = *tokens;
  IABTestCallerToken::Ready late;
  std::shared_ptr<Outcome> outcome;
  {
    QuorABTestApiAdapter adapter(SettingsFor(server.BaseUrl()), 30.0f, std::move(tokens));
    outcome = Register(adapter);
    ASSERT_EQ(held.pending.size(), 1u);
    // Copies the callback out while the token source still exists; the reference to the source may
    // not be used once the adapter's scope has ended.
    late = held.pending[0];
  }
  late("late.token");
  StepFrames(20);
  EXPECT_EQ(server.Record().Entries().size(), 0u);
  // The call is dropped silently: neither the success nor the error callback runs.
  EXPECT_FALSE(Ended(outcome));
}

// The game's order of things against the services of one process: the A/B call is made before the
// game-server session object exists; it goes out once the session has signed in (and registered
// the player's in-house id), with that session's token, which the A/B server takes for the player.
class ABTestCallerTokenTest : public ABTestAdapterTest {
 protected:
  // Both servers are listening before their ports are read, and the user service is loaded before
  // a session can need the player's id. No session is set here, so each test decides when one
  // appears.
  void SetUp() override {
    ASSERT_TRUE(gameServer.Start("127.0.0.1", 0));
    ABTestModule::Offer offer;
    offer.testKey = "shop-test";
    offer.variantKey = "b";
    abTests.SetOffer(offer);
    ASSERT_TRUE(abTests.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = "adapter-test-device-01";
    ServiceBatch batch;
    batch.Add<IUserService>(std::make_shared<FixedUser>(kPlayer));
    ServiceLocator::Instance().LoadServices(batch);
    ASSERT_TRUE(QVServices::SetGameServerUrl("http://127.0.0.1:" + std::to_string(gameServer.Port())));
  }
  // The session, the server address and the loaded services are process-wide, so whatever stayed
  // set would reach the next test.
  void TearDown() override {
    QVServices::SetNakamaSession(nullptr);
    (void)QVServices::SetGameServerUrl("");
    ServiceLocator::Instance().Destroy();
  }

  // Reads the port when called, so it is only of use after SetUp has started the game server.
  std::shared_ptr<QVNakamaSessionApi> Session() {
    return std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{kServerKey, "127.0.0.1", gameServer.Port(), false});
  }

  // Has to come before abTests, whose callback asks this object who a token belongs to. Members
  // are destroyed in reverse order, so the A/B server goes first.
  GameServerModule gameServer{GameServerModule::Options{kServerKey, {}, 7200}};
  ABTestModule abTests{{}, [this](const std::string& token) { return gameServer.NimbrelIdOfToken(token); }};
};

TEST_F(ABTestCallerTokenTest, TheCallGoesOutWithTheSessionsTokenOnceTheSessionHasSignedIn) {
  QuorABTestApiAdapter adapter(SettingsFor(abTests.BaseUrl()), 30.0f, std::make_unique<GameServerCallerToken>(30.0));
  const std::shared_ptr<Outcome> outcome = Register(adapter);
  StepFrames(10);
  EXPECT_TRUE(abTests.Record().Entries().empty()) << "no session object yet: the call waits";

  QVServices::SetNakamaSession(Session());
  ASSERT_TRUE(StepUntil([&] { return Ended(outcome); }));
  EXPECT_EQ(outcome->successes, 1) << outcome->errorMessage;
  // The waiting call and the session share a single sign-in.
  EXPECT_EQ(gameServer.Record().Count("/v2/account/authenticate/device"), 1) << "one sign-in";
  const std::vector<loopback::RecordedRequest> calls = abTests.Record().Entries();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, 200);
  // The server's record keeps a hash of the token, so the session's token is hashed the same way
  // to compare them.
  EXPECT_EQ(calls[0].tokenHash, loopback::SecretHash(QVServices::nakamaSession()->session()->AuthToken));

  // Another player's call with this session's token is refused.
  const std::shared_ptr<Outcome> other = Register(adapter, "player-adapter-2");
  ASSERT_TRUE(StepUntil([&] { return Ended(other); }));
  EXPECT_EQ(other->errors, 1);
  EXPECT_EQ(abTests.Record().Entries().back().status, 401);
}

TEST_F(ABTestCallerTokenTest, AFailedSignInSendsTheCallWithoutATokenAndTheServerRefusesIt) {
  // The fault is in place before the session is set, since setting the session is what lets the
  // sign-in go ahead.
  gameServer.InjectFault("authenticate/device", GameServerModule::Refuse(401, 16));
  QuorABTestApiAdapter adapter(SettingsFor(abTests.BaseUrl()), 30.0f, std::make_unique<GameServerCallerToken>(30.0));
  const std::shared_ptr<Outcome> outcome = Register(adapter);
  QVServices::SetNakamaSession(Session());
  ASSERT_TRUE(StepUntil([&] { return Ended(outcome); }));
  EXPECT_EQ(outcome->errors, 1);
  ASSERT_EQ(abTests.Record().Entries().size(), 1u);
  EXPECT_EQ(abTests.Record().Entries()[0].status, 401);
  EXPECT_TRUE(abTests.Record().Entries()[0].tokenHash.empty());
  EXPECT_EQ(log.Count("sign-in did not succeed"), 1);
}

TEST_F(ABTestCallerTokenTest, AGameWithoutAGameServerGivesNoTokenAtOnce) {
  ASSERT_TRUE(QVServices::SetGameServerUrl(""));
  GameServerCallerToken source(30.0);
  // The outer optional tells whether the callback ran, the inner one whether it brought a token.
  // Expected here is an outer value holding an empty inner one.
  std::optional<std::optional<std::string>> given;
  source.Fetch([&given](std::optional<std::string> token) { given = std::move(token); });
  // No frame has been stepped since Fetch, so the answer has to come before Fetch returns.
  ASSERT_TRUE(given.has_value()) << "within the call";
  EXPECT_FALSE(given->has_value());
}

}  // namespace
}  // namespace ashvale
