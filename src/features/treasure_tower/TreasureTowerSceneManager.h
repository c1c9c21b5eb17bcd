#pragma once

#include <cstdint>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "features/treasure_tower/ITreasureTowerHUD.h"
#include "features/treasure_tower/TreasureTowerActions.h"
#include "game/IWorldMapManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

class TreasureTowerManager;
struct TreasureTowerFloorConfig;
struct TreasureTowerThemeConfig;
struct TreasureTowerTopFloorConfig;

// What the tower scene asks of the game around it.
struct TreasureTowerSceneServices {
  // The root's manager; none without one.
  std::function<TreasureTowerManager*()> manager;
  // The HUD among the children of the engine-UI HUD root; none when there is none.
  std::function<ITreasureTowerHUD*()> findHUD;
  // Runs the step after the delay unless the scene changes first.
  std::function<void(double seconds, std::function<void()> step)> later;
  // A uniform draw in [0, 1) and an index in [0, count).
  std::function<double()> random01;
  std::function<int(int count)> randomIndex;
  // The game state is InTreasureTowerScene; the root's request to load the home camp.
  std::function<bool()> inTowerScene;
  std::function<void()> requestLoadHome;
  // The end-of-level event of the visit ("endgame", TREASURE_TOWER), with its seconds in the scene.
  std::function<void(float seconds)> sendEndStats;
  enum class Modal { ConfirmLeaveWithRewards, ConfirmLeaveWithoutRewards, CollectRewards, FTUE, RarityHelp };
  // Shows one of the tower's dialogs (stacked; the rarity help replaces the current one), with the
  // FTUE step for the FTUE dialog and the close callback of the rarity help; false when the build
  // has no such dialog.
  std::function<bool(Modal modal, std::shared_ptr<TreasureTowerActionParams> params, std::int32_t ftueState,
                     std::function<void()> onClosed)>
      showModal;
  // A dialog is current and still showing.
  std::function<bool()> dialogShowing;
  std::function<void(const std::string& sound)> playSound;
  // Loads the template of that name and makes one instance under the parent, then calls made with
  // it, or with none when there is no such template. Unset: nothing is made.
  std::function<void(const std::string& name, platform::Transform* parent, std::function<void(platform::GameObject*)> made)>
      instantiate;
  std::function<void(const std::string& line)> logError;
  std::function<void(const std::string& line)> logInfo;
};

