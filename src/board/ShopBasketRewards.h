#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BuildMenu_ItemDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "save/records/SaveData_CloudIsle.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

class BoardSite;
class Logger;

// Turns items bought in the shops (a tabbed shop basket, a fly-by purchase bubble) and the rewards of a
// cloud isle lock into saved board objects, ready to travel in a loot orb.
class ShopBasketRewards {
 public:
  // The build-menu row of a construction item, as the tabbed shop's building data has it; none when
  // it has none (and with no source set).
  using BuildItemDataSource = std::function<std::shared_ptr<const BuildMenu_ItemDefinition>(const std::string& itemId)>;
  static void SetBuildItemDataSource(BuildItemDataSource source);

  // One item: its template name and whether it is bought as a construction site.
  struct Item {
    std::optional<std::string> itemId;
    bool isConstruction = false;
  };

  // The items in order, each made into a saved object at the site with the source "shopv2_basket"; an item whose
  // template is not defined, or a construction item without building data, is logged to the given
  // logger and left out. None when no item had a definition (an empty list included).
  static std::optional<std::vector<SaveData_DrawnObject>> GetRewardsList(const BoardSite& site, const std::vector<Item>& items, Logger& log);

  static std::optional<std::vector<SaveData_DrawnObject>> GetRewardsList(const BoardSite& site, const SaveData_ShopV2_Basket& basket);
  static std::optional<std::vector<SaveData_DrawnObject>> GetRewardsList(const BoardSite& site, const SaveData_PurchaseBubble& bubble);
  // A cloud isle lock's reward items (none of them construction sites).
  static std::optional<std::vector<SaveData_DrawnObject>> GetRewardsList(const BoardSite& site, const SaveData_CloudIsleLock& lock);

  // Handing a container out: its rewards as GetRewardsList gives them, and the container emptied of the
  // items that became rewards only. An item that could not be made (no definition, a construction item
  // without building data) stays, logged, so a later hand-out with the data present still gives it.
  static std::optional<std::vector<SaveData_DrawnObject>> HandOut(const BoardSite& site, SaveData_ShopV2_Basket& basket);
  static std::optional<std::vector<SaveData_DrawnObject>> HandOut(const BoardSite& site, SaveData_PurchaseBubble& bubble);

 private:
  static BuildItemDataSource& Source();
  // Also tells, item by item, whether it became a reward.
  static std::optional<std::vector<SaveData_DrawnObject>> Rewards(const BoardSite& site, const std::vector<Item>& items, Logger& log,
                                                                  std::vector<bool>* madeReward);
};

}  // namespace ashvale
