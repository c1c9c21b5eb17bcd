#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/SystemEventType.h"

namespace ashvale {

struct BoardRegistries;
class IPersistencyService;
class PremiumCurrencyPackDefinition;

// What the catalogues and the purchase records ask of the game: the player's stars and the dragon
// house's mood points, the board whose objects raise prices, the event queue, the save of the player
// file, and the parts of the shops that are not in the game yet (the tabbed shop's seen items and
// item rebuild, the seasonal offers, the fly-by shops). Each game context holds a set: the root fills
// its own when it wakes, and the fly-by shops and seasonal offers their parts when the root makes
// them. An unset hook answers as without a game: no stars, no board, no event, no save, no offer.
struct ShopHooks {
  std::function<std::int32_t()> totalStarsEarned;
  std::function<std::int32_t()> activeMoodPoints;
  // The registries of the board being played; none on the world map.
  std::function<const BoardRegistries*()> registries;
  std::function<void(SystemEventType type, BoxedValue data)> raiseSystemEvent;
  // Saves the player file now (a fresh player record), through the game's save path.
  std::function<void()> savePlayerData;
  // The preference store the order overrides are kept in; none before the services are up.
  std::function<IPersistencyService*()> preferences;
  // The premium-land-2 state of the application config (2 while the clock is not synchronised).
  std::function<int()> premiumLand2State;
  // The tabbed shop: mark an item as seen; rebuild its item data after the offer service's items joined.
  std::function<void(const std::string& saveId)> markItemSeen;
  std::function<void()> reloadTabbedShopItems;
  // The seasonal offers: whether they are on, and whether one of the tags (or the save id) is on offer.
  std::function<bool()> seasonalOffersEnabled;
  std::function<bool(const std::vector<std::string>& tagsOrIds)> isSeasonalOffer;
  // The fly-by shops' IAP offer, set only while it is enabled: the pack it knows under an id, and
  // handing it a pack of the catalogue (it keeps those tagged "flybyshops").
  std::function<std::shared_ptr<PremiumCurrencyPackDefinition>(const std::string& id)> flyByShopsPack;
  std::function<void(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack)> registerFlyByShopsPack;

  // The set of the game context in use (the catalogues and records, which no root hands anything,
  // read it); outside every context, the process set (the one the game's root adopts).
  static const ShopHooks& InUse() { return ContextSlot<ShopHooks>::Current(); }
};

}  // namespace ashvale
