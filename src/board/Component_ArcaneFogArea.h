#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/BaseFogArea.h"
#include "board/BoardServices.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class TextLabel;
}  // namespace platform


namespace ashvale {

class StateAnimation;

// The arcane fog of the realm level: its goal asks for an arcane level. The indicator's state
// animation shows "Locked" or "Unlocked"; a tap on a locked area shows "Tooltip" for 5 s of real time
// (a tap on any other arcane area closes it), a tap on an unlocked one opens the unlock dialog, whose
// end plays "LockAnimation"; the end of that animation starts the clearing. The area shows only next
// to open land that is not decoration.
class Component_ArcaneFogArea : public BaseFogArea {
 public:
  static constexpr double k_tooltipHideDelay = 5.0;
  static constexpr const char* k_stateLocked = "Locked";
  static constexpr const char* k_stateUnlocked = "Unlocked";
  static constexpr const char* k_stateTooltip = "Tooltip";
  static constexpr const char* k_stateLockAnimation = "LockAnimation";
  static constexpr const char* k_tipRelicFog = "Arcadia_RelicFog";

  // Told the group when an arcane area's unlock dialog has finished (the realm's shop listens).
  static std::vector<std::function<void(FogGroupID)>>& OnFogUnlocked();

  // Template fields.
  platform::Handle<StateAnimation> _stateAnimation;
  platform::Handle<platform::TextLabel> _requiredLevelText;

  bool Init(FogGroupID group, FogMap& map) override;
  void DisableFogAreaVisibility() override;
  void EnableFogAreaVisibility() override;
  void GoalComplete() override;
  void Tapped() override;
  void UpdateVisualState() override;
  void Unfog() override;
  void DEBUG_UnfogInstantly() override;
  bool IsUnfoggedAndNonNull(std::int32_t x, std::int32_t y) const override;
  std::string GetFogClearParticlePrefabName() const override { return "ParticleRoot_FogCleared_ArcaneFog"; }
  bool IsArcaneFogArea() const override { return true; }

  // Called by the end of the state "LockAnimation".
  void LockAnimationEndCallback();
  // The unlock dialog's finish.
  void UnlockStep();

  std::string CurrentState() const;
  bool TooltipRoutineRunning() const { return m_tooltipRoutine.IsRunning(); }
  // The text the required-level label shows.
  const std::string& RequiredLevelText() const { return m_requiredLevelText; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Subscribe();
  bool m_subscribed = false;

 private:
  bool GoalIsComplete() const;
  void Play(const char* state);
  void StartTooltipRoutine();
  void StopTooltipRoutine();
  platform::Routine HideTooltipAfterDelay();
  void OnArcaneFogTapped(BoardSystemEvent event);
  BoardSystemEventListener Listener();

  platform::RoutineHandle m_tooltipRoutine;
  std::string m_requiredLevelText;
};

}  // namespace ashvale
