#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/PlayedBoard.h"

namespace ashvale {

class QVCloudSaveManager;
class SaveData_Experiment;

// The game's cloud-save manager: made when the app services are registered, with the game's side
// of its services, and installed where the save engine, the world map and the help desk ask for
// it. One per process; the game root drops it when it goes.
class GameCloudSave {
 public:
  struct GameFlags {
    std::function<bool()> didFirstSceneLoad;
    std::function<bool()> gameDataLoaded;
    // Back to the world map without saving the scene.
    std::function<void()> loadWorldMap;
    // The error scene with the ownership-failure popup.
    std::function<void()> stopForLostOwnership;
    // The experiment record by id (none without the experiment service).
    std::function<const SaveData_Experiment*(const std::string& experimentId)> experiment;
    // Every game system reloads from the save just installed.
    std::function<void()> reloadFromSave;
    // The board whose live objects add their storage to the saved totals.
    PlayedBoard board;
  };
  // The game root's flags the manager reads.
  static void SetGameFlags(GameFlags flags);

  // Makes and installs the manager (the cluster from the services' cloud-storage profile), then
  // runs its services-ready step.
  static void Start();
  static QVCloudSaveManager* Manager() { return s_manager.get(); }
  // The first scene of the game loaded; a camp level finished loading; a late frame pass.
  static void OnFirstSceneLoad();
  static void OnEnterCamp();
  static void PerFrameUpdate();
  // The app is paused after the game saved, or shuts down.
  static void OnAppPause();
  // The end of the game-data load: the pending files go up when a link is ready and idle.
  static void UploadPendingAfterLoad();
  // Uninstalls and drops the manager.
  static void Reset();

 private:
  static inline std::shared_ptr<QVCloudSaveManager> s_manager;
  static inline GameFlags s_flags;
};

}  // namespace ashvale
