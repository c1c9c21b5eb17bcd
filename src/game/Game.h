#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/LoadGameDataParameters.h"
#include "app/PromiseGameModuleLoader.h"
#include "app/QVServices.h"
#include "board/DrawnObjectManager.h"
#include "core/SystemEventType.h"
#include "game/CloudIsleHooks.h"
#include "game/DragonMissionsHooks.h"
#include "game/FlyByShopsHooks.h"
#include "game/DailyQuestHooks.h"
#include "game/DailyStreakHooks.h"
#include "game/TreasureTowerHooks.h"
#include "game/SeasonalOffersHooks.h"
#include "game/GameRoot.h"
#include "game/GameSaveSetup.h"
#include "game/GameStateID.h"
#include "game/SceneID.h"
#include "game/notifications/QVNotifications.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/records/QVPlayer.h"

namespace platform {
class Camera;
class GameObject;
}

namespace ashvale {

class Board;
class DrawnObject;
class Level;
class OwnedMonsterManager;
class QVFriendCamp;
class QVUserModel;
class SaveData_OwnedMonsters;
class RenewableCurrencyManager;
class ShopV2Manager;
struct RewardServices;
class VideoBooth;
class VireqManager;
class W2EManager;

// The game root: a component of the loader scene that lives across scenes. Its creation boots the
// services; once they are up (and the save is open), its per-frame update starts the game-data load
// (once), then runs the game state's work and the managers that live across scenes; its late pass
// runs input, the camera, the camp upload for friends, the deferred system events and cloud save.
// It owns the game state, the current level and the game's deferred event bus. The parts it builds
// see it as a GameRoot (the state, flags and calls they use), handed to them when it builds them.
// Main thread only.
class Game final : public platform::Component, public GameRoot {
 public:
  // What the game root starts with; the defaults boot the real services and the game's data load.
  struct Boot {
    // Boots the services and calls onServicesReady once they are up; false when the boot failed.
    std::function<bool(QVServices::ConfigurationFunction onServicesReady)> startServices;
    // Creates the game-data load (none when it cannot start).
    std::function<std::unique_ptr<PromiseGameModuleLoader>(const LoadGameDataParameters& parameters)> startDataLoad;
    // The save database and the sync manager over it, opened once the services are up; none by
    // default (DefaultBoot opens the save storage's database).
    GameSaveSetup save;
    // The level entered once the game data has loaded, in place of the loader's level-or-world
    // decision; empty: the loader decides.
    std::string startLevel;
    // The front doors of the features above the game, each run once on the root's context as the
    // root is built (in this order); none: a game without them.
    std::vector<std::function<void(GameContext&)>> features;
  };
  // The services from <contentDir>/config/settings.json and the game's 65 load modules.
  static Boot DefaultBoot(std::filesystem::path contentDir);

  // The per-frame work of features that live across scenes (GameFrameSteps).
  using FrameSteps = GameFrameSteps;

  explicit Game(Boot boot);
  ~Game() override;

  // The game root, none while there is none.
  static Game* Instance() { return s_instance; }
  // True when the game root exists and its data is loaded.
  static bool IsLoaded() { return s_instance && m_gameDataLoaded; }
  // The only way the state changes.
  static void SetGameState(GameStateID state);

  // True once the game-data load has finished (set through the load's OnGameDataLoaded).
  static inline bool m_gameDataLoaded = false;
  // True once the first scene after loading has opened.
  static inline bool didFirstSceneLoad = false;
  // The first scene swap has sent the load step finish of the version-3 funnel.
  static inline bool didSendFinishV3 = false;
  // Returns from the background (counted by the pause handling).
  static inline std::int32_t _appToBackgroundCount = 0;
  // Frames of the late pass left before the camp copy for visitors is uploaded; 0 when none is due.
  static inline std::int32_t _isNakamaUploadPending = 0;

