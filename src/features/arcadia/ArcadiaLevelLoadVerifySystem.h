#pragma once

#include <functional>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Sends the player home when the realm's level has loaded for a player who may not be there (the
// realm off, or not unlocked), however the load was started. Other levels are left alone. The realm's
// entry (OnEnterArcadia: its greeting, its arcane level table and goals) follows the level's load
// in the same delivery pass, so its listeners ask LetsPlayerIn and give a player sent home none of it.
class ArcadiaLevelLoadVerifySystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  struct Services {
    std::function<Bus*()> eventBus;
    // Leaves the level and loads the camp.
    std::function<void()> requestLoadHome;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue and its home request.
  static const Services& GetServices();

  // The guard's rule: whether the realm's level may keep the player now (the realm on and unlocked).
  static bool AdmitsPlayer();
  // False from the moment the guard sends the player home from the realm's level until another level
  // has loaded; true otherwise, and without the guard.
  static bool LetsPlayerIn();

  void OnLevelLoaded(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  Bus* m_subscribedBus = nullptr;
  bool m_sentHome = false;
};

}  // namespace ashvale
