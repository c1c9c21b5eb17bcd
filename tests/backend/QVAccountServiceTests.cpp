#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AccountModule.h"
#include "app/Context.h"
#include "app/ServiceLocator.h"
#include "backend/FacebookService.h"
#include "backend/QVAccountService.h"
#include "backend/QVAccountServiceConsts.h"
#include "backend/QVAccountToken.h"
#include "backend/QuorQVAccountApiAdapter.h"
#include "core/Base64.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "support/LogCapture.h"
#include "support/ScriptedFacebookSdk.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Answer = loopback::AccountModule::ScriptedAnswer;
constexpr const char* kSecret = "b3d1f09e4a7c42d58e6f1a2b9c0d7e34";

class FakeUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-7"; }
  bool IsFirstInstall() const override { return false; }
};

// Runs the tasks only when the test says so, and keeps their delays.
class FakeScheduler final : public AbstractService, public ITaskSchedulerService {
 public:
  struct Task {
    float delay;
    std::function<void()> run;
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
  };
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  CancelAction ScheduleTask(float delay, std::function<void()> task) override {
    return ScheduleTaskRealtime(delay, std::move(task));
  }
  CancelAction ScheduleTaskRealtime(float delay, std::function<void()> task) override {
    tasks.push_back({delay, std::move(task)});
    return [cancelled = tasks.back().cancelled] { *cancelled = true; };
  }
  // Runs the oldest pending task (a cancelled one does nothing); false when none is left.
  bool RunNext() {
    if (next >= tasks.size()) return false;
    Task task = tasks[next++];
    if (!*task.cancelled) task.run();
    return true;
  }
  std::vector<Task> tasks;
  std::size_t next = 0;
};

// Answers every post at once with the next scripted answer (the last one repeats) and keeps the
// paths it was asked for.
class ScriptedHttp final : public IHttpAdapter {
 public:
  explicit ScriptedHttp(std::vector<ResponseData> answers) : m_answers(std::move(answers)) {}
  void Get(const std::string&, HttpResponseHandler, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Post(const std::string& url, std::optional<HttpBytes>, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    Answer(url, callback);
  }
  void Post(const std::string& url, std::string_view, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    Answer(url, callback);
  }
  void Put(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Put(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  std::shared_ptr<std::vector<std::string>> urls = std::make_shared<std::vector<std::string>>();

 private:
  void Answer(const std::string& url, const HttpResponseHandler& callback) {
    urls->push_back(url);
    const ResponseData& answer = m_answers[std::min(m_used++, m_answers.size() - 1)];
    callback(answer);
  }
  std::vector<ResponseData> m_answers;
  std::size_t m_used = 0;
};

ResponseData Failure(HttpError kind, std::string body = {}) {
  ResponseData answer;
  answer.ErrorType = kind;
  answer.ErrorMessage = HttpErrorName(kind);
  answer.Body = std::move(body);
  return answer;
}

QVAccountServiceSettings SettingsFor(const std::string& url) {
  QVAccountServiceSettings settings;
  settings.sharedSecret = kSecret;
  settings.urlMappings[Environment::Production] = url;
  return settings;
}

// What the events told.
struct Heard {
  std::vector<std::string> authenticated;
  std::vector<QVAccountErrorEventArgs> failed;
  std::vector<QVAccountLinkGlobalAuthIdEventArgs> linked;
  std::vector<QVAccountLinkGlobalAuthIdErrorEventArgs> linkFailed;
};

class QVAccountServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Context::Destroy();
    Context::GetInstance().CreateContext("ctx/common", ForceOverride::No);
    ASSERT_TRUE(Context::GetInstance().PutData("ctx/common", "appid", std::any(std::string("com.ashvale.test")),
                                               IfExists::Update));
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    engine.Advance(0.02);
  }
  void TearDown() override {
    service.reset();
    server.Stop();
    Context::Destroy();
    std::filesystem::remove_all(dir);
  }

  // A fresh start of the service on the same preferences and token file, its identifiers from
  // `identifiers` (provider name -> value).
  void StartService(std::map<std::string, std::string> identifiers,
                    std::unique_ptr<IQVAccountApiAdapter> adapter = nullptr) {
    if (!adapter) adapter = std::make_unique<QuorQVAccountApiAdapter>(SettingsFor(server.BaseUrl()));
    service = std::make_unique<QVAccountService>(std::move(adapter), tokens);
    service->SetDependencies(store.get(), &user, &scheduler);
    service->SetIdentifierReader([identifiers](const std::string& name) -> std::optional<std::string> {
      const auto found = identifiers.find(name);
      if (found == identifiers.end()) return std::nullopt;
      return found->second;
    });
    heard = Heard{};
    service->AddAuthenticated([this](IQVAccountService*, const QVAccountAuthenticateEventArgs& args) {
      heard.authenticated.push_back(args.QVAccountToken);
    });
    service->AddAuthenticationFailed(
        [this](IQVAccountService*, const QVAccountErrorEventArgs& args) { heard.failed.push_back(args); });
    service->AddLinkGlobalAuthIdSucceeded(
        [this](IQVAccountService*, const QVAccountLinkGlobalAuthIdEventArgs& args) { heard.linked.push_back(args); });
    service->AddLinkGlobalAuthIdFailed([this](IQVAccountService*, const QVAccountLinkGlobalAuthIdErrorEventArgs& args) {
      heard.linkFailed.push_back(args);
    });
    service->Awake();
    service->Start();
  }

  // Frames run until the module has answered `requests` requests in all and the answer arrived.
  void PumpUntilRequests(std::size_t requests) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      if (server.Record().Entries().size() >= requests) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The answer's own frames.
    for (int i = 0; i < 50; ++i) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Frames run for the answers in flight, whatever the module got.
  void PumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const loopback::RecordedRequest& entry : server.Record().Entries()) paths.push_back(entry.path);
    return paths;
  }
  std::vector<LocalAuthId> Linked() const { return service->GetLinkedLocalAuthIds(); }

  std::filesystem::path dir = testing_support::UniqueTempPath("qvaccount");
  platform::Engine engine;
  loopback::AccountModule server{{{}, kSecret}};
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::shared_ptr<QVAccountTokenStore> tokens =
      std::make_shared<QVAccountTokenStore>(dir / QVAccountTokenStore::kFileName);
  FakeUser user;
  FakeScheduler scheduler;
  std::unique_ptr<QVAccountService> service;
  Heard heard;
};

