// Cloud save's link pipeline and uploads against the loopback game server and its collection store,
// with every wait on the engine's clock: the connect attempts and socket waits, cancellation by a
// disconnect, an already-used account, a first link that uploads every file and names the
// generation in "save_metadata", a relink that uploads only what changed, failed writes, a write
// answer that does not match, and the loss of ownership.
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

#include "GameServerModule.h"
#include "StorageModule.h"
#include "app/IAuthenticationService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageService.h"
#include "save/NkStorageUtility.h"
#include "save/cloud/NakamaCloudStorage.h"
#include "save/cloud/QVCloudSaveManager.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/remote/NkOwner.h"
#include "save/remote/NkStorageSession.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Rows = std::map<std::string, std::string>;

constexpr const char* kServerKey = "cloud-link-test-key";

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

std::string FunnelDetails(const std::string& type) {
  std::string found;
  for (const AnalyticsEvent& event : QVAnalyticsHelper::SentEvents()) {
    if (event.name != "fb_cloud_funnel") continue;
    const auto kind = event.data.find("type");
    if (kind == event.data.end() || kind->second != type) continue;
    const auto details = event.data.find("details");
    found = details == event.data.end() ? std::string("<none>") : details->second;
  }
  return found;
}

bool DialogShown(const std::string& body) {
  for (const auto& definition : PopupManager::Queue()) {
    const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get());
    if (dialog && dialog->BodyText == body) return true;
  }
  return false;
}

Json Parsed(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_string()) json = Json::parse(json.get<std::string>(), nullptr, false);
  return json;
}

class CloudLinkTest : public ::testing::Test {
 protected:
  CloudLinkTest() : save(testing_support::UniqueTempPath("cloud-link")) {
    NkOwner::ResetForTests();
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(LogLevel::Debug);
    QVAnalyticsHelper::ClearSentEvents();
    PopupManager::Reset();
    store.Attach(server);
    EXPECT_TRUE(server.Start("127.0.0.1", 0));
    service = std::make_shared<ScriptedStorageService>();
    ServiceBatch batch;
    batch.Add<INkStorageService>(service);
    ServiceLocator::Instance().LoadServices(batch);
  }
  ~CloudLinkTest() override {
    if (manager && manager->IsBusy()) manager->Deactivate("test_end");
    if (manager) RunUntil([this] { return !manager->HasWorkUnderWay(); }, 60.0);
    RunFor(0.5);
    QVSaveLoad::SetCloudSaveManager(nullptr);
    manager.reset();
    ServiceLocator::Instance().Destroy();
    service.reset();
    server.Stop();
    PopupManager::Reset();
    QVAnalyticsHelper::ClearSentEvents();
    NkOwner::ResetForTests();
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(Logger::DefaultLogLevel);
    std::error_code ignored;
    std::filesystem::remove_all(save.dir, ignored);
  }

