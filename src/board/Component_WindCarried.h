#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// Carries a board object across the level with the wind: it starts just left of the visible screen,
// drifts right at m_speed while the object is idle and the simulation runs, and is removed once it is
// well past the right edge of the board (also while held).
class Component_WindCarried final : public platform::Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = Component_WindCarried;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<Component_WindCarried>(); }
  static constexpr platform::Vector2 k_WindDirection{1.0f, 0.0f};
  static constexpr float k_killWhenThisFarPastBoardRatio = 0.35f;

  Component_WindCarried() : Component(platform::Ticks::Update) {}

  // World units per second.
  float m_speed = 0.0f;
  void Init(float speed) { m_speed = speed; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Handle<DrawnObject> m_drawnObject;
};

}  // namespace ashvale
