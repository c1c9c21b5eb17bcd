#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/shop/ShopV2TabViews.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "platform/engine/Object.h"

namespace platform {
class TextLabel;
}  // namespace platform

namespace ashvale {

class ShopV2_ShopItemData;

// An arcane chest of the realm's shop: always unlocked, with its description by chain position and
// an information button that opens the chest's odds. A purchase is charged and lands in the basket
// in one save, with the spend reason of the realm's shop, and announces the claimed chest.
class ArcaneChestShopItem final : public BaseShopV2ScrollViewElement {
 public:
  static constexpr const char* k_template = "ArcaneChestShopItem";

  platform::Handle<platform::TextLabel> descriptionText;

  ShopV2_ShopItemData* ItemData() const;
  // The description term of a chest at that chain position.
  static const char* DescriptionTerm(std::int32_t chainPosition);
  void Render() override;
  void BT_Tap();
  void InfoTap();

 protected:
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  void RefreshItemState() override;
  std::string GetAnalyticsStoreType() const override { return "arcadia"; }
  std::function<void()> MakePurchaseStep() override;

 private:
  // Charges the chest and puts it into the basket; false when refused (nothing is charged then).
  static bool Buy(const ShopV2PurchaseContext& purchase);
  // The odds dialog's purchase once this element is gone: the same checks and confirmation.
  static void PurchaseWithoutElement(const ShopV2PurchaseContext& context);
};

// The realm shop's treasure tab: the egg and treasure tab's list, reported as the realm's store.
class ShopV2_ArcadiaShopContentView final : public ShopV2_EggTreasureTabContentView {
 public:
  std::string GetStoreType() const override { return "arcadia"; }
};

// "ArcadiaShop" (the treasure and gem tabs) and its element "ArcaneChestShopItem".
void RegisterArcadiaShopTemplates(platform::Engine& engine);

}  // namespace ashvale
