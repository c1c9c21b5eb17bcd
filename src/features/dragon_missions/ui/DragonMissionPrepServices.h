#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ashvale {

class MatchObjectDefinition;

// What the mission prep screen asks of the game besides the manager and the missions' UI services:
// the purchase rights, the store, the gem shop and the purchase dialogs, and the jiggle's random
// wait. Held by the set the missions' screens are made with.
struct DragonMissionPrepServices {
  std::function<bool()> canMakePurchase;  // default Currencies::CanMakePurchase
  std::function<bool()> storeReady;       // default Billing::Ready
  // The generic purchase-disabled notice, queued (not closed by an outside tap).
  std::function<void()> showPurchaseDisabled;
  // The store-funnel failure and the purchase-failed notice of a store that is not ready, queued,
  // for the screen named.
  std::function<void(const std::string& screen)> showStoreNotReady;
  // The gem shop: the tabbed shop on its gem tab when it is on, else the premium shop dialog.
  std::function<void()> openGemShop;
  // The not-enough-gems offer (default Currencies::ShowNotEnoughPremiumCurrency).
  std::function<void(bool openShopAfter)> showNotEnoughGems;
  // The purchase confirmation of a gem price (header, body, cost, focal object), stacked, closed
  // neither by the back button nor by an outside tap.
  std::function<void(const std::string& header, const std::string& body, std::int32_t cost,
                     std::shared_ptr<const MatchObjectDefinition> focalObject, std::function<void()> onConfirm,
                     std::function<void()> onCancel)>
      confirmPurchase;
  // Seconds until the next booster-slot jiggle, between 5 and 15 (default: the engine's generator).
  std::function<float()> jiggleSeconds;

  // Each member the one given or, left empty, the game's default.
  static DragonMissionPrepServices WithDefaults(DragonMissionPrepServices given);
};

}  // namespace ashvale
