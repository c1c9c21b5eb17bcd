#pragma once

#include <functional>

#include "core/AnalyticModule.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

class Logger;

// Turns the realm's progress and chest events into analytics, as they are delivered (after an
// earning has finished): "arcadia_level_up" for a level reached below the last one,
// "arcadia_level_progress" for each earning, and "arcadia_chest" of a chest received or opened.
class ArcadiaAnalyticsModule final : public AnalyticModule {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  // The queue listened on, one per game context (ContextSlot); a test owns its own. Unset: the game
  // root's.
  struct Services {
    std::function<Bus*()> eventBus;
  };

  void OnArcanePowerEarned(Bus::SystemEvent event);
  void OnArcaneLevelUp(Bus::SystemEvent event);
  void OnArcaneChestClaimed(Bus::SystemEvent event);
  void OnArcaneChestOpened(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  static Logger& Log();
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
