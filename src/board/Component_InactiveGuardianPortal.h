#pragma once

#include <cstdint>
#include <string>

#include "board/BoardServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

class DrawnObject;

enum class InactiveGuardianPortalState : std::int32_t { TooltipActive = 0, TooltipInactive = 1 };

// An inactive guardian portal: a board object that shows the egg it will hatch and, when tapped, a
// tooltip for 5 s of real time. Any portal's tap closes an open tooltip (its own included); a tap on
// a portal whose tooltip is closed opens it. Taps arrive as the system event
// OnInactiveGuardianPortalTapped with the tapped portal's GUID, heard while the component is enabled.
class Component_InactiveGuardianPortal : public platform::Component {
 public:
  static constexpr int EGG_SORT_ORDER = -1;
  static constexpr double k_tooltipSeconds = 5.0;
  static constexpr float k_eggAnchorDepth = -10.0f;

  Component_InactiveGuardianPortal() : Component(platform::Ticks::None) {}

  // Template fields.
  platform::Handle<DrawnObject> ownerObject;
  platform::Handle<platform::GameObject> tooltipContainer;
  std::string tooltipPrefabName;
  platform::Handle<platform::GameObject> eggContainerTransform;
  std::string eggPrefabName;

  InactiveGuardianPortalState State() const { return _currentState; }
  bool TooltipRoutineRunning() const { return _waitAndCloseCoroutine.IsRunning(); }
  // The egg icon and the tooltip made at set-up (none when their templates could not be made).
  DrawnObject* EggIcon() const { return m_eggIcon.Get(); }
  platform::GameObject* Tooltip() const { return m_tooltip.Get(); }

  void OnInactiveGuardianPortalTapped(BoardSystemEvent event);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowTooltip(bool shown);
  platform::Routine WaitAndClose();
  void SetUpEggIcon();
  BoardSystemEventListener Listener();

  platform::RoutineHandle _waitAndCloseCoroutine;
  InactiveGuardianPortalState _currentState = InactiveGuardianPortalState::TooltipInactive;
  platform::Handle<DrawnObject> m_eggIcon;
  platform::Handle<platform::GameObject> m_tooltip;
};

}  // namespace ashvale
