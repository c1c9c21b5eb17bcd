#pragma once

#include <functional>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Sends the player home when the realm's level has loaded for a player who may not be there (the
// realm off, or not unlocked), however the load was started. Other levels are left alone.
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

  void OnLevelLoaded(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
