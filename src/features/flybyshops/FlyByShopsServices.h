#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/flybyshops/FlyByShopPositions.h"
#include "features/flybyshops/FlyByShopsData.h"

namespace ashvale {

class FlyByShopOrbOffer;
class FlyByShopSetOffer;
class IFlyBySetOfferBoard;
class MatchObjectDefinition;
class PremiumCurrencyPackDefinition;
class SaveData_PurchaseBubble;

// What the fly-by shops ask of the game: sheets, experiment values, where the player is, clocks, the
// board, the wallet, the purchase's orb and save, analytics. Filled once by the game, once by a test.
struct FlyByShopsServices {
  FlyByShopsData::SheetSource sheets;
  // The key-value store's values of FlybyShop (7) or FlybyShopMystic (8); none before they arrive.
  std::function<std::optional<nlohmann::json>(std::int32_t experimentType)> kvData;
  // The experiment config's two records ("av_fbs", "av_fbs_mystic_offer") as JSON, and their store.
  std::function<std::optional<nlohmann::json>()> configSetAndItems;
  std::function<std::optional<nlohmann::json>()> configIAP;
  std::function<void(const nlohmann::json& setAndItems, const nlohmann::json& iap)> storeConfig;
  // Every object definition, and one by template name.
  std::function<std::vector<std::shared_ptr<const MatchObjectDefinition>>()> allDefinitions;
  std::function<std::shared_ptr<const MatchObjectDefinition>(const std::string& name)> definition;
  std::function<bool()> isInCamp;
  std::function<bool()> isEventLevel;
  std::function<bool()> inHomeCampArea;
  std::function<bool()> stateInLevel;
  // The current live event's level id, kept by the event until it changes (asked every frame, so not
  // copied); none without a current event or a level of it.
  std::function<const std::string*()> currentEventLevelId;
  std::function<std::int64_t()> nowSynced;      // server-synchronised Unix seconds
  std::function<float()> realtimeSinceStartup;  // seconds
  std::function<std::int64_t()> ticks;          // 100 ns
  std::function<std::int32_t()> campDragonPower;
  std::function<IFlyBySetOfferBoard*()> board;
  std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;
  std::function<std::optional<std::string>()> currentLevelId;
  // Saves the player file now.
  std::function<void()> savePlayerFile;
  // The set offer's purchase: the gem charge (spend type 36); the orb of one new object of the
  // definition (placed, followed, dropped); the player file with the level holding the orb in one
  // save set.
  std::function<bool(const MatchObjectDefinition& definition)> createOrb;
  std::function<bool(std::int32_t gems)> canAffordGems;
  std::function<bool(std::int32_t gems, const MatchObjectDefinition& definition)> chargeGems;
  // Gives back a charge whose orb could not be made (before anything is saved).
  std::function<void(std::int32_t gems)> refundGems;
  std::function<void()> showNotEnoughGems;
  std::function<void()> savePurchase;
  // The set offer's parachute, made from the template (flying in, or hovering at once); false when it
  // cannot be made. Removed at once, or sent drifting away once the offer has ended.
  std::function<bool(FlyByShopSetOffer& offer, const std::string& prefab, bool flyIn)> createParachute;
  std::function<void(FlyByShopSetOffer& offer)> removeParachute;
  std::function<void(FlyByShopSetOffer& offer)> floatParachuteAway;
  // The items and IAP offers' orbs, the board objects that drift across the camp: made from the
  // offer's template (at: where the last one was destroyed), or removed.
  std::function<bool(FlyByShopOrbOffer& offer, const std::string& prefab, const std::optional<FlyByWorldPosition>& at)>
      createOfferOrb;
  std::function<void(FlyByShopOrbOffer& offer)> removeOfferOrb;
  // The items offer: the gem charge of one item (spend type 37), and the bubble's objects dropped
  // onto the board in one orb (the bubble emptied).
  std::function<bool(std::int32_t gems, const MatchObjectDefinition& definition)> chargeItemGems;
  std::function<void(SaveData_PurchaseBubble& bubble)> dropBubble;
  // A system event of the game, with its int data when it has any.
  std::function<void(std::int32_t type, std::optional<std::int32_t> data)> raiseSystemEvent;
  // The store: purchases allowed, the store ready and busy, the purchase of a pack, and the daily-pass
  // confirmation a subscription pack opens instead.
  std::function<bool()> canMakePurchase;
  std::function<bool()> billingReady;
  std::function<bool()> billingTransactionInProgress;
  std::function<void(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack)> tryMakePurchase;
  std::function<void(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack)> confirmSubscription;
  // A daily pass is running (a subscription pack then shows sold out); none: no daily pass.
  std::function<bool()> dailyPassRunning;
  std::function<void(const std::map<std::string, std::string>& fields)> funnel;  // "flyby_shop_funnel"
  std::function<void(const std::string& name, const std::string& message, const std::map<std::string, std::string>& keys)>
      recordException;
  std::function<void(const std::string& line)> engineError;
  std::function<void(const std::string& line)> engineLog;
};

}  // namespace ashvale
