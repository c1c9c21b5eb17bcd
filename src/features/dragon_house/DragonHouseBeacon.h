#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/FeatureBeacon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class UILabel;
}

namespace ashvale {

class Component_ProgressMeter;
class StateSwitch;

// The dragon house's camp beacon. Locked it shows the dragon power needed and its tap opens the
// unlock dialog; unlocked it carries a mood-point meter and a notice board (mayhem running, house
// to clean, or the wait for the next dust bunnies, refreshed once a second) and its tap opens the
// house's entry dialog. Unlocking needs the saved unlock as well as the dragon power; the unlock
// celebration records it.
class DragonHouseBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "DragonHome_Beacon";
  static constexpr const char* k_unlockTemplate = "Canvas-DragonHouse_Beacon_Unlock";
  static constexpr const char* k_moodPointsBar = "NGUI_InWorld_ProgressMeter_MoodPoints";
  static constexpr float k_moodPointsBarDisplacement = -2.0f;

  enum class NotificationState : std::int32_t { None = 0, WaitingForBunnies = 1, TimeToClean = 2, MayhemActive = 3 };
  static const char* NotificationStateName(NotificationState state);

  DragonHouseBeacon();

  platform::Handle<StateSwitch> NotificationStates;
  platform::Handle<platform::UILabel> TextTimeRemaining;

  // The beacon's scene object while one stands in the camp (the dust trails aim at it too).
  static platform::GameObject* BeaconInstance();

  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  std::string UnlockString() override;
  void OnUnlock() override;
  void ShowLocked() override;
  void ShowUnlocked() override;
  void OnTap() override;

  void UpdateNotificationState();
  void UpdateTimeRemaining(std::int64_t secondsRemaining);
  void SetNotificationState(NotificationState state);
  platform::Routine ScheduleDustPip();

  NotificationState CurrentNotificationState() const { return _notificationState; }
  Component_ProgressMeter* MoodPointMeter() const { return _moodPointMeter.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RemoveMoodPointMeter();

  NotificationState _notificationState = NotificationState::None;
  platform::Handle<Component_ProgressMeter> _moodPointMeter;
  double _lastUpdateTime = 0.0;
  platform::RoutineHandle _dustPip;
};

// The house's dragon-power unlock dialog: its close button sends the house funnel's cancel.
class Modal_DH_UnlockDPFeature final : public Modal_UnlockDPFeature {
 public:
  void OnCloseButtonTap();
};

// "DragonHome_Beacon" (the drawn object, a hit box, the locked and unlocked looks, the notice board
// and its time) and "Canvas-DragonHouse_Beacon_Unlock".
void RegisterDragonHouseBeaconTemplates(platform::Engine& engine);

}  // namespace ashvale
