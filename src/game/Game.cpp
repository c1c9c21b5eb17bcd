#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardHooks.h"
#include "game/GameDataLoad.h"
#include "game/GameServices.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/LoadFunnelEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

Game::Boot Game::DefaultBoot(std::filesystem::path contentDir) {
  Boot boot;
  boot.startServices = [contentDir = std::move(contentDir)](QVServices::ConfigurationFunction onServicesReady) {
    return StartServices(contentDir, std::move(onServicesReady));
  };
  boot.startDataLoad = [](const LoadGameDataParameters& parameters) { return GameDataLoad::Start(parameters); };
  boot.save = GameSaveSetup::Default();
  return boot;
}

Game::Game(Boot boot) : platform::Component(platform::Ticks::Both), m_boot(std::move(boot)) {
  // The steps the root owns itself; the features that live across scenes fill theirs.
  m_steps.drawnObjectManager = [] { GameBoardHooks::Update(); };
  m_steps.levelInput = [] { GameBoardHooks::LateUpdate(); };
  m_steps.finalInput = [] { InputManager::FinalUpdate(); };
}

Game::~Game() {
  if (s_instance == this) s_instance = nullptr;
  if (DrawnObject::_manager == &m_drawnObjectManager) DrawnObject::_manager = nullptr;
}

void Game::SetGameState(GameStateID state) {
  if (state == s_gameState) return;
  platform::EngineLog::Log("Game: state " + ToString(s_gameState) + " -> " + ToString(state));
  s_gameState = state;
}

bool Game::IsSimulationPaused() {
  // The level's own simulation test joins with the level's states; outside levels the player decides.
  return PausedByPlayer;
}

void Game::SetLevel(std::unique_ptr<Level> level) {
  m_currentLevel = std::move(level);
}

void Game::Awake() {
  s_instance = this;
  // The board's actions (creating, merging ...) reach goals, hints and features through the hub.
  GameActionHandler::ConnectBoard();
  // Hit tests and level queries of the scene utilities answer from the current board.
  GameBoardHooks::Install();
  DrawnObject::_manager = &m_drawnObjectManager;
  m_sceneLoadedListener = engine().AddSceneLoadedListener([this](const std::string& name) {
    m_previousScene = m_currentScene;
    if (const auto scene = SceneFromName(name)) m_currentScene = *scene;
    SceneChangeCleanup();
  });
  m_self = std::make_shared<Game*>(this);
  m_gameDataLoaded = false;
  _isNakamaUploadPending = 0;
  s_gameState = GameStateID::GameLoad;
  if (!m_boot.startServices) {
    platform::EngineLog::LogError("Game: nothing boots the services; the game stays on the loader screen");
    return;
  }
  const std::weak_ptr<Game*> self = m_self;
  const bool started = m_boot.startServices([self] {
    const auto game = self.lock();
    return game && *game && (*game)->OnServicesStarted();
  });
  if (!started && !m_waitForCoreBootCompleted)
    platform::EngineLog::Log("Game: the services are not up yet; the game data loads once they are");
}

void Game::OnDestroy() {
  m_self.reset();
  if (DrawnObject::_manager == &m_drawnObjectManager) DrawnObject::_manager = nullptr;
  if (m_sceneLoadedListener >= 0) engine().RemoveSceneLoadedListener(m_sceneLoadedListener);
  m_sceneLoadedListener = -1;
  m_systemEventManager.CleanUp();
  if (s_instance == this) s_instance = nullptr;
}

void Game::OnApplicationPause(bool paused) {
  if (paused) return;
  ++_appToBackgroundCount;
  // The device clock may have moved while the app was away: measure the server offset again.
  if (QVServices::HasTimerService()) QVServices::GetTimerService().UpdateRemoteTime();
}

bool Game::OnServicesStarted() {
  if (ErrorReporting::didInitTimeout()) QVAnalyticsHelper::SendCrashlyticsTimeoutEvent();
  AshvaleAppConfig::ReportAppInitExceptionIfExists();

  const std::weak_ptr<Game*> self = m_self;
  GameSaveSetup save = m_boot.save;
  save.onSyncError = [self](const std::string& code, const std::string& message) {
    const auto game = self.lock();
    if (game && *game) (*game)->OnSyncError(code, message);
  };
  m_saveSetupResult = save.Run(*this);
  if (m_saveSetupResult->Fatal()) {
    ShowFatalFailurePopup(m_saveSetupResult->message);
    return false;
  }

  // The server clock: measured now, the synchronised time follows once the answer is in.
  if (QVServices::HasTimerService()) QVServices::GetTimerService().UpdateRemoteTime();
  m_waitForCoreBootCompleted = true;
  AshvaleAppConfig::LoadRemoteApplicationSettings();
  LoadFunnelEvents::SendLoadEvent(LoadEventType::game_services_init);
  LoadFunnelEvents::SendLoadEventV3(LoadEventTypeV3::game_services_init);
  return true;
}

