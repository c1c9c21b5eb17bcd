#pragma once

#include <cstdint>
#include <string>

#include "features/beacons/FeatureBeacon.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;

// The tower's beacon in the camp: locked until the tower unlocks, then it shows whether a free play
// or enough tokens wait (checked once a second of game time) and opens the entry dialog when
// tapped. A locked beacon's tap explains the dragon power it needs.
class TreasureTowerBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_Beacon";
  static constexpr const char* kUnlockDialog = "Canvas-TreasureTower_Beacon_Unlock";
  static constexpr const char* kBeaconName = "treasure_tower_beacon";
  enum class NotificationState : std::int32_t { None = 0, WaitingForFreePlay = 1, HasCurrency = 2, HasFreePlay = 3 };

  TreasureTowerBeacon() : FeatureBeacon(platform::Ticks::Update) {}

  TreasureTowerUI UI;
  platform::Handle<StateSwitch> NotificationStates;

  void SetData(const FeatureBeaconExperiment& data) override;
  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  void ShowLocked() override;
  void ShowUnlocked() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;
  void OnUnlockAnimationCompleted() override;

  void UpdateNotificationState();
  void SetNotificationState(NotificationState state);
  static const char* NotificationStateName(NotificationState state);

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 protected:
  void Update() override;

 private:
  TreasureTowerManager* Manager() const { return UI.manager ? UI.manager() : nullptr; }
  platform::Routine DelayedFTUE();
  double _lastUpdateTime = -1.0;
};

}  // namespace ashvale
