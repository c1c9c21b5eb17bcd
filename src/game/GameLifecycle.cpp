// The game root's answers to the app's life cycle: pause, resume and quit, the back button, the
// failure popups, the tracking-consent step of the data load and the rating prompt.

#include <algorithm>
#include <exception>
#include <memory>

#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/QVApp.h"
#include "app/QVAppConfig.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameCloudSave.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelUtils.h"
#include "game/PopupFactory.h"
#include "game/QVCinematicController.h"
#include "game/creatures/MonsterHomeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/android/AndroidBridge.h"
#include "services/EngineCustomEventSender.h"
#include "services/partner/GameTerminationHelper.h"
#include "platform/engine/Routine.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/AndroidBackPathItem.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/consent/AppleTrackingOnboardingView.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/DensShellHooks.h"

namespace ashvale {

void Game::OnApplicationPause(bool paused) {
  if (paused) {
    // A level in progress is saved (and its exits without an end counted), the world map and the
    // other places save the essentials; then cloud save notes a pause during an upload.
    SaveCurrentSceneAndPlayerData(false);
    if (m_notifications) m_notifications->ScheduleNotifications();
    GameCloudSave::OnAppPause();
    return;
  }
  // A frame on, the start from a tapped notification is reported and every notification goes.
  StartRoutine([](std::weak_ptr<Game*> self) -> platform::Routine {
    co_await platform::NextFrame{};
    const auto game = self.lock();
    if (!game || !*game || !(*game)->m_notifications) co_return;
    (*game)->m_notifications->CheckIfAppWasLaunchedFromNotification();
    (*game)->m_notifications->ClearAllNotifications();
  }(m_self));
  ++_appToBackgroundCount;
  // Level loads are reported to the engine again after a too-many-requests answer.
  EngineCustomEventSender::Application_UnSuspended();
  // The back button's path starts again from where the player came back.
  AndroidBackPathItem::ResetAndInitStack();
  // The device clock may have moved while the app was away: measure the server offset again.
  if (QVServices::HasTimerService()) QVServices::GetTimerService().UpdateRemoteTime();
  // Sleeps went on while the app was away: the homes catch up.
  MonsterHomeManager::Application_UnSuspended(m_context->BoardInPlay().Registries(),
                                              s_gameState == GameStateID::InFriendCamp);
}

void Game::RunShutdownTasks() {
  if (m_ranShutdownTasks) return;
  m_ranShutdownTasks = true;
  IsShuttingDown = true;
  platform::EngineLog::Log("Shutting Down...");
  SaveCurrentSceneAndPlayerData(false);
  GameCloudSave::OnAppPause();
}

bool Game::SceneSaveSettled() const {
  return !m_sceneSave || m_sceneSave->IsCompleted();
}

void Game::Quit() {
  // The partner SDK runs its exit flow; when it ends the app, the host quits with the shutdown save.
  try {
    GameTerminationHelper::QuitApp();
  } catch (const platform::AndroidJavaException& error) {
    // Without the SDK, leaving the app is the shutdown tasks.
    platform::EngineLog::LogWarning(std::string("Game: the partner exit flow cannot run: ") + error.what());
    RunShutdownTasks();
  }
}

void Game::QuitConfirmed() {
  PopupManager::CloseAll();
  RunShutdownTasks();
  engine().Quit();
}

bool Game::AndroidBackButtonOrESCPressed() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->input().GetKeyUp(platform::Input::Key::Escape);
}

void Game::Update_AndroidBackButtonPress() {
  const GameStateID state = s_gameState;
  if (state != GameStateID::InLevel && state != GameStateID::WorldMap && state != GameStateID::InFriendCamp) return;
  if (!AndroidBackButtonOrESCPressed() || ModalDialogCounter::AreAnyPopupsShowing()) return;
  // The open dens take the back key themselves.
  if (DensShellHooks::IsDensUIVisible()) return;
  if (state == GameStateID::InFriendCamp || (m_currentLevel && m_currentLevel->ID() == Board::k_arcadiaLevelId)) {
    LoadLevel(Level::k_homeLevelId);
    return;
  }
  if (state == GameStateID::InLevel) {
    // Not while the level is won or lost, nor during a cinematic.
    if (!m_currentLevel || m_currentLevel->State() != LevelStateID::Playing || QVCinematicController::IsInCinematic())
      return;
    if (m_currentLevel->IsHomeLevel() || !InLevel_UIEventHandler::Exists()) {
      Request_LoadWorldMap();
    } else if (m_currentLevel->Data() && m_currentLevel->Data()->IsChallenge) {
      PopupFactory::ShowChallengeExitOptions();
    } else {
      PopupFactory::ShowLevelExitOptions();
    }
    return;
  }
  Quit();
}