void Game::ShowFatalFailurePopup(const std::string& reason) {
  // The game stops here: the services step never completes, so the data never loads.
  platform::EngineLog::LogError("Game: the save cannot be used; the game stops (" + reason + ")");
  if (platform::GameObject* popup = fatalFailurePopup.Get()) popup->SetActive(true);
}

void Game::OnSyncError(const std::string& code, const std::string& message) {
  // The failure popups of a broken save join with the pause and quit handling.
  platform::EngineLog::LogError("Game: the sync manager stopped: " + code + " " + message);
}

void Game::Update() {
  if (s_gameState == GameStateID::Terminated) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  if (m_steps.consolidatedAnalytics) m_steps.consolidatedAnalytics(dt);

  if (_isWaitingForFlushToLoadScene) {
    if (!_didReceiveFlushToLoadLevel) return;
    _isWaitingForFlushToLoadScene = false;
    LoadUnityScene(_loadSceneIdAfterFlush, _waitingForFlushLoadingText);
  }
  if (!m_waitForCoreBootCompleted) return;

  if (!m_gameDataStartedLoading) {
    m_gameDataStartedLoading = true;
    LoadFunnelEvents::SendLoadEvent(LoadEventType::indicator_init);
    LoadFunnelEvents::SendLoadEventV3(LoadEventTypeV3::indicator_init);
    if (m_boot.startDataLoad) m_dataLoad = m_boot.startDataLoad(GetLoadGameDataParams());
    if (!m_dataLoad) platform::EngineLog::LogError("Game: the game-data load could not start");
  }
  if (m_dataLoad && m_dataLoad->IsRunning()) m_dataLoad->Tick(dt);
  if (!m_gameDataLoaded) return;

  UpdateState();
  if (m_steps.backButton) m_steps.backButton();
  UpdateManagers(dt);
}

void Game::UpdateState() {
  switch (s_gameState) {
    case GameStateID::LoadingLevel:
      Update_FinishLevelLoad();
      break;
    case GameStateID::LoadingWorldMap:
      Update_FinishLoadingWorldMap();
      break;
    case GameStateID::InLevel:
      if (m_currentLevel) {
        m_currentLevel->Update();
      } else {
        ErrorReporting::RecordException("GameStateInLevelException",
                                        "Something has gone horribly wrong: GameState == InLevel but CurrentLevel == "
                                        "null!");
        Request_LoadWorldMap(false);
      }
      break;
    default:
      // The friend's camp, the dragon-missions map and the treasure tower finish with their scenes.
      break;
  }
}

void Game::UpdateManagers(float dt) {
  if (m_steps.vireqManager) m_steps.vireqManager();
  if (m_steps.drawnObjectManager) m_steps.drawnObjectManager();
  if (m_steps.w2eManager) m_steps.w2eManager();
  if (m_steps.flyByShopsManager) m_steps.flyByShopsManager(dt);
  if (m_steps.storeUpdateState) m_steps.storeUpdateState(dt);
  if (m_steps.renewableCurrencyManager) m_steps.renewableCurrencyManager();
  if (m_steps.cloudIsleManager) m_steps.cloudIsleManager();
  if (m_steps.seasonalOffersManager) m_steps.seasonalOffersManager();
}

void Game::LateUpdate() {
  switch (s_gameState) {
    case GameStateID::GameLoad:
    case GameStateID::LoadingLevel:
    case GameStateID::LoadingWorldMap:
    case GameStateID::LoadingFriendCamp:
    case GameStateID::LoadingDragonMissionsWorldMap:
    case GameStateID::LoadingTreasureTowerScene:
    case GameStateID::Error:
      // Raised events wait in the queue until a place is reached.
      return;
    case GameStateID::InLevel:
      if (m_steps.levelInput) m_steps.levelInput();
      break;
    case GameStateID::WorldMap:
    case GameStateID::InDragonMissionsWorldMap:
      if (m_steps.worldMapInput) m_steps.worldMapInput();
      break;
    default:
      break;
  }
  if (m_steps.camera) m_steps.camera();
  if (m_steps.finalInput) m_steps.finalInput();
  UpdateUploadCountdown();
  m_systemEventManager.Update();
  if (m_gameDataLoaded && m_steps.cloudSaveUpdate) m_steps.cloudSaveUpdate();
}