  // Marks the camp copy for visitors to be uploaded three late passes from now; a new request
  // while counting restarts the count, so one upload follows the last request.
  static void SetNakamaUploadPending() { _isNakamaUploadPending = 3; }
  // On the world map (no level needed).
  static bool InWorld() { return s_gameState == GameStateID::WorldMap; }
  // Where the player is, from the current level's data; each is false without a current level.
  static bool InAHomeArea();
  static bool InAwayLevel();
  static bool InLevelOrHome() { return InAHomeArea() || InAwayLevel(); }
  // The current level is the home camp ("Level_Home").
  static bool InHomeCampArea();
  static bool InAnEventArea();
  static bool InAnEventArea_Type1_ResourceCollection();
  static bool InAnEventArea_Type2_ScorePuzzle();
  static bool InADragonHouseArea();
  static bool InAChallengeArea();
  // In an away level whose win rewards are not yet written to file.
  static bool ShouldSaveInLevel();
  static bool IsInCamp() { return InAHomeArea(); }
  static bool IsEventLevel() { return InAnEventArea(); }
  static bool IsChallengeLevel() { return InAChallengeArea(); }
  // The camp's score: the playing camp's points, else the running score of the camp's saved home
  // statistics, else 0.
  static std::int32_t CampScore();
  // Counts for the statistics events: items, each live object on the board's cells once by its
  // template name (a placeholder by the definition it stands in for); bubbles, the templates held
  // in the loot orbs among the off-grid objects, once per occurrence. Objects without a name are
  // reported and not counted. Without a board only the bubbles are counted.
  using ItemCounts = std::map<std::string, std::int32_t>;
  static void GetBoardStatisticData(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList,
                                    ItemCounts& items, ItemCounts& bubbles);
  // The item-list analytics event of the board: those counts and the board's open, empty, occupied,
  // living and dead cells. Nothing without a board.
  static void TrySendItemListEvent(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList);
  // The camera's scroll lock: the player's saved choice, always on in a score-puzzle event level.
  bool ScrollLockActive() const { return ScrollLock_SavedState || InAnEventArea_Type2_ScorePuzzle(); }
  void SetScrollLockActive(bool value) { ScrollLock_SavedState = value; }
  // The current level holds back its simulation, or, outside levels, the player paused.
  static bool IsSimulationPaused();
  int AppToBackgroundCount() const { return _appToBackgroundCount; }

  // The game's deferred event bus; events raised now reach their listeners on a later late pass.
  ashvale::SystemEventManager<SystemEventType>& SystemEventManager() override { return m_systemEventManager; }

  // The level being played; none outside levels.
  Level* CurrentLevel() const override { return m_currentLevel.get(); }
  const LevelStatus* CurrentLevelStatus() const override;
  void SetLevel(std::unique_ptr<Level> level) override;
  // Flushes that failed (each tried twice) since start.
  int FailedFlushes() const { return m_failedFlushes; }

  SceneID CurrentScene() const { return m_currentScene; }
  SceneID PreviousScene() const { return m_previousScene; }

  // The level to enter after start-up instead of the loader's decision; empty when none.
  const std::string& StartLevel() const override { return m_boot.startLevel; }
  const ashvale::LevelHooks& LevelFeatureHooks() const override;
  const LiveEventHooks& LiveEvents() const override;
  // Starts the scene change into the level: saves the place left behind, waits 20 ms and for the
  // save flush, swaps the scene and builds the level once the level scene is there.
  void LoadLevel(const std::string& levelId) override;
  const std::string& MostRecentLevelID() const { return m_mostRecentLevelID; }
  // The level's state is saved (and the player data) when the scene is left.
  void SaveCurrentSceneAndPlayerData(bool syncRemote);
  // Starts the scene change to the world map: waits 20 ms and for the save flush, then swaps the
  // scene; the world-map state follows once the new scene is there. saveState false leaves the
  // open level's state unsaved (it is broken).
  void Request_LoadWorldMap(bool saveState = true) override;
  // Ends the current level and enters the camp; without a connected sync manager the world map is
  // loaded instead.
  void Request_LoadHome() override;
  // Starts the scene change to the treasure tower (not when there or on the way already).
  void Request_LoadTreasureTowerScene();
  // Leaves the current place for a visit of that player's camp: the place left behind is saved,
  // the camp scene is loaded and its camp component builds the camp from the visit's data.
  void LoadFriendCamp(std::shared_ptr<QVUserModel> user, std::shared_ptr<QVFriendCamp> campData);
  // The dragon-missions map: entered only once the missions' bundles are in; the place left is saved
  // and its scene is replaced by the missions' map scene.
  void Request_LoadDragonMissionsWorldMap();
  // After the save was replaced (a cloud restore, a deletion of all saves): every manager reads its
  // state from the save again, then the world map is loaded without saving over it.
  void ReloadFromSave();
  // Goes to the error scene for good: the root stops, the level is dropped, the state is Error.
  void TerminateApp() override;
  // A saved row that is stored but does not read as its record stops the game like every damaged
  // row: the log line names the row and the key, the save engine is switched off so nothing is
  // written over the row, and the game goes to the error scene for good.
  void StopOnUnreadableRow(const QVUnreadableRow& row) override;

