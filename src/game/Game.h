#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ILoadingGameRoot.h"
#include "app/LoadGameDataParameters.h"
#include "app/PromiseGameModuleLoader.h"
#include "app/QVServices.h"
#include "board/DrawnObjectManager.h"
#include "game/GameStateID.h"
#include "platform/engine/Component.h"

namespace ashvale {

// The game root: a component of the loader scene that lives across scenes. Its creation boots the
// services; once they are up, its per-frame update starts the game-data load (once) and steps it
// every frame. It holds the level the player last left and the entry points into a level and the
// world map. Main thread only.
class Game final : public platform::Component, public ILoadingGameRoot {
 public:
  // What the game root starts with; the defaults boot the real services and the game's data load.
  struct Boot {
    // Boots the services and calls onServicesReady once they are up; false when the boot failed.
    std::function<bool(QVServices::ConfigurationFunction onServicesReady)> startServices;
    // Creates the game-data load (none when it cannot start).
    std::function<std::unique_ptr<PromiseGameModuleLoader>(const LoadGameDataParameters& parameters)> startDataLoad;
  };
  // The services from <contentDir>/config/settings.json and the game's 65 load modules.
  static Boot DefaultBoot(std::filesystem::path contentDir);

  explicit Game(Boot boot);
  ~Game() override;

  // The game root, none while there is none.
  static Game* Instance() { return s_instance; }
  // True when the game root exists and its data is loaded.
  static bool IsLoaded() { return s_instance && m_gameDataLoaded; }
  static GameStateID GameState() { return s_gameState; }

  // True once the game-data load has finished (set through the load's OnGameDataLoaded).
  static inline bool m_gameDataLoaded = false;
  // True once the first scene after loading has opened.
  static inline bool didFirstSceneLoad = false;
  // Whether camp dragons act on their own (the dragon-pause setting); forced on by the settings load
  // when the app config has no dragon pause.
  static inline bool CampAutonomyOn = true;

  // The level the player was in when the game last exited; empty when none.
  std::string GamePreviouslyExitedOnLevelID;

  // Starts the scene change into the level.
  void LoadLevel(const std::string& levelId);
  // Starts the scene change to the world map.
  void Request_LoadWorldMap();

  LoadGameDataParameters GetLoadGameDataParams();
  bool WaitForCoreBootCompleted() const { return m_waitForCoreBootCompleted; }
  bool GameDataStartedLoading() const { return m_gameDataStartedLoading; }
  // The running game-data load; none before it starts.
  const PromiseGameModuleLoader* DataLoad() const { return m_dataLoad.get(); }

  // ILoadingGameRoot
  void SetLastSavedTime(std::int64_t unixSeconds) override;
  std::int64_t LastSavedTime() const { return m_lastSavedTime; }
  std::int64_t LastSessionTime() const override { return m_lastSessionTime; }
  void SetLastSessionTime(std::int64_t unixSeconds) override;
  int DaysSinceLastSession() const { return m_daysSinceLastSession; }
  bool DidFirstSceneLoad() const override { return didFirstSceneLoad; }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The step QVServices runs once the game services are registered.
  bool OnServicesStarted();
  void AskForTrackingConsent(platform::Promise promise);

  static inline Game* s_instance = nullptr;
  static inline GameStateID s_gameState = GameStateID::GameLoad;

  Boot m_boot;
  bool m_waitForCoreBootCompleted = false;
  bool m_gameDataStartedLoading = false;
  std::unique_ptr<PromiseGameModuleLoader> m_dataLoad;
  // Expires with the game root, so a late services callback does nothing.
  std::shared_ptr<Game*> m_self;
  int m_sceneLoadedListener = -1;
  // Placeholders and creatures of the board objects; installed as the drawn objects' manager.
  DrawnObjectManager m_drawnObjectManager;
  std::int64_t m_lastSavedTime = 0;
  std::int64_t m_lastSessionTime = 0;
  int m_daysSinceLastSession = 0;
};

}  // namespace ashvale