const std::map<std::string, std::string> kDevice = {{"device-id", "dev-1"}, {"platform-advertising-id", "ad-1"}};

// The first start registers with every local id; the next start logs in and links nothing; a
// changed advertising id is linked alone and replaces its entry in place; a new kind is appended.
TEST_F(QVAccountServiceTest, RegistersOnceThenLogsInAndLinksOnlyTheIdsThatChanged) {
  StartService(kDevice);
  PumpUntilRequests(1);
  ASSERT_EQ(Paths(), (std::vector<std::string>{"/register"}));
  const std::vector<LocalAuthId> sent = {{"nimbrel_user_id", "user-7"}, {"device_id", "dev-1"}, {"idfa", "ad-1"}};
  EXPECT_EQ(Linked(), sent);
  const std::string first = service->GetQVAccountToken();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(heard.authenticated, (std::vector<std::string>{first}));
  const std::string accountId = service->GetGameAccountId();
  EXPECT_EQ(server.LocalIdsOf(accountId),
            (std::map<std::string, std::string>{{"nimbrel_user_id", "user-7"}, {"device_id", "dev-1"}, {"idfa", "ad-1"}}));
  // Kept in its own file only the user may read, never in the shared preferences.
  EXPECT_FALSE(store->HasKey(QVAccountServiceConsts::PersistencyKeyForQVAccountToken));
  EXPECT_EQ(std::filesystem::status(dir / QVAccountTokenStore::kFileName).permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  StartService(kDevice);
  PumpUntilRequests(2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/login"}));
  EXPECT_EQ(server.Record().Entries()[1].tokenHash, loopback::SecretHash(first));
  EXPECT_EQ(service->GetGameAccountId(), accountId);
  EXPECT_EQ(heard.authenticated.size(), 1u);

  StartService({{"device-id", "dev-1"}, {"platform-advertising-id", "ad-2"}});
  PumpUntilRequests(4);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/login", "/login", "/link/local"}));
  EXPECT_NE(server.Record().Entries()[3].rpcPayload.find(" linked=idfa"), std::string::npos);
  EXPECT_EQ(server.Record().Entries()[3].rpcPayload.find(","), std::string::npos) << "only the advertising id";
  EXPECT_EQ(Linked(),
            (std::vector<LocalAuthId>{{"nimbrel_user_id", "user-7"}, {"device_id", "dev-1"}, {"idfa", "ad-2"}}));
  EXPECT_EQ(server.LocalIdsOf(accountId)->at("idfa"), "ad-2");

  // The vendor id, new: linked alone and appended.
  StartService({{"device-id", "dev-1"}, {"platform-advertising-id", "ad-2"}, {"platform-vendor-id", "v-1"}});
  PumpUntilRequests(6);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/login", "/login", "/link/local", "/login", "/link/local"}));
  EXPECT_NE(server.Record().Entries()[5].rpcPayload.find(" linked=idfv"), std::string::npos);
  EXPECT_EQ(Linked(), (std::vector<LocalAuthId>{{"nimbrel_user_id", "user-7"},
                                                {"device_id", "dev-1"},
                                                {"idfa", "ad-2"},
                                                {"idfv", "v-1"}}));
  EXPECT_EQ(server.LocalIdsOf(accountId)->at("idfv"), "v-1");
  EXPECT_EQ(service->GetGameAccountId(), accountId);
}

// Replies the check must refuse, and error bodies: one attempt, the failure event with the code
// and message, and the stored state as it was.
TEST_F(QVAccountServiceTest, RefusedRepliesAndClientErrorsFailAtOnceAndKeepWhatWasStored) {
  struct Case {
    const char* name;
    Answer answer;
    std::int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"signed with another secret", Answer::WrongHeader(), 10000, "response validation has failed"},
      {"empty status", Answer::EmptyStatus(), 10000, "response validation has failed"},
      {"400 with an error body", Answer::WithError(400, 4711, "bad envelope"), 4711, "bad envelope"},
      {"401 with an error body", Answer::WithError(401, 401, "unknown token"), 401, "unknown token"},
  };
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.QueueAnswer("/register", c.answer);
    StartService(kDevice);
    PumpUntilRequests(++requests);
    EXPECT_EQ(server.Record().Entries().size(), requests);
    ASSERT_EQ(heard.failed.size(), 1u);
    EXPECT_EQ(heard.failed[0].ErrorCode, c.code);
    EXPECT_EQ(heard.failed[0].ErrorMessage, c.message);
    EXPECT_TRUE(heard.authenticated.empty());
    EXPECT_TRUE(service->GetQVAccountToken().empty());
    EXPECT_TRUE(Linked().empty());
    EXPECT_TRUE(scheduler.tasks.empty()) << "no retry";
  }
}

