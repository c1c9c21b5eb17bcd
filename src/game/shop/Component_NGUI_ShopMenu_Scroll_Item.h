#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/EventHandlerList.h"
#include "economy/EconTypes.h"
#include "game/shop/ShopV2Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class BoxCollider;
class GameObject;
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

class ShopMenu_ItemDefinition;

// One row of the older item shops: the item's name, level, description and price, its lock state
// (locked with the stars earned over the stars needed, ready to unlock, unlocked), its purchase limit
// and sold-out look, and a seasonal offer's badge and countdown. A tap unlocks a ready item, or buys
// it: coins at once, stone and gems after a confirmation that shows the daily limit of a restricted
// category; the object is made on the board, and the charge is saved with it.
class Component_NGUI_ShopMenu_Scroll_Item final : public platform::Component {
 public:
  static constexpr platform::Color k_colorRed{0.843f, 0.176f, 0.176f, 1.0f};
  static constexpr platform::Color k_colorYellow{0.922f, 0.749f, 0.098f, 1.0f};
  static constexpr platform::Color k_colorSeasonalOfferTint{0.453f, 0.453f, 1.0f, 1.0f};
  static constexpr const char* k_dailyLimitSuffix = "\n每日上限 {0}/{1}";
  static constexpr const char* k_unlockParticles = "ParticleRoot_ChestUnlock";
  static constexpr float k_tickSeconds = 1.0f;

  Component_NGUI_ShopMenu_Scroll_Item() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::UIButton> m_button;
  platform::Handle<platform::GameObject> m_drawnShopItemIcon;
  platform::Handle<platform::GameObject> m_drawnCurrencyIcon;
  platform::Handle<platform::GameObject> m_buttonScaler;
  platform::Handle<platform::GameObject> m_lockScaler;
  platform::Handle<platform::UILabel> m_itemName;
  platform::Handle<platform::UILabel> m_itemLevel;
  platform::Handle<platform::UILabel> m_itemDesc;
  platform::Handle<platform::UILabel> m_cost;
  platform::Handle<platform::GameObject> m_rays;
  platform::Handle<platform::GameObject> obj_tapToUnlock;
  platform::Handle<platform::GameObject> m_container_unlockedItems;
  platform::Handle<platform::GameObject> m_container_lockedItems;
  platform::Handle<platform::UILabel> m_unlockStarCount;
  platform::Handle<platform::UILabel> m_unlockText;
  platform::Handle<platform::UILabel> QuantityLeftLabel;
  platform::Handle<platform::GameObject> SoldOutContainer;
  platform::Handle<platform::GameObject> SeasonalOfferContainer;
  platform::Handle<platform::GameObject> SeasonalOfferBadgeContainer;
  platform::Handle<platform::UILabel> SeasonalOfferDiscountLabel;
  platform::Handle<platform::BoxCollider> _buttonCollider;

  ShopButtonID m_currentShopFilter = ShopButtonID::NONE;
  EnumEconSpendType m_econSpendType = EnumEconSpendType::BUY_ITEM;
  std::int32_t CurrentCost = 0;
  bool IsSoldOut = false;

  void SetInfo(std::shared_ptr<const ShopMenu_ItemDefinition> definition, ShopButtonID filter,
               EnumEconSpendType spendType);
  // The hub's list building sets the definition itself, then fills the row.
  void SetDefinition(std::shared_ptr<const ShopMenu_ItemDefinition> definition) {
    m_itemDefinition = std::move(definition);
  }
  void RefreshInfo();
  void UpdateInfo();
  void UpdateLockedState();
  void UpdateLockedGraphics();
  void UpdateCost();
  void RefreshLimitUI(bool justPurchased);
  void RenderSeasonalOffer();
  // The seasonal countdown, once a second while the row is enabled.
  void Tick();

  void Event_Pressed();
  void TryConfirmPurchase(std::int32_t count, std::int32_t limit);
  void CompletePurchase();
  void ResetPurchaseInProgressFlag() { _purchaseInProgress = false; }
  void TryRewardPurchasedItem();

  bool IsSeasonalOffer() const;
  const std::shared_ptr<const ShopMenu_ItemDefinition>& ItemDefinition() const { return m_itemDefinition; }
  bool PurchaseInProgress() const { return _purchaseInProgress; }
  // The item icon shows as a black silhouette (the locked look).
  bool IconIsSilhouette() const { return m_iconSilhouette; }
  std::string GetAnalyticsStoreType() const;

  // Builds the row's widgets on a new template object.
  static void BuildTemplate(platform::GameObject& root);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Funnel(const std::string& type) const;
  void FailNotEnoughGems();
  void DrawIcons();

  std::shared_ptr<const ShopMenu_ItemDefinition> m_itemDefinition;
  bool _purchaseInProgress = false;
  bool m_iconSilhouette = false;
  EventHandlerList<>* m_starsSubscription = nullptr;
  bool m_tickRunning = false;
  bool m_lockedShown = false;
  float m_nextTick = 0.0f;
};

}  // namespace ashvale
