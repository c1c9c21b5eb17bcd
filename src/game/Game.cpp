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
#include "game/LoadFunnelEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

Game::Boot Game::DefaultBoot(std::filesystem::path contentDir) {
  Boot boot;
  boot.startServices = [contentDir = std::move(contentDir)](QVServices::ConfigurationFunction onServicesReady) {
    return StartServices(contentDir, std::move(onServicesReady));
  };
  boot.startDataLoad = [](const LoadGameDataParameters& parameters) { return GameDataLoad::Start(parameters); };
  return boot;
}

Game::Game(Boot boot) : platform::Component(platform::Ticks::Both), m_boot(std::move(boot)) {}

Game::~Game() {
  if (s_instance == this) s_instance = nullptr;
  if (DrawnObject::_manager == &m_drawnObjectManager) DrawnObject::_manager = nullptr;
}

void Game::Awake() {
  s_instance = this;
  // The board's actions (creating, merging ...) reach goals, hints and features through the hub.
  GameActionHandler::ConnectBoard();
  // Hit tests and level queries of the scene utilities answer from the current board.
  GameBoardHooks::Install();
  DrawnObject::_manager = &m_drawnObjectManager;
  m_sceneLoadedListener = engine().AddSceneLoadedListener([](const std::string&) { GameBoardHooks::OnSceneChanged(); });
  m_self = std::make_shared<Game*>(this);
  m_gameDataLoaded = false;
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
  if (s_instance == this) s_instance = nullptr;
}

bool Game::OnServicesStarted() {
  if (ErrorReporting::didInitTimeout())
    platform::EngineLog::Log("Game: the crash reporter did not report ready at start-up (timed out)");
  AshvaleAppConfig::ReportAppInitExceptionIfExists();
  AshvaleAppConfig::LoadRemoteApplicationSettings();
  m_waitForCoreBootCompleted = true;
  return true;
}

void Game::Update() {
  if (m_waitForCoreBootCompleted && !m_gameDataStartedLoading) {
    m_gameDataStartedLoading = true;
    LoadFunnelEvents::SendLoadEvent(LoadEventType::indicator_init);
    LoadFunnelEvents::SendLoadEventV3(LoadEventTypeV3::indicator_init);
    if (m_boot.startDataLoad) m_dataLoad = m_boot.startDataLoad(GetLoadGameDataParams());
    if (!m_dataLoad) platform::EngineLog::LogError("Game: the game-data load could not start");
  }
  if (m_dataLoad && m_dataLoad->IsRunning()) m_dataLoad->Tick(engine().clock().deltaTime());
  GameBoardHooks::Update();
  m_systemEvents.ProcessSystemEvents();
}

void Game::LateUpdate() {
  GameBoardHooks::LateUpdate();
}

LoadGameDataParameters Game::GetLoadGameDataParams() {
  LoadGameDataParameters p;
  p.DEBUG_TryLoadExternalABTestData = [](std::optional<std::string>& data) {
    data.reset();
    return false;
  };
  p.OnGameDataLoaded = [](bool loaded) { m_gameDataLoaded = loaded; };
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
  s_gameState = GameStateID::LoadingLevel;
  platform::EngineLog::Log("Game: loading the level " + levelId);
}

void Game::Request_LoadWorldMap() {
  s_gameState = GameStateID::LoadingWorldMap;
  platform::EngineLog::Log("Game: loading the world map");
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
