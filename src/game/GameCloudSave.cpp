/*
 * Builds the process's one cloud-save manager and ties it to the game through callbacks that look
 * up services and flags when they are called. Start fills the callbacks, creates the manager from
 * the cluster profile, hands it to the save engine, the dialogs, the logging and the help desk,
 * and only then tells it that the services are ready. The scene, camp, frame and pause entry
 * points forward to the manager and do nothing while there is none. Reset clears the save engine,
 * logging and help-desk hooks before it lets the manager go.
 */
#include "game/GameCloudSave.h"

#include <cmath>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IAppleSignInService.h"
#include "app/IAuthenticationService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/ChinaAuthModule.h"
#include "backend/cloud/CloudSaveDialogs.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "board/BoardRegistries.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QVTaskExtensions.h"
#include "game/LevelDataManager.h"
#include "net/QVHelpshiftUtils.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "services/partner/PartnerAccount.h"

namespace ashvale {
namespace {

template <class T>
T* Registered() {
  // An unregistered service gives null without GetService being reached, so callers must test the
  // result.
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<T>() ? &locator.GetService<T>() : nullptr;
}

// The storage the live objects of the category add: the whole part of each definition's strength
// times its live objects on the current board.
std::int64_t BoardStorageOfCategory(const PlayedBoard& board, CategoryID category) {
  const std::string name(CategoryIDName(category));
  if (!MatchObjectDefinition::CategoryObjects.ContainsKey(name)) return 0;
  const BoardRegistries& registries = board.Registries();
  std::int64_t total = 0;
  for (const auto& definition : MatchObjectDefinition::CategoryObjects[name]) {
    const auto* objects = registries.drawnObjectLists.Find(BoardRegistries::DefinitionPtr_t(definition));
    if (!objects) continue;
    std::int64_t alive = 0;
    for (const auto& handle : *objects) {
      // A handle can outlast its object, so the list's size would count too many; only handles
      // that still resolve are counted.
      if (handle.Get()) ++alive;
    }
    // The strength is rounded down before it is multiplied: a strength of 2.7 with 3 live objects
    // adds 2 * 3 = 6, not the 8 that rounding the product would give.
    total += static_cast<std::int64_t>(std::floor(definition->Strength)) * alive;
  }
  return total;
}

// Overwrites just the two cloud fields and passes the other facts through. Without a manager they
// read as inactive and an empty id.
HelpDeskPlayerFacts CloudFacts(HelpDeskPlayerFacts facts) {
  const QVCloudSaveManager* manager = GameCloudSave::Manager();
  facts.cloudSaveActive = manager && manager->IsActive();
  // The support staff see the login's id as a digest only.
  facts.cloudId = manager ? manager->HelpDeskAuthToken().value_or("") : std::string();
  return facts;
}

}  // namespace

void GameCloudSave::SetGameFlags(GameFlags flags) {
  s_flags = std::move(flags);
}

void GameCloudSave::Start() {
  CloudSaveServices services;
  services.authService = [] { return Registered<IAuthenticationService>(); };
  services.appleAdapter = [] { return Registered<IAppleSignInService>(); };
  services.preferences = [] { return Registered<IPersistencyService>(); };
  services.userId = [] {
    IUserService* users = Registered<IUserService>();
    return users ? users->GetUserId() : std::string();
  };
  // s_flags is read at each call and not captured, so flags set after Start still take effect. A
  // flag whose function is empty counts as false.
  services.didFirstSceneLoad = [] { return s_flags.didFirstSceneLoad && s_flags.didFirstSceneLoad(); };
  services.gameDataLoaded = [] { return s_flags.gameDataLoaded && s_flags.gameDataLoaded(); };
  services.appleSignInEnabled = [] { return AshvaleAppConfig::Settings().EnableAppleSignIn; };
  services.chinaAuthModule = [] { return std::make_shared<ChinaAuthModule>(LoadGameDataParameters{}); };
  services.boardStorageOfCategory = [](CategoryID category) { return BoardStorageOfCategory(s_flags.board, category); };
  services.saveTotals = [] {
    return SaveTotals{LevelDataManager::TotalStarsEarned(), LevelDataManager::GetTotalDragonPowerInAllCamps(),
                      LevelDataManager::GetTotalMoodPointsInAllHouses()};
  };
  services.loadWorldMap = [] {
    if (s_flags.loadWorldMap) s_flags.loadWorldMap();
  };
  services.terminateForLostOwnership = [] {
    if (s_flags.stopForLostOwnership) s_flags.stopForLostOwnership();
  };
  services.experiment = [](const std::string& id) -> const SaveData_Experiment* {
    return s_flags.experiment ? s_flags.experiment(id) : nullptr;
  };
  services.reloadFromSave = [] {
    if (s_flags.reloadFromSave) s_flags.reloadFromSave();
  };
  services.numLevelsWon = [] { return static_cast<int>(LevelDataManager::GetNumLevelsWon()); };
  services.inGameLoginSupported = [] { return PartnerAccount::InGameLoginSupported(); };

  const QVNakamaSessionApi::ServerProfile profile = QVServices::GetCloudStorageProfile();
  CloudClusterSettings cluster{profile.host, profile.serverKey, profile.port, profile.isSecure};
  s_manager = std::make_shared<QVCloudSaveManager>(std::move(services), std::move(cluster));

  QVSaveLoad::SetCloudSaveManager(s_manager);
  // The dialogs receive a getter instead of the pointer, so after Reset they find null and not a
  // manager that was dropped.
  if (platform::Engine* engine = platform::Engine::Current()) CloudSaveDialogs::RegisterTemplates(*engine, [] { return s_manager; });
  QVCloudSaveLogging::SetState({[] { return s_manager && s_manager->DidBuildStorage() && s_manager->IsActive(); },
                                [] { return s_manager ? s_manager->GetPending() : std::vector<std::string>(); }});
  QVHelpshiftUtils::SetCloudFactsSource(&CloudFacts);
  // Comes last so that whatever the manager does in this step finds it already installed in the
  // hooks above.
  s_manager->OnServicesReady();
}

void GameCloudSave::OnFirstSceneLoad() {
  if (s_manager) s_manager->OnFirstSceneLoad();
}

void GameCloudSave::OnEnterCamp() {
  if (s_manager) s_manager->OnEnterCamp();
}

void GameCloudSave::PerFrameUpdate() {
  if (s_manager) s_manager->PerFrameUpdate();
}

void GameCloudSave::OnAppPause() {
  if (s_manager) s_manager->OnAppPause();
}

void GameCloudSave::UploadPendingAfterLoad() {
  // The storage test stands before the ready and busy tests, so those two are asked only of a
  // manager that has built its storage.
  if (!s_manager || !s_manager->DidBuildStorage() || !s_manager->IsReady() || s_manager->IsBusy()) return;
  QVTaskExtensions::DoNotAwait(QVSaveLoad::CloudSavePendingAsync());
}

void GameCloudSave::Reset() {
  // A call before Start, or a second one in a row, ends here and leaves the hooks as they are.
  if (!s_manager) return;
  QVSaveLoad::SetCloudSaveManager(nullptr);
  QVCloudSaveLogging::SetState({});
  QVHelpshiftUtils::SetCloudFactsSource(nullptr);
  // s_flags is kept, so a later Start works with the same game flags.
  s_manager.reset();
}

}  // namespace ashvale
