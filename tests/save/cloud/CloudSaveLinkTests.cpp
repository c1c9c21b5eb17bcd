// Cloud save's link pipeline and uploads against the loopback game server and its collection store,
// with every wait on the engine's clock: the connect attempts and socket waits, cancellation by a
// disconnect, an already-used account, a first link that uploads every file and names the
// generation in "save_metadata", a relink that uploads only what changed, failed writes, a write
// answer that does not match, and the loss of ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "support/AnalyticsRecorder.h"
#include "CloudLinkFixture.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"

namespace ashvale {
namespace {

using namespace cloud_link_test;  // NOLINT(google-build-using-namespace)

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

// A first link that finds this device's own last upload (the device still owns the collection and
// every remote file holds the local text) takes it for what it is: no save to choose, the link is
// made at once. An Apple sign-out leaves a China link alone.
TEST_F(CloudLinkTest, AFirstLinkFindingThisDevicesOwnUploadLinksWithoutAskingAndAppleLeavesItAlone) {
  StoreRow("_playerData", R"({"0":7})");
  StoreRow("Currency", R"({"1":250})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  manager->OnAppleLogout();
  EXPECT_TRUE(manager->IsActive()) << "a China link is no Apple account's";
  EXPECT_EQ(FunnelDetails("deactivate"), "");

  // The link is lost (as a sign-out ends it) and the same login links again: a first link.
  manager->Deactivate("logout");
  RunFor(0.5);
  Stop();
  AnalyticsRecorder::Clear();
  login.playerId = "player-A";
  const std::size_t before = Writes().size();
  Launch();
  ASSERT_TRUE(RunUntil([this] { return Linked(); }, 60.0)) << FunnelDetails("deactivate");
  EXPECT_FALSE(manager->IsAwaitingChoice());
  for (const auto& definition : PopupManager::Queue())
    EXPECT_EQ(dynamic_cast<const CloudSaveMismatchPopupDefinition*>(definition.get()), nullptr) << "no save found";
  EXPECT_EQ(FunnelDetails("cloud_success"), "Custom");
  RunFor(1.0);
  for (std::size_t i = before; i < Writes().size(); ++i)
    EXPECT_EQ(Writes()[i], std::set<std::string>{"save_metadata"}) << "no file differed from its remote copy";
}

// --- A relink through an outage ---

struct OutageCase {
  const char* name;
  loopback::GameServerModule::Fault fault;  // what every sign-in meets at the next launch
  bool linkHolds;                           // an outage keeps the link; a refused account ends it
};

void PrintTo(const OutageCase& c, std::ostream* os) {
  *os << c.name;
}

class CloudOutageTest : public CloudLinkTest, public ::testing::WithParamInterface<OutageCase> {};

// A relink whose sign-in gets no answer or a server failure keeps the link and its files and is
// tried again after a wait; once the server answers, the relink uploads what changed meanwhile. A
// sign-in refused as unauthenticated is an account change: it ends the link.
TEST_P(CloudOutageTest, ARelinkThatFindsNoServerKeepsTheLinkAndTriesAgain) {
  const OutageCase& c = GetParam();
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  Stop();

  StoreRow("Currency", R"({"1":320})");
  loopback::GameServerModule::Fault fault = c.fault;
  fault.times = 1000;
  server.InjectFault("authenticate/custom", fault);
  const std::size_t before = Writes().size();
  AnalyticsRecorder::Clear();
  login.playerId = "player-A";
  testing_support::LogCapture log;
  Launch();
  if (!c.linkHolds) {
    ASSERT_TRUE(RunUntil([this] { return !manager->IsActive() && !manager->IsBusy(); }, 120.0));
    EXPECT_EQ(FunnelDetails("deactivate").rfind("ErrorBackendException", 0), 0u) << FunnelDetails("deactivate");
    EXPECT_FALSE(manager->RelinkRetryAt().has_value());
    EXPECT_TRUE(DialogShown("Script/Cloud_Modal_CannotConnectGeneric_Body"));
    server.ClearFaults("authenticate/custom");
    return;
  }
  ASSERT_TRUE(RunUntil([this] { return manager->RelinkRetryAt().has_value(); }, 120.0)) << FunnelDetails("deactivate");
  EXPECT_TRUE(log.Contains("Relink failed"));
  EXPECT_EQ(FunnelDetails("deactivate"), "") << "no deactivation";
  EXPECT_FALSE(DialogShown("Script/Cloud_Modal_CannotConnectGeneric_Body"));
  EXPECT_TRUE(manager->IsActive());
  EXPECT_EQ(login.playerId, "player-A") << "the login stays signed in";
  EXPECT_NE(UIPanelManager::ActiveState(), UIPanelManager::State::LoadingScene) << "the player plays on";
  std::optional<SaveData_Cloud> stored = StoredCloudState();
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->IsActive);
  EXPECT_EQ(stored->AuthToken, std::optional<std::string>("player-A"));
  // The waits double: 5 s, then 10 s.
  const double firstRetry = *manager->RelinkRetryAt() - Now();
  EXPECT_NEAR(firstRetry, 5.0, 0.5);
  ASSERT_TRUE(RunUntil([this] { return manager->RelinkFailures() >= 2 && manager->RelinkRetryAt(); }, 120.0));
  EXPECT_NEAR(*manager->RelinkRetryAt() - Now(), 10.0, 0.5);
  EXPECT_EQ(Writes().size(), before);

  // The server answers again: the next try relinks and uploads the file changed meanwhile.
  server.ClearFaults("authenticate/custom");
  const int mapsBefore = worldMapLoads;
  ASSERT_TRUE(WaitForGeneration(before)) << FunnelDetails("deactivate");
  EXPECT_EQ(manager->RelinkFailures(), 0);
  EXPECT_EQ(worldMapLoads, mapsBefore) << "a retry leaves the player where they are";
  EXPECT_EQ(FunnelDetails("deactivate"), "");
  const auto remote = Remote();
  ASSERT_TRUE(remote.contains("Currency"));
  EXPECT_EQ(remote.at("Currency").Hash, QVSaveLoad::GetFileMd5("Currency"));
}

INSTANTIATE_TEST_SUITE_P(Outages, CloudOutageTest,
                         ::testing::Values(OutageCase{"NoAnswer", loopback::GameServerModule::Drop(), true},
                                           OutageCase{"ServerFailing", loopback::GameServerModule::Refuse(503, 14), true},
                                           OutageCase{"AccountRefused", loopback::GameServerModule::Refuse(401, 16),
                                                      false}),
                         [](const ::testing::TestParamInfo<OutageCase>& info) { return std::string(info.param.name); });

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
  AnalyticsRecorder::Clear();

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

// A save made while a pass is uploading (here waiting to retry a failed write) cannot start a pass
// of its own; its file is still marked, and the running pass uploads it before the metadata.
TEST_F(CloudLinkTest, AFileSavedWhileAPassRunsIsUploadedByThatPassBeforeTheMetadata) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  const std::size_t before = Writes().size();
  store.ScriptCall("ST_WriteCollection", loopback::StorageModule::Script{12000011, std::nullopt, {}, 1});
  SaveSet first;
  first.Add("Level_3", facade_test::FacadeFixture::Number("Level_3", 3));
  const auto firstSave = QVSaveLoad::TrySaveAsync(std::move(first), true);
  ASSERT_TRUE(RunUntil([&] { return manager->IsSyncing() && manager->didLastSyncFail(); }, 10.0));

