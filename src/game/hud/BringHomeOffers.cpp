/*
 * Draws the rewards offered after a won level. The level's row and the global chances are first
 * copied into plain structs, and the victory chest is settled separately; a builder then turns
 * this input into the list. The order of its steps is both the menu order and the order of random
 * draws, so moving a roll changes what a seeded run gives. Running counts of picks and free items
 * decide which later rewards still have room.
 */
#include "game/hud/BringHomeOffers.h"

#include <algorithm>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "game/LevelData.h"
#include "game/widgets/LootInfo.h"

namespace ashvale {

BringHomeLevelRewards BringHomeLevelRewards::Of(const LevelData& data) {
  BringHomeLevelRewards r;
  r.FreeRewardEgg = data.FreeRewardEgg;
  r.RareRewardEgg = data.RareRewardEgg;
  r.PremiumReward = data.PremiumReward;
  r.PremiumRewardChance = data.PremiumRewardChance;
  r.FreeCoin1 = data.FreeCoin1;
  r.FreeCoin_CountRange = data.FreeCoin_CountRange;
  r.FreeReward_Chance1 = data.FreeReward_Chance1;
  r.FreeReward_Chance2 = data.FreeReward_Chance2;
  r.ExaltedReward_Nest = data.ExaltedReward_Nest;
  r.EliteReward_Nest = data.EliteReward_Nest;
  r.CreationLootDisabled = data.CreationLootDisabled;
  r.MaxFreeLoot = data.MaxFreeLoot;
  return r;
}

// Reads the globals at the time of the call; a struct already made does not follow later changes
// to them.
BringHomeChances BringHomeChances::Loaded() {
  BringHomeChances c;
  c.RareEgg = Globals::k_rareEggChance;
  c.EliteNest = Globals::k_pickAndChoose_EliteNestChance;
  c.ExaltedNest = Globals::k_pickAndChoose_ExaltedNestChance;
  c.BasicEggFree = Globals::k_pickAndChoose_BasicEggIsFreeChance;
  c.BasicEggFree_VictoryChests = Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest;
  c.BasicEggIfNotFree = Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree;
  c.CountRangePerNormalFreeItem = LevelData::k_countRangePerNormalFreeItem;
  c.FreeNestChest = LevelData::k_chanceOfFreeEggChest;
  c.VaultInsteadOfChest = LevelData::k_chanceOfFreeEggVaultInsteadOfChest;
  c.RetentionChestsEnabled = AshvaleAppConfig::RETENTION_CHESTS_ENABLED();
  return c;
}

// A definition without categories is checked with an empty list of names. The loot question is
// passed as a function that refers to the definition, which stays alive for the whole call.
bool IsPurchaseRestricted(const MatchObjectDefinition& definition) {
  std::vector<std::string_view> names;
  if (const auto& categories = definition.TryGetAllCategories()) {
    names.reserve(categories->size());
    for (const CategoryID category : *categories) names.push_back(CategoryIDName(category));
  }
  return Globals::GetRestrictedCategory(names, [&definition] { return !LootInfo::GetObjectLootInfo(definition).empty(); })
      .has_value();
}

std::optional<BringHomeVictoryChest> ChooseVictoryChest(const BringHomeChestRoom& room,
                                                        const std::function<BringHomeDefinition()>& rollChestToBuy) {
  if (!room.FeatureActive || !room.LevelHasTimedChests) return std::nullopt;
  BringHomeVictoryChest chest;
  // A chest already collected is settled before the slot and purchase checks, so neither can hide
  // it.
  if (room.Collected) {
    chest.Collected = room.Collected;
    return chest;
  }
  // The roll comes last, so a win that cannot offer a chest draws nothing. With a limit of 3, a
  // count of 2 still rolls and a count of 3 does not.
  if (room.SlotFree || room.PurchaseCount >= room.DailyLimit || !rollChestToBuy) return std::nullopt;
  chest.ToBuy = rollChestToBuy();
  if (!chest.ToBuy) return std::nullopt;
  chest.GemCost = chest.ToBuy->TapBehavior ? chest.ToBuy->TapBehavior->OnTapGemCost : 0;
  return chest;
}

namespace {

// Keeps a reference to the input, which must outlive the builder. Build moves the list out, so a
// builder serves for one call.
class OfferBuilder {
 public:
  explicit OfferBuilder(const BringHomeOfferInput& input) : m_in(input) {}