// The tower scene's one component: the view state of the visit, the HUD and dialogs it drives, the
// rewards earned in this visit, the first-time help, the anticipation draws and the way back to the
// camp. The manager executes the player's actions and asks for the state that shows their result;
// the scene moves on by itself when an animation, a wait or a transition completes. Main thread only.
class TreasureTowerSceneManager final : public Singleton<TreasureTowerSceneManager>,
                                        public ITreasureTowerScene,
                                        public IWorldMapManager {
 public:
  using View = TreasureTowerViewState;
  using Params = std::shared_ptr<TreasureTowerActionParams>;

  static constexpr std::int32_t kTopFloorRequiredTaps = 3;
  // Floor, effect and clip names of the floors and transitions.
  static constexpr const char* kJackpotFloorPrefab = "BaseTreasureTowerJackpotFloor";
  static constexpr const char* kSuperJackpotFloorPrefab = "BaseTreasureTowerSuperJackpotFloor";
  static constexpr const char* kDefaultTransitionCloudVFXPrefab = "TreasureTowerFloorToFloorTransitionVFX";
  static constexpr const char* kDefaultIntroCloudVFXPrefab = "TreasureTowerIntroFloorTransitionVFX";
  static constexpr const char* kJackpotTransitionScaleTowerEnterAnimation = "TreasureTowerScaleFloor_Enter";
  static constexpr const char* kJackpotTransitionScaleTowerExitAnimation = "TreasureTowerScaleFloor_Exit";
  static constexpr const char* kJackpotTransitionEnterAnimation = "TreasureTowerJackpotFloorTransition_Enter";
  static constexpr const char* kJackpotTransitionExitAnimation = "TreasureTowerJackpotFloorTransition_Exit";
  static constexpr const char* kTopFloorIntroTransitionScaleTowerExitAnimation = "TreasureTowerIntroTopFloorScaleFloor_Exit";
  static constexpr const char* kTopFloorIntroTransitionExitAnimation = "TreasureTowerIntroTopFloorTransition_Exit";

  // One floor object of the pool: made once from its template and handed out again once released.
  struct FloorPooledObject {
    std::string PrefabName;
    bool IsInUse = false;
    platform::Handle<platform::GameObject> PooledObject;
    platform::Handle<platform::Animation> PooledObjectAnimation;
  };
  using Floor = std::shared_ptr<FloorPooledObject>;
  // A loader's or an animation's result, called once.
  using Result = std::function<void(bool)>;
  // A routine's step: it calls next once when it has finished.
  using Step = std::function<void(std::function<void()> next)>;
  static constexpr const char* kZomblinPrefabs[] = {"Zomblin_1_Root", "Zomblin_2_Root", "Zomblin_3_Root", "Zomblin_4_Root",
                                                    "Zomblin_5_Root"};

  TreasureTowerSceneManager();
  ~TreasureTowerSceneManager() override;

  void SetServices(TreasureTowerSceneServices services) { m_services = std::move(services); }

  // Set on the scene.
  platform::Handle<platform::BoxCollider2D> BoxCollider;
  platform::Handle<platform::RectTransform> BackgroundAnchor;
  platform::Handle<platform::RectTransform> FloorAnchorRoot;
  platform::Handle<platform::RectTransform> CurrentFloorAnchor;
  platform::Handle<platform::RectTransform> NextFloorAnchor;
  platform::Handle<platform::RectTransform> PreviousFloorAnchor;
  platform::Handle<platform::RectTransform> VFXAnchor;
  platform::Handle<platform::Animation> JackpotTransitionAnimation;
  platform::Handle<platform::RectTransform> JackpotRoomTransitionAnchor;
  platform::Handle<platform::Animation> SceneOpeningAnimation;
  float DefaultTransitionDuration = 1.0f;
  float DefaultTransitionDelayDuration = 0.6f;
  float IntroTransitionDuration = 0.7f;
  float IntroStartScrollDelay = 1.0f;
  float IntroRevealJarsDelay = 0.3f;
  float IntroTopFloorStartScaleOutDelay = -0.3f;
  float IntroTopFloorHideRewardsDelay = 2.0f;
  float IntroInitialDelay = 0.5f;
  platform::Ease IntroTweenStartEase = platform::Ease::InSine;
  platform::Ease IntroTweenEndEase = platform::Ease::OutSine;
  float JackpotTransitionAnimationDuration = 2.0f;
  bool AnticipationEnabled = false;
  float AnticipationAnimationDefaultOdds = 0.1f;
  std::int32_t AnticipationAnimationMinFloorCooldown = 5;
  float AnticipationAnimationZomblinOdds = 0.2f;
  float AnticipationAnimationHighRarityOdds = 0.2f;
  float AnticipationAnimationJackpotOdds = 0.4f;
  float AnticipationAnimationUpsellOdds = 0.7f;

  // --- ITreasureTowerScene
  TreasureTowerViewState State() const override { return _state; }
  void TryChangeState(TreasureTowerViewState newState, Params actionParams) override;
  void OnShopOpened() override { HideHUD(); }
  void OnShopClosed() override { ShowHUD(); }
  void OnRarityInfoPopupOpened() override { ShowRarityInfo(); }
  void ShowThreeJars() override;

  platform::BoxCollider2D* GetBoundsCollider() const override { return BoxCollider.Get(); }

  // Once the tower scene has loaded: with an active run the visit starts.
  void OnSceneLoaded();
  // Finds the HUD and hides it; registers with the manager.
  void Start() override;
  // The visit's time and the manager's queue.
  void Update() override;
  // One frame's step (the engine's Update with its frame time).
  void Tick(float deltaSeconds);

  void OnBackButtonTapped();
  void HideHUD();
  void ShowHUD();
  void OnRarityInfoPopupClosed();
  // This visit's rewards merged by template, in first-earned order.
  std::vector<SaveData_TreasureTowerReward> GetEarnedRewards() const;
  // The display order of the earned rewards: true when a comes before b.
  static bool EarnedRewardsSort(const SaveData_TreasureTowerReward& a, const SaveData_TreasureTowerReward& b);
  void TryShowFTUE();
  void ShowFTUE(SaveData_TreasureTowerFTUEState::FTUE_States ftueState);
  bool ShouldShowAnticipation(const SaveData_TreasureTowerReward* reward, bool isZomblin, bool isJackpot, bool isUpsell);
  void DebugForceAnticipationAnimation() { _debugForceAnticipationAnimation = true; }
  void RequestLoadCamp();
  void SendTreasureTowerEndStats();

  std::int32_t TopFloorTapsLeft() const { return _topFloorTapsLeft; }
  std::int32_t AnticipationCooldown() const { return _anticipationAnimationFloorCooldown; }
  float Duration() const { return _duration; }
  ITreasureTowerHUD* HUD() const { return _hud; }

  // --- Floors, transitions and the intro
  void InitFloorAnchors();
  void LoadBackgroundPrefab();
  std::string GetFloorPrefabForFloor(TreasureTowerFloorType floorType) const;
  void LoadFloorPrefab(const std::string& prefabName, platform::RectTransform* anchor, std::function<void(Floor)> onFloorLoaded);
  void SetupFloorObject(const Floor& floorObject, platform::RectTransform* anchor, const std::function<void(Floor)>& onFloorLoaded);
  void LoadNextFloorPrefab(TreasureTowerFloorType floorType, Result done);
  void LoadTopFloorPrefab(const TreasureTowerTopFloorConfig* topFloorConfig, bool isIntro, Result done);
  void LoadIntroTopFloorPrefab(const TreasureTowerThemeConfig* theme, Result done);
  void LoadIntroTransitionFloorPrefab(const TreasureTowerThemeConfig* theme, Result done);
  void LoadFirstFloorPrefab(Result done);
  void LoadTransitionFloorPrefab(const std::string& prefabName, Result done);
  void LoadIntroVFXPrefab(const TreasureTowerThemeConfig* theme, Result done);
  void LoadTransitionVFXPrefab(const TreasureTowerThemeConfig* themeConfig, Result done);
  void PlayTransitionAnimation(Result done);
  void PlayIntroScrollingAnimation(float duration, platform::Ease ease, Result done);
  void PlayJackpotTransitionAnimation(Result done);
  void PlayJackpotToDefaultTransitionAnimation(Result done);
  void PlayTopFloorToDefaultTransitionAnimation(Result done);
  void DoFloorTransitionDefault(Params actionParams);
  void DoFloorTransitionDefaultToJackpot(Params actionParams);
  void DoFloorTransitionJackpotToDefault(Params actionParams);
  void DoFloorTransitionTopFloor(Params actionParams);
  void DoIntroAnimation(std::function<void()> onIntroAnimationComplete);

  const Floor& CurrentFloor() const { return _currentFloor; }
  const Floor& NextFloor() const { return _nextFloor; }
  const std::map<std::string, std::vector<Floor>>& FloorPool() const { return _floorObjectPool; }

 private:
  TreasureTowerManager* Manager() const;
  void Enter(View newState, View previous, const Params& params);
  // The follow-up after the delay, dropped when this scene is gone.
  void Later(double seconds, std::function<void()> step);
  // A completion for the HUD: runs once while this scene lives; a second call is logged and ignored.
  std::function<void()> Once(const char* what, std::function<void()> step);
  void ShowRarityInfo();
  std::string RandomZomblin() const;
  TreasureTowerFloorType ActiveFloorType() const;
  void LogError(const std::string& line) const;
  void LogInfo(const std::string& line) const;
  // Runs the steps one after the other while this scene lives.
  void RunSteps(std::vector<Step> steps);
  // A wait of whole milliseconds (the seconds cut down); none below one.
  Step WaitStep(double seconds);
  // The timer of an animation: after the seconds, or at once without the game's waits.
  void After(double seconds, std::function<void()> step);
  // The steps a default floor change and the way out of a room share: transition floor and effect,
  // scroll, the new floor, the pause, the second scroll, the HUD back and the jars.
  void AppendDefaultChange(std::vector<Step>& steps, const Params& actionParams);
  void ReleaseAndSwap(const Result& done);
  void StoreFloor(bool intoCurrent, const Result& done, const Floor& floor);

  TreasureTowerSceneServices m_services;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  View _state = View::Initializing;
  ITreasureTowerHUD* _hud = nullptr;
  std::int32_t _anticipationAnimationFloorCooldown = 0;
  bool _debugForceAnticipationAnimation = false;
  std::int32_t _topFloorTapsLeft = 0;
  float _duration = 0.0f;
  std::vector<SaveData_TreasureTowerReward> _earnedRewards;
  bool _isShowingRarityInfo = false;
  Floor _currentFloor;
  Floor _nextFloor;
  std::map<std::string, std::vector<Floor>> _floorObjectPool;
};

}  // namespace ashvale