  SaveSet second;
  second.Add("TreasureTower", facade_test::FacadeFixture::Number("TreasureTower", 9));
  const auto secondSave = QVSaveLoad::TrySaveAsync(std::move(second), true);
  ASSERT_TRUE(RunUntil([&] { return secondSave.IsCompleted(); }, 10.0));
  EXPECT_FALSE(secondSave.Result()) << "its own upload could not start";
  EXPECT_TRUE(manager->IsPendingFile("TreasureTower"));

  ASSERT_TRUE(RunUntil([&] { return firstSave.IsCompleted() && !manager->HasWorkUnderWay(); }, 30.0));
  EXPECT_TRUE(firstSave.Result());
  EXPECT_FALSE(manager->HasPending());
  const auto remote = Remote();
  ASSERT_TRUE(remote.contains("TreasureTower"));
  EXPECT_EQ(remote.at("TreasureTower").Hash, QVSaveLoad::GetFileMd5("TreasureTower"));
  const auto writes = Writes();
  ASSERT_GT(writes.size(), before);
  EXPECT_EQ(writes.back(), std::set<std::string>{"save_metadata"});
  const Json metadata = Json::parse(remote.at("save_metadata").Value);
  EXPECT_EQ(metadata["files"]["TreasureTower"], QVSaveLoad::GetFileMd5("TreasureTower"));
}

// A save made as the pass ends (its metadata answered half a second late, which is many frames of
// the engine's clock) cannot start a pass of its own: the pass under way uploads it and ends with
// the metadata, which names it.
TEST_F(CloudLinkTest, AFileSavedAsThePassEndsIsUploadedBeforeItsLastMetadata) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  const std::size_t before = Writes().size();
  store.ScriptCall("ST_WriteCollection", loopback::StorageModule::Script{std::nullopt, std::nullopt, {}, 1});
  store.ScriptCall("ST_WriteCollection",
                   loopback::StorageModule::Script{std::nullopt, std::nullopt, std::chrono::milliseconds(500), 1});
  SaveSet first;
  first.Add("Level_3", facade_test::FacadeFixture::Number("Level_3", 3));
  const auto firstSave = QVSaveLoad::TrySaveAsync(std::move(first), true);
  ASSERT_TRUE(RunUntil([&] { return manager->IsSyncing() && !manager->HasPending() && Writes().size() > before; }, 600.0));

