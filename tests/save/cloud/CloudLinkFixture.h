#pragma once

// The loopback game server and store, and a game start of cloud save on a real save database, with
// every wait on the engine's clock: what the cloud-save link tests drive frame by frame.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "GameServerModule.h"
#include "StorageModule.h"
#include "app/IAuthenticationService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/NakamaCloudStorage.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageService.h"
#include "save/NkStorageUtility.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/remote/NkOwner.h"
#include "save/remote/NkStorageSession.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::cloud_link_test {

using Json = nlohmann::json;
using Rows = std::map<std::string, std::string>;

inline constexpr const char* kServerKey = "cloud-link-test-key";

class ChinaLogin final : public AbstractService, public IAuthenticationService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void Login(LoginCallback onSuccess) override {
    if (onSuccess) onSuccess();
  }
  std::string PlayerId() const override { return playerId; }
  std::string LoginVendorName() const override { return "account"; }
  void ClearUser() override { playerId.clear(); }
  void Logout() override { playerId.clear(); }
  void SetDeleteDataOnLogout(bool deleteData) override { deleteDataOnLogout = deleteData; }
  std::string playerId;
  bool deleteDataOnLogout = true;
};

// The real storage service, whose sign-in can be made to answer at once without any socket (a
// socket that never connects), and which counts sign-ins.
class ScriptedStorageService : public NkStorageService {
 public:
  platform::Task<NkError> UpdateAuth(std::string context, bool ignoreConnecting, NkRetry autoRetry,
                                     NkCanceller canceller) override {
    ++signIns;
    if (deadSocket) return platform::Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorOk));
    return NkStorageService::UpdateAuth(std::move(context), ignoreConnecting, std::move(autoRetry),
                                        std::move(canceller));
  }
  int signIns = 0;
  bool deadSocket = false;
};

inline std::string FunnelDetails(const std::string& type) {
  std::string found;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != "fb_cloud_funnel") continue;
    const auto* kind = event.data.Find("type");
    if (!kind || *kind != type) continue;
    const auto* details = event.data.Find("details");
    found = details && *details ? **details : std::string("<none>");
  }
  return found;
}

inline bool DialogShown(const std::string& body) {
  for (const auto& definition : PopupManager::Queue()) {
    const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get());
    if (dialog && dialog->BodyText == body) return true;
  }
  return false;
}

inline Json Parsed(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_string()) json = Json::parse(json.get<std::string>(), nullptr, false);
  return json;
}

class CloudLinkTest : public ::testing::Test {
 protected:
  CloudLinkTest() : save(testing_support::UniqueTempPath("cloud-link")) {
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(LogLevel::Debug);
    AnalyticsRecorder::Clear();
    store.Attach(server);
    EXPECT_TRUE(server.Start("127.0.0.1", 0));
    service = std::make_shared<ScriptedStorageService>();
    ServiceBatch batch;
    batch.Add<INkStorageService>(service);
    ServiceLocator::Instance().LoadServices(batch);
  }
  ~CloudLinkTest() override {
    if (manager && manager->IsBusy()) manager->Deactivate("test_end");
    // What the test started ends before the test does (a link step still waiting on the network
    // would outlive it); the bound only stops a test whose work never ends.
    if (manager)
      EXPECT_TRUE(RunUntil([this] { return !manager->HasWorkUnderWay(); }, 600.0)) << "link work still under way";
    RunFor(0.5);
    // A socket closed by the deactivation ends its close on the main thread: frames run until the
    // server has seen it go, so no close is still under way when the test ends.
    RunUntil([this] { return server.OpenSocketCount() == 0; }, 30.0);
    RunFor(0.5);
    QVSaveLoad::SetCloudSaveManager(nullptr);
    manager.reset();
    ServiceLocator::Instance().Destroy();
    service.reset();
    server.Stop();
    AnalyticsRecorder::Clear();
    owner.reset();
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(Logger::DefaultLogLevel);
    std::error_code ignored;
    std::filesystem::remove_all(save.dir, ignored);
  }

  void StoreRow(const std::string& fileId, const std::string& json) {
    if (!std::filesystem::exists(save.DbFile())) {
      save.StartManager();
      save.syncManager.emplace();
    }
    sync_test::RunSql(save.DbFile(),
                      "INSERT OR REPLACE INTO storage (file, data) VALUES ('" + fileId + "', '" + json + "')");
  }
  void StoreCloudState(const SaveData_Cloud& state) { StoreRow("CloudState", state.Export().WriteToJson()); }
  Rows StoredRows() { return sync_test::ReadRows(save.DbFile()); }
  std::optional<SaveData_Cloud> StoredCloudState() {
    const Rows rows = StoredRows();
    const auto found = rows.find("CloudState");
    if (found == rows.end()) return std::nullopt;
    return SaveData_Cloud(QVSyncObject(found->second));
  }

