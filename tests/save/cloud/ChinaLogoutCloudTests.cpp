// The China logout while cloud save is linked to the China login, against the loopback game server:
// the pending files go up once, the player sees the upload and its result, cloud save is turned
// off, and the local data is wiped once, however many logouts arrive meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CloudLinkFixture.h"
#include "app/LoadGameDataParameters.h"
#include "backend/ChinaAuthModule.h"
#include "backend/ChinaAuthenticationService.h"
#include "core/RunInMainThread.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "support/TempDir.h"
#include "support/TermsForTests.h"

namespace ashvale::cloud_link_test {
namespace {

class ChinaLogoutCloudTest : public CloudLinkTest {
 protected:
  testing_support::OwnTerms ownTerms;

  ChinaLogoutCloudTest() {
    platform::LocalizationRuntime::MarkInitialized();
    EXPECT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Cloudsave_Title", "Script/Cloudsave_Uploading", "Script/Cloudsave_Error_Title",
         "Script/Cloudsave_Error_Body", "Script/SuccessExclamation", "Script/UI_Confirm_OK"}));
    // The partner's SDK holds the player's account.
    std::filesystem::create_directories(partnerDir);
    platform::PartnerScript script;
    script.playerId = "player-A";
    sdk = std::make_unique<platform::ScriptedPartnerSdk>(std::move(script), partnerDir);
    // The partner's notices reach the main thread through the dispatcher.
    save.engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    china = std::make_shared<ChinaAuthenticationService>();
    ServiceBatch batch;
    batch.Add<IYuvanetAuthService>(std::make_shared<YuvaloYuvanetAuthAndroidService>(ChinaRemoteService::Config{}, ""))
        .Add<IAuthenticationService>(china);
    ServiceLocator::Instance().LoadServices(batch);
    ChinaSignInHooks hooks;
    hooks.gameDataLoaded = [this] { return gameLoaded; };
    hooks.quitGame = [this] { ++quits; };
    hooks.loadErrorScene = [this] { ++errorScenes; };
    hooks.cloudSave = [this] { return manager.get(); };
    ChinaAuthenticationService::SetHooks(std::move(hooks));
  }
  ~ChinaLogoutCloudTest() override {
    ChinaAuthenticationService::SetHooks({});
    sdk.reset();
    std::filesystem::remove_all(partnerDir);
  }

  // The SDK reports a logout of its own, from its own thread.
  void SdkLogsOut() {
    sdk->SendLoginState("LOGGED_OUT");
    ASSERT_TRUE(sdk->WaitIdle());
  }

  // A start of the game signed in with the partner's login, cloud save linking it.
  void LaunchSignedIn() {
    ChinaAuthModule module{LoadGameDataParameters{}};
    ASSERT_EQ(module.Run().State(), platform::PromiseState::Resolved);
    ASSERT_EQ(china->PlayerId(), "player-A");
    gameLoaded = true;
    save.StartManager();
    // The manager outlives this class's part of the fixture: its actions hold copies only.
    CloudSaveServices services;
    services.authService = [auth = china]() -> IAuthenticationService* { return auth.get(); };
    services.userId = [] { return std::string("suid-device-A"); };
    services.didFirstSceneLoad = [] { return true; };
    services.gameDataLoaded = [] { return true; };
    services.saveTotals = [shown = totals] { return shown; };
    services.numLevelsWon = [won = levelsWon] { return won; };
    services.terminateForLostOwnership = [] {};
    services.loadWorldMap = [] {};
    services.reloadFromSave = [] {};
    services.preferences = []() -> IPersistencyService* { return nullptr; };
    services.experiment = experiment;
    manager = std::make_shared<QVCloudSaveManager>(std::move(services),
                                                   CloudClusterSettings{"127.0.0.1", kServerKey, server.Port(), false});
    QVSaveLoad::SetCloudSaveManager(manager);
    manager->OnFirstSceneLoad();
    startTime = Now();
    manager->PerFrameUpdate();
  }

  // The bodies of the generic dialogs in the queue, front first.
  static std::vector<std::string> QueuedBodies() {
    std::vector<std::string> bodies;
    for (const auto& definition : PopupManager::Queue())
      if (const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get()))
        bodies.push_back(dialog->BodyText);
    return bodies;
  }

  const std::filesystem::path partnerDir = testing_support::UniqueTempPath("ashvale-china-logout-partner");
  std::unique_ptr<platform::ScriptedPartnerSdk> sdk;
  std::shared_ptr<ChinaAuthenticationService> china;
  bool gameLoaded = false;
  int quits = 0;
  int errorScenes = 0;
};

TEST_F(ChinaLogoutCloudTest, ALogoutUploadsOnceShowsTheResultTurnsCloudSaveOffAndWipesOnce) {
  StoreRow("_playerData", R"({"0":7,"3":"camp"})");
  StoreRow("Currency", R"({"1":250})");
  LaunchSignedIn();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  // A file changed since the last upload, waiting for the next one.
  StoreRow("Currency", R"({"1":275})");
  ASSERT_TRUE(QVSyncManager::Peek()->LoadFileImmediate("Currency"));
  (void)save.Await(manager->SetPendingAsync({"Currency"}));
  const std::size_t before = Writes().size();
  // The player has closed the link's dialogs.
  PopupManager::CloseAll();

  testing_support::LogCapture log;
  SdkLogsOut();
  std::vector<std::string> seen;  // each dialog body in the order it first appeared
  int secondNotices = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const std::string& body : QueuedBodies())
          if (std::find(seen.begin(), seen.end(), body) == seen.end()) seen.push_back(body);
        // A second notice of the SDK while the first logout runs.
        if (secondNotices == 0 && china->LogoutRunning()) {
          ++secondNotices;
          SdkLogsOut();
        }
        return !china->LogoutRunning() && secondNotices > 0;
      },
      60.0));
  RunFor(0.5);

  EXPECT_EQ(seen, (std::vector<std::string>{"Script/Cloudsave_Uploading", "Script/SuccessExclamation", "登出成功"}));
  const std::vector<std::string> queued = QueuedBodies();
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued.front(), "Script/SuccessExclamation") << "the result comes before anything queued";
  EXPECT_EQ(queued.back(), "登出成功") << "the logout's dialog waits behind everything";
  const std::vector<std::set<std::string>> writes = Writes();
  ASSERT_EQ(writes.size(), before + 2) << "one upload of the pending file and its metadata";
  EXPECT_EQ(writes[before], std::set<std::string>{"Currency"});
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(log.Count("Deactivate. reason='logout'"), 1);
  EXPECT_EQ(log.Count("A logout is already running; this one is ignored"), 2)
      << "cloud save's own logout and the SDK's second notice";
  EXPECT_EQ(log.Count("[CHINA] SyncManager is alive. Wiping data!"), 1);
  EXPECT_EQ(errorScenes, 1);
  EXPECT_TRUE(QVSyncManager::Peek() && !QVSyncManager::Peek()->IsEnabled());
  EXPECT_TRUE(StoredRows().empty()) << "the local save is gone";
  EXPECT_EQ(save.engine.credentials().HasKey(ChinaAuthenticationService::kChinaPlayerIdPreference), false);

  // Closing the last dialog quits.
  const auto last = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::Queue().back());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(quits, 0);
  last->CloseCallback();
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace ashvale::cloud_link_test
