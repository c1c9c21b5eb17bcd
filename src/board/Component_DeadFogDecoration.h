#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// The decoration that dragon-house fog shows on decor tiles: hidden when made; shown at once by the
// fog, and when its cell appears after the fog cleared, it plays its effect after a delay and hides.
class Component_DeadFogDecoration : public platform::Component {
 public:
  Component_DeadFogDecoration() : Component(platform::Ticks::None) {}

  // Template fields.
  float DelaySeconds = 0.3f;
  std::string FxPrefabName = "ParticleRoot_FogCleared_DH_Decor";

  // Every child scene object on or off.
  void Show(bool shown);
  // The effect routine, started by the cell's appear animation.
  platform::RoutineHandle PlayEffect();

 protected:
  void Start() override { Show(false); }

 private:
  platform::Routine EffectRoutine();
};

}  // namespace ashvale
