#pragma once

#include "core/Singleton.h"

namespace ashvale {

// The world-map HUD as far as the map itself needs it: its presence (the map finishes its set-up in
// the first frame in which the HUD exists) and the arrow on its camp button.
class WorldMap_UIEventHandler final : public Singleton<WorldMap_UIEventHandler> {
 public:
  WorldMap_UIEventHandler() : Singleton(platform::Ticks::None) {}

  bool CampButtonArrowActive() const { return m_campButtonArrow; }
  void SetCampButtonArrowActive(bool active) { m_campButtonArrow = active; }

 private:
  bool m_campButtonArrow = false;
};

}  // namespace ashvale