// Time-outs and network failures are retried at 0.5, 2, 8, 32, 128, 512 and 2048 s and then fail;
// other failures are not retried.
TEST_F(QVAccountServiceTest, OnlyTimeOutsAndNetworkFailuresAreRetriedAtTheBackOffDelays) {
  struct Case {
    HttpError kind;
    std::vector<float> delays;
  };
  const std::vector<float> all = {500, 2000, 8000, 32000, 128000, 512000, 2048000};
  for (const Case& c : {Case{HttpError::Timeout, all}, Case{HttpError::Network, all}, Case{HttpError::Client, {}},
                        Case{HttpError::Unknown, {}}}) {
    SCOPED_TRACE(HttpErrorName(c.kind));
    scheduler.tasks.clear();
    scheduler.next = 0;
    auto http = std::make_unique<ScriptedHttp>(std::vector<ResponseData>{Failure(c.kind)});
    const auto urls = http->urls;
    StartService(kDevice,
                 std::make_unique<QuorQVAccountApiAdapter>(SettingsFor("http://127.0.0.1:9"), std::move(http)));
    while (scheduler.RunNext()) {
    }
    std::vector<float> delays;
    for (const FakeScheduler::Task& task : scheduler.tasks) delays.push_back(task.delay);
    EXPECT_EQ(delays, c.delays);
    EXPECT_EQ(urls->size(), c.delays.size() + 1);
    ASSERT_EQ(heard.failed.size(), 1u);
    EXPECT_EQ(heard.failed[0].ErrorCode, 10000);
  }
}