  SaveSet second;
  second.Add("TreasureTower", facade_test::FacadeFixture::Number("TreasureTower", 9));
  const auto secondSave = QVSaveLoad::TrySaveAsync(std::move(second), true);
  ASSERT_TRUE(RunUntil([&] { return secondSave.IsCompleted(); }, 600.0));
  EXPECT_FALSE(secondSave.Result()) << "its own upload could not start";

  ASSERT_TRUE(RunUntil([&] { return firstSave.IsCompleted() && !manager->HasWorkUnderWay(); }, 600.0));
  EXPECT_TRUE(firstSave.Result());
  EXPECT_FALSE(manager->HasPending());
  const auto writes = Writes();
  ASSERT_GT(writes.size(), before);
  const std::vector<std::set<std::string>> after(writes.begin() + static_cast<std::ptrdiff_t>(before), writes.end());
  ASSERT_GE(after.size(), 3u);
  EXPECT_EQ(after.front(), std::set<std::string>{"Level_3"});
  EXPECT_EQ(after.back(), std::set<std::string>{"save_metadata"});
  EXPECT_TRUE(std::any_of(after.begin(), after.end() - 1, [](const auto& write) { return write.contains("TreasureTower"); }))
      << "uploaded by the same pass, before its last metadata";
  const auto remote = Remote();
  ASSERT_TRUE(remote.contains("TreasureTower"));
  const Json metadata = Json::parse(remote.at("save_metadata").Value);
  EXPECT_EQ(metadata["files"]["TreasureTower"], QVSaveLoad::GetFileMd5("TreasureTower"));
}

// A file saved again while its own upload is in flight: the write acknowledges the older text, so
// the file stays pending and the pass sends it again; the remote and the metadata end with the
// last text.
TEST_F(CloudLinkTest, AFileSavedAgainDuringItsOwnUploadIsSentAgainWithItsLastText) {
  StoreRow("_playerData", R"({"0":7})");
  login.playerId = "player-A";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  const std::size_t before = Writes().size();
  store.ScriptCall("ST_WriteCollection",
                   loopback::StorageModule::Script{std::nullopt, std::nullopt, std::chrono::milliseconds(800), 1});
  SaveSet first;
  first.Add("Level_3", facade_test::FacadeFixture::Number("Level_3", 3));
  const auto firstSave = QVSaveLoad::TrySaveAsync(std::move(first), true);
  ASSERT_TRUE(RunUntil([&] { return manager->IsSyncing() && Writes().size() > before; }, 600.0));
  const std::string sentMd5 = QVSaveLoad::GetFileMd5("Level_3");

  SaveSet second;
  second.Add("Level_3", facade_test::FacadeFixture::Number("Level_3", 4));
  const auto secondSave = QVSaveLoad::TrySaveAsync(std::move(second), true);
  ASSERT_TRUE(RunUntil([&] { return secondSave.IsCompleted(); }, 10.0));
  const std::string lastMd5 = QVSaveLoad::GetFileMd5("Level_3");
  ASSERT_NE(sentMd5, lastMd5);

  // The write's answer comes in real time, many frames of the engine's clock later.
  ASSERT_TRUE(RunUntil([&] { return firstSave.IsCompleted() && !manager->HasWorkUnderWay(); }, 600.0));
  if (manager->HasPending()) (void)QVSaveLoad::CloudSavePendingAsync();
  ASSERT_TRUE(RunUntil([&] { return !manager->HasWorkUnderWay() && !manager->HasPending(); }, 600.0));
  const auto writes = Writes();
  const auto level3Writes = std::count_if(writes.begin() + static_cast<std::ptrdiff_t>(before), writes.end(),
                                          [](const auto& write) { return write.contains("Level_3"); });
  EXPECT_GE(level3Writes, 2) << "sent again after its in-flight copy was acknowledged";
  const auto remote = Remote();
  ASSERT_TRUE(remote.contains("Level_3"));
  EXPECT_EQ(remote.at("Level_3").Hash, lastMd5);
  const Json metadata = Json::parse(remote.at("save_metadata").Value);
  EXPECT_EQ(metadata["files"]["Level_3"], lastMd5);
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
