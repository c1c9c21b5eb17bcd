#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board/BaseFogArea.h"
#include "board/BoardServices.h"
#include "platform/engine/Object.h"

namespace ashvale {

class StateAnimation;

class MatchObjectDefinition;

// The relic fog of the realm level, in the board's relic fog map: its goal is met when its relic is
// discovered, and its indicator shows that relic in a frame with the look of the relic's rarity. While
// arcane fog covers any of its cells it is HIDDEN (its fog objects there switched off, the arcane
// fog shows instead); otherwise LOCKED or UNLOCKED by its goal. A tap on an unlocked area opens the
// unlock dialog, whose end plays "LockAnimation"; the end of that animation starts the clearing.
class Component_RelicFogArea : public BaseFogArea {
 public:
  enum class RelicFogState : std::int32_t { LOCKED = 0, UNLOCKED = 1, HIDDEN = 2, UNLOCKING_ANIMATE = 3 };

  static constexpr const char* k_stateLocked = "Locked";
  static constexpr const char* k_stateUnlocked = "Unlocked";
  static constexpr const char* k_stateHidden = "Hidden";
  static constexpr const char* k_stateLockAnimation = "LockAnimation";

  // Template fields.
  platform::Handle<StateAnimation> _stateAnimation;
  platform::Handle<StateAnimation> _fogUIStateAnimation;
  platform::Handle<platform::GameObject> _requiredRelicObject;
  platform::Handle<platform::GameObject> _outerObject;

  bool Init(FogGroupID group, FogMap& map) override;
  void DisableFogAreaVisibility() override {}
  void EnableFogAreaVisibility() override {}
  void GoalComplete() override;
  void Tapped() override;
  void UpdateVisualState() override;
  void Unfog() override;
  void DEBUG_UnfogInstantly() override;
  std::string GetFogClearParticlePrefabName() const override { return "ParticleRoot_FogCleared_RelicFog"; }
  bool IsRelicFogArea() const override { return true; }

  // Called by the end of the state "LockAnimation".
  void LockAnimationEndCallback();
  // The unlock dialog's finish.
  void UnlockStep();

  RelicFogState GetState() const { return _relicFogState; }
  const std::shared_ptr<const MatchObjectDefinition>& RelicDefinition() const { return _relicObjectDefinition; }
  // Some fog object of the area stands on a cell fogged in the ordinary fog map.
  bool IsUnderArcaneFog() const;
  std::string CurrentState() const;
  // The scale that fits a relic picture of w x h into a frame of W x H.
  static float RelicPictureScale(float w, float h, float frameW, float frameH);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Subscribe();
  bool m_subscribed = false;

 private:
  bool GoalIsComplete() const;
  void Play(const char* state);
  void FitRelicPicture();
  void OnArcaneFogUnlocked(BoardSystemEvent event);
  void OnRelicFogTapped(BoardSystemEvent event);

  RelicFogState _relicFogState = RelicFogState::LOCKED;
  std::shared_ptr<const MatchObjectDefinition> _relicObjectDefinition;
};

}  // namespace ashvale