// Over the real transport: a connection the service drops is a network failure, retried after
// 0.5 s, and the retry registers.
TEST_F(QVAccountServiceTest, ADroppedConnectionIsRetriedAndTheRetryRegisters) {
  server.QueueAnswer("/register", Answer::Dropped());
  StartService(kDevice);
  PumpUntilRequests(1);
  ASSERT_EQ(scheduler.tasks.size(), 1u);
  EXPECT_EQ(scheduler.tasks[0].delay, 500.0f);
  EXPECT_TRUE(heard.failed.empty());
  ASSERT_TRUE(scheduler.RunNext());
  PumpUntilRequests(2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/register"}));
  EXPECT_EQ(heard.authenticated.size(), 1u);
  EXPECT_FALSE(service->GetQVAccountToken().empty());
  EXPECT_EQ(server.AccountCount(), 1u);
}

// A new chain (here a reload) cancels the pending retry of the one before: the old retry never
// sends, and only the new chain's failure is told.
TEST_F(QVAccountServiceTest, ANewChainCancelsThePendingRetryOfTheOldOne) {
  auto http = std::make_unique<ScriptedHttp>(std::vector<ResponseData>{Failure(HttpError::Timeout)});
  const auto urls = http->urls;
  StartService(kDevice, std::make_unique<QuorQVAccountApiAdapter>(SettingsFor("http://127.0.0.1:9"), std::move(http)));
  ASSERT_EQ(scheduler.tasks.size(), 1u);
  service->Reload();
  ASSERT_EQ(urls->size(), 2u);
  ASSERT_EQ(scheduler.tasks.size(), 2u);
  ASSERT_TRUE(scheduler.RunNext());  // the old chain's retry: cancelled
  EXPECT_EQ(urls->size(), 2u);
  while (scheduler.RunNext()) {
  }
  EXPECT_EQ(urls->size(), 2u + 7u);
  EXPECT_EQ(heard.failed.size(), 1u);
}

// The token an install kept from before the service changed its signing key: the same account and
// player, signed with another key.
std::string TokenOfAnotherKey(const std::string& token) {
  const std::optional<QVAccountToken::Claims> claims = QVAccountToken::JwtToClaims(token);
  const std::string uid = Json::parse(QVAccountToken::JwtUnpack(token).value_or("{}")).value("uid", "");
  return loopback::AccountModule::MakeToken(claims.value().Subject.value(), uid, "a key of an older service",
                                            claims->IssuedAt, loopback::AccountModule::kDefaultTokenLifetime);
}

// A login the service refuses as unauthenticated (its real 401 for a token of another key) drops
// the token and registers anew with every local id; the new account then logs in and links as any
// other. A second refusal in the same run fails as before: no register in a loop, the token kept.
TEST_F(QVAccountServiceTest, ALoginRefusedAsUnauthenticatedRegistersAnewOnceARun) {
  StartService(kDevice);
  PumpUntilRequests(1);
  const std::string first = service->GetQVAccountToken();
  const std::string firstAccount = service->GetGameAccountId();
  const std::string stale = TokenOfAnotherKey(first);
  ASSERT_NE(stale, first);
  ASSERT_EQ(QVAccountToken::GetGameAccountId(stale), firstAccount);
  ASSERT_TRUE(tokens->Write(stale));

  testing_support::LogCapture log;
  StartService(kDevice);
  PumpUntilRequests(3);
  ASSERT_EQ(Paths(), (std::vector<std::string>{"/register", "/login", "/register"}));
  EXPECT_EQ(server.Record().Entries()[1].status, 401);
  EXPECT_EQ(server.Record().Entries()[1].tokenHash, loopback::SecretHash(stale));
  EXPECT_EQ(log.Count("the stored account was refused; registering anew"), 1);
  EXPECT_TRUE(heard.failed.empty()) << "the sign-in went on";
  const std::string renewed = service->GetQVAccountToken();
  ASSERT_EQ(heard.authenticated, (std::vector<std::string>{renewed}));
  EXPECT_EQ(QVAccountTokenStore(dir / QVAccountTokenStore::kFileName).Read(), renewed);
  const std::string account = service->GetGameAccountId();
  EXPECT_NE(account, firstAccount);
  EXPECT_EQ(server.AccountCount(), 2u);
  EXPECT_EQ(server.LocalIdsOf(account),
            (std::map<std::string, std::string>{{"nimbrel_user_id", "user-7"}, {"device_id", "dev-1"}, {"idfa", "ad-1"}}));
  EXPECT_EQ(Linked().size(), 3u);

  // The new account's calls go on: a reload logs in with it, and a changed id is linked to it.
  service->Reload();
  PumpUntilRequests(4);
  EXPECT_EQ(server.Record().Entries()[3].path, "/login");
  EXPECT_EQ(server.Record().Entries()[3].status, 200);
  EXPECT_EQ(server.Record().Entries()[3].tokenHash, loopback::SecretHash(renewed));
  EXPECT_EQ(heard.authenticated.size(), 2u);
  bool linked = false;
  service->LinkLocalAuthIds({{"idfa", "ad-2"}}, [&](const std::string&) { linked = true; }, nullptr);
  PumpUntilRequests(5);
  EXPECT_TRUE(linked);
  EXPECT_EQ(server.LocalIdsOf(account)->at("idfa"), "ad-2");

  // Refused again in this run: the failure is told and nothing registers.
  const std::string held = service->GetQVAccountToken();
  server.QueueAnswer("/login", Answer::WithError(401, 401, "unknown token"));
  service->Reload();
  PumpUntilRequests(6);
  PumpFrames(50);  // no register follows
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"/register", "/login", "/register", "/login", "/link/local", "/login"}));
  ASSERT_EQ(heard.failed.size(), 1u);
  EXPECT_EQ(heard.failed[0].ErrorCode, 401);
  EXPECT_EQ(service->GetQVAccountToken(), held);
  EXPECT_EQ(log.Count("registering anew"), 1);
  EXPECT_EQ(server.AccountCount(), 2u);
}