  // A start of the game: the save engine, the manager, its first scene and first update.
  void Launch() {
    save.StartManager();
    CloudSaveServices services;
    services.authService = [this]() -> IAuthenticationService* { return &login; };
    services.userId = [] { return std::string("suid-device-A"); };
    services.didFirstSceneLoad = [] { return true; };
    services.gameDataLoaded = [] { return true; };
    services.saveTotals = [this] { return totals; };
    services.terminateForLostOwnership = [this] { ++terminations; };
    services.loadWorldMap = [this] { ++worldMapLoads; };
    services.reloadFromSave = [this] { ++reloads; };
    services.preferences = [this] { return preferences; };
    services.numLevelsWon = [this] { return levelsWon; };
    services.experiment = experiment;
    manager = std::make_shared<QVCloudSaveManager>(std::move(services),
                                                   CloudClusterSettings{"127.0.0.1", kServerKey, server.Port(), false});
    QVSaveLoad::SetCloudSaveManager(manager);
    manager->OnFirstSceneLoad();
    startTime = Now();
    manager->PerFrameUpdate();
  }
  // The end of a run: the manager goes, the save engine is written and closed, and the next run
  // has a storage client of its own (a new process).
  void Stop() {
    RunFor(0.5);
    QVSaveLoad::SetCloudSaveManager(nullptr);
    manager.reset();
    (void)save.Await(QVSyncManager::Peek()->Flush());
    save.syncManager.emplace();
    ServiceLocator::Instance().Destroy();
    RunFor(0.5);
    owner.emplace();
    service = std::make_shared<ScriptedStorageService>();
    ServiceBatch batch;
    batch.Add<INkStorageService>(service);
    ServiceLocator::Instance().LoadServices(batch);
    AnalyticsRecorder::Attach();
  }

  double Now() const { return save.engine.clock().realtimeSinceStartup(); }
  void Frame() {
    save.engine.RunFrames(1, dt);
    if (manager) manager->PerFrameUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void RunFor(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until - 1e-9) Frame();
  }
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double until = Now() + maxSeconds;
    while (!condition()) {
      if (Now() > until) return false;
      Frame();
    }
    return true;
  }
  bool Linked() { return manager->IsActive() && !manager->IsBusy() && !manager->HasPending(); }
  // Runs until the link is up and a pass of uploads ended with its metadata (a write after the
  // first `writes` ones).
  bool WaitForGeneration(std::size_t writes = 0) {
    return RunUntil(
        [&] {
          if (!Linked()) return false;
          const auto all = Writes();
          for (std::size_t i = writes; i < all.size(); ++i)
            if (all[i].contains("save_metadata")) return true;
          return false;
        },
        60.0);
  }

  // The keys of each write the store got, in order.
  std::vector<std::set<std::string>> Writes() {
    std::vector<std::set<std::string>> writes;
    for (const auto& entry : server.Record().Entries()) {
      if (entry.rpcId != "ST_WriteCollection") continue;
      const Json payload = Parsed(entry.rpcPayload);
      std::set<std::string> keys;
      if (payload.is_object() && payload.contains("content") && payload["content"].contains("records")) {
        for (const Json& record : payload["content"]["records"]) keys.insert(record.value("key", ""));
      }
      writes.push_back(std::move(keys));
    }
    return writes;
  }
  int StoreCalls(const std::string& rpcId = {}) {
    int calls = 0;
    for (const auto& entry : server.Record().Entries())
      calls += entry.rpcId.starts_with("ST_") && (rpcId.empty() || entry.rpcId == rpcId) ? 1 : 0;
    return calls;
  }
  // The stored records of this user, read through the facade: key to (value, hash).
  std::map<std::string, NkStorageUtility::StoredValue> Remote() {
    NkStorageUtility facade;
    const auto task = facade.GetStorageSet(std::vector<std::string>{});
    RunUntil([&] { return task.IsCompleted(); }, 30.0);
    return task.IsCompletedSuccessfully() ? task.Result().Values
                                          : std::map<std::string, NkStorageUtility::StoredValue>{};
  }

  // What the test's runs know of the collection's owner (a new run: emplace again).
  std::optional<testing_support::OwnSlot<NkOwner>> owner{std::in_place};
  // The dialogs the link brings up queue here.
  testing_support::OwnSlot<PopupQueue> popups;
  facade_test::FacadeFixture save;
  loopback::GameServerModule server{loopback::GameServerModule::Options{kServerKey, {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
  std::shared_ptr<ScriptedStorageService> service;
  ChinaLogin login;
  std::shared_ptr<QVCloudSaveManager> manager;
  double startTime = 0.0;
  double dt = 0.1;  // one frame on the engine's clock; network round trips take a few frames
  int terminations = 0;
  int worldMapLoads = 0;
  int reloads = 0;
  // What the local game reports.
  SaveTotals totals{42, 7, 3};
  int levelsWon = 3;
  IPersistencyService* preferences = nullptr;
  // The experiment records the manager sees (none: no experiment service).
  std::function<const SaveData_Experiment*(const std::string&)> experiment;
};

}  // namespace ashvale::cloud_link_test
