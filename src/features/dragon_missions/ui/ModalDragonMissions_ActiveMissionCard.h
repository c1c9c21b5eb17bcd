#pragma once

#include <functional>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonMissionsManager;
class SaveData_DragonMissionInstance;
class StateSwitch;

// A small card of one running mission (or an empty place): its name and timer with the skip price
// while it runs, the claim button once it is ready. The running instance is found again by its mission
// each time, so a claim or skip elsewhere never leaves the card holding a stale one.
class ModalDragonMissions_ActiveMissionCard final : public platform::Component {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  enum class State { Empty = 0, Active = 1, Ready = 2 };
  using InstanceAction = std::function<void(SaveData_DragonMissionInstance*)>;
  static constexpr const char* k_templateName = "ModalDragonMissions_ActiveMissionCard";

  ModalDragonMissions_ActiveMissionCard() : platform::Component(platform::Ticks::Update) {}

  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);
  static const char* StateName(State state);

  platform::Handle<platform::TextLabel> MissionNameActive, MissionNameReady;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::TextLabel> TimerLabel, SkipButtonCostLabel;
  platform::Handle<platform::GameObject> TapArrow;

  void Init(const SaveData_DragonMissionInstance* instance, InstanceAction onClaim, InstanceAction onSkip);
  void Render();
  void RenderTapArrow();
  void BT_OnClaimMissionTapped();
  void BT_OnTapPayToSkip();

  State CurrentState() const { return _state; }
  // The running instance shown; none when empty or gone.
  SaveData_DragonMissionInstance* Mission() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static DragonMissionsManager* Manager();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  std::string MissionName() const;
  std::string SkipText(const SaveData_DragonMissionInstance& instance) const;

  std::string _missionId;  // a mission runs once at a time
  InstanceAction _onClaim;
  InstanceAction _onSkip;
  State _state = State::Empty;
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
