#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaSession.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkOwner.h"
#include "save/remote/NkStorageSession.h"
#include "support/Deadline.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "save/remote/NkConnection.h"

namespace {

using ashvale::NkAuthType;
using ashvale::NkError;
using ashvale::NkNakamaQueue;
using ashvale::NkOwner;
using ashvale::NkResp;
using ashvale::NkStorageSession;
using loopback::GameServerModule;
using loopback::SecretHash;
using platform::Task;

constexpr const char* kKey = "session-test-key";
constexpr const char* kDevice = "session-device-0001";
constexpr const char* kAuthDevice = "/v2/account/authenticate/device";
constexpr const char* kAuthCustom = "/v2/account/authenticate/custom";
constexpr const char* kAuthFacebook = "/v2/account/authenticate/facebook";

// The loopback game server, and a "process" of the game: an engine on a data folder that a later
// process can start on again, a storage session of it and its transaction queue.
class StorageSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    server.SetRpc("echo", [](const GameServerModule::RpcCall& call) { return GameServerModule::Reply(call.payload); });
    server.SetRpc("blank", [](const GameServerModule::RpcCall&) { return GameServerModule::Reply(""); });
    server.SetRpc("slow", [](const GameServerModule::RpcCall& call) {
      GameServerModule::RpcReply reply = GameServerModule::Reply(call.payload);
      reply.delay = std::chrono::milliseconds(400);
      return reply;
    });
    StartProcess();
  }
  ~StorageSession() override {
    session.reset();
    FinishDisconnects();
    engine.reset();
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void StartProcess(NkAuthType type = NkAuthType::Device, const std::string& id = kDevice) {
    session.reset();
    FinishDisconnects();
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = m_dir;
    engine = std::make_unique<platform::Engine>(options);
    session = std::make_unique<NkStorageSession>(false);
    session->NakamaHost = "127.0.0.1";
    session->NakamaPort = server.Port();
    session->NakamaServerKey = kKey;
    session->AuthenticationType = type;
    session->AuthenticatingId = id;
    session->SetTxRouter(NkNakamaQueue::Instance());
    ASSERT_TRUE(session->InitializeNakamaClient(false).Success());
  }

  void Frame(double dt = 0.016) { engine->Advance(dt); }

  // A disconnect's socket close ends on a later frame: before the engine goes, frames run until
  // every one has, so none is left suspended (and leaked) however slow the machine.
  void FinishDisconnects() {
    if (!engine) return;
    for (testing_support::Deadline deadline; ashvale::NkConnection::DisconnectsUnderWay() > 0 && !deadline.Passed();) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  template <class T>
  T Await(const Task<T>& task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.IsCompletedSuccessfully()) throw std::runtime_error("the call did not finish");
    return task.Result();
  }

  NkResp Rpc(const std::string& name, const std::string& payload = "{}") {
    return Await(session->RpcCallEx(name, payload, nullptr, {}));
  }

  std::string CachedToken() { return engine->credentials().GetString(NkStorageSession::PrefKeyName, ""); }
  int Count(const std::string& path) { return server.Record().Count(path); }

  // What the test's processes know of the collection's owner, from nothing known.
  testing_support::OwnSlot<NkOwner> owner;
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-storage-session");
  GameServerModule server{GameServerModule::Options{kKey, {}, 7200}};
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<NkStorageSession> session;
};

TEST_F(StorageSession, SignsInOnceAndALaterProcessRestoresTheCachedToken) {
  const NkResp first = Rpc("echo", "{\"a\":1}");
  ASSERT_TRUE(first.Success()) << first.Error.Name << " " << first.Error.ExceptionMessage;
  EXPECT_EQ(first.RpcJson, "{\"a\":1}");
  EXPECT_FALSE(session->Invalid);
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kAuthDevice), 1);
  const std::string token = CachedToken();
  ASSERT_FALSE(token.empty());
  EXPECT_TRUE(session->Token == token);

  // A new process on the same data: the cached token restores, no sign-in, the cache is unchanged.
  StartProcess();
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kAuthDevice), 1);
  EXPECT_TRUE(CachedToken() == token);
  EXPECT_EQ(server.Record().Entries().back().tokenHash, SecretHash(token));

  // A process started after the token expired signs in once and replaces the cache.
  StartProcess();
  engine->clock().SetUtcNowSeconds(engine->clock().UtcNowSeconds() + 7300);
  server.SetTokenLifetime(7200 + 7300 * 2);
  ASSERT_TRUE(Rpc("echo").Success());
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kAuthDevice), 2);
  EXPECT_FALSE(CachedToken().empty());
  EXPECT_TRUE(CachedToken() != token);
}