  // App life cycle. The shutdown tasks (the app quits, or a confirmed quit): the shutting-down flag,
  // then the scene and the player data saved without remote sync. Run once per process.
  void RunShutdownTasks();
  // Leaves the app: this build has no partner SDK to ask, so it only runs the shutdown tasks.
  void Quit();
  // Closes the dialogs, runs the shutdown tasks and quits the engine.
  void QuitConfirmed();
  // The back button (Escape) was released this frame.
  static bool AndroidBackButtonOrESCPressed();
  // The root stops and the ownership popup shows (cloud-save ownership lost).
  void ShowOwnershipFailurePopup();
  // The root stops with the fatal popup; the reason (when given) is reported as a save event.
  void HandleGameStateFailedToLoad(const std::string& reason);
  bool DidFailGameDataLoad() const { return _didFailGameDataLoad; }
  // This edition never prompts for a rating: the world map goes on with its level notice.
  bool TryShowRatingDialog();
  // The save of the scene left last (a level, the camp or the essentials) has been written or has
  // failed; true when there was none.
  bool SceneSaveSettled() const;
  // The last save of the place being played (none before the first); it goes on when the game root
  // is gone, so the quit path holds it until it is written.
  const std::optional<platform::Task<bool>>& SceneSave() const { return m_sceneSave; }
  // Seconds after installation before the tracking consent may be asked (one day).
  static constexpr std::int64_t _retentionConsentTimeWindow = 86400;
  static constexpr const char* k_retentionConsentAskedKey = "__retention_consent_asked";
  // The install time that stands for "unknown" (2016-01-01 00:00:00 UTC): consent is not asked.
  static constexpr std::int64_t k_unknownInstallTimestamp = 1451606400;
  // The first-install time (Unix seconds, -1 without one); the attribution service's by default.
  static inline std::function<std::int64_t()> FirstInstallTimestamp;

  // Runs after every scene load: the scene clean-ups of board objects and the drag handler, and
  // every listener of the timer service is dropped.
  void SceneChangeCleanup();
  // The game's manager of board objects leaves the lists of the game's context.
  void UninstallDrawnObjectManager();

  FrameSteps& Steps() override { return m_steps; }

  // The watch-to-earn rewards and the renewable currencies, created with the root.
  ashvale::W2EManager& W2E() override { return *m_w2eManager; }
  RenewableCurrencyManager& Renewables() override { return *m_renewableCurrencyManager; }
  platform::GameObject& RootObject() override { return gameObject(); }
  // The dragons the player owns across levels, created with the root and loaded by its load step.
  OwnedMonsterManager* OwnedMonsters() override { return m_ownedMonsters.get(); }
  // The client of the assignment service, created with the root and started by its load step.
  ashvale::VireqManager* VireqManager() override { return m_vireqManager.get(); }
  // The tabbed shop's model, created with the root and initialised by its load step.
  ashvale::ShopV2Manager* ShopV2Manager() override { return m_shopV2Manager.get(); }
  GameContext& Context() override { return *m_context; }
  // The dragon missions, made when the root wakes by the feature's installed maker (none without).
  IDragonMissionsManager* DragonMissions() override { return m_dragonMissions.get(); }
  ICloudIsleManager* CloudIsle() override { return m_cloudIsle.get(); }
  const ICloudIsleManager* CloudIsle() const override { return m_cloudIsle.get(); }
  // The fly-by shops, made when the root wakes by the feature's installed maker (none without).
  IFlyByShopsManager* FlyByShops() override { return m_flyByShops.get(); }
  ISeasonalOffersManager* SeasonalOffers() override { return m_seasonalOffers.get(); }
  // The treasure tower, made when the root wakes by the feature's installed maker (none without).
  ITreasureTowerManager* TreasureTower() override { return m_treasureTower.get(); }
  IDailyStreakManager* DailyStreak() override { return m_dailyStreak.get(); }
  QVNotifications* Notifications() override { return m_notifications.get(); }
  IDailyQuestManager* DailyQuest() override { return m_dailyQuest.get(); }
  // Makes the daily quest from the player data's record, or a fresh one without a record.
  void OnDailyQuestDataRecieved(const SaveData_DailyQuest* record);

