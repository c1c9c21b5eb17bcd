#pragma once

#include "game/IGameObjectInputListener.h"
#include "platform/engine/Component.h"

namespace ashvale {

// A tappable spot on the map that opens the gem shop, shown once the player has earned enough stars
// in levels (camp stars do not count).
class Worldv2_PremiumShortcut final : public platform::Component, public IGameObjectInputListener {
 public:
  static constexpr int k_LEVEL_STARS_TO_UNLOCK = 30;

  Worldv2_PremiumShortcut() : platform::Component(platform::Ticks::None) {}

  void On_GameObject_Tapped() override { Event_Tapped(); }
  // The tabbed shop's gem tab when it is enabled, else the gem-shop dialog.
  void Event_Tapped();

 protected:
  void Awake() override;
};

}  // namespace ashvale
