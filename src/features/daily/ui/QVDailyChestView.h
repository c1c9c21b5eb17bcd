#pragma once

#include <limits>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DragonPowerUnlockMeter;
class Component_ProgressMeterRider;
class IProgressMeter;

// The daily chest's plinth in the camp: the chest while it is ready, large flames and sky rays once
// the camp has the dragon power, small flames otherwise, a countdown meter with the next chest's
// number once unlocked, and the dragon-power unlock meter before.
class QVDailyChestView final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "DailyChestPlinth";
  static constexpr const char* kCountdownMeter = "NGUI_InWorld_ProgressMeter_AlarmBonus";
  static constexpr const char* kUnlockMeter = "NGUI_InWorld_ProgressMeter_DragonPowerUnlock";
  static constexpr float kMeterOffset = -1.9f;

  QVDailyChestView() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> Chest;
  platform::Handle<platform::GameObject> LeftFlameLarge;
  platform::Handle<platform::GameObject> RightFlameLarge;
  platform::Handle<platform::GameObject> LeftFlameSmall;
  platform::Handle<platform::GameObject> RightFlameSmall;
  platform::Handle<platform::GameObject> SkyRays;

  // The countdown meter's label of a chest: the collect text with the chest's number when ready,
  // else the time left before it is.
  static std::string MeterLabel(double secondsUntilReady, int nextChestNumber);

  // The plinth's board object: its drawn object, a hit box and the parts the view switches.
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateCountdownMeter();

  platform::Handle<Component_ProgressMeterRider> progressMeterRider;
  IProgressMeter* meter = nullptr;
  float _nextMeterUpdateTime = 0.0f;
  bool _wasUnlocked = false;
  platform::Handle<Component_NGUI_DragonPowerUnlockMeter> _dpUnlockProgressBar;
};

}  // namespace ashvale
