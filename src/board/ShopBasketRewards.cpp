#include "board/ShopBasketRewards.h"

#include <utility>

#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "net/Logger.h"

namespace ashvale {

ShopBasketRewards::BuildItemDataSource& ShopBasketRewards::Source() {
  static BuildItemDataSource source;
  return source;
}

void ShopBasketRewards::SetBuildItemDataSource(BuildItemDataSource source) {
  Source() = std::move(source);
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const std::vector<Item>& items,
                                                                                  Logger& log) {
  std::optional<std::vector<SaveData_DrawnObject>> rewards;
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceShopV2Basket);
  for (const Item& item : items) {
    const std::string id = item.itemId.value_or(std::string());
    std::shared_ptr<MatchObjectDefinition> definition;
    if (!item.itemId || !MatchObjectDefinition::Definitions.TryGetValue(id, definition) || !definition) {
      log.Error("failde to get match obejct def for item " + id);
      continue;
    }
    if (!rewards) rewards.emplace();
    if (!item.isConstruction) {
      if (auto record = DrawnObject::Create_SaveData(definition, source)) rewards->push_back(std::move(*record));
      continue;
    }
    std::optional<ShopV2_BuildingItemData> building;
    if (Source()) building = Source()(id);
    if (!building) {
      log.Error("failde to get build item data for " + id);
      continue;
    }
    if (auto record = DrawnObject::Create_SaveData_BuildSite(*building, source)) rewards->push_back(std::move(*record));
  }
  return rewards;
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const SaveData_ShopV2_Basket& basket) {
  std::vector<Item> items;
  for (const auto& item : *basket.Items)
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  return GetRewardsList(items, SaveData_ShopV2_Basket::_log());
}

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const SaveData_PurchaseBubble& bubble) {
  std::vector<Item> items;
  for (const auto& item : bubble.Items())
    if (item) items.push_back({item->ItemId, item->IsConstruction});
  return GetRewardsList(items, SaveData_PurchaseBubble::_log());
}

}  // namespace ashvale

namespace ashvale {

std::optional<std::vector<SaveData_DrawnObject>> ShopBasketRewards::GetRewardsList(const SaveData_CloudIsleLock& lock) {
  std::vector<Item> items;
  for (const std::string& name : lock.RewardItems) items.push_back({name, false});
  return GetRewardsList(items, SaveData_CloudIsleLock::_log());
}

}  // namespace ashvale
