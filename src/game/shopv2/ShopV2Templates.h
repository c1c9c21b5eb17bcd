#pragma once

namespace platform {
class Engine;
}  // namespace platform

namespace ashvale {

// The tabbed shop's screens: the dialog "ModalShopV2" with its egg and treasure tabs and its three
// basket widgets (of 1, 2 and 3 slots), and the list element of an egg or treasure item.
class ShopV2Templates {
 public:
  static constexpr const char* kCloseButton = "CloseButton";
  static constexpr const char* kBuyButton = "BuyButton";
  static void Register(platform::Engine& engine);
};

}  // namespace ashvale