// A login that fails without the token being refused keeps the stored account for a later try: no
// answer at all (nothing listens at the address; retried by the chain), a server error, a refused
// request of another kind, and an error body that says 401 under another HTTP status.
TEST_F(QVAccountServiceTest, ALoginThatFailsOtherwiseKeepsTheStoredAccount) {
  StartService(kDevice);
  PumpUntilRequests(1);
  const std::string token = service->GetQVAccountToken();
  const auto expectKept = [&](const testing_support::LogCapture& log) {
    EXPECT_FALSE(log.Contains("registering anew"));
    EXPECT_EQ(service->GetQVAccountToken(), token);
    EXPECT_EQ(QVAccountTokenStore(dir / QVAccountTokenStore::kFileName).Read(), token);
    EXPECT_EQ(server.AccountCount(), 1u);
    EXPECT_TRUE(heard.authenticated.empty());
  };
  {
    SCOPED_TRACE("no answer");
    testing_support::LogCapture log;
    StartService(kDevice, std::make_unique<QuorQVAccountApiAdapter>(SettingsFor("http://127.0.0.1:9")));
    PumpFrames(200);
    ASSERT_EQ(scheduler.tasks.size(), 1u) << "retried";
    EXPECT_TRUE(heard.failed.empty());
    expectKept(log);
  }
  struct Case {
    const char* name;
    Answer answer;
  };
  const Case cases[] = {
      {"503", Answer::WithError(503, 503, "unavailable")},
      {"500 saying 401", Answer::WithError(500, 401, "unknown token")},
      {"403", Answer::WithError(403, 403, "forbidden")},
  };
  std::size_t requests = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scheduler.tasks.clear();
    scheduler.next = 0;
    testing_support::LogCapture log;
    server.QueueAnswer("/login", c.answer);
    StartService(kDevice);
    PumpUntilRequests(++requests);
    PumpFrames(50);  // no register follows
    EXPECT_EQ(Paths().size(), requests);
    EXPECT_EQ(Paths().back(), "/login");
    EXPECT_EQ(heard.failed.size(), 1u);
    EXPECT_TRUE(scheduler.tasks.empty());
    expectKept(log);
  }
}