  std::vector<BringHomeOffer> Build() {
    const BringHomeLevelRewards& level = m_in.Level;
    const BringHomeChances& chances = m_in.Chances;
    const std::int32_t allowed = m_in.Allowed;
    if (allowed < 1) return {};
    AddVictoryChest();

    // The basic egg, free or paid.
    const float freeChance = chances.RetentionChestsEnabled ? chances.BasicEggFree_VictoryChests : chances.BasicEggFree;
    // The chance is rolled before the limit is looked at, so the draw is used up even when
    // MaxFreeLoot is 0. A free egg skips the second roll below.
    const bool eggFree = Globals::Chance(freeChance) && level.MaxFreeLoot != 0;
    std::int32_t picks = 0;
    std::int32_t frees = 0;
    if (eggFree || Globals::Chance(chances.BasicEggIfNotFree)) {
      AddDrawn(RollEgg(), eggFree, 1);
      picks = 1;
      frees = eggFree ? 1 : 0;
    }

    // Premium rewards, nest containers and forced board objects are added without raising picks or
    // frees, so the list can grow longer than the allowed number.
    if (level.PremiumReward && Globals::Chance(level.PremiumRewardChance)) AddDrawn(level.PremiumReward, false, 1);

    // A free nest chest (or vault) of an egg the camp is strong enough for.
    if (Globals::Chance(chances.FreeNestChest)) {
      // This egg is a fresh roll, independent of the basic egg above, and serves only to look up
      // its container. A missing egg, lookup or container means no offer.
      const BringHomeDefinition egg = RollEgg();
      if (egg && m_in.CampDragonPower >= egg->LEVEL_EGG_Proxy_MinDragonPower) {
        const bool vault = Globals::Chance(chances.VaultInsteadOfChest);
        const auto& lookUp = vault ? m_in.vaultOfEgg : m_in.chestOfEgg;
        if (BringHomeDefinition container = lookUp ? lookUp(egg->PrefabName) : nullptr) AddDrawn(container, true, 1);
      }
    }

    // Board objects that always go on the list, from the end of the list to its start.
    std::vector<BringHomeBoardObject> board = m_in.BoardObjects;
    // Going from the end keeps the indices still to visit valid after an erase: with forced
    // objects at 1 and 3, removing 3 leaves 1 in place. Forced objects leave the board copy, so
    // the random selection below cannot offer them again.
    for (std::size_t i = board.size(); i-- > 0;) {
      if (!board[i].Definition || !board[i].Definition->ForceIntoTakeHomeList) continue;
      BringHomeBoardObject forced = std::move(board[i]);
      board.erase(board.begin() + static_cast<std::ptrdiff_t>(i));
      AddBoard(forced, forced.Definition->TakeHomeCost == 0);
    }

    // With MaxFreeLoot at 1, a free basic egg closes the room for the coin and the free items; a
    // negative limit leaves it open.
    const auto freeRoom = [&level](std::int32_t used) { return level.MaxFreeLoot < 0 || used < level.MaxFreeLoot; };
    if (freeRoom(frees) && picks < allowed && level.FreeCoin1) {
      AddDrawn(level.FreeCoin1, true, level.FreeCoin_CountRange ? level.FreeCoin_CountRange->Random() : 1);
      ++picks;
      frees = eggFree ? 2 : 1;
    }

    // Nests take their picks here but are added after the free rewards, so they reduce the room
    // for those while standing below them in the menu.
    std::vector<BringHomeDefinition> nests;
    if (picks < allowed && level.ExaltedReward_Nest && Globals::Chance(chances.ExaltedNest)) {
      nests.push_back(level.ExaltedReward_Nest);
      ++picks;
    }
    if (picks < allowed && level.EliteReward_Nest && Globals::Chance(chances.EliteNest)) {
      nests.push_back(level.EliteReward_Nest);
      ++picks;
    }

    // Drawn before either free item is checked, so this draw happens whether or not there is room.
    const std::int32_t g = Globals::RandomInt(1, 2);
    // Free items stop one pick short of the allowed number. With 3 allowed and 1 picked, the first
    // is added, and the second is then refused because 2 is not below 2.
    if (freeRoom(frees) && picks < allowed - 1 && level.FreeReward_Chance1) {
      AddDrawn(level.FreeReward_Chance1, true, FreeItemCount());
      ++picks;
      ++frees;
    }
    if (freeRoom(frees) && g == 2 && picks < allowed - 1 && level.FreeReward_Chance2) {
      AddDrawn(level.FreeReward_Chance2, true, FreeItemCount());
      ++picks;
    }
    for (const BringHomeDefinition& nest : nests) AddDrawn(nest, false, 1);

    // The list is a member, so it has to be moved explicitly or the return would copy it.
    if (picks >= allowed || level.CreationLootDisabled) return std::move(m_offers);
    // A random few of the board's objects, and one of the dragons that did not make it.
    std::vector<BringHomeBoardObject> dragons;
    // With 3 allowed and 1 picked, objects are removed until two are left. One removed dragon may
    // then be offered ahead of them as an extra.
    while (static_cast<std::int32_t>(board.size()) > allowed - picks) {
      BringHomeBoardObject removed = Globals::RemoveRandomElement(board);
      if (removed.IsDragon) dragons.push_back(std::move(removed));
    }
    if (!dragons.empty()) AddBoard(Globals::RandomElement(dragons), false);
    for (const BringHomeBoardObject& object : board) AddBoard(object, false);
    return std::move(m_offers);
  }

