#pragma once

#include <functional>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

struct ArcadiaExperimentData;
struct QVExperimentConfig;

// Access to the realm's experiment record, and its reaction to new experiment data: the realm's
// beacon records are offered to the beacon system again.
class ArcadiaConfigManager final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  struct Services {
    std::function<const QVExperimentConfig*()> config;  // none while there is no configuration
    std::function<Bus*()> eventBus;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // current experiment configuration and the root's queue.
  static const Services& GetServices();
  // Run after each experiment update that carries the realm's record (the realm's beacon provider
  // offers its records again); nothing until the feature sets it.
  static void SetRealmDataUpdated(std::function<void()> updated);

  // The record; none when the configuration or the member is missing. A member that did not read is
  // none too: its error is logged and reported once per distinct error.
  static const ArcadiaExperimentData* ExperimentData();
  static const QVExperimentConfig* Config();

  void OnVireqUpdated(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  Bus::SystemEventListener Listener();
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