// A session near its expiry is refreshed through the refresh call before the next call; one the
// server no longer takes is renewed once (a refresh, else a new sign-in) and the call made again.
TEST_F(StorageSession, ASessionIsRefreshedBeforeItExpiresAndRenewedOnceWhenTheServerRefusesIt) {
  constexpr const char* kRefresh = "/v2/account/session/refresh";
  ASSERT_TRUE(Rpc("echo").Success());
  const std::string first = CachedToken();
  ASSERT_FALSE(first.empty());

  // 200 s before the token's expiry by this device's clock: the next call refreshes it first. The
  // server's new token is valid long enough for that clock.
  engine->clock().SetUtcNowSeconds(engine->clock().UtcNowSeconds() + 7000);
  server.SetTokenLifetime(7200 + 7000);
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kRefresh), 1);
  EXPECT_EQ(Count(kAuthDevice), 1) << "no new sign-in";
  const std::string refreshed = CachedToken();
  EXPECT_TRUE(refreshed != first);
  EXPECT_EQ(server.Record().Entries().back().tokenHash, SecretHash(refreshed));
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kRefresh), 1) << "a fresh token is not refreshed again";

  // Every token revoked: the call is refused, the refresh too, and a new sign-in makes it go through.
  server.RevokeAllTokens();
  const NkResp renewed = Rpc("echo", "{\"b\":2}");
  ASSERT_TRUE(renewed.Success()) << renewed.Error.Name;
  EXPECT_EQ(renewed.RpcJson, "{\"b\":2}");
  EXPECT_EQ(Count(kRefresh), 2);
  EXPECT_EQ(Count(kAuthDevice), 2);
  EXPECT_TRUE(CachedToken() != refreshed);

  // Refused twice: one renewal, then the refusal is the call's answer.
  server.InjectFault("rpc/echo", GameServerModule::Fault{401, 16, std::nullopt, {}, false, 2});
  const NkResp refused = Rpc("echo");
  EXPECT_EQ(refused.Error, NkError::ErrorNakamaRpcApiException);
  EXPECT_EQ(refused.Error.NakamaGrpcCode, 16);
  EXPECT_EQ(Count(kRefresh), 3) << "renewed once";
  EXPECT_EQ(Count(kAuthDevice), 2);
  EXPECT_TRUE(Rpc("echo").Success());
}

TEST_F(StorageSession, EachLoginKindSignsInWithItsOwnIdAndNoneMakesNoCall) {
  struct Case {
    NkAuthType type;
    std::string id;
    const char* path;
    std::string sentId;
  };
  const std::vector<Case> cases{
      {NkAuthType::Custom, "custom-player-01", kAuthCustom, "custom-player-01"},
      {NkAuthType::Apple, "001234.abcdef", kAuthCustom, "apple_id_001234.abcdef"},
      {NkAuthType::Facebook, "fb-access-token", kAuthFacebook, "fb-access-token"},
      {NkAuthType::Device, "device-case-0001", kAuthDevice, "device-case-0001"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_dir);
    server.Record().Clear();
    StartProcess(c.type, c.id);
    const NkResp answer = Rpc("echo");
    EXPECT_TRUE(answer.Success()) << c.sentId << ": " << answer.Error.Name;
    EXPECT_EQ(Count(c.path), 1) << c.sentId;
    const auto entries = server.Record().Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().idHash, SecretHash(c.sentId)) << c.sentId;
  }

  std::filesystem::remove_all(m_dir);
  server.Record().Clear();
  StartProcess(NkAuthType::None, "anything-at-all");
  EXPECT_EQ(Rpc("echo").Error, NkError::ErrorNoAuthType);
  EXPECT_TRUE(server.Record().Entries().empty());
}

