#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyID.h"
#include "core/RangeI.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class LevelData;
class MatchObjectDefinition;

using BringHomeDefinition = std::shared_ptr<const MatchObjectDefinition>;

// One reward of the bring-home menu: a drawn reward (count copies of its definition) or an object
// taken from the won board; free, or paid at its price in its currency when selected.
struct BringHomeOffer {
  BringHomeDefinition Definition;
  // The board object offered; unset for drawn rewards.
  platform::Handle<DrawnObject> BoardObject;
  bool FromBoard = false;
  bool Free = false;
  std::int32_t Count = 1;
  std::int32_t Price = 0;
  CurrencyID Currency = CurrencyID::Premium;
  bool IsVictoryChest = false;
  // A victory chest put into a free slot of the chest room: shown, never selected or paid.
  bool VictoryChestCollected = false;
  bool Selected = false;

  bool Paid() const { return !Free && Price > 0; }
};

// The level's pick-and-choose rewards, as its row gives them.
struct BringHomeLevelRewards {
  BringHomeDefinition FreeRewardEgg;
  BringHomeDefinition RareRewardEgg;
  BringHomeDefinition PremiumReward;
  float PremiumRewardChance = 0.0f;
  BringHomeDefinition FreeCoin1;
  std::optional<RangeI> FreeCoin_CountRange;
  BringHomeDefinition FreeReward_Chance1;
  BringHomeDefinition FreeReward_Chance2;
  BringHomeDefinition ExaltedReward_Nest;
  BringHomeDefinition EliteReward_Nest;
  bool CreationLootDisabled = false;
  // Negative: no limit.
  std::int32_t MaxFreeLoot = 0;

  static BringHomeLevelRewards Of(const LevelData& data);
};

// The chances of the global-variables sheet.
struct BringHomeChances {
  float RareEgg = 0.0f;
  float EliteNest = 0.0f;
  float ExaltedNest = 0.0f;
  float BasicEggFree = 0.0f;
  float BasicEggFree_VictoryChests = 0.0f;
  float BasicEggIfNotFree = 0.0f;
  std::optional<RangeI> CountRangePerNormalFreeItem;
  float FreeNestChest = 0.0f;
  float VaultInsteadOfChest = 0.0f;
  bool RetentionChestsEnabled = false;

  // The values the game loaded from "_Data_Globals".
  static BringHomeChances Loaded();
};

// The victory chest of this win: the one the win put into a free slot of the chest room, or, with
// the room full, the chest to offer for gems while today's purchases stay under the daily limit.
struct BringHomeVictoryChest {
  BringHomeDefinition Collected;
  BringHomeDefinition ToBuy;
  std::int32_t GemCost = 0;
};

// What the chest room says about this win's victory chest.
struct BringHomeChestRoom {
  bool FeatureActive = false;
  bool LevelHasTimedChests = false;
  // The chest the win put into a free slot; none when it put none.
  BringHomeDefinition Collected;
  bool SlotFree = false;
  // Today's victory-chest purchases and their daily limit.
  std::int32_t PurchaseCount = 0;
  std::int32_t DailyLimit = 0;
};
// The collected chest, else (room full, purchases under the limit) the chest rollChestToBuy draws,
// priced at its tap gem cost; none otherwise.
std::optional<BringHomeVictoryChest> ChooseVictoryChest(const BringHomeChestRoom& room,
                                                        const std::function<BringHomeDefinition()>& rollChestToBuy);

// An object of the won board that may be taken home.
struct BringHomeBoardObject {
  platform::Handle<DrawnObject> Object;
  BringHomeDefinition Definition;
  bool IsDragon = false;
};

struct BringHomeOfferInput {
  std::int32_t Allowed = 0;
  BringHomeLevelRewards Level;
  BringHomeChances Chances;
  std::optional<BringHomeVictoryChest> VictoryChest;
  std::vector<BringHomeBoardObject> BoardObjects;
  std::int32_t CampDragonPower = 0;
  // The egg's nest chest and vault (EggNestChestMap); unset: none.
  std::function<BringHomeDefinition(std::string_view egg)> chestOfEgg;
  std::function<BringHomeDefinition(std::string_view egg)> vaultOfEgg;
  // The definition belongs to a purchase-limited category; unset: none does.
  std::function<bool(const MatchObjectDefinition&)> restricted;
};

// Draws the offers of a won level with the shared generator (Globals, seeded by the host's --seed
// and by tests), in menu order. No offers when fewer than one pick is allowed.
std::vector<BringHomeOffer> BuildBringHomeOffers(const BringHomeOfferInput& input);

// Whether the definition belongs to a purchase-limited category ("Nests", "InGameChests",
// "TreasureChests", "VictoryChests", or "Misc" for an object whose tap yields random loot).
bool IsPurchaseRestricted(const MatchObjectDefinition& definition);

}  // namespace ashvale