  void StoreRow(const std::string& fileId, const std::string& json) {
    if (!std::filesystem::exists(save.DbFile())) {
      save.StartManager();
      QVSyncManager::ResetInstance();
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
    services.saveTotals = [] { return SaveTotals{42, 7, 3}; };
    services.terminateForLostOwnership = [this] { ++terminations; };
    services.loadWorldMap = [this] { ++worldMapLoads; };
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
    QVSyncManager::ResetInstance();
    ServiceLocator::Instance().Destroy();
    RunFor(0.5);
    NkOwner::ResetForTests();
    service = std::make_shared<ScriptedStorageService>();
    ServiceBatch batch;
    batch.Add<INkStorageService>(service);
    ServiceLocator::Instance().LoadServices(batch);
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
};

// --- The waits of a link ---

struct LinkCase {
  const char* name;
  bool deadSocket;
  bool disconnectAfterOneSecond;
  bool accountAlreadyUsed;  // this device first linked another account of the same type
  int signIns;
  const char* deactivation;
  double minSeconds, maxSeconds;  // when the attempt ended, on the engine's clock
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class CloudLinkWaitTest : public CloudLinkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(CloudLinkWaitTest, ALinkAttemptEndsAsItsConnectionAllows) {
  const LinkCase& c = GetParam();
  service->deadSocket = c.deadSocket;
  if (c.accountAlreadyUsed) {
    SaveData_Cloud state;
    state.CustomId = "player-A";
    StoreCloudState(state);
  }
  login.playerId = "player-B";
  Launch();
  if (c.disconnectAfterOneSecond) {
    RunFor(1.0);
    ASSERT_TRUE(manager->IsBootstrapping());
    // The storage client reports its socket closed, as its notification queue does.
    NkStorageSession* session = service->GetSession();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(static_cast<bool>(session->NotifyDisconnect));
    session->NotifyDisconnect();
  }
  ASSERT_TRUE(RunUntil([this] { return !manager->IsBusy(); }, 120.0));
  const double ended = Now() - startTime;

  EXPECT_EQ(service->signIns, c.signIns);
  EXPECT_EQ(FunnelDetails("deactivate").rfind(c.deactivation, 0), 0u) << FunnelDetails("deactivate");
  EXPECT_GE(ended, c.minSeconds);
  EXPECT_LE(ended, c.maxSeconds);
  EXPECT_FALSE(manager->IsActive());
  EXPECT_NE(UIPanelManager::ActiveState(), UIPanelManager::State::LoadingScene) << "the load transition is gone";
  if (c.accountAlreadyUsed) {
    EXPECT_TRUE(DialogShown("Dialogs/Cloud_Modal_AccountLinked"));
    EXPECT_EQ(StoreCalls(), 0) << "refused before any network call";
  } else {
    EXPECT_TRUE(DialogShown("Script/Cloud_Modal_CannotConnectGeneric_Body"));
  }
  const std::optional<SaveData_Cloud> stored = StoredCloudState();
  ASSERT_TRUE(stored.has_value());
  EXPECT_FALSE(stored->IsActive);
  EXPECT_FALSE(stored->FirstLinkPending);
}

INSTANTIATE_TEST_SUITE_P(Waits, CloudLinkWaitTest,
                         ::testing::Values(
                             // Four sign-ins, each followed by a socket wait of 10.2 s, with 2, 2 and 4 s between them.
                             LinkCase{"DeadSocket", true, false, false, 4, "ErrorBackendException",
                                      4 * 10.2 + 8.0 - 0.1, 4 * 10.2 + 8.0 + 1.5},
                             LinkCase{"DisconnectWhileWaitingForTheSocket", true, true, false, 1, "bootstrap_cancelled",
                                      1.0, 1.6},
                             LinkCase{"SecondAccountOfOneType", false, false, true, 0, "already_linked", 0.0, 0.5}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(CloudLinkTest, WithoutInternetTheLinkWaitsInStepsOfFiveSecondsAndGoesOnOnceItIsBack) {
  service->deadSocket = true;
  save.engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  login.playerId = "player-A";
  testing_support::LogCapture log;
  Launch();
  RunFor(12.0);
  EXPECT_TRUE(manager->IsBootstrapping());
  EXPECT_TRUE(log.Contains("Internet is not reachable"));
  EXPECT_EQ(service->signIns, 0) << "nothing is sent without internet";
  save.engine.application().internetReachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  const double back = Now();
  ASSERT_TRUE(RunUntil([this] { return service->signIns > 0; }, 10.0));
  // The waits end at 5, 10 and 15 s: the one under way when the internet came back is finished first.
  EXPECT_NEAR(Now() - startTime, 15.0, 0.3);
  EXPECT_LE(Now() - back, 5.0);
}

// --- First link, relink and the generation ---

TEST_F(CloudLinkTest, AFirstLinkUploadsEveryFileAndARelinkOnlyTheChangedOnes) {
  StoreRow("_playerData", R"({"0":7,"3":"camp"})");
  StoreRow("Level_Home", R"({"1":{"2":"oak"},"5":12})");
  StoreRow("Currency", R"({"1":250})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  EXPECT_EQ(FunnelDetails("cloud_success"), "Custom");
  std::optional<SaveData_Cloud> stored = StoredCloudState();
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->IsActive);
  EXPECT_FALSE(stored->FirstLinkPending);
  EXPECT_TRUE(stored->PendingFiles.empty());
  EXPECT_EQ(stored->Backend, std::optional<std::string>("nakama"));

  const std::set<std::string> files{"Currency", "Level_Home", "_playerData"};
  std::set<std::string> uploaded;
  std::vector<std::set<std::string>> writes = Writes();
  ASSERT_GE(writes.size(), 2u);
  for (const auto& write : writes) {
    for (const std::string& key : write) {
      if (files.contains(key)) uploaded.insert(key);
    }
  }
  EXPECT_EQ(uploaded, files) << "a first link uploads every file";
  EXPECT_EQ(writes.back(), std::set<std::string>{"save_metadata"}) << "the metadata comes after the last batch";
  for (std::size_t i = 0; i + 1 < writes.size(); ++i)
    EXPECT_FALSE(writes[i].contains("save_metadata")) << "no batch carries the metadata";

  // The metadata names the generation: an id and the hash of every remote file, equal to the local.
  auto remote = Remote();
  ASSERT_TRUE(remote.contains("save_metadata"));
  const Json metadata = Json::parse(remote["save_metadata"].Value);
  EXPECT_EQ(metadata["stars"], 42);
  EXPECT_EQ(metadata["dragonPower"], 7);
  EXPECT_EQ(metadata["moodPoints"], 3);
  EXPECT_EQ(metadata["generation"].get<std::string>().size(), 32u);
  for (const std::string& file : files) {
    EXPECT_EQ(metadata["files"][file], QVSaveLoad::GetFileMd5(file)) << file;
    EXPECT_EQ(remote[file].Hash, QVSaveLoad::GetFileMd5(file)) << file;
  }
  const std::string firstGeneration = metadata["generation"];
  Stop();

  // The next start: one file changed while the game was away; the relink uploads only it.
  StoreRow("Currency", R"({"1":300})");
  const std::size_t before = Writes().size();
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration(before)) << FunnelDetails("deactivate");
  RunFor(0.5);
  EXPECT_EQ(FunnelDetails("reactivate"), "Custom");
  EXPECT_EQ(worldMapLoads, 1) << "a relink returns to the world map";
  writes = Writes();
  ASSERT_EQ(writes.size(), before + 2);
  EXPECT_EQ(writes[before], std::set<std::string>{"Currency"});
  EXPECT_EQ(writes[before + 1], std::set<std::string>{"save_metadata"});
  remote = Remote();
  const Json second = Json::parse(remote["save_metadata"].Value);
  EXPECT_NE(second["generation"], firstGeneration);
  EXPECT_EQ(second["files"]["Currency"], QVSaveLoad::GetFileMd5("Currency"));
  EXPECT_EQ(second["files"]["_playerData"], metadata["files"]["_playerData"]);
}

TEST_F(CloudLinkTest, ARemoteSaveFoundAtTheFirstLinkIsLeftUntouchedAndTheLinkEnds) {
  // Another installation of the same account saved first.
  StoreRow("_playerData", R"({"0":1})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  const std::size_t remoteRecords = Remote().size();
  ASSERT_GT(remoteRecords, 1u);
  Stop();
  std::filesystem::remove_all(save.dir);
  std::filesystem::create_directories(save.dir);

  // This device: its own local save, the same login.
  StoreRow("_playerData", R"({"0":99})");
  const Rows localBefore = StoredRows();
  const std::size_t writesBefore = Writes().size();
  const int ownsBefore = StoreCalls("ST_OwnCollection");
  Launch();
  ASSERT_TRUE(RunUntil([this] { return !manager->IsBusy() && !FunnelDetails("deactivate").empty(); }, 60.0));
  EXPECT_EQ(FunnelDetails("deactivate").rfind("mismatch_error", 0), 0u) << FunnelDetails("deactivate");
  EXPECT_EQ(FunnelDetails("cloud_fail"), "mismatch_error");
  EXPECT_EQ(Writes().size(), writesBefore) << "nothing written over the remote save";
  EXPECT_EQ(StoreCalls("ST_OwnCollection"), ownsBefore) << "ownership is not taken";
  EXPECT_EQ(StoreCalls("ST_DelCollection"), 0);
  Rows localAfter = StoredRows();
  localAfter.erase("CloudState");
  Rows expected = localBefore;
  expected.erase("CloudState");
  EXPECT_EQ(localAfter, expected) << "the local save is kept";
  EXPECT_FALSE(login.deleteDataOnLogout);
}

// A save linked to one login type whose new type's id belongs to another account: the client signs
// in with the last credentials, links the new id, and the server's "already in use" (gRPC 6) ends
// the link as already linked.
TEST_F(CloudLinkTest, AnAuthChangeLinksTheNewIdAndAnIdOfAnotherAccountEndsAsAlreadyLinked) {
  // Another account holds the Facebook id.
  StoreRow("_playerData", R"({"0":1})");
  login.playerId = "player-Z";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  const auto linked = NkStorageUtility::LinkConnect("fb-token-1", NkAuthType::Facebook, nullptr, {});
  ASSERT_TRUE(RunUntil([&] { return linked.IsCompleted(); }, 30.0));
  ASSERT_TRUE(linked.Result().Success()) << linked.Result().ToString();
  Stop();
  std::filesystem::remove_all(save.dir);
  std::filesystem::create_directories(save.dir);
  QVAnalyticsHelper::ClearSentEvents();

  // This device's save was linked with the China login, and now names the Facebook id.
  SaveData_Cloud state;
  state.IsActive = true;
  state.AuthType = NkAuthType::Facebook;
  state.AuthToken = "fb-token-1";
  state.LastAuthType = NkAuthType::Custom;
  state.LastAuthToken = "player-A";
  state.Backend = "nakama";
  StoreCloudState(state);
  login.playerId.clear();
  testing_support::LogCapture log;
  Launch();
  ASSERT_TRUE(RunUntil([this] { return !manager->IsBusy(); }, 60.0));
  EXPECT_TRUE(log.Contains("Detected auth change from Custom to Facebook, connect with last creds so we can link"));
  EXPECT_TRUE(log.Contains("Link and connect from Custom to Facebook"));
  EXPECT_EQ(FunnelDetails("deactivate").rfind("already_linked", 0), 0u) << FunnelDetails("deactivate");
  EXPECT_TRUE(DialogShown("Dialogs/Cloud_Modal_AccountLinked"));
  int links = 0;
  for (const auto& entry : server.Record().Entries()) links += entry.path.ends_with("link/facebook") ? 1 : 0;
  EXPECT_EQ(links, 2) << "the other account's link, then this one's refused";
}

// --- Uploads ---

TEST_F(CloudLinkTest, ThreeFailedWritesMoveTheFilesToTheFailedSetAfterWaitsOfTwoAndFourSeconds) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);

  // Every write fails: the batch is tried three times, then retried once more in a second pass.
  // Short frames keep the network's share of each measured gap small.
  dt = 0.02;
  store.ScriptCall("ST_WriteCollection", loopback::StorageModule::Script{12000011, std::nullopt, {}, 6});
  const std::size_t before = Writes().size();
  std::vector<double> attempts;
  manager->AddPending({"_playerData"});
  const double start = Now();
  const auto upload = QVSaveLoad::CloudSavePendingAsync();
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Writes().size() > before + attempts.size()) attempts.push_back(Now() - start);
        return upload.IsCompleted();
      },
      60.0));
  ASSERT_TRUE(upload.IsCompletedSuccessfully());
  EXPECT_EQ(upload.Result(), CloudSaveResult::ErrorBackendException);
  ASSERT_EQ(attempts.size(), 6u) << "three tries in the pass, three in the retry of the failed files";
  EXPECT_GE(attempts[1] - attempts[0], 2.0 - 0.03);
  EXPECT_LE(attempts[1] - attempts[0], 2.0 + 0.6);
  EXPECT_GE(attempts[2] - attempts[1], 4.0 - 0.03);
  EXPECT_LE(attempts[2] - attempts[1], 4.0 + 0.6);
  EXPECT_LE(attempts[3] - attempts[2], 0.6) << "the failed files come back at once";
  EXPECT_EQ(manager->GetFailedCount(), 1);
  EXPECT_EQ(manager->GetPendingCount(), 0);
  EXPECT_TRUE(manager->didLastSyncFail());
  RunFor(0.5);
  const std::optional<SaveData_Cloud> stored = StoredCloudState();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->FailedFiles, std::set<std::string>{"_playerData"});
  EXPECT_TRUE(stored->PendingFiles.empty());
  EXPECT_TRUE(manager->IsActive()) << "a failed write is no reason to unlink";
}