TEST_F(StorageSession, AnswersWithoutPayloadAndRefusalsBecomeTheirErrors) {
  const NkResp blank = Rpc("blank");
  EXPECT_EQ(blank.Error, NkError::ErrorUnknown);
  EXPECT_EQ(blank.RpcJson, "");

  const NkResp missing = Rpc("no_such_function");
  EXPECT_EQ(missing.Error, NkError::ErrorNakamaRpcApiException);
  EXPECT_EQ(missing.Error.NakamaGrpcCode, 5);
  EXPECT_EQ(missing.Error.NakamaStatusCode, 404);

  // A refused sign-in leaves the session invalid, and the next call tries again.
  std::filesystem::remove_all(m_dir);
  StartProcess(NkAuthType::Device, "device-refused-01");
  server.InjectFault("authenticate/device", GameServerModule::Refuse(500, 13));
  EXPECT_EQ(Rpc("echo").Error, NkError::ErrorAuthNullSession);
  EXPECT_TRUE(session->Invalid);
  EXPECT_TRUE(Rpc("echo").Success());

  // Without a client nothing is sent.
  session->NakamaClientInstance.reset();
  server.Record().Clear();
  EXPECT_EQ(Rpc("echo").Error, NkError::ErrorUnknown);
  EXPECT_TRUE(server.Record().Entries().empty());
}

TEST_F(StorageSession, InvalidateKeepsTheCacheAndPauseActsOncePerChange) {
  ASSERT_TRUE(Rpc("echo").Success());
  const std::string token = CachedToken();
  session->Invalidate("no context");
  EXPECT_TRUE(session->Invalid);
  EXPECT_TRUE(session->Token.empty());
  EXPECT_FALSE(session->NakamaSessionInstance);
  ASSERT_TRUE(Rpc("echo").Success());
  EXPECT_EQ(Count(kAuthDevice), 1);
  ASSERT_TRUE(session->NakamaSessionInstance);
  EXPECT_TRUE(session->NakamaSessionInstance->AuthToken == token);  // tokens stay out of test output

  session->Invalidate("no context");
  session->AppPause(true);  // no connection: queues a re-authentication
  session->AppPause(true);  // no change: nothing
  Frame();
  // The re-authentication connects the realtime socket too, which takes real time.
  for (testing_support::Deadline deadline; session->Invalid && !deadline.Passed();) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(session->Invalid);
  EXPECT_TRUE(session->Paused());
  const std::weak_ptr<ashvale::INkConnection> closing = session->ConnectionInstance;
  session->Invalidate("no context");
  session->AppPause(true);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(session->Invalid);
  // The closed socket's disconnect ends on a later frame (its close takes real time): the test
  // steps frames until it has, so no disconnect is left suspended when the engine goes.
  for (testing_support::Deadline deadline; !closing.expired() && !deadline.Passed();) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(closing.expired());
}

TEST(StorageSessionText, DiagnosticTexts) {
  EXPECT_EQ(NkStorageSession::LogStrInfo(std::nullopt), "[null string]");
  EXPECT_EQ(NkStorageSession::LogStrInfo(std::string()), "[empty string]");
  EXPECT_EQ(NkStorageSession::LogStrInfo(std::string("abc")), "[abc string len 3]");
  EXPECT_EQ(NkStorageSession::LogStrInfo(std::string("abcdef")), "[abcde... string len 6]");
  const std::string line = NkStorageSession::UdpLine(std::string(100, 'x') + "\n", "01:02:03");
  EXPECT_EQ(line.substr(0, 92), "[01:02:03 ] " + std::string(77, 'x') + "...");
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(NkStorageSession::MungeAppleId("x"), "apple_id_x");
  EXPECT_EQ(NkStorageSession::FormatJson(""), "");
}