  LoadGameDataParameters GetLoadGameDataParams();
  bool WaitForCoreBootCompleted() const { return m_waitForCoreBootCompleted; }
  bool GameDataStartedLoading() const { return m_gameDataStartedLoading; }
  // The running game-data load; none before it starts.
  const PromiseGameModuleLoader* DataLoad() const { return m_dataLoad.get(); }
  // How the save set-up of the services step ended; none before it ran.
  const std::optional<GameSaveSetup::Result>& SaveSetupResult() const { return m_saveSetupResult; }

  // Set in the scene: the screen shown when the save cannot be used; the game stops there.
  platform::Handle<platform::GameObject> fatalFailurePopup;
  // Set in the scene: the screen shown when the cloud save belongs to another device.
  platform::Handle<platform::GameObject> ownershipFailurePopup;
  // Set in the scene: the camera that renders the interface effects.
  platform::Handle<platform::Camera> UIVFX_Camera;
  // The render-to-texture booth that films board objects for the screens (set in the scene).
  platform::Handle<ashvale::VideoBooth> VideoBooth;

  // ILoadingGameRoot
  void SetLastSavedTime(std::int64_t unixSeconds) override;
  std::int64_t LastSavedTime() const { return m_lastSavedTime; }
  std::int64_t LastSessionTime() const override { return m_lastSessionTime; }
  void SetLastSessionTime(std::int64_t unixSeconds) override;
  int DaysSinceLastSession() const { return m_daysSinceLastSession; }
  bool DidFirstSceneLoad() const override { return didFirstSceneLoad; }
  QVPlayer* Player() override { return m_player.get(); }
  void NewPlayer() override { m_player = std::make_unique<QVPlayer>(); }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { RunShutdownTasks(); }

 private:
  // The step QVServices runs once the game services are registered; false when it stopped on a
  // fatal save problem.
  bool OnServicesStarted();
  void AskForTrackingConsent(platform::Promise promise);
  platform::Routine AskForTrackingConsentRoutine(platform::Promise promise);
  // The back button by state: a level or a friend's camp is left, the world map quits.
  void Update_AndroidBackButtonPress();
  // The level-end report of a level left before its end (the camp, or an away level in play).
  void ReportLevelLeft();
  void ShowFatalFailurePopup(const std::string& reason);
  void OnSyncError(const std::string& code, const std::string& message);
  // The game-data load stopped at a module: one that met a saved row it cannot read stops the game.
  void OnDataLoadStopped(const APromiseGameLoadModule& failed);

  // The state's work of the per-frame update.
  void UpdateState();
  void Update_FinishLevelLoad();
  // The realm's level has loaded: raises OnEnterArcadia, on which the realm reads its level table
  // from the map and the goals take the saved arcane level.
  void OnEnterArcadia();
  void Update_FinishLoadingWorldMap();
  void Update_FinishLoadingTreasureTower();
  void Update_FinishLoadingFriendCamp();
  void Update_FinishLoadingDragonMissionsWorldMap();
  platform::Routine LoadFriendCampScene(std::shared_ptr<QVUserModel> user, std::shared_ptr<QVFriendCamp> campData);
  // Loads the level's bundles before its scene opens (every level but the camp) and answers whether
  // they loaded.
  void LoadLevelBlocking(const std::string& levelId, std::function<void(bool)> callback);
  // The camp's bundles: it opens once the cached ones are in, the rest arrive while it plays.
  void LoadLevelNonBlocking(const std::string& levelId, std::function<void()> callback);
  void UpdateManagers(float dt);
  void UpdateUploadCountdown();
  // Swaps the engine scene (the scene-loaded hook then sets the scene id).
  void LoadUnityScene(SceneID scene, const std::string& loadText);
  // The first scene swap only: the version-3 load step finish.
  static void SendFinishV3Once();
  void PreSceneChange(bool saveState);
  void TrySaveLevel_OrResetCompletedLevel(bool syncRemote);
  void DeleteCurrentLevelNow(bool syncRemote);
  // Waits 20 ms and for the save flush, then lets the next frame swap the scene; a second request
  // while one waits is ignored.
  void FlushAndLoadScene(SceneID sceneId, const std::string& loadText);
  platform::Routine WaitThenFlushForScene(SceneID sceneId);
  void OnLevelBundlesLoaded(bool loaded);
  void SceneExitCleanup();
  void SetScene(SceneID scene);
  // The engine's scene-loaded hook.
  void OnSceneLoaded(const std::string& name);

