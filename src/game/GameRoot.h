#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ILoadingGameRoot.h"
#include "core/SystemEventType.h"
#include "game/GameStateID.h"
#include "net/SystemEventManager.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class GameContext;
class GameRoot;
class ICloudIsleManager;
class IDailyStreakManager;
class IDailyQuestManager;
class IDragonMissionsManager;
class IFlyByShopsManager;
class ITreasureTowerManager;
class ISeasonalOffersManager;
class QVNotifications;
class Level;
class LevelStatus;
struct LevelHooks;
struct LiveEventHooks;
class RenewableCurrencyManager;
class ShopV2Manager;
struct QVUnreadableRow;
class W2EManager;

// The per-frame work of features that live across scenes, each run at its fixed place in the
// frame. A step stays empty until its feature exists; the root fills the ones it owns.
struct GameFrameSteps {
  // Update, before anything else (also while the services and the data load).
  std::function<void(float dt)> consolidatedAnalytics;
  // Update, after the state's work.
  std::function<void()> backButton;
  // Update, the managers in this order.
  std::function<void()> vireqManager;
  std::function<void()> drawnObjectManager;
  std::function<void()> w2eManager;
  std::function<void(float dt)> flyByShopsManager;
  std::function<void(float dt)> storeUpdateState;
  std::function<void()> renewableCurrencyManager;
  std::function<void()> cloudIsleManager;
  std::function<void(float dt)> seasonalOffersManager;
  // Late pass: input by state, the camera, the end-of-frame input step, the camp upload for
  // friends, (the deferred events,) cloud save.
  std::function<void()> levelInput;
  std::function<void()> worldMapInput;
  std::function<void()> camera;
  std::function<void()> finalInput;
  std::function<void()> uploadCampAndDragons;
  std::function<void()> cloudSaveUpdate;
};

// A hold on the game root that lets go when the root goes: what the root installs beyond its own
// life (process-wide hooks, the boards' shared context) keeps one of these, so a call after the root
// is gone finds no root instead of a dangling one.
class GameRootLink {
 public:
  GameRootLink() = default;
  // The root, none once it is gone (or for a link made without one).
  GameRoot* Get() const {
    const std::shared_ptr<GameRoot* const> root = m_root.lock();
    return root ? *root : nullptr;
  }

 private:
  friend class GameRoot;
  explicit GameRootLink(std::weak_ptr<GameRoot* const> root) : m_root(std::move(root)) {}
  std::weak_ptr<GameRoot* const> m_root;
};

// The game root as the parts it builds see it: the game's state, the level being played, the event
// bus, the scene changes and the managers that live across scenes. The game root (Game) implements
// it and hands itself (or a link to itself) to the load modules, the services of the boards, the
// level and the managers when it builds them, so none of them reaches up for it. Main thread only.
class GameRoot : public ILoadingGameRoot {
 public:
  // --- The game's state, one per process (Game::SetGameState is the only way it changes).
  static GameStateID GameState() { return s_gameState; }
  // From a scene-change request until the scene-change clean-up.
  static inline bool IsChangingScenes = false;
  // The application is quitting: the scene goes as a whole.
  static inline bool IsShuttingDown = false;
  // The player paused the game (read by IsSimulationPaused outside levels).
  static inline bool PausedByPlayer = false;
  // Whether camp dragons act on their own (the dragon-pause setting); forced on by the settings load
  // when the app config has no dragon pause.
  static inline bool CampAutonomyOn = true;
  // A live event's entry popup was opened from the world map; cleared when a scene finishes loading.
  static inline bool TriggeredEventEntryPopup = false;
  // The player's settings, restored from the settings record.
  static inline bool TutorialOn = true;
  static inline bool NoPurchaseModeOn = false;
  static inline bool TapConfirmSettingOn = false;
  // The player's merge preferences (settings dialog toggles): a camp merge starts only when the
  // dragged object overlaps the others, chain reactions in the camp, dragons merged five at a time.
  static inline bool CampMergeRequiresOverlapToInitiate = false;
  static inline bool CampAllowChainReactions = true;
  static inline bool PreferDragonMerge5 = false;

  // --- What the root keeps for its parts.
  // Set by a reset: the level's save is deleted on leaving it (never a home area's).
  bool DeleteCurrentLevel = false;
  // The level the player was in when the game last exited; empty when none.
  std::string GamePreviouslyExitedOnLevelID;
  // Set by a level's win sequence: the level won last, and the same id when it had never been won
  // before; the world map's post-level sequence clears them.
  std::string m_levelJustWon;
  std::string m_levelIDJustCompletedForFirstTime;
  // The player's scroll-lock choice (restored from the player data); on at first.
  bool ScrollLock_SavedState = true;
  // The player's display choices kept with the player data: the object info bar (shown at first)
  // and whether each notification-permission prompt was shown.
  bool ShowingObjectInfoBar = true;
  bool NotificationPermissionPromptShown_1 = false;
  bool NotificationPermissionPromptShown_2 = false;