void Game::UpdateUploadCountdown() {
  if (_isNakamaUploadPending <= 0) return;
  --_isNakamaUploadPending;
  if (_isNakamaUploadPending > 0) return;
  if (m_steps.uploadCampAndDragons) m_steps.uploadCampAndDragons();
}

LoadGameDataParameters Game::GetLoadGameDataParams() {
  LoadGameDataParameters p;
  p.DEBUG_TryLoadExternalABTestData = [](std::optional<std::string>& data) {
    data.reset();
    return false;
  };
  p.OnGameDataLoaded = [](bool loaded) { m_gameDataLoaded = loaded; };
  p.FatalFailurePopup = fatalFailurePopup;
  p.Game = this;
  // The daily-quest manager and the event-experiment variant handler join with their features.
  p.OnDailyQuestDataRecieved = [](const SaveData_DailyQuest*) {};
  p.PostInitEventAction = [] {};
  const std::weak_ptr<Game*> self = m_self;
  p.AskForTrackingConsent = [self](platform::Promise promise) {
    const auto game = self.lock();
    if (game && *game) (*game)->AskForTrackingConsent(std::move(promise));
  };
  return p;
}

void Game::AskForTrackingConsent(platform::Promise promise) {
  // Android devices have no app-tracking question, so the consent flow settles at once.
  (void)promise.Resolve();
}

void Game::LoadLevel(const std::string& levelId) {
  SetGameState(GameStateID::LoadingLevel);
  platform::EngineLog::Log("Game: loading the level " + levelId);
}

void Game::Update_FinishLevelLoad() {
  // Building the level joins with the level's loading; until then the request stays pending.
}

void Game::Request_LoadWorldMap(bool saveState) {
  SetGameState(GameStateID::LoadingWorldMap);
  platform::EngineLog::Log(std::string("Game: loading the world map") +
                           (saveState ? "" : " (the open level's state is not saved)"));
  m_currentLevel.reset();
  _isWaitingForFlushToLoadScene = true;
  _didReceiveFlushToLoadLevel = false;
  _loadSceneIdAfterFlush = SceneID::Scene_WorldMap;
  _waitingForFlushLoadingText.clear();
  StartRoutine(WaitThenFlushForScene());
}

platform::Routine Game::WaitThenFlushForScene() {
  co_await platform::WaitForSeconds{0.02f};
  // The save of the scene left behind joins with the scene saving; there is nothing to flush yet.
  _didReceiveFlushToLoadLevel = true;
}

void Game::LoadUnityScene(SceneID scene, const std::string& loadText) {
  const std::string name = ToString(scene);
  if (!engine().HasScene(name)) {
    // The place has no engine scene of its own in this build: the loader scene stays.
    platform::EngineLog::Log("Game: " + name + " has no scene of its own" +
                             (loadText.empty() ? std::string() : " (" + loadText + ")"));
    m_previousScene = m_currentScene;
    m_currentScene = scene;
    return;
  }
  m_previousScene = m_currentScene;
  m_currentScene = SceneID::SCENE_SWITCH;
  engine().LoadScene(name);
}

void Game::Update_FinishLoadingWorldMap() {
  if (m_currentScene == SceneID::SCENE_SWITCH || _isWaitingForFlushToLoadScene) return;
  SetLevel(nullptr);
  SceneChangeCleanup();
  platform::EngineLog::Log("*World Map Load Complete.*");
  SetGameState(GameStateID::WorldMap);
}

void Game::SceneChangeCleanup() {
  GameBoardHooks::OnSceneChanged();
  if (QVServices::HasTimerService()) QVServices::GetTimerService().RemoveAllListeners();
}

void Game::SetLastSavedTime(std::int64_t unixSeconds) {
  m_lastSavedTime = unixSeconds < 1 ? QVDate::CurrentUnixTimeInS_Synced() : unixSeconds;
}

void Game::SetLastSessionTime(std::int64_t unixSeconds) {
  m_lastSessionTime = unixSeconds;
  const double days = static_cast<double>(QVDate::CurrentUnixTimeInS_Synced() - unixSeconds) / 86400.0;
  m_daysSinceLastSession = std::max(0, static_cast<int>(std::lround(days)));
}

}  // namespace ashvale