TEST_F(CloudLinkTest, AWriteAnswerThatDoesNotMatchTheBatchLeavesTheFilesPendingAndTheCatalogue) {
  StoreRow("_playerData", R"({"0":7})");
  StoreRow("Currency", R"({"1":1})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  auto* nakama = dynamic_cast<NakamaCloudStorage*>(manager->Backend());
  ASSERT_NE(nakama, nullptr);
  const std::map<std::string, std::string> catalogue = nakama->Catalog();

  struct Case {
    const char* name;
    std::string hashes;
  };
  for (const Case& c :
       {Case{"an unknown key", R"({"Currency":"x","Level_Other":"y"})"},
        Case{"a wrong hash", R"({"Currency":"0123456789abcdef0123456789abcdef"})"}, Case{"no key at all", R"({})"}}) {
    SCOPED_TRACE(c.name);
    const std::string payload =
        R"({"call":{"errorCode":12000000,"clientTxId":""},"content":{"field_hashes":)" + c.hashes + "}}";
    store.ScriptCall("ST_WriteCollection", loopback::StorageModule::Script{std::nullopt, payload, {}, 6});
    manager->AddPending({"Currency"});
    const auto upload = QVSaveLoad::CloudSavePendingAsync();
    ASSERT_TRUE(RunUntil([&] { return upload.IsCompleted(); }, 60.0));
    EXPECT_NE(upload.Result(), CloudSaveResult::Success);
    EXPECT_EQ(nakama->Catalog(), catalogue) << "the catalogue keeps what the store is known to hold";
    EXPECT_EQ(manager->GetFailedCount() + manager->GetPendingCount(), 1) << "the file is not taken as uploaded";
    manager->SetFailedFilesPending();
    manager->ClearPendingAll();
  }
}

TEST_F(CloudLinkTest, ASecondDeviceTakingOwnershipStopsTheFirstInItsErrorScene) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  ASSERT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);

  // Another device of the same account takes the collection over, as its mismatch choice does.
  std::string userId;
  Json call;
  for (const auto& entry : server.Record().Entries()) {
    if (entry.rpcId != "ST_GetCollectionInfo") continue;
    userId = entry.userId;
    call = Parsed(entry.rpcPayload);
  }
  ASSERT_FALSE(userId.empty());
  call["call"]["nimbrelUserId"] = "suid-device-B";
  (void)store.Call("ST_OwnCollection", loopback::GameServerModule::RpcCall{userId, call.dump(), false, "device-B"});
  ASSERT_TRUE(RunUntil([this] { return terminations > 0; }, 10.0));
  EXPECT_EQ(FunnelDetails("deactivate").rfind("lost_ownership", 0), 0u) << FunnelDetails("deactivate");
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(QVSaveLoad::CloudSave({"_playerData"}).Result(), CloudSaveResult::ErrorCantSave);
  EXPECT_EQ(terminations, 1);
}

