// The older backend's storage back end over the game-backend service's persistency module, with
// the backend's client replaced by a recording sender (or the in-memory mock).
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/ServiceLocator.h"
#include "backend/GameBackendService.h"
#include "backend/cloud/GamesparkCloudStorage.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "platform/engine/EngineLog.h"
#include "net/Logger.h"
#include "platform/async/Task.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/remote/NkOwner.h"
#include "support/GameSparksSenderDouble.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Map = std::map<std::string, std::string>;
using testing_support::RecordingSender;
using Utils = GameBackendServiceUtils;

// Checks how the older storage back end turns the backend's answers into activation and upload
// results, what it writes, and how its grace period runs. A test calls Use to build a fresh
// service and storage, scripts the sender's answers or lets the mock keep the data in memory, then
// passes each storage task to Run, which advances engine frames until it completes. Afterwards it
// reads the result together with the requests sent or the mock's stored rows. The storage is null
// until Use has been called. The context, the service locator and the development-build flag are
// process-wide, so the fixture resets them.
constexpr const char* kMetadata = R"({"date":"2026-01-01T10:00:00+00:00","appVersion":"1.0.0","stars":3})";

// A persistency module of the given adapter kind, signed in to the backend.
struct Backend {
  // The adapter's name reaches the service through the context and not through the host, so the
  // context entry has to be written before the service is built and started.
  explicit Backend(const char* adapter) {
    // The mock adapters are a development-build choice.
    platform::EngineLog::SetDevelopmentBuild(std::string(adapter) == Utils::kAdapterMock);
    Context& context = Context::GetInstance();
    // Overriding lets one test build several backends in a row, as the case tables do, each with
    // its own adapter name.
    context.CreateContext(Utils::kContextName, ForceOverride::Yes);
    context.PutData(Utils::kContextName, Utils::kKeyUsedAdapter, std::string(adapter), IfExists::Update);
    // The sender is shared with the host, so a test can still script answers and read requests
    // after the service has started.
    host.sender = sender;
    host.nimbrelUserId = [] { return std::optional<std::string>("nimbrel-1"); };
    // This bounds the wait for a silent client: at Run's 0.1 s a frame it is about 30 frames, far
    // below Run's limit of 1000.
    host.requestTimeoutSeconds = 3.0;
    service = std::make_unique<GameBackendService>(host);
    service->Awake();
    service->Start();
    // The cast gives null for an adapter that is not the mock, and then nothing is switched on
    // here.
    if (auto* auth = dynamic_cast<MockAuthenticationRemoteAdapter*>(
            service->GetModule<AuthenticationGBSModule>()->Adapter()))
      auth->SetIsAuthenticated(true);
  }
  // The pointer belongs to the service, so it must not be kept beyond this Backend.
  PersistencyGBSModule* module() const { return service->GetModule<PersistencyGBSModule>(); }

  std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
  GameBackendModuleHost host;
  // The modules' record of the service and their caches, the backend's own for its life.
  testing_support::OwnSlot<GameBackendModules> modules;
  // Declared last so that it is destroyed first, while the modules' slot and the sender still
  // exist.
  std::unique_ptr<GameBackendService> service;
};