// A global identity that the account service already knows for another account switches the
// install to that account: the event says so with both ids, and the returned token is kept.
TEST_F(QVAccountServiceTest, AGlobalLinkThatReturnsAnotherAccountTellsBothIds) {
  StartService(kDevice);
  PumpUntilRequests(1);
  const std::string firstAccount = service->GetGameAccountId();
  bool called = false;
  service->LinkGlobalAuthId("apple-identity", "apple_sign_in", [&](const std::string&) { called = true; }, nullptr);
  PumpUntilRequests(2);
  ASSERT_TRUE(called);
  ASSERT_EQ(heard.linked.size(), 1u);
  EXPECT_FALSE(heard.linked[0].IdChanged);
  EXPECT_EQ(heard.linked[0].Provider, "apple_sign_in");

  // Another install: registers its own account, then links the same Apple identity.
  service->Logout(true);
  PumpUntilRequests(3);
  const std::string secondAccount = service->GetGameAccountId();
  ASSERT_NE(secondAccount, firstAccount);
  service->LinkGlobalAuthId("apple-identity", "apple_sign_in", nullptr, nullptr);
  PumpUntilRequests(4);
  ASSERT_EQ(heard.linked.size(), 2u);
  EXPECT_TRUE(heard.linked[1].IdChanged);
  EXPECT_EQ(heard.linked[1].OldGameAccountId, secondAccount);
  EXPECT_EQ(heard.linked[1].NewGameAccountId, firstAccount);
  EXPECT_EQ(service->GetQVAccountToken(), heard.linked[1].QVAccountToken);
  EXPECT_EQ(service->GetGameAccountId(), firstAccount);

  // An empty identity sends nothing and calls nothing back.
  bool anyCallback = false;
  service->LinkGlobalAuthId("", "apple_sign_in", [&](const std::string&) { anyCallback = true; },
                            [&] { anyCallback = true; });
  PumpFrames(200);
  EXPECT_EQ(server.Record().Entries().size(), 4u);
  EXPECT_FALSE(anyCallback);
}