TEST_F(CloudLinkTest, AnUploadWithoutOwnershipAnswersNotOwnerAndStopsTheGame) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  // The ownership event is not watched (as before a reactivation subscribes): the batch itself
  // finds that another device owns the save.
  manager->Backend()->_OnDeactivated();
  NkOwner::SetStatus("suid-device-B", "test");
  const std::size_t before = Writes().size();
  manager->AddPending({"_playerData"});
  const auto upload = QVSaveLoad::CloudSavePendingAsync();
  ASSERT_TRUE(RunUntil([&] { return upload.IsCompleted(); }, 10.0));
  EXPECT_EQ(upload.Result(), CloudSaveResult::ErrorNotOwner);
  EXPECT_EQ(Writes().size(), before) << "no write without ownership";
  EXPECT_EQ(FunnelDetails("deactivate").rfind("ErrorNotOwner", 0), 0u);
  EXPECT_EQ(terminations, 1);
}

TEST_F(CloudLinkTest, AProviderThatGivesNothingWhileFilesWaitEndsTheLoop) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  manager->AddPending({"_playerData"});
  int calls = 0;
  const auto upload = manager->SavePendingFilesAsync([&calls](bool) {
    ++calls;
    return platform::Task<CloudBatch>::FromResult(std::nullopt);
  });
  ASSERT_TRUE(RunUntil([&] { return upload.IsCompleted(); }, 10.0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager->GetPendingCount(), 1) << "the file stays pending for the next pass";
}

