#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "features/arcadia/ArcadiaShopExperimentData.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Applies the experiment's prices to the catalogue rows of the arcane chests (tag "ArcaneChest"), at
// start-up and after every experiment update; rows of other tags are never touched.
class ArcadiaShopABTestSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr const char* ARCANE_CHEST_SHOP_TAG = "ArcaneChest";
  struct Services {
    std::function<Bus*()> eventBus;
    // The experiment's prices; none when the configuration, the realm's record or the member is missing.
    std::function<std::optional<ArcadiaShopExperimentData>()> shopData;
    // Sets the base cost of the tag's rows of that save id.
    std::function<bool(const std::string& tag, const std::string& saveId, std::int32_t cost)> changeItemCost;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the realm's experiment record, the catalogue.
  static const Services& GetServices();

  void UpdateShopCosts();
  void OnVireqUpdated(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  Bus::SystemEventListener Listener();
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