// A completed Apple sign-in links its identity token as "apple_sign_in".
TEST_F(QVAccountServiceTest, AnAppleSignInLinksItsIdentityToken) {
  StartService(kDevice);
  PumpUntilRequests(1);
  auto credential = std::make_shared<platform::AppleIdCredential>();
  credential->identityToken = std::vector<std::uint8_t>{'a', 'p', 'p', 'l', 'e'};
  service->OnAppleSignInLogin(AppleSignInLoginEventArgs{credential});
  service->OnAppleSignInLogin(AppleSignInLoginEventArgs{});  // no credential: nothing to link
  PumpUntilRequests(2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/link/global"}));
  EXPECT_EQ(server.Record().Entries()[1].idHash, loopback::SecretHash("apple"));
  ASSERT_EQ(heard.linked.size(), 1u);
  EXPECT_EQ(heard.linked[0].Provider, "apple_sign_in");
}

// With a Facebook service registered, every completed login links the current token as "facebook".
TEST_F(QVAccountServiceTest, ARegisteredFacebookServiceHasEveryLoginLinked) {
  auto sdk = std::make_shared<testing_fb::ScriptedFacebookSdk>();
  auto facebook = std::make_shared<FacebookService>(sdk, std::vector<std::string>{"public_profile"}, std::nullopt,
                                                    false, false);
  ServiceBatch batch;
  batch.Add<IPersistencyService>(store).Add<IFacebookService>(facebook);
  ServiceLocator::Instance().LoadServices(batch);
  ASSERT_TRUE(ServiceLocator::Instance().HasService<IFacebookService>());
  StartService(kDevice);
  PumpUntilRequests(1);
  sdk->initialized = true;
  facebook->Login();
  sdk->HoldStandardLogin("fb-token", "fb-1", {});
  sdk->logins.at(0).handler({});
  PumpUntilRequests(2);
  service->Destroy();
  service.reset();
  ServiceLocator::Instance().Destroy();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/link/global"}));
  EXPECT_EQ(server.Record().Entries()[1].idHash, loopback::SecretHash("fb-token"));
  ASSERT_EQ(heard.linked.size(), 1u);
  EXPECT_EQ(heard.linked[0].Provider, "facebook");
}

// Logout forgets the token and the linked ids and sends nothing; with a reload it registers anew.
TEST_F(QVAccountServiceTest, LogoutForgetsTheAccountAndReloadRegistersAnew) {
  StartService(kDevice);
  PumpUntilRequests(1);
  ASSERT_FALSE(service->GetQVAccountToken().empty());
  service->Logout(false);
  PumpFrames(200);
  EXPECT_EQ(server.Record().Entries().size(), 1u);
  EXPECT_TRUE(service->GetQVAccountToken().empty());
  EXPECT_FALSE(store->HasKey(QVAccountServiceConsts::PersistencyKeyForLinkedLocalAuthIds));
  EXPECT_TRUE(QVAccountTokenStore(dir / QVAccountTokenStore::kFileName).Read().empty());
  service->Logout(true);
  PumpUntilRequests(2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/register"}));
  EXPECT_EQ(server.AccountCount(), 2u);
}

// A token an older build kept in the shared preferences moves to the token file at start and logs in.
TEST_F(QVAccountServiceTest, ATokenInThePreferencesMovesToItsOwnFileOnce) {
  StartService(kDevice);
  PumpUntilRequests(1);
  const std::string token = service->GetQVAccountToken();
  service.reset();
  ASSERT_TRUE(tokens->Clear());
  store->SetString(QVAccountServiceConsts::PersistencyKeyForQVAccountToken, token, PreferenceFlush::Now);
  StartService(kDevice);
  PumpUntilRequests(2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/register", "/login"}));
  EXPECT_EQ(server.Record().Entries()[1].tokenHash, loopback::SecretHash(token));
  EXPECT_FALSE(store->HasKey(QVAccountServiceConsts::PersistencyKeyForQVAccountToken));
  EXPECT_FALSE(QVAccountTokenStore(dir / QVAccountTokenStore::kFileName).Read().empty());
}

// The body keys the account service reads: "localAuthIDs" of {"type", "value"}, the envelope.
TEST(QVAccountRecords, ARegisterBodyCarriesTheEnvelopeAndLocalAuthIDs) {
  QVAccount::RegisterRequest request;
  request.userId = "user-7";
  request.sdkVersion = "4.1.0";
  request.localAuthIds = {{"device_id", "dev-1"}};
  const Json body = Json::parse(request.ToJson().value());
  EXPECT_EQ(body["localAuthIDs"], Json::parse(R"([{"type":"device_id","value":"dev-1"}])"));
  EXPECT_FALSE(body.contains("localAuthIds"));
  for (const char* key : {"requestTimestamp", "header", "appId", "appVersion", "userId", "platform", "segments",
                          "sdkVersion"})
    EXPECT_TRUE(body.contains(key)) << key;
  EXPECT_TRUE(body["header"].is_null());
}

std::string Url64(const std::string& text) {
  std::string encoded = Base64::Encode(text);
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  for (char& c : encoded) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return encoded;
}

TEST(QVAccountToken, ReadsTheSubjectOnlyOfThreePartTokensWithAJsonPayload) {
  struct Case {
    const char* name;
    std::string token;
    std::optional<std::string> accountId;
  };
  // Payload lengths that need one and two padding characters, and base64url's own characters.
  const std::string oneMissing = Url64(R"({"sub":"acc-1"})");
  const std::string twoMissing = Url64(R"({"sub":"acc-12"})");
  const Case cases[] = {
      {"one pad", "h." + oneMissing + ".s", "acc-1"},
      {"two pads", "h." + twoMissing + ".s", "acc-12"},
      {"url alphabet", "h." + Url64(R"({"sub":"a>?b"})") + ".s", "a>?b"},
      {"no subject", "h." + Url64(R"({"iat":1})") + ".s", std::nullopt},
      {"two parts", "h." + oneMissing, std::nullopt},
      {"four parts", "h." + oneMissing + ".s.t", std::nullopt},
      {"not base64", "h.@@@@.s", std::nullopt},
      {"not JSON", "h." + Url64("not json") + ".s", std::nullopt},
      {"a claim of the wrong type", "h." + Url64(R"({"sub":"acc-1","iat":"soon"})") + ".s", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QVAccountToken::GetGameAccountId(c.token), c.accountId);
  }
}

}  // namespace
}  // namespace ashvale