TEST_F(CloudLinkTest, PausingDuringAnUploadMarksTheLastSyncFailedUntilTheBatchEnds) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  store.ScriptCall("ST_WriteCollection", loopback::StorageModule::Script{12000011, std::nullopt, {}, 1});
  manager->AddPending({"_playerData"});
  const auto upload = QVSaveLoad::CloudSavePendingAsync();
  ASSERT_TRUE(RunUntil([&] { return manager->IsSyncing() && manager->didLastSyncFail(); }, 10.0));
  testing_support::LogCapture log;
  manager->OnAppPause();
  EXPECT_TRUE(log.Contains("Application got paused while syncing. Flagging sync failed for current session"));
  EXPECT_TRUE(manager->didLastSyncFail());
  ASSERT_TRUE(RunUntil([&] { return upload.IsCompleted(); }, 20.0));
  EXPECT_EQ(upload.Result(), CloudSaveResult::Success);
  EXPECT_FALSE(manager->didLastSyncFail()) << "the batch's own outcome is the last one";
}

// A kill during the first link (the stored state says active) starts the first link again at the
// next launch, with its check for a remote save; it is never taken for a relink.
TEST_F(CloudLinkTest, ARelaunchAfterAnUnfinishedFirstLinkLinksAgainInsteadOfRelinking) {
  SaveData_Cloud state;
  state.IsActive = true;
  state.FirstLinkPending = true;
  state.AuthType = NkAuthType::Custom;
  state.AuthToken = "player-A";
  StoreCloudState(state);
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  EXPECT_EQ(FunnelDetails("reactivate"), "") << "not a relink";
  EXPECT_EQ(FunnelDetails("cloud_success"), "Custom") << "a first activation";
  EXPECT_EQ(worldMapLoads, 0);
}

}  // namespace
}  // namespace ashvale
