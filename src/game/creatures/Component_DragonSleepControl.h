#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_MonsterHome;
class Monster;

// The manual sleep control floating above the focused home when the application switch of waking
// sleepers by hand is on: a wake button (every sleeper of the home comes out) and a send-to-sleep
// button (every dragon of the level that is not asleep goes to bed). The buttons' enabled states
// follow the home each frame; the panel goes when its home goes.
class Component_DragonSleepControl : public platform::Component {
 public:
  static constexpr platform::Vector3 SCALE{1.0f / 240.0f, 1.0f / 240.0f, 1.0f};
  static constexpr const char* k_templateName = "NGUI_DragonSleepControl";

  platform::Vector3 PositionOffset{0.0f, 0.6f, -1.0f};

  Component_DragonSleepControl() : platform::Component(platform::Ticks::Update) {}

  void AttachTo(Component_MonsterHome& home);
  Component_MonsterHome* Target() const { return _target.Get(); }
  bool WakeEnabled() const { return m_wakeEnabled; }
  bool ForceSleepingEnabled() const { return m_forceSleepingEnabled; }

  void OnWake();
  void OnForceSleeping();
  // Every dragon of the level not asleep (relaxing dragons count).
  static std::vector<Monster*> GetNonSleepers();
  void UpdatePosition();
  void UpdateEnabledState();

 protected:
  void Update() override;

 private:
  platform::Handle<Component_MonsterHome> _target;
  bool m_wakeEnabled = false;
  bool m_forceSleepingEnabled = false;
};

}  // namespace ashvale
