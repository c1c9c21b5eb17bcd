#pragma once

#include <cstdint>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

enum class NeighborHealStateID : std::int32_t {
  NotStarted = 0,
  CountDownBeforeVFX = 1,
  PlayVFX = 2,
  CountDownToHeal = 3,
  Done = 4,
};

// A board object that heals the four cells around it: once its own land is healthy it waits 10 s
// (or until tapped), pulses, and 0.75 s later heals its four edge neighbours completely and dies.
class Component_NeighborHealer : public platform::Component {
 public:
  static constexpr float k_delayBeforeVFX = 10.0f;
  static constexpr float k_delayBeforeHeal = 0.75f;
  static constexpr const char* k_pulseEffect = "ParticleRoot_NeighborHealPulse";

  Component_NeighborHealer() : Component(platform::Ticks::Update) {}

  // Objects of the definition are healers: their call when a neighbouring cell lives again is the
  // healer's ("NeighborHealerActivate").
  static bool IsHealerDefinition(const MatchObjectDefinition& definition);

  // Starts the countdown once the healer's own land is healthy.
  void Init();
  // The player tapped the healer: the pulse plays at once.
  void Tapped();
  // A neighbouring cell was healed: a one-cell healer on dead land heals its own cell.
  void NeighborWasHealed();
  // The healer's own object is not on dead land.
  bool IsSelfHealed() const;

  NeighborHealStateID State() const { return m_state; }
  float DelayLeft() const { return m_delayTimer.TimeLeft(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool m_initialised = false;
  platform::Handle<DrawnObject> m_drawnObject;
  NeighborHealStateID m_state = NeighborHealStateID::NotStarted;
  Timer m_delayTimer{k_delayBeforeVFX};
};

}  // namespace ashvale
