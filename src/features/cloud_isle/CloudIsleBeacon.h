#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/daily/Component_NGUI_DailyQuest_Progress.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/cloud_isle/CloudIsleBeaconPlace.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace platform {
class Animation;
class Engine;
class SpriteRenderer;
class UILabel;
class UISlider;
}  // namespace platform

namespace ashvale {

class CloudIsleManager;
class Component_NGUI_DragonPowerUnlockMeter;
class Component_ProgressMeter;
class DrawnObject;
class ModalDialogDefinition;
class StateSwitch;

// What the cloud isle beacon asks of the game, one set per game context (ContextSlot); a test owns
// its own. An empty member has the default named.
struct CloudIsleBeaconServices {
  std::function<CloudIsleManager*()> manager;  // default: the game root's manager
  // The object the player drags now (default: the object mover's active object while it drags).
  std::function<DrawnObject*()> draggedObject;
  std::function<bool()> mainActionHeld;  // default InputManager::MainActionDown
  // The finger's screen point (default InputManager::MouseFingerPosition), whether a screen point
  // lies over engine UI (default InputManager::IsScreenPosOverUgui) and its world point (default
  // through the game camera).
  std::function<platform::Vector2()> fingerScreen;
  std::function<bool(const platform::Vector2& screen)> overEngineUI;
  std::function<platform::Vector3(const platform::Vector2& screen)> screenToWorld;
  std::function<void(std::shared_ptr<ModalDialogDefinition>, PopupAdditionMode)> show;  // PopupManager::Show
  std::function<void(const std::string& name)> uiEvent;        // QVAnalyticsHelper::SendUIEvent_Revised
  std::function<void(const std::string& step)> tutorialEvent;  // the first-steps event of the camp
  std::function<void(const std::string& sound)> playSound;     // NamedSound::Play
  std::function<std::string(std::string_view term)> localise;  // ScriptLocalization::Get
};

// One torch on the beacon: lit per unlocked lock.
class CloudIsleBeacon_Torch final : public platform::Component {
 public:
  CloudIsleBeacon_Torch() : platform::Component(platform::Ticks::None) {}
  platform::Handle<StateSwitch> StateSwitch;
};

// The vortex a day ends with when it cannot be reset: a tween animation of a set duration. Headless,
// it records whether it plays.
class CloudIsleVortexAnimation final : public platform::Component {
 public:
  CloudIsleVortexAnimation() : platform::Component(platform::Ticks::None) {}
  float duration = 2.0f;
  void DOPlay() { m_playing = true; }
  void DORestart() { m_playing = true; }
  void DOPause() { m_playing = false; }
  bool IsPlaying() const { return m_playing; }

 private:
  bool m_playing = false;
};

// The camp object through which the cloud isle is played: the locked beacon with its dragon-power
// bar until the camp's power reaches the threshold, then the active lock's item as a dead-looking
// silhouette in the lock slot, one torch lit per unlocked lock, the drag of the right item onto the
// beacon and its release (turn-in), the rewards shown until a tap collects them, a countdown to the
// next day, and the vortex of a finished day. All state lives in the manager.
class CloudIsleBeacon final : public FeatureBeacon, public CloudIsleBeaconPlace {
 public:
  enum class CloudIsleBeaconState : std::int32_t {
    Locked = 0,
    Silhouette = 1,
    SilhouetteValidItem = 2,
    SilhouetteInvalidItem = 3,
    SilhouetteUnlocking = 4,
    RewardAvailable = 5,
    DayCompleteCanReset = 6,
    DayCompleteCannotReset = 7,
  };

  struct CloudIsleReward {
    platform::Handle<platform::GameObject> Container;
    platform::Handle<platform::SpriteRenderer> ItemIcon;
    platform::Handle<platform::GameObject> LootOrbIcon;
  };

  static constexpr const char* k_templateName = "CloudIsle_Beacon";
  static constexpr const char* k_unlockDialogTemplate = "Canvas-CloudIsle_Beacon_Unlock";
  static constexpr const char* k_countdownMeterTemplate = "NGUI_InWorld_ProgressMeter_AlarmBonus";
  static constexpr const char* k_tapToUnlockMeterTemplate = "NGUI_InWorld_ProgressMeter_DragonPowerUnlock";
  static constexpr float k_itemSilhouetteMaxHeight = 1.6f;
  static constexpr double k_secondsInCloudIsleDay = 86400.0;
  static constexpr float k_rewardIconLargestSide = 0.44f;
  static constexpr platform::Vector3 k_iconOffsetFromLootOrb{0.0022f, 0.16f, 0.0f};
  static constexpr std::int32_t k_silhouetteDeadLevel = 7;
  static constexpr int k_silhouetteSortingOrder = -2;
  static constexpr float k_revealSeconds = 1.5f;
  static constexpr float k_tapToUnlockMeterDrop = 0.35f;