  // --- What the parts call on the root.
  // The game's deferred event bus; events raised now reach their listeners on a later late pass.
  virtual ashvale::SystemEventManager<SystemEventType>& SystemEventManager() = 0;
  // The level being played; none outside levels. Its status alone, for what needs no more of it.
  virtual Level* CurrentLevel() const = 0;
  virtual const LevelStatus* CurrentLevelStatus() const = 0;
  // Makes the level the current one (none: no level), dropping the one before.
  virtual void SetLevel(std::unique_ptr<Level> level) = 0;
  // Starts the scene change into the level.
  virtual void LoadLevel(const std::string& levelId) = 0;
  // Starts the scene change to the world map; saveState false leaves the open level's state unsaved.
  virtual void Request_LoadWorldMap(bool saveState = true) = 0;
  // Ends the current level and enters the camp.
  virtual void Request_LoadHome() = 0;
  // The watch-to-earn rewards and the renewable currencies, which live with the root.
  virtual ashvale::W2EManager& W2E() = 0;
  // The game's managers (the wallet, the live events, the goals, ...), built and owned by the root.
  virtual GameContext& Context() = 0;
  // The tabbed shop's model, which lives with the root; none without one.
  virtual ashvale::ShopV2Manager* ShopV2Manager() { return nullptr; }
  // The dragon missions, which live with the root; none without them.
  virtual IDragonMissionsManager* DragonMissions() { return nullptr; }
  // The cloud isle, which lives with the root; none without it.
  virtual ICloudIsleManager* CloudIsle() { return nullptr; }
  virtual const ICloudIsleManager* CloudIsle() const { return nullptr; }
  // The fly-by shops, which live with the root; none without them.
  virtual IFlyByShopsManager* FlyByShops() { return nullptr; }
  virtual ISeasonalOffersManager* SeasonalOffers() { return nullptr; }
  // The treasure tower, which lives with the root; none without it.
  virtual ITreasureTowerManager* TreasureTower() { return nullptr; }
  // The daily streak, which lives with the root; none without it.
  virtual IDailyStreakManager* DailyStreak() { return nullptr; }
  // The local notifications, made once the core services are up; none before.
  virtual QVNotifications* Notifications() { return nullptr; }
  // The daily quest of the loaded save, remade on every player-data load; none before it.
  virtual IDailyQuestManager* DailyQuest() { return nullptr; }
  virtual RenewableCurrencyManager& Renewables() = 0;
  // The scene object the root lives on (it survives every scene change).
  virtual platform::GameObject& RootObject() = 0;
  // The per-frame work of the features that live across scenes; a feature fills its steps.
  virtual GameFrameSteps& Steps() = 0;
  // Goes to the error scene for good: the root stops, the level is dropped.
  virtual void TerminateApp() = 0;
  // A saved row that is stored but does not read stops the game for good, the row left as it is.
  virtual void StopOnUnreadableRow(const QVUnreadableRow& row) = 0;
  // The level to enter after start-up instead of the loader's decision; empty when none.
  virtual const std::string& StartLevel() const = 0;
  // What the level and the HUD ask of the features around them, as installed at start-up.
  virtual const ashvale::LevelHooks& LevelFeatureHooks() const = 0;
  virtual const LiveEventHooks& LiveEvents() const = 0;

  // A link to this root that lets go when the root goes (none before the root has woken).
  GameRootLink Link() const { return GameRootLink(m_link); }
  // The game root a load was handed as its loading root (LoadGameDataParameters::Game), and its link;
  // none when the load was started by something else.
  static GameRoot* Of(ILoadingGameRoot* root) { return dynamic_cast<GameRoot*>(root); }
  static GameRootLink LinkOf(ILoadingGameRoot* root) {
    const GameRoot* game = Of(root);
    return game ? game->Link() : GameRootLink();
  }

 protected:
  // The root's life as its links see it: from its start to its destruction.
  void OpenLink() { m_link = std::make_shared<GameRoot* const>(this); }
  void CloseLink() { m_link.reset(); }

  static inline GameStateID s_gameState = GameStateID::GameLoad;

 private:
  std::shared_ptr<GameRoot* const> m_link;
};

}  // namespace ashvale
