#pragma once

#include "game/IGameObjectInputListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class LevelDataManager;

// A tappable spot on the map that opens the gem shop, shown once the player has earned enough stars
// in levels (camp stars do not count). It shows the large gem pack.
class Worldv2_PremiumShortcut final : public platform::Component, public IGameObjectInputListener {
 public:
  static constexpr int k_LEVEL_STARS_TO_UNLOCK = 30;
  static constexpr const char* k_iconTemplate = "PremiumPack_Large";

  platform::Handle<Component_NGUI_DrawnObjectIcon> m_mainIcon;
  // The level table whose level stars unlock it (none: no stars), read as it wakes.
  LevelDataManager* m_levels = nullptr;

  Worldv2_PremiumShortcut() : platform::Component(platform::Ticks::None) {}

  void On_GameObject_Tapped() override { Event_Tapped(); }
  // With purchases allowed, the tabbed shop's gem tab when it is enabled, else the gem-shop dialog;
  // with purchases barred, the no-purchase-mode notice.
  void Event_Tapped();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace ashvale
