#pragma once

#include <cstdint>
#include <string>

#include "features/daily/DailyStreakManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class BoxCollider2D;
class Engine;
}  // namespace platform

namespace ashvale {

class Component_NGUI_DragonPowerUnlockMeter;
class Component_ProgressMeterRider;
class Component_UGUI_DrawnObjectIcon;
class DrawnObject;
class IProgressMeter;
class StateSwitch;

// The reward on the streak's plinth, sized into its box and centred on its place.
class DailyStreakPlinthItem final : public platform::Component {
 public:
  DailyStreakPlinthItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::BoxCollider2D> RewardSizingCollider;
  platform::Handle<Component_UGUI_DrawnObjectIcon> ItemIcon;

  void SetRewardObject(const std::string& prefabName);
  void SizeAndPositionRewardItem(DrawnObject* object);
};

// The streak's plinth in the camp: its look by state ("Unlocked", "ReadyToCollect", "Locked"), the
// next day's reward, a timer bar with the time left, the flame of the progression and, while locked,
// the dragon-power bar. It follows the manager's events and ticks once a second in timed states.
class DailyStreakPlinth final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "DailyStreakPlinth_Root";
  static constexpr const char* kTimerMeter = "NGUI_InWorld_ProgressMeter_AlarmBonus";
  static constexpr const char* kUnlockMeter = "NGUI_InWorld_ProgressMeter_DragonPowerUnlock";
  static constexpr float kTimerMeterOffset = -1.75f;

  DailyStreakPlinth() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<ashvale::StateSwitch> VisualStateSwitch;
  platform::Handle<platform::GameObject> MeterAnchor;
  platform::Handle<platform::GameObject> RewardContainer;
  platform::Handle<DailyStreakPlinthItem> RewardItem;
  platform::Handle<platform::GameObject> FlameAnchor;

  void UpdateState();
  void Render();
  void RenderStateSwitch();
  void RenderLockedStatus();
  void RenderReward();
  void RenderExpirationTimer();
  void RenderFlames();
  void OnDailyStreakEvent();
  void OnDragonPowerChanged();
  void OnTick();
  bool HasStateEndTimeExpired() const;

  DailyStreakManager::State CurrentState() const { return _state; }
  // The timer bar's label (empty without one).
  std::string TimerLabel() const;
  const std::string& RewardPrefab() const { return _rewardPrefab; }
  const std::string& FlamePrefab() const { return _flamePrefab; }

  // The plinth's board object with its parts.
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void UnSubscribe();
  void AddUnlockProgressPopup();

  IProgressMeter* _timerMeter = nullptr;
  platform::Handle<platform::GameObject> _timerMeterGO;
  platform::Handle<Component_ProgressMeterRider> _timerRider;
  platform::Handle<Component_NGUI_DragonPowerUnlockMeter> _dpUnlockProgressBar;
  platform::Handle<platform::GameObject> _dpUnlockProgressBarGO;
  DailyStreakManager::State _state = DailyStreakManager::State::Disabled;
  std::int64_t _stateEndTime = 0;
  bool _ticking = false;
  double _nextTick = 0.0;
  std::string _rewardPrefab;
  std::string _flamePrefab;
  platform::Handle<platform::GameObject> _flameInstance;
  bool _started = false;
  int m_stateListener = 0;
  int m_unlockListener = 0;
  int m_powerListener = 0;
};

}  // namespace ashvale
