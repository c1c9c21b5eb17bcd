#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "features/beacons/FeatureBeacon.h"
#include "features/royal_pass/beacon/SeasonBeaconCamp.h"
#include "net/SystemEventManager.h"
#include "core/SystemEventType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;
struct BeaconMission;

// The season beacon's tooltip states.
enum class ToolTipState : std::int32_t {
  NotStarted = 0,
  SingleTask = 1,
  DoubleTask = 2,
  FirstCompleted = 3,
  SecondCompleted = 4,
  Completed = 5,
  ReadyToUpgrade = 6,
};

// The floating tip above the season beacon: the current season mission's task (both tasks of a
// two-task mission in turn, switched every 5 s), the waiting reward or the upgrade, with a badge of
// what the camp holds towards the task.
class SeasonBeaconToolTip final : public platform::Component {
 public:
  SeasonBeaconToolTip() : platform::Component(platform::Ticks::None) {}

  platform::Handle<StateSwitch> _notification;
  platform::Handle<platform::TextLabel> _notificationText;
  platform::Handle<platform::Image> _icon;
  platform::Handle<platform::Image> _item;
  platform::Handle<platform::GameObject> _vavu;
  platform::Handle<platform::GameObject> _requestReadyFx;
  platform::Handle<platform::GameObject> _glow;
  platform::Handle<platform::GameObject> _specialRequestIcon;
  // The beacon's board object, whose board the task's counts are read on.
  platform::Handle<DrawnObject> _beaconObject;

  // The state of a mission (none: NotStarted is kept) and whether the beacon can upgrade.
  static ToolTipState StateOf(const BeaconMission* mission, bool readyToUpgrade, ToolTipState current);

  void Initialize(bool active);
  void StopSwitchRoutine();
  void Hide();
  ToolTipState State() const { return _state; }
  std::int32_t CurrentTaskIndex() const { return _currentTaskIndex; }
  // The action icon's index (0 give, 1 tap, 2 merge, 3 create, 4 harvest, 5 upgrade; -1 none).
  std::int32_t IconIndex() const { return m_iconIndex; }
  // The picture shown of the target (empty when none).
  const std::string& ItemPicture() const { return m_itemPicture; }

 protected:
  void OnDestroy() override { StopSwitchRoutine(); }

 private:
  bool EvaluateState();
  void Switch();
  void SetView();
  void SetNotification();
  void ShowTask();
  platform::Routine SwitchRoutine();

  ToolTipState _state = ToolTipState::NotStarted;
  std::int32_t _currentTaskIndex = 0;
  platform::RoutineHandle _switchRoutine;
  std::int32_t m_iconIndex = -1;
  std::string m_itemPicture;
};

// The card over the camp while the season beacon levels up: the reward of the level just left.
class SeasonBeaconUpgradeBonus final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "UI_SeasonBeacon_UpgradeBonus";
  SeasonBeaconUpgradeBonus() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::Image> _visual;
  platform::Handle<platform::TextLabel> _label;
  // The reward's picture, and its display name when it is an object definition.
  void Initialize(const std::string& rewardName);
};

// The season beacon in the camp: its two-part tutorial, what a tap opens (the mission screen in the
// season beacon's test, else the royal pass), and the tooltip above it.
class SeasonBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "RoyalPass_Beacon";
  static constexpr const char* k_unlockTemplate = "Canvas-RoyalPass_Beacon_Unlock";

  SeasonBeacon() : FeatureBeacon(platform::Ticks::None) {}

  platform::Handle<SeasonBeaconToolTip> _toolTip;
  platform::Handle<platform::GameObject> _tapArrow;
  platform::Handle<platform::GameObject> _activityVfx;
  // The bonus card of a level-up celebration (none otherwise).
  platform::Handle<SeasonBeaconUpgradeBonus> _upgradeBonus;

  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;
  void OnUpgradeStart() override;
  void OnUpgradeEnd() override;

  void FocusToBeacon();
  void SetTapArrow(bool shown);
  void ShowMissionsPopup();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  platform::Routine IntroductionRoutine();
  platform::Routine UpgradeTutorialRoutine();
  void OnDragonPowerIncreaseEvent(SystemEventManager<SystemEventType>::SystemEvent event);
  void OnDragonPowerIncrease();
  void OnMissionProgress(FeatureBeaconType type, bool completed);
  void StartUpgradeTutorial(std::int32_t offset);
  void Funnel(const std::string& step);

  bool m_subscribed = false;
  platform::RoutineHandle m_upgradeTutorial;
};

}  // namespace ashvale