// ---- the transaction queue ----

TEST_F(StorageSession, RequestsOfOneFrameStartInTheNextDrainWithoutWaitingForEachOther) {
  ASSERT_TRUE(Rpc("echo").Success());
  server.Record().Clear();
  Task<NkResp> slow = session->RpcCallEx("slow", "{\"n\":1}", nullptr, {});
  Task<NkResp> fast = session->RpcCallEx("echo", "{\"n\":2}", nullptr, {});
  EXPECT_FALSE(slow.IsCompleted());
  EXPECT_FALSE(fast.IsCompleted());
  EXPECT_EQ(NkNakamaQueue::Instance()->Reconnects(), 0);
  // The fast one is answered while the slow one still waits: neither waited for the other.
  EXPECT_EQ(Await(fast).RpcJson, "{\"n\":2}");
  EXPECT_FALSE(slow.IsCompleted());
  EXPECT_EQ(Await(slow).RpcJson, "{\"n\":1}");

  EXPECT_EQ(Await(NkNakamaQueue::Instance()->EnequeRpc(nullptr, "echo", "{}", nullptr, {})).Error,
            NkError::ErrorServiceNoSession);
  EXPECT_EQ(Await(NkNakamaQueue::Instance()->EnqueueUpdateAuth(nullptr, "x", true, nullptr, {})),
            NkError::ErrorServiceNoSession);
}

TEST_F(StorageSession, ActionsQueuedFromTwoThreadsAllRunInTheNextDrainInQueueOrder) {
  NkNakamaQueue* queue = NkNakamaQueue::Instance();
  std::vector<std::pair<int, int>> ran;
  auto produce = [&](int thread) {
    for (int i = 0; i < 500; ++i) queue->Enqueue([&ran, thread, i] { ran.emplace_back(thread, i); });
  };
  std::thread a(produce, 0);
  std::thread b(produce, 1);
  a.join();
  b.join();
  EXPECT_TRUE(ran.empty());
  Frame();
  ASSERT_EQ(ran.size(), 1000u);
  int next[2] = {0, 0};
  for (const auto& [thread, i] : ran) EXPECT_EQ(i, next[thread]++);
}

TEST_F(StorageSession, LinkingAnAlreadyLinkedLoginChangesNothingAndADeviceLinkSignsInAfresh) {
  ASSERT_TRUE(Rpc("echo").Success());
  const std::string token = CachedToken();
  NkOwner::SetAppSuid("me");
  NkOwner::SetOwned("SetStorageOwnership");
  std::vector<std::string> contexts;
  const int listener = NkOwner::AddChangeListener(
      [&](const void*, const NkOwner::StateArgs& args) { contexts.push_back(args.Context); });

  server.InjectFault("link/facebook", GameServerModule::Refuse(409, 6));
  NkNakamaQueue* queue = NkNakamaQueue::Instance();
  EXPECT_EQ(Await(queue->LinkConnect(session.get(), "fb-token", 1, nullptr, {})), NkError::ErrorAlreadyLinked);
  EXPECT_TRUE(CachedToken() == token);
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);
  EXPECT_EQ(session->AuthenticationType, NkAuthType::Device);

  server.Record().Clear();
  const NkError linked = Await(queue->LinkConnect(session.get(), "device-linked-0002", 4, nullptr, {}));
  EXPECT_TRUE(linked.Success()) << linked.Name;
  EXPECT_EQ(server.Record().Count("/v2/account/link/custom") + server.Record().Count("/v2/account/link/facebook"), 0);
  ASSERT_EQ(Count(kAuthDevice), 1);
  EXPECT_EQ(server.Record().Entries().front().idHash, SecretHash("device-linked-0002"));
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::NeverSet);
  EXPECT_EQ(contexts, std::vector<std::string>{"Reset"});
  EXPECT_FALSE(CachedToken().empty());
  EXPECT_TRUE(CachedToken() != token);
  EXPECT_EQ(session->AuthenticatingId, "device-linked-0002");
  NkOwner::RemoveChangeListener(listener);

  EXPECT_EQ(Await(queue->LinkConnect(nullptr, "x", 2, nullptr, {})), NkError::ErrorAuthNullSession);
}

