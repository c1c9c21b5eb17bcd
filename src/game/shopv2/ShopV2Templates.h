#pragma once

#include <string>

namespace platform {
class Engine;
}  // namespace platform

namespace ashvale {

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
};

}  // namespace ashvale
