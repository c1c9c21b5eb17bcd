#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonMissionsManager;
class StateSwitch;
struct DragonMission;
class SaveData_DragonMissionProgression;

// One segment of the mastery meter: a scroll filled towards the next mastery level.
class ModalDragonMissions_MasteryMeterScroll final : public platform::Component {
 public:
  enum class ScrollState { Complete = 0, InProgress = 1 };
  static constexpr const char* k_templateName = "ModalDragonMissions_MasteryMeterScroll";

  ModalDragonMissions_MasteryMeterScroll() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);
  static const char* StateName(ScrollState state);

  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::Image> ScrollProgress;
  platform::Handle<platform::GameObject> LeftNub, RightNub, DooberTarget;

  void RenderState(ScrollState state);
  ScrollState State() const { return _state; }
  // Sets the fill only while in progress.
  void SetProgress(float fill);
  float GetProgress() const;
  void SetLeftNubActive(bool on);
  void SetRightNubActive(bool on);

 private:
  ScrollState _state = ScrollState::InProgress;
};

// The progress of one mission through its mastery levels: one scroll per level to reach, or, once
// the mission is mastered, one slider towards the repeatable reward. The mission card and the
// mission complete screen instantiate its template; the missions come from the entry services'
// manager.
class ModalDragonMissions_MasteryMeter final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "ModalDragonMissions_MasteryMeter";
  static constexpr int k_templateScrolls = 4;
  static constexpr float k_scrollFillSeconds = 0.5f;

  ModalDragonMissions_MasteryMeter() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);

  std::vector<platform::Handle<ModalDragonMissions_MasteryMeterScroll>> ProgressScrolls;
  platform::Handle<platform::Slider> ProgressBar;
  platform::Handle<StateSwitch> MasteredStateSwitch;

  void Init(const DragonMission* mission);
  void SetProgress(std::int32_t points);
  void TweenProgress(std::int32_t points, float durationSeconds);
  // Where flying icons land: the first scroll in progress, else the last scroll.
  platform::GameObject* GetActiveProgressScrollDooberTarget() const;

  const std::vector<std::int32_t>& Tiers() const { return _tiers; }
  bool HasMastered() const { return _hasMastered; }

 private:
  struct Progress {
    std::int32_t reached = 0;
    float fill = 0.0f;
  };
  // The tiers reached by p and the fill towards the next one.
  Progress ProgressOf(std::int32_t points, std::int32_t reached) const;
  float SliderTarget(std::int32_t points) const;
  ModalDragonMissions_MasteryMeterScroll* Scroll(std::size_t index) const;

  std::vector<std::int32_t> _tiers;
  const DragonMission* _mission = nullptr;
  SaveData_DragonMissionProgression* _progressionData = nullptr;
  bool _hasMastered = false;
};

// The count of mastery badges the player has earned; renders when made and at every badge earned.
class DragonMissions_MasteryBadgesWidget final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "DragonMissions_MasteryBadgesWidget";

  DragonMissions_MasteryBadgesWidget() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> OwnedAmountLabel;

  void Render();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBadgeEarned(SystemEventManager<SystemEventType>::SystemEvent event);
  // The bus it joined when made.
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