// Holds one save folder and one cloud save manager for the whole test, while backend and storage
// can be replaced as often as a test needs.
class GamesparkStorageTest : public ::testing::Test {
 protected:
  GamesparkStorageTest() : fixture(testing_support::UniqueTempPath("gamespark-storage")) {
    // Drops any context left in the process before the save manager and the services start.
    Context::Destroy();
    fixture.StartManager();
    CloudSaveServices services;
    services.userId = [] { return std::string("user-0001"); };
    services.gameDataLoaded = [] { return true; };
    manager = std::make_shared<QVCloudSaveManager>(std::move(services),
                                                   CloudClusterSettings{"127.0.0.1", "k7m2q9x4w1r8t5z", 7350, false});
    QVSaveLoad::SetCloudSaveManager(manager);
    manager->LoadCloudState();
  }
  ~GamesparkStorageTest() override {
    // The storage goes first because its module getter holds a bare pointer to the backend. The
    // process-wide state is reset after the objects that may use it, and the folder is removed at
    // the end.
    storage.reset();
    manager.reset();
    backend.reset();
    platform::EngineLog::SetDevelopmentBuild(false);
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    owner.reset();
    // With an error code the removal reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // Every call starts from a new sender with no requests and a new service, so counts and stored
  // data never carry over from one case to the next.
  void Use(const char* adapter) {
    // The backend before goes first: its modules' instance is given back before the next one's.
    storage.reset();
    backend.reset();
    backend = std::make_unique<Backend>(adapter);
    Backend* b = backend.get();
    // The getter asks the backend for its module at each use. It captures the bare pointer, so
    // this storage must be released before the backend is replaced.
    storage = std::make_shared<GamesparkCloudStorage>(manager, [b] { return b->module(); });
  }
  // Nothing completes these tasks but frames, so the engine is advanced by hand. A task that is
  // already complete costs no frame; one that never completes is given up after 1000 frames, 100 s
  // of game time, and handed to Await as it is.
  template <class T>
  T Run(const platform::Task<T>& task) {
    for (int frame = 0; frame < 1000 && !task.IsCompleted(); ++frame) fixture.engine.Advance(0.1);
    return fixture.Await(task);
  }

  // What the test's runs know of the collection's owner (a new run: emplace again).
  std::optional<testing_support::OwnSlot<NkOwner>> owner{std::in_place};
  facade_test::FacadeFixture fixture;
  std::shared_ptr<QVCloudSaveManager> manager;
  std::unique_ptr<Backend> backend;
  std::shared_ptr<GamesparkCloudStorage> storage;
};

TEST_F(GamesparkStorageTest, ItNeverConnectsAndClearingOrDeletingSaysNothingRemoteWasDeleted) {
  Use("Gamesparks");
  testing_support::LogCapture log;
  EXPECT_FALSE(storage->_IsReady());
  EXPECT_TRUE(storage->_Initialize());
  for (NkAuthType type : {NkAuthType::Custom, NkAuthType::Facebook, NkAuthType::Apple})
    EXPECT_EQ(Run(storage->_ConnectAsync(type, "token")), ConnectResult::ErrorUnknown);

  // The reports are counted after both calls, so clearing and hard deletion together must leave
  // exactly one.
  EXPECT_FALSE(Run(storage->_ClearAllDataAsync()));
  storage->HardDelete();
  EXPECT_EQ(fixture.reports.size(), 1u);
  EXPECT_NE(fixture.reports.back().find("nothing remote was deleted"), std::string::npos);

  // Each good callback adds 1 and each bad one 100, so 2 means that both ran once without an
  // error; one good and one bad would give 101.
  int resolved = 0;
  Run(storage->_ResolveMismatchAsync({}, QVCloudSaveMismatch::Action::OverrideRemoteWithLocal,
                                     [&resolved](bool ok, std::optional<std::string> error) {
                                       resolved += ok && !error ? 1 : 100;
                                     }));
  storage->_ResolveMismatchUploadLocal([&resolved](bool ok, std::optional<std::string> error) {
    resolved += ok && !error ? 1 : 100;
  });
  EXPECT_EQ(resolved, 2);
  // Covers the whole test: connecting, clearing, deleting and resolving all leave the sender
  // untouched.
  EXPECT_TRUE(backend->sender->requests.empty());
}

TEST_F(GamesparkStorageTest, MarkingPendingAddsEveryIdAndWritesTheCloudState) {
  Use("Mock");
  // The repeated id is stored once: three ids go in and two come out, in sorted order rather than
  // in the order given.
  Run(storage->_SetPendingAsync({"PlayerData", "Level_Home", "PlayerData"}));
  EXPECT_EQ(manager->GetPending(), (std::vector<std::string>{"Level_Home", "PlayerData"}));
}

TEST_F(GamesparkStorageTest, TheSyncedMapDecidesTheActivation) {
  struct Case {
    const char* name;
    Map remote;
    ActivationResultType result;
    const char* error;
  };
  // The two keys count only as a pair. Neither means there is nothing to restore, which is a
  // success even beside unrelated keys; one alone is invalid data. With both, the metadata must
  // also read: a JSON array is valid JSON but no metadata object, so that case ends in an error
  // and not in a mismatch.
  const Case cases[] = {
      {"neither key: no save on the backend", {{"other", "x"}}, ActivationResultType::Success, ""},
      {"only save_data", {{"save_data", "{}"}}, ActivationResultType::ErrorGeneric, "invalid_data"},
      {"only save_metadata", {{"save_metadata", kMetadata}}, ActivationResultType::ErrorGeneric, "invalid_data"},
      {"both", {{"save_data", "{}"}, {"save_metadata", kMetadata}}, ActivationResultType::Mismatch, ""},
      {"both, metadata unreadable", {{"save_data", "{}"}, {"save_metadata", "[]"}}, ActivationResultType::ErrorGeneric,
       "failed_mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use("Gamesparks");
    // An answer is an error text and a body; no error here, and the map sits under result and
    // data.
    backend->sender->answers.push_back({std::nullopt, Json{{"result", {{"data", c.remote}}}}.dump()});
    const ActivationResult result = Run(storage->_ActivateAsync(NkAuthType::Apple, "apple-id"));
    EXPECT_EQ(result.result, c.result);
    EXPECT_EQ(result.error, c.error);
    // A mismatch is present exactly when the result says so, so callers can rely on the result
    // before they open it.
    EXPECT_EQ(result.mismatch.has_value(), c.result == ActivationResultType::Mismatch);
    if (result.mismatch) EXPECT_EQ(result.mismatch->remoteMetadata.appVersion, "1.0.0");
    ASSERT_EQ(backend->sender->requests.size(), 1u);
    EXPECT_EQ(backend->sender->requests[0].eventKey, "syncDataWithAppleAuth");
  }
  // The mock's store answers a Facebook sync the same way.
  Use("Mock");
  // The new mock store is empty, so this is the case with neither key.
  EXPECT_EQ(Run(storage->_ActivateAsync(NkAuthType::Facebook, "fb")).result, ActivationResultType::Success);
  // Another login cannot sync: the activation task fails.
  const platform::Task<ActivationResult> unsupported = storage->_ActivateAsync(NkAuthType::Custom, "c");
  fixture.engine.Advance(0.1);
  EXPECT_TRUE(unsupported.IsFaulted());
}

TEST_F(GamesparkStorageTest, TheBackendsErrorTypesDecideActivationAndUploadResults) {
  // Builds the error text as the backend words it, with the type nested under result.
  const auto raw = [](const char* type) { return Json{{"result", {{"status", "error"}, {"type", type}}}}.dump(); };
  struct Case {
    const char* name;
    std::optional<std::string> errors;  // none: the client is silent until the time-out
    ActivationResultType activation;
    const char* activationError;
    CloudSaveResult upload;
  };
  // The same error is read differently by the two calls. Activation singles out the already-linked
  // type and turns the rest into a generic error. Upload singles out the four types about missing
  // data or an unknown player and reports a deactivated device; other types, an error without a
  // type and silence all become a backend exception.
  const Case cases[] = {
      {"linked to another player", raw("ALREADY_CONNECTED_WITH_SAME_AUTH_TYPE_DIFFERENT_ID"),
       ActivationResultType::ErrorAlreadyLinked, "already_linked", CloudSaveResult::ErrorBackendException},
      {"user data not found", raw("ERROR_USER_DATA_NOT_FOUND"), ActivationResultType::ErrorGeneric,
       "unhandled_exception", CloudSaveResult::ErrorDeactivatedDevice},
      {"game data not found", raw("ERROR_GAME_DATA_NOT_FOUND"), ActivationResultType::ErrorGeneric,
       "unhandled_exception", CloudSaveResult::ErrorDeactivatedDevice},
      {"invalid player", raw("ERROR_INVALID_PLAYER_ID"), ActivationResultType::ErrorGeneric, "unhandled_exception",
       CloudSaveResult::ErrorDeactivatedDevice},
      {"player not found", raw("ERROR_PLAYER_NOT_FOUND"), ActivationResultType::ErrorGeneric, "unhandled_exception",
       CloudSaveResult::ErrorDeactivatedDevice},
      {"another type", raw("ERROR_SOMETHING_ELSE"), ActivationResultType::ErrorGeneric, "unhandled_exception",
       CloudSaveResult::ErrorBackendException},
      {"no type", R"({"error":"x"})", ActivationResultType::ErrorGeneric, "unhandled_exception",
       CloudSaveResult::ErrorBackendException},
      {"a silent client", std::nullopt, ActivationResultType::ErrorGeneric, "unhandled_exception",
       CloudSaveResult::ErrorBackendException},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use("Gamesparks");
    backend->sender->silent = !c.errors;
    // Two equal answers are queued, one for the activation and one for the upload that follows.
    if (c.errors) backend->sender->answers = {{c.errors, ""}, {c.errors, ""}};
    const ActivationResult activated = Run(storage->_ActivateAsync(NkAuthType::Facebook, "fb-token"));
    EXPECT_EQ(activated.result, c.activation);
    EXPECT_EQ(activated.error, c.activationError);
    const BatchResult uploaded = Run(storage->_SaveAsync(
        [](bool) { return platform::Task<CloudBatch>::FromResult(CloudBatch(Map{{"PlayerData", "H4sI"}})); }, false));
    EXPECT_EQ(uploaded.result, c.upload);
    // The ids are reported although the upload failed, and they include the metadata, which the
    // storage adds to the batch itself.
    EXPECT_EQ(uploaded.ids, (std::set<std::string>{"PlayerData", "save_metadata"}));
    // One request per call, also when the client is silent: a time-out is not followed by another
    // try.
    EXPECT_EQ(backend->sender->requests.size(), 2u);
  }
}

TEST_F(GamesparkStorageTest, AnUploadIsOneSaveDataObjectOfPackedFilesWithTheMetadataAsText) {
  Use("Mock");
  const CloudBatch full = Run(GamesparkCloudStorage::FullSaveData(manager->GetAllCloudSaveFilenames(), true));
  ASSERT_TRUE(full.has_value());
  // An empty batch would let the loops over it pass without checking anything.
  ASSERT_FALSE(full->empty());
  for (const auto& [id, packed] : *full) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(QVSaveLoad::IsCoreFile(id) || id == QVSaveLoad::kHomeLevel);
    EXPECT_EQ(packed.rfind("H4sI", 0), 0u);  // Base64 of a gzip stream
  }
  const BatchResult first = Run(storage->_SaveAsync(
      [full](bool compress) {
        // The storage itself asks for packed content; the callback does not choose.
        EXPECT_TRUE(compress);
        return platform::Task<CloudBatch>::FromResult(full);
      },
      false));
  EXPECT_EQ(first.result, CloudSaveResult::Success);

  // The pointer stays good for the rest of the test because Use is not called again, so the later
  // check reads the same store.
  auto* mock = dynamic_cast<MockPersistencyRemoteAdapter*>(backend->module()->Adapter());
  const Json stored = Json::parse(mock->Db().at("save_data"));
  ASSERT_TRUE(stored.is_object());
  for (const auto& [id, packed] : *full) EXPECT_EQ(stored.at(id), packed);
  ASSERT_TRUE(stored.at("save_metadata").is_string());
  // The metadata is text inside the object, so it takes a second parse to look into it.
  const Json metadata = Json::parse(stored.at("save_metadata").get<std::string>());
  EXPECT_TRUE(metadata.contains("appVersion"));
  EXPECT_FALSE(metadata.contains("generation"));

  // A partial upload merges its files and a fresh metadata into the stored object.
  const BatchResult partial = Run(storage->_SaveAsync(
      [](bool) { return platform::Task<CloudBatch>::FromResult(CloudBatch(Map{{"Level_7", "H4sIpartial"}})); }, true));
  EXPECT_EQ(partial.result, CloudSaveResult::Success);
  const Json merged = Json::parse(mock->Db().at("save_data"));
  EXPECT_EQ(merged.at("Level_7"), "H4sIpartial");
  // Files that were not in the partial batch must keep their first content; replacing the whole
  // object would lose them.
  for (const auto& [id, packed] : *full) EXPECT_EQ(merged.at(id), packed);

  // An empty batch sends nothing.
  const BatchResult empty =
      Run(storage->_SaveAsync([](bool) { return platform::Task<CloudBatch>::FromResult(CloudBatch{}); }, false));
  EXPECT_EQ(empty.result, CloudSaveResult::Success);
  // No metadata id either: it is added to a batch that has files, not to an empty one.
  EXPECT_TRUE(empty.ids.empty());
}

TEST_F(GamesparkStorageTest, AFullUploadThatCannotRunDoesNotGoOnToThePendingFiles) {
  Use("Mock");
  // Not connected (the back end never is): the full upload is refused and nothing is sent.
  const CloudSaveResult result = Run(storage->_SaveAllFilesAsync());
  EXPECT_EQ(result, CloudSaveResult::ErrorNotReady);
  auto* mock = dynamic_cast<MockPersistencyRemoteAdapter*>(backend->module()->Adapter());
  // An empty store shows that no upload of the pending files followed the refused full one.
  EXPECT_TRUE(mock->Db().empty());
}

TEST_F(GamesparkStorageTest, TheGracePeriodRunsOnceOnFramesAndEndsEarlyWithoutItsTimeout) {
  Use("Mock");
  platform::Engine& engine = fixture.engine;
  int firstTimeouts = 0;
  int secondTimeouts = 0;
  // The timing lives on a named engine object, so it advances with frames and can be looked up by
  // that name.
  storage->StartSocketGracePeriod([&firstTimeouts] { ++firstTimeouts; });
  EXPECT_NE(engine.Find(GamesparkCloudStorage::kGracePeriodObjectName), nullptr);
  for (int frame = 0; frame < 10; ++frame) engine.Advance(0.1);
  storage->StartSocketGracePeriod([&secondTimeouts] { ++secondTimeouts; });  // keeps the first timing
  for (int frame = 0; frame < 17; ++frame) engine.Advance(0.1);             // 2.7 s
  EXPECT_EQ(firstTimeouts, 0);
  // 33 frames make 3.3 s since the first start. Had the second start begun the timing anew, the
  // time-out would fall at 4.0 s and the first count would still be 0 here.
  for (int frame = 0; frame < 6; ++frame) engine.Advance(0.1);  // past 3 s
  EXPECT_EQ(firstTimeouts, 1);
  EXPECT_EQ(secondTimeouts, 0);
  EXPECT_FALSE(storage->IsGracePeriodRunning());
  // The object is looked for one frame after the time-out, when its removal has taken effect.
  engine.Advance(0.1);
  EXPECT_EQ(engine.Find(GamesparkCloudStorage::kGracePeriodObjectName), nullptr);

  // Ended before its time-out: the object goes and the action never runs.
  storage->StartSocketGracePeriod([&secondTimeouts] { ++secondTimeouts; });
  for (int frame = 0; frame < 10; ++frame) engine.Advance(0.1);
  storage->KillSocketGracePeriodIfActive();
  // Five more seconds run well past the 3 s limit, so an action that was still armed would show in
  // the count.
  for (int frame = 0; frame < 50; ++frame) engine.Advance(0.1);
  EXPECT_EQ(secondTimeouts, 0);
  EXPECT_FALSE(storage->IsGracePeriodRunning());
  EXPECT_EQ(engine.Find(GamesparkCloudStorage::kGracePeriodObjectName), nullptr);
}

// Use is not called here, so no game-backend service exists and the storage comes from the
// manager's own factory, chosen by the name the redirection maps to.
TEST_F(GamesparkStorageTest, ABootstrapRedirectedToTheOlderBackendBuildsThisBackEnd) {
  EXPECT_EQ(QVCloudSaveManager::BackendNameOf(NkRespUserStore::RedirectionReturn::GamesparksProduction), "gamespark");
  EXPECT_EQ(QVCloudSaveManager::BackendNameOf(NkRespUserStore::RedirectionReturn::NakamaProduction), "nakama");
  const std::shared_ptr<BaseCloudStorage> built = manager->CreateStorageAdapter("gamespark");
  ASSERT_NE(dynamic_cast<GamesparkCloudStorage*>(built.get()), nullptr);
  EXPECT_EQ(Run(built->_ConnectAsync(NkAuthType::Custom, "id")), ConnectResult::ErrorUnknown);
  // Without a game-backend service in the locator its module is missing: an upload fails cleanly.
  const BatchResult uploaded = Run(built->_SaveAsync(
      [](bool) { return platform::Task<CloudBatch>::FromResult(CloudBatch(Map{{"PlayerData", "H4sI"}})); }, false));
  EXPECT_EQ(uploaded.result, CloudSaveResult::ErrorBackendException);
}

}  // namespace
}  // namespace ashvale
