#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/SerialEvent.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class BaseShopScrollViewElement;
class BaseShopV2TabContentView;
class QVScrollView;

// The tabbed shop's screens: the dialog "ModalShopV2" with its timed-shop, egg, treasure, build and
// boutique tabs, its three basket widgets (of 1, 2 and 3 slots), the flying icon, the gem
// celebration and the item information popup; and the list elements of every tab.
class ShopV2Templates {
 public:
  static constexpr const char* kCloseButton = "CloseButton";
  static constexpr const char* kBuyButton = "BuyButton";
  static constexpr const char* kInfoButton = "InfoButton";
  static constexpr const char* kPurchaseDooberTemplate = "ShopV2_PurchaseDoober";
  static void Register(platform::Engine& engine);
  // An egg or treasure element under another name, with or without its world icon (a layout that
  // shows no icons).
  static void RegisterEggTreasureItem(platform::Engine& engine, const std::string& name, bool withIcon);

  // The parts of the shop's layout, for a shop of its own (a realm's): the tabbed shop dialog under
  // another name with these tabs (each: its id in the tab sheet, its place in the bar, its content).
  struct TabSpec {
    std::string id;
    float x = 0.0f;
    std::function<BaseShopV2TabContentView*(platform::GameObject& content)> content;
  };
  static void RegisterShopDialog(platform::Engine& engine, const std::string& name, std::vector<TabSpec> tabs);
  static BaseShopV2TabContentView* GemTabContent(platform::GameObject& content);
  // A tab's list: a grid of three columns.
  static QVScrollView* TabList(platform::GameObject& content);
  // An item element: its size (before its view), then the parts every element has, the buy button
  // calling buy; the information button.
  static void ItemElementFrame(platform::GameObject& root);
  static void ItemElementParts(platform::GameObject& root, BaseShopScrollViewElement& view,
                               platform::SerialEvent<>::Listener buy, bool withIcon);
  static void ItemInfoButton(platform::GameObject& root, platform::SerialEvent<>::Listener info);
};

}  // namespace ashvale
