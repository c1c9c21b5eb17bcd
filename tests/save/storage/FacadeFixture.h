#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "StorageFixture.h"
#include "StorageModule.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageService.h"
#include "save/NkStorageUtility.h"
#include "save/remote/NkOwner.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "save/remote/NkConnection.h"
#include "support/Deadline.h"

namespace facade_test {

using ashvale::NkError;

// The real storage service with the storage log written down (the service's own log writes
// nothing) and the setters that the facade calls named in order.
class RecordingStorageService final : public ashvale::AbstractService, public ashvale::INkStorageService {
 public:
  ashvale::NkStorageService inner;
  std::vector<std::string> logLines;
  std::vector<std::string> setters;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  NkError SetAuthToken(const std::string& token) override { return inner.SetAuthToken(token); }
  NkError SetRetryConnect(bool retryConnect) override { return inner.SetRetryConnect(retryConnect); }
  platform::Task<ashvale::NkRespGetInfo> GetCollectionInfo(ashvale::NkCompleted<ashvale::NkRespGetInfo> completed,
                                                           ashvale::NkRetry autoRetry,
                                                           ashvale::NkCanceller canceller) override {
    return inner.GetCollectionInfo(std::move(completed), std::move(autoRetry), std::move(canceller));
  }
  NkError SetServerInfo(const std::string& serverName, int serverPort, const std::string& serverKey,
                        bool hasHttps) override {
    setters.push_back("SetServerInfo");
    return inner.SetServerInfo(serverName, serverPort, serverKey, hasHttps);
  }
  NkError LoadNamedCluster(const std::string& name, const std::string& definitions) override {
    return inner.LoadNamedCluster(name, definitions);
  }
  NkError SetApplicationInfo(const std::string& apiVersion, const std::string& appId, const std::string& appVersion,
                             const std::string& platform, const std::string& nimbrelUserId) override {
    setters.push_back("SetApplicationInfo");
    return inner.SetApplicationInfo(apiVersion, appId, appVersion, platform, nimbrelUserId);
  }
  NkError MakeClient() override { return inner.MakeClient(); }
  std::shared_ptr<platform::nakama::Client> GetNakamaClient() override { return inner.GetNakamaClient(); }
  std::optional<platform::nakama::Session> GetNakamaSession() override { return inner.GetNakamaSession(); }
  platform::nakama::Socket* GetNakamaSocket() override { return inner.GetNakamaSocket(); }
  std::string GetNakamaJWT() override { return inner.GetNakamaJWT(); }
  void SetNakamaJWT(const std::string& jwt) override { inner.SetNakamaJWT(jwt); }
  NkError SetDuplicateFilter(bool filterOn) override { return inner.SetDuplicateFilter(filterOn); }
  NkError SetReconnects(int shortest, int longest, int count) override {
    return inner.SetReconnects(shortest, longest, count);
  }
  std::string Version() override { return inner.Version(); }
  ashvale::NkWriteCollection BeginCollection() override { return inner.BeginCollection(); }
  NkError AddCollectionFile(ashvale::NkWriteCollection& collection, const std::string& key, const std::string& value,
                            bool compressed, bool publicFile) override {
    return inner.AddCollectionFile(collection, key, value, compressed, publicFile);
  }
  platform::Task<ashvale::NkRespWrite> WriteCollection(const ashvale::NkWriteCollection& collection, bool userData,
                                                       ashvale::NkCompleted<ashvale::NkRespWrite> completed,
                                                       ashvale::NkRetry autoRetry,
                                                       ashvale::NkCanceller canceller) override {
    return inner.WriteCollection(collection, userData, std::move(completed), std::move(autoRetry),
                                 std::move(canceller));
  }
  NkError SetDiagnosticLog(LogLevel level, std::function<void(const std::string&)> callback) override {
    setters.push_back("SetDiagnosticLog");
    return inner.SetDiagnosticLog(level, std::move(callback));
  }
  platform::Task<ashvale::NkRespGet> GetCollection(std::vector<std::string> keys, bool metaOnly, bool decompress,
                                                   bool userData, std::optional<std::string> queryUserId,
                                                   ashvale::NkCompleted<ashvale::NkRespGet> completed,
                                                   ashvale::NkRetry autoRetry,
                                                   ashvale::NkCanceller canceller) override {
    return inner.GetCollection(std::move(keys), metaOnly, decompress, userData, std::move(queryUserId),
                               std::move(completed), std::move(autoRetry), std::move(canceller));
  }
  platform::Task<ashvale::NkRespSimple> SetStorageOwnership(ashvale::NkCompleted<ashvale::NkRespSimple> completed,
                                                            ashvale::NkRetry autoRetry,
                                                            ashvale::NkCanceller canceller) override {
    return inner.SetStorageOwnership(std::move(completed), std::move(autoRetry), std::move(canceller));
  }
  platform::Task<ashvale::NkRespSimple> HardDelete(ashvale::NkCompleted<ashvale::NkRespSimple> completed,
                                                   ashvale::NkRetry autoRetry,
                                                   ashvale::NkCanceller canceller) override {
    return inner.HardDelete(std::move(completed), std::move(autoRetry), std::move(canceller));
  }
  ashvale::NkStorageSession* GetSession() override { return inner.GetSession(); }
  NkError SetActiveDeviceNotification(ashvale::NkStorageSession::ActiveDeviceCallback cb) override {
    return inner.SetActiveDeviceNotification(std::move(cb));
  }
  NkError SetConnectStatusNotification(ashvale::NkStorageSession::ConnectStatusCallback cb) override {
    return inner.SetConnectStatusNotification(std::move(cb));
  }
  NkError SetWriteFailNotification(ashvale::NkStorageSession::WriteFailCallback cb) override {
    return inner.SetWriteFailNotification(std::move(cb));
  }
  platform::Task<ashvale::NkRespMyOwners> GetMyOwners(ashvale::NkCompleted<ashvale::NkRespMyOwners> completed,
                                                      ashvale::NkRetry autoRetry,
                                                      ashvale::NkCanceller canceller) override {
    return inner.GetMyOwners(std::move(completed), std::move(autoRetry), std::move(canceller));
  }
  NkError SetDeviceId(const std::string& deviceId) override {
    setters.push_back("SetDeviceId");
    return inner.SetDeviceId(deviceId);
  }
  NkError UseSocket(bool toggle) override { return inner.UseSocket(toggle); }
  platform::Task<NkError> UpdateAuth(std::string context, bool ignoreConnecting, ashvale::NkRetry autoRetry,
                                     ashvale::NkCanceller canceller) override {
    return inner.UpdateAuth(std::move(context), ignoreConnecting, std::move(autoRetry), std::move(canceller));
  }
  platform::Task<NkError> LinkConnect(std::string authToken, AuthType authType, ashvale::NkRetry autoRetry,
                                      ashvale::NkCanceller canceller) override {
    return inner.LinkConnect(std::move(authToken), authType, std::move(autoRetry), std::move(canceller));
  }
  void StorageLog(const std::string& msg, LogLevel) override { logLines.push_back(msg); }
  platform::Task<ashvale::NkRespUserStore> GetUserStore(std::string token, std::uint32_t tokenType,
                                                        ashvale::NkCompleted<ashvale::NkRespUserStore> completed,
                                                        ashvale::NkRetry autoRetry,
                                                        ashvale::NkCanceller canceller) override {
    return inner.GetUserStore(std::move(token), tokenType, std::move(completed), std::move(autoRetry),
                              std::move(canceller));
  }
  void SetGlobalRetryConfiguration(ashvale::NkRetry conf) override { inner.SetGlobalRetryConfiguration(conf); }
};

inline constexpr const char* kKey = "facade-test-key";
inline constexpr const char* kDevice = "facade-device-0001";
inline constexpr const char* kSuid = "suid-facade-A";

// A configuration that Initialize accepts, for the server on `port`.
inline ashvale::NkConf GoodConf(int port, const std::string& suid = kSuid) {
  ashvale::NkConf conf;
  conf.ServerName = "127.0.0.1";
  conf.ServerPort = port;
  conf.ServerKey = kKey;
  conf.ApiVersion = "4.7.33";
  conf.AppId = "com.ashvale.game";
  conf.AppVersion = "1.2.0";
  conf.Platform = "Linux";
  conf.NimbrelUserId = suid;
  conf.DeviceId = kDevice;
  return conf;
}

// One "process" of the game: an engine on a data folder with the storage service registered in the
// service locator, reached only through the facade.
class FacadeProcess {
 public:
  explicit FacadeProcess(const std::filesystem::path& dataDir, bool registerService = true) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    engine = std::make_unique<platform::Engine>(options);
    if (registerService) {
      service = std::make_shared<RecordingStorageService>();
      ashvale::ServiceBatch batch;
      batch.Add<ashvale::INkStorageService>(service);
      ashvale::ServiceLocator::Instance().LoadServices(batch);
    }
  }
  ~FacadeProcess() {
    ashvale::ServiceLocator::Instance().Destroy();
    service.reset();
    // A disconnect's socket close ends on a later frame: frames run until every one has, so none
    // is left suspended (and leaked) when the engine goes.
    for (testing_support::Deadline deadline; ashvale::NkConnection::DisconnectsUnderWay() > 0 && !deadline.Passed();) {
      engine->Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.reset();
  }
  FacadeProcess(const FacadeProcess&) = delete;
  FacadeProcess& operator=(const FacadeProcess&) = delete;

  // Initialize, a fresh client and the device sign-in, as cloud save starts a sign-in.
  NkError SignIn(int port, const std::string& suid = kSuid, const std::string& device = kDevice) {
    ashvale::NkConf conf = GoodConf(port, suid);
    conf.DeviceId = device;
    if (NkError e = facade.Initialize(conf); !e.Success()) return e;
    const NkError client = facade.MakeClient();
    if (!client.Success() && client != NkError::ErrorIClientExists) return client;
    (void)ashvale::NkStorageUtility::SetAuthenticatingId(device, ashvale::NkAuthType::Device);
    return Await(facade.Connect("Bootstrap"));
  }

  void Frame(double dt = 0.016) { engine->Advance(dt); }

  // Steps frames until the condition holds (at most `limit`: generous, since a loaded machine takes
  // long over the 50 MB answer of the hostile-answer cases).
  bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(90)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  template <class T>
  T Await(const platform::Task<T>& task) {
    if (!StepUntil([&] { return task.IsCompleted(); }) || !task.IsCompletedSuccessfully())
      throw std::runtime_error("the operation did not finish");
    return task.Result();
  }

  // What this process knows of the collection's owner (a new process knows nothing yet).
  testing_support::OwnSlot<ashvale::NkOwner> owner;
  std::unique_ptr<platform::Engine> engine;
  std::shared_ptr<RecordingStorageService> service;
  ashvale::NkStorageUtility facade;
};

// The loopback game server with its collection store in this test process, and one game process
// on a data folder of its own.
class FacadeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Attach(server);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    game = std::make_unique<FacadeProcess>(m_dir / "game");
  }
  ~FacadeFixture() override {
    game.reset();
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // Calls to the collection store that the server got, by function.
  int StoreCalls(const std::string& rpcId = {}) {
    int calls = 0;
    for (const auto& entry : server.Record().Entries())
      calls += entry.rpcId.starts_with("ST_") && (rpcId.empty() || entry.rpcId == rpcId) ? 1 : 0;
    return calls;
  }
  std::vector<std::string> StoreCallOrder() {
    std::vector<std::string> order;
    for (const auto& entry : server.Record().Entries())
      if (entry.rpcId.starts_with("ST_")) order.push_back(entry.rpcId);
    return order;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-storage-facade");
  loopback::GameServerModule server{loopback::GameServerModule::Options{kKey, {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
  std::unique_ptr<FacadeProcess> game;
};

}  // namespace facade_test