  static const CloudIsleBeaconServices& Services();
  // The default of the services' manager: the running game's (none until the game installs it).
  static void InstallGameManager(std::function<CloudIsleManager*()> lookup);
  static const char* StateName(CloudIsleBeaconState state);

  CloudIsleBeacon() : FeatureBeacon(platform::Ticks::LateUpdate) {}

  // Set on the template; every one may be absent.
  platform::Handle<StateSwitch> BeaconImageSwitch;
  platform::Handle<StateSwitch> ActiveStateSwitch;
  platform::Handle<StateSwitch> ValidHoverStateSwitch;
  platform::Handle<platform::GameObject> TapArrowContainer;
  platform::Handle<platform::GameObject> ValidHoverContainer;
  platform::Handle<platform::GameObject> Island;
  platform::Handle<platform::GameObject> ActiveItemObjectParent;
  std::vector<platform::Handle<CloudIsleBeacon_Torch>> Torches;
  std::vector<CloudIsleReward> Rewards;
  platform::Handle<platform::GameObject> TimerAnchorBeacon;
  platform::Handle<platform::GameObject> TimerAnchorVortex;
  platform::Handle<platform::GameObject> CloudContainer;
  platform::Handle<platform::GameObject> CloudDisappearVFX;
  platform::Handle<platform::GameObject> CloudDisappearFinalRewardVFX;
  platform::Handle<platform::Animation> CloudAppearAnimation;
  platform::Handle<CloudIsleVortexAnimation> VortexAnimation;

  // --- FeatureBeacon
  void SetData(const FeatureBeaconExperiment& data) override;
  bool IsFeatureUnlocked() override;
  std::int32_t FeatureDPThreshold() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;
  void OnUnlockAnimationCompleted() override;

  void SetState(CloudIsleBeaconState state);
  void SetInitialState();
  void RenderTapToUnlock();
  void RenderTorches();
  void RenderRewards();
  void HideRewards();
  void RevealRewards();
  std::optional<std::string> GetRequiredLockItem() const;
  // The finger is over the beacon: not over engine UI, and its world point hits a collider of the
  // beacon's own object.
  bool IsCursorColliding() const;

  // The manager took the valid item: it leaves the mover's pull and the board.
  void ConsumeTurnedIn();
  // The lock slot's world position; none without a slot.
  std::optional<platform::Vector3> LockPosition() const override;
  DrawnObject* BoardObject() const override;

  CloudIsleBeaconState State() const { return _state; }
  DrawnObject* ValidHoverObject() const { return _validHoverObject.Get(); }
  DrawnObject* Silhouette() const { return _silhouette.Get(); }
  Component_ProgressMeter* CountdownMeter() const { return _countdownMeter.Get(); }
  platform::GameObject* TapToUnlockMeterObject() const { return _tapToUnlockMeterObject.Get(); }
  platform::GameObject* TapArrow() const { return _tapArrow.Get(); }
  platform::GameObject* RewardPopupObject() const { return _rewardPopupObject.Get(); }
  platform::GameObject* ValidHoverEffect() const { return _validHoverEffect.Get(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  CloudIsleManager* Manager() const;
  void OnLocksGenerated();
  void LoadSilhouette();
  void RemoveSilhouette();
  void RemoveValidHoverEffect();
  void AttachCountdownMeter();
  void ReanchorCountdownMeter();
  void CountdownTick();
  void Funnel(const std::string& type, const std::string& item = {});
  void Queue(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode);
  void PlaceRewardIcon(std::size_t slot);
  platform::Routine CountdownRoutine();
  platform::Routine RevealAfterEffect();
  platform::Routine VortexThenCannotReset(float seconds);

  CloudIsleBeaconState _state = CloudIsleBeaconState::Locked;
  bool _stateApplied = false;
  platform::Handle<DrawnObject> _validHoverObject;
  platform::Handle<DrawnObject> _invalidHoverObject;
  platform::Handle<Component_ProgressMeter> _countdownMeter;
  platform::Handle<platform::GameObject> _countdownAnchor;
  platform::Handle<Component_NGUI_DragonPowerUnlockMeter> _tapToUnlockMeter;
  platform::Handle<platform::GameObject> _tapToUnlockMeterObject;
  platform::Handle<DrawnObject> _silhouette;
  platform::Handle<platform::GameObject> _validHoverEffect;
  platform::Handle<platform::GameObject> _tapArrow;
  platform::Handle<Component_NGUI_DailyQuest_Progress> _rewardPopup;
  platform::Handle<platform::GameObject> _rewardPopupObject;
  platform::RoutineHandle _countdownRoutine;
  platform::RoutineHandle _revealRoutine;
  platform::RoutineHandle _vortexRoutine;
  std::function<void()> _unsubscribe;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  bool _started = false;
};

// The beacon's board template (the drawn object, its hit box, the lock slot, three torches, three
// reward slots, the looks and effects) and the in-world templates it places: the tap-to-unlock
// meter and the reward popup.
void RegisterCloudIsleBeaconTemplates(platform::Engine& engine);

}  // namespace ashvale