void Game::ReportLevelLeft() {
  Level* level = m_currentLevel.get();
  if (!level || m_currentScene != SceneID::Scene_Level || !level->Data()) return;
  const bool home = level->IsAHomeArea();
  if (!home && level->State() != LevelStateID::Playing) return;
  // What dead land is left, for the report.
  if (const Board* board = level->GetBoard()) {
    LevelStats& stats = LevelUtils::Stats();
    stats.totalDeadLandLeft = board->DeadCells().Count();
    stats.totalSuperDeadLandLeft = 0;
    double heal = 0.0;
    for (const Cell* cell : board->DeadCells()) {
      const Component_FilledWithDeath* death = cell ? cell->DeathComponent() : nullptr;
      if (!death) continue;
      if (death->IsImmune()) {
        ++stats.totalSuperDeadLandLeft;
      } else {
        heal += death->MaxHP();
      }
    }
    stats.totalHealAmountNeededForDeadTilesAtEnd = static_cast<std::int32_t>(std::min<double>(heal, INT32_MAX));
  }
  LevelUtils::EndLevel(level, home ? EnumLevelEndStatus::CAMP : EnumLevelEndStatus::LEAVE);
}

void Game::ShowOwnershipFailurePopup() {
  platform::EngineLog::LogError("Game: the cloud save belongs to another device; the game stops");
  SetEnabled(false);
  if (platform::GameObject* popup = ownershipFailurePopup.Get()) popup->SetActive(true);
}

void Game::HandleGameStateFailedToLoad(const std::string& reason) {
  if (!reason.empty()) QVAnalyticsHelper::SendSaveEvent(reason);
  if (IQVSyncManager* manager = QVSyncManager::Peek()) manager->SetEnabled(false, false);
  _didFailGameDataLoad = true;
  ShowFatalFailurePopup(reason);
}

bool Game::TryShowRatingDialog() {
  platform::EngineLog::Log("Game: this build does not prompt for a rating");
  return false;
}

void Game::AskForTrackingConsent(platform::Promise promise) {
  StartRoutine(AskForTrackingConsentRoutine(std::move(promise)));
}

platform::Routine Game::AskForTrackingConsentRoutine(platform::Promise promise) {
  IPersistencyService* preferences =
      ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  if (preferences && preferences->HasKey(k_retentionConsentAskedKey)) {
    (void)promise.Resolve();
    co_return;
  }
  INMBRCoreComplianceService* compliance = ServiceLocator::Instance().HasService<INMBRCoreComplianceService>()
                                               ? &ServiceLocator::Instance().GetService<INMBRCoreComplianceService>()
                                               : nullptr;
  const AppTrackingAuthorizationStatus status = compliance ? compliance->AppleAppTrackingTransparencyUserConsentStatus()
                                                           : AppTrackingAuthorizationStatus::NotDetermined;
  if (!compliance || !compliance->IsAppleAppTrackingSupportedOnCurrentDevice() ||
      status == AppTrackingAuthorizationStatus::Restricted || status == AppTrackingAuthorizationStatus::Denied) {
    (void)promise.Resolve();
    co_return;
  }
  const std::int64_t installed = FirstInstallTimestamp ? FirstInstallTimestamp() : QVApp::GetFirstInstallTimestamp();
  if (installed == k_unknownInstallTimestamp ||
      QVDate::CurrentUnixTimeInS_Synced() - installed < _retentionConsentTimeWindow) {
    (void)promise.Resolve();
    co_return;
  }
  auto completed = std::make_shared<bool>(false);
  try {
    auto view = std::make_shared<AppleTrackingOnboardingView>(
        Modal_Consent::ModalType::Retention, [completed, promise, preferences]() mutable {
          if (*completed) return;
          if (preferences) {
            preferences->SetInt(k_retentionConsentAskedKey, 1, PreferenceFlush::Now);
            preferences->PersistData();
          }
          *completed = true;
          (void)promise.Resolve();
        });
    compliance->RequestUserConsentForAppleAppTrackingTransparency(view);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    (void)promise.Reject(std::current_exception());
    co_return;
  }
  co_await platform::WaitUntil{[completed] { return *completed; }};
}

}  // namespace ashvale
