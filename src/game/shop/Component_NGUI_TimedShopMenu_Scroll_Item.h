#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class BoxCollider;
class GameObject;
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

// One slot row of the timed shop: the object's name, level and description, its price, how many are
// left, the sold-out look and, for the Mystery slot, the hidden look until a tap reveals it. A tap
// buys the slot (gem prices after a confirmation).
class Component_NGUI_TimedShopMenu_Scroll_Item final : public platform::Component {
 public:
  Component_NGUI_TimedShopMenu_Scroll_Item() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UIButton> m_button;
  platform::Handle<platform::GameObject> m_drawnShopItemIcon;
  platform::Handle<platform::GameObject> m_drawnCurrencyIcon;
  platform::Handle<platform::UILabel> m_itemName;
  platform::Handle<platform::UILabel> m_itemLevel;
  platform::Handle<platform::UILabel> m_itemDesc;
  platform::Handle<platform::UILabel> m_cost;
  platform::Handle<platform::UILabel> m_soldOutItemName;
  platform::Handle<platform::UILabel> m_soldOutItemLevel;
  platform::Handle<platform::GameObject> m_rays;
  platform::Handle<platform::GameObject> m_container_lockedState;
  platform::Handle<platform::GameObject> m_container_unlockedItems;
  platform::Handle<platform::GameObject> m_container_soldOut;
  platform::Handle<platform::UILabel> m_quantityLeft;
  platform::Handle<platform::BoxCollider> _buttonCollider;

  std::int32_t CurrentCost = 0;

  void SetInfo(std::shared_ptr<TimedShopMenu_ItemDefinition> definition, bool mysteryHidden);
  void SetMysteryItemLocked(bool locked);
  void UpdateInfo();
  void UpdateCost();
  void Event_Pressed();
  void TryConfirmPurchase();
  void CompletePurchase();
  void ResetPurchaseInProgressFlag() { _purchaseInProgress = false; }

  const std::shared_ptr<TimedShopMenu_ItemDefinition>& ItemDefinition() const { return m_itemDefinition; }
  bool IsMysteryLocked() const { return m_isMysteryLocked; }
  bool PurchaseInProgress() const { return _purchaseInProgress; }

  // Builds the row's widgets on a new template object.
  static void BuildTemplate(platform::GameObject& root);

 private:
  std::shared_ptr<TimedShopMenu_ItemDefinition> m_itemDefinition;
  bool m_isMysteryLocked = false;
  bool _purchaseInProgress = false;
};

// The panel in the Mystery slot's place until the three paid slots are sold out: one tick per paid
// slot sold out.
class Component_NGUI_TimedShopMenu_Mystery_Item final : public platform::Component {
 public:
  Component_NGUI_TimedShopMenu_Mystery_Item() : platform::Component(platform::Ticks::None) {}

  std::array<platform::Handle<platform::GameObject>, 3> m_ticks;

  void RefreshTicks();

  static void BuildTemplate(platform::GameObject& root);
};

}  // namespace ashvale