// A connection that never comes up, noting when it was asked to connect.
class FailingConnection final : public ashvale::INkConnection {
 public:
  explicit FailingConnection(platform::Engine& engine, std::vector<double>& connects)
      : m_engine(engine), m_connects(connects) {}
  Task<NkError> Connect(bool, int, ashvale::NkRetry, ashvale::NkCanceller) override {
    m_connects.push_back(m_engine.clock().realtimeSinceStartup());
    return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorNakamaSocketConnect));
  }
  void Disconnect() override {}
  bool HasSocket() const override { return false; }
  Task<platform::nakama::RpcResult> Rpc(const std::string&, const std::string&) override {
    return Task<platform::nakama::RpcResult>::FromResult(platform::nakama::RpcResult{});
  }

 private:
  platform::Engine& m_engine;
  std::vector<double>& m_connects;
};

TEST_F(StorageSession, ReconnectsWaitTheirGrowingDelaysAndStartOverAfterTheMaximum) {
  ASSERT_TRUE(Rpc("echo").Success());  // the cache holds a live token: re-authentication is local
  std::vector<double> connects;
  session->ConnectionFactory = [&](NkStorageSession&) {
    return std::make_shared<FailingConnection>(*engine, connects);
  };
  session->MinReconnect = 5;
  session->MaxReconnect = 6;
  session->MaxBackoffIntervals = 4;
  NkNakamaQueue* queue = NkNakamaQueue::Instance();

  // Each close asks for a reconnect once the previous attempt failed.
  std::vector<double> delays;
  for (int attempt = 1; attempt <= 4; ++attempt) {
    session->Invalidate("Closed socket handler");
    const double asked = engine->clock().realtimeSinceStartup();
    const std::size_t before = connects.size();
    queue->Reconnect(session.get());
    for (int i = 0; i < 400 && connects.size() == before; ++i) Frame(0.05);
    ASSERT_EQ(connects.size(), before + 1) << "attempt " << attempt;
    delays.push_back(connects.back() - asked);
    EXPECT_EQ(queue->Reconnects(), attempt);
  }
  const std::vector<double> expected{8, 5, 6, 11};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 0.11) << "attempt " << i + 1;

  // With a maximum of 2, the third close in a row gets no reconnect and the count starts over.
  session->MaxReconnectCount = 2;
  while (queue->Reconnects() > 0) {  // start from a fresh count
    session->Invalidate("x");
    queue->Reconnect(session.get());
    Frame();
  }
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const std::size_t before = connects.size();
    queue->Reconnect(session.get());
    for (int i = 0; i < 400 && connects.size() == before; ++i) Frame(0.05);
    ASSERT_EQ(connects.size(), before + 1);
  }
  const std::size_t before = connects.size();
  queue->Reconnect(session.get());
  for (int i = 0; i < 600; ++i) Frame(0.05);
  EXPECT_EQ(connects.size(), before);
  EXPECT_EQ(queue->Reconnects(), 0);

  // A session that signed in again meanwhile is left alone.
  session->ConnectionFactory = nullptr;
  session->ConnectionInstance.reset();
  ASSERT_TRUE(Rpc("echo").Success());
  queue->Reconnect(session.get());
  for (int i = 0; i < 400; ++i) Frame(0.05);
  EXPECT_FALSE(session->Invalid);
  EXPECT_EQ(queue->Reconnects(), 0);
}

TEST(NkNakamaQueueDelay, TheBackoffTermIsAnExclusiveOrWithTwo) {
  for (const auto& [attempt, added] : std::vector<std::pair<int, int>>{{1, 3}, {2, 0}, {3, 1}, {4, 6}, {9, 6}})
    EXPECT_EQ(NkNakamaQueue::ReconnectDelaySeconds(10, attempt, 4), 10 + added) << attempt;
}

}  // namespace