  static inline Game* s_instance = nullptr;

  // The game's managers, adopted from the process at construction and in use while the root lives;
  // first so that they outlive everything else the root holds.
  std::unique_ptr<GameContext> m_context;
  std::shared_ptr<void> m_contextInUse;
  Boot m_boot;
  FrameSteps m_steps;
  ashvale::SystemEventManager<SystemEventType> m_systemEventManager;
  std::unique_ptr<Level> m_currentLevel;
  SceneID m_currentScene = SceneID::GAME_LOADER;
  SceneID m_previousScene = SceneID::GAME_LOADER;

  bool m_waitForCoreBootCompleted = false;
  bool m_gameDataStartedLoading = false;
  std::optional<GameSaveSetup::Result> m_saveSetupResult;
  // Scene change waiting for the save flush.
  bool _isWaitingForFlushToLoadScene = false;
  bool _didReceiveFlushToLoadLevel = false;
  bool _didFailToLoadOnlineLevel = false;
  bool _isLoadingLevel = false;
  bool _didFailGameDataLoad = false;
  bool m_ranShutdownTasks = false;
  // The save of the scene left last, while it runs.
  std::optional<platform::Task<bool>> m_sceneSave;
  // A flush that failed was not saved: recorded, tried once more, and counted here.
  int m_failedFlushes = 0;
  std::string m_nextLevelID;
  std::string m_mostRecentLevelID;
  SceneID _loadSceneIdAfterFlush = SceneID::SCENE_SWITCH;
  std::string _waitingForFlushLoadingText;

  std::unique_ptr<PromiseGameModuleLoader> m_dataLoad;
  // How the owned dragons save at once (a dragon sent home): the save facade's single save.
  static std::function<void(std::shared_ptr<const SaveData_OwnedMonsters>)> OwnedMonsterSaveNow();
  // Expires with the game root, so a late services callback does nothing.
  std::shared_ptr<Game*> m_self;
  int m_sceneLoadedListener = -1;
  // Placeholders and creatures of the board objects; installed as the drawn objects' manager.
  DrawnObjectManager m_drawnObjectManager;
  std::int64_t m_lastSavedTime = 0;
  std::int64_t m_lastSessionTime = 0;
  int m_daysSinceLastSession = 0;
  std::unique_ptr<QVPlayer> m_player = std::make_unique<QVPlayer>();
  std::unique_ptr<OwnedMonsterManager> m_ownedMonsters;
  std::unique_ptr<ashvale::VireqManager> m_vireqManager;
  std::unique_ptr<ashvale::ShopV2Manager> m_shopV2Manager;
  // What the watch-to-earn and renewable-currency managers ask of the game, filled by the rewards
  // hooks when the root wakes.
  std::shared_ptr<RewardServices> m_rewardServices;
  // Last, so they leave the event bus before it goes.
  std::unique_ptr<ashvale::W2EManager> m_w2eManager;
  std::unique_ptr<RenewableCurrencyManager> m_renewableCurrencyManager;
  std::unique_ptr<IDragonMissionsManager> m_dragonMissions;
  std::unique_ptr<ICloudIsleManager> m_cloudIsle;
  std::unique_ptr<IFlyByShopsManager> m_flyByShops;
  std::unique_ptr<ISeasonalOffersManager> m_seasonalOffers;
  std::unique_ptr<ITreasureTowerManager> m_treasureTower;
  std::unique_ptr<IDailyStreakManager> m_dailyStreak;
  std::unique_ptr<IDailyQuestManager> m_dailyQuest;
  // Made once the core services are up (field Notifications of the game root).
  std::unique_ptr<QVNotifications> m_notifications;
};

}  // namespace ashvale