 private:
  // The rare roll is made even when the level has no rare egg, and the free egg then stands in.
  // The result can be null, which the callers handle.
  BringHomeDefinition RollEgg() const {
    const bool rare = Globals::Chance(m_in.Chances.RareEgg);
    if (rare && m_in.Level.RareRewardEgg) return m_in.Level.RareRewardEgg;
    return m_in.Level.FreeRewardEgg;
  }

  // A range result of 5 becomes 2 on a winning coin flip and otherwise stays 5. Results of 2 or
  // less need no flip, and anything below 1 is raised to 1.
  std::int32_t FreeItemCount() const {
    std::int32_t count = m_in.Chances.CountRangePerNormalFreeItem ? m_in.Chances.CountRangePerNormalFreeItem->Random() : 1;
    if (count > 2 && Globals::CoinFlip()) count = 2;
    return std::max(count, 1);
  }

  bool Skipped(const BringHomeDefinition& definition) const {
    return !definition || (m_in.restricted && m_in.restricted(*definition));
  }

  // The price is filled in for free rewards too; Paid() disregards it when Free is set.
  void AddDrawn(const BringHomeDefinition& definition, bool free, std::int32_t count) {
    if (Skipped(definition)) return;
    BringHomeOffer offer;
    offer.Definition = definition;
    offer.Free = free;
    offer.Count = std::max(count, 1);
    offer.Price = definition->TakeHomeCost;
    m_offers.push_back(std::move(offer));
  }

  void AddBoard(const BringHomeBoardObject& object, bool free) {
    if (Skipped(object.Definition)) return;
    BringHomeOffer offer;
    offer.Definition = object.Definition;
    offer.BoardObject = object.Object;
    offer.FromBoard = true;
    offer.Free = free;
    offer.Price = object.Definition->TakeHomeCost;
    m_offers.push_back(std::move(offer));
  }

  // Bypasses the restriction check that the other offers go through. A collected chest takes
  // precedence over one to buy.
  void AddVictoryChest() {
    if (!m_in.VictoryChest) return;
    const BringHomeVictoryChest& chest = *m_in.VictoryChest;
    BringHomeOffer offer;
    offer.IsVictoryChest = true;
    if (chest.Collected) {
      offer.Definition = chest.Collected;
      offer.VictoryChestCollected = true;
      offer.Free = true;
    } else if (chest.ToBuy) {
      offer.Definition = chest.ToBuy;
      // A gem cost of 0, as for a chest without tap behaviour, falls back to the take-home cost.
      offer.Price = chest.GemCost != 0 ? chest.GemCost : chest.ToBuy->TakeHomeCost;
    } else {
      return;
    }
    m_offers.push_back(std::move(offer));
  }

  const BringHomeOfferInput& m_in;
  std::vector<BringHomeOffer> m_offers;
};

}  // namespace

std::vector<BringHomeOffer> BuildBringHomeOffers(const BringHomeOfferInput& input) { return OfferBuilder(input).Build(); }

}  // namespace ashvale
