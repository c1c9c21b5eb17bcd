/*
 * Turns shop items into save records of board objects. The public overloads flatten a basket,
 * bubble or lock into a plain item list, and Rewards builds the records from it. HandOut also
 * takes the items that became records out of their holder, while GetRewardsList leaves the holder
 * unchanged. Construction items need the source set through SetBuildItemDataSource beforehand.
 */
#include "board/ShopBasketRewards.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "net/Logger.h"

namespace ashvale {

ShopBasketRewards::BuildItemDataSource& ShopBasketRewards::Source() {
  // Holds an empty function until one is set, which Rewards checks before calling it.
  static BuildItemDataSource source;
  return source;
}

void ShopBasketRewards::SetBuildItemDataSource(BuildItemDataSource source) {
  Source() = std::move(source);
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const BoardSite& site, const std::vector<Item>& items,
                                                                                  Logger& log) {
  return Rewards(site, items, log, nullptr);
}

// Builds one record per item that can be resolved and skips the others. The result is unset when
// no item has a definition, but may be a set, empty list when definitions were found and no record
// came of them. The optional madeReward runs parallel to items.
std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::Rewards(const BoardSite& site, const std::vector<Item>& items, Logger& log,
                                                                           std::vector<bool>* madeReward) {
  std::optional<std::vector<SaveData_DrawnObject>> rewards;
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceShopV2Basket);
  // Filled with false up front, so each early continue below leaves its item marked as not handed
  // out.
  if (madeReward) madeReward->assign(items.size(), false);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // A missing id becomes empty text for the log only; the test below skips the lookup in that
    // case.
    const std::string id = item.itemId.value_or(std::string());
    std::shared_ptr<MatchObjectDefinition> definition;
    if (!item.itemId || !site.Context().Definitions().TryGetValue(id, definition) || !definition) {
      log.Error("failde to get match obejct def for item " + id);
      continue;
    }
    if (!rewards) rewards.emplace();
    std::optional<SaveData_DrawnObject> record;
    if (!item.isConstruction) {
      record = DrawnObject::Create_SaveData(site, definition, source);
    } else {
      std::shared_ptr<const BuildMenu_ItemDefinition> building;
      // With no source installed the building stays null, and the item is logged and skipped like
      // an unknown one.
      if (Source()) building = Source()(id);
      if (!building) {
        log.Error("failde to get build item data for " + id);
        continue;
      }
      record = DrawnObject::Create_SaveData_BuildSite(site, building, source);
    }
    if (!record) continue;
    rewards->push_back(std::move(*record));
    // Set only once the record is in the list, because HandOut drops the items marked here.
    if (madeReward) (*madeReward)[i] = true;
  }
  return rewards;
}

namespace {

// Removes the entries that became rewards; missing entries go too (nothing to keep).
template <typename List>
void KeepUnhandedItems(List& list, const std::vector<bool>& madeReward) {
  List kept;
  std::size_t next = 0;
  for (auto& entry : list) {
    if (!entry) continue;
    // The index advances only for present entries, matching the callers, which leave missing ones
    // out of the item list. Entries A, missing, B with flags true, false keep just B, read at
    // index 1.
    if (!madeReward[next++]) kept.push_back(std::move(entry));
  }
  list = std::move(kept);
}

}  // namespace

// Needs basket.Items to be set. Items that gave no record stay in the basket, so a later call can
// try them again.
std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::HandOut(const BoardSite& site, SaveData_ShopV2_Basket& basket) {
  std::vector<Item> items;
  for (const auto& item : *basket.Items)
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  std::vector<bool> madeReward;
  auto rewards = Rewards(site, items, SaveData_ShopV2_Basket::_log(), &madeReward);
  KeepUnhandedItems(*basket.Items, madeReward);
  return rewards;
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::HandOut(const BoardSite& site, SaveData_PurchaseBubble& bubble) {
  std::vector<Item> items;
  for (const auto& item : bubble.Items())
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  std::vector<bool> madeReward;
  auto rewards = Rewards(site, items, SaveData_PurchaseBubble::_log(), &madeReward);
  // The filter works on a copy, and the bubble gets its new list in one step through ReplaceItems.
  SaveData_PurchaseBubble::ItemList kept = bubble.Items();
  KeepUnhandedItems(kept, madeReward);
  bubble.ReplaceItems(std::move(kept));
  return rewards;
}

// Builds the same records as HandOut but takes nothing out of the basket, so repeated calls yield
// the rewards again.
std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const BoardSite& site, const SaveData_ShopV2_Basket& basket) {
  std::vector<Item> items;
  for (const auto& item : *basket.Items)
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  return GetRewardsList(site, items, SaveData_ShopV2_Basket::_log());
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const BoardSite& site, const SaveData_PurchaseBubble& bubble) {
  std::vector<Item> items;
  for (const auto& item : bubble.Items())
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  return GetRewardsList(site, items, SaveData_PurchaseBubble::_log());
}

}  // namespace ashvale

namespace ashvale {

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const BoardSite& site, const SaveData_CloudIsleLock& lock) {
  std::vector<Item> items;
  // Lock rewards are plain names and are always made as finished objects, never as build sites.
  for (const std::string& name : lock.RewardItems) items.push_back({name, false});
  return GetRewardsList(site, items, SaveData_CloudIsleLock::_log());
}

}  // namespace ashvale
