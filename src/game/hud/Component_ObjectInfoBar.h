#pragma once

#include <functional>
#include <string>

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_UITransition;
class DrawnObject;
class MatchObjectDefinition;

// The strip at the bottom of the level screen that describes the selected board object: its
// headline in its rarity's colours, a description, and buttons to tap it, sell or trash it, show its
// chain or its dragon power, and in the dragon house send it to the inventory or flip it. The player
// folds it away with the show/hide button; the folded state is the game root's. One per level scene.
class Component_ObjectInfoBar final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ObjectInfoBar";
  static constexpr platform::Color Color_NothingSelected{1.0f, 1.0f, 1.0f, 0.4f};

  // What the dragon house does with an object sent from the bar. Unset: nothing is moved (the
  // inventory and basket screens are not there), and the inventory counts as closed.
  struct DragonHouseHooks {
    std::function<void(DrawnObject&)> tryMoveItemFromLevelToBasket;
    // False when the inventory is full.
    std::function<bool(DrawnObject&)> tryMoveItemFromLevelToInventory;
    std::function<bool()> inventoryOpen;
  };
  static void InstallDragonHouseHooks(DragonHouseHooks hooks);

  Component_ObjectInfoBar() : platform::Component(platform::Ticks::None) {}

  GameRootLink Root;
  platform::Handle<platform::GameObject> ObjectInfoPanel;
  platform::Handle<platform::UILabel> ObjectName;
  platform::Handle<platform::UILabel> ObjectDesc;
  platform::Handle<platform::UIButton> Button_Action;
  platform::Handle<platform::UILabel> Button_Action_Text;
  platform::Handle<platform::GameObject> Button_Sell;
  platform::Handle<platform::UILabel> Button_Sell_Amount;
  platform::Handle<platform::GameObject> Button_SendToInventory;
  platform::Handle<platform::GameObject> Button_Flip;
  platform::Handle<platform::GameObject> SellIcon;
  platform::Handle<platform::GameObject> TrashIcon;
  platform::Handle<platform::GameObject> DustIcon;
  platform::Handle<platform::GameObject> Label_SellText;
  platform::Handle<platform::GameObject> Label_DustText;
  platform::Handle<platform::GameObject> DragonPowerContainer;
  platform::Handle<platform::UILabel> Label_DragonPower;
  platform::Handle<platform::GameObject> ShowHideButton_Container;
  platform::Handle<platform::GameObject> ShowHideButton_LeftArrow;
  platform::Handle<platform::GameObject> ShowHideButton_RightArrow;
  platform::Handle<platform::GameObject> ChainInfoButton_ForDragons;
  platform::Handle<platform::GameObject> ChainInfoButton_ForNonDragons;

  static Component_ObjectInfoBar* Instance() { return s_instance.Get(); }

  void Show(bool show);
  void Hide() { Show(false); }
  void ClearInfo() { ObjectDeselected(); }
  void UpdateVisibilityOfInfoBarBasedOnCurrentState(bool playSound);
  void ShowFor(DrawnObject& drawnObject);
  void ObjectDeselected();
  void ShowForDefinition(const MatchObjectDefinition& definition);
  void UpdateActionButtonState();
  void OnInventoryOpened();
  void OnInventoryClosed() {}

  void ShowHideButtonPressed();
  void ObjectInfoActionButtonClicked();
  void TrashSellButtonClicked();
  void ObjectChainInfoButtonClicked();
  void DragonPowerClicked();
  void SendToInventoryButtonClicked();
  void FlipSprite();

  DrawnObject* ActiveInfoObject() const { return m_activeInfoObject.Get(); }
  // How often the bar described an object (a repeat selection of the described one does not count).
  int DescribeCount() const { return m_describeCount; }

  // The bar under the HUD, as the level scene has it.
  static Component_ObjectInfoBar* Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root);

 protected:
  void Awake() override { s_instance = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  bool InDragonHouse() const;
  bool InventoryButtonVisible() const;
  bool InventoryOpen() const;
  bool Folded() const;
  bool VerifyValidPosition(const DrawnObject& drawnObject) const;
  void SetChainInfoButtonState(const DrawnObject& drawnObject);
  void SetHeadline(const MatchObjectDefinition& definition);
  static DragonHouseHooks& Hooks();

  platform::Handle<DrawnObject> m_activeInfoObject;
  platform::Handle<Component_NGUI_UITransition> m_UITransition;
  int m_describeCount = 0;
  static inline platform::Handle<Component_ObjectInfoBar> s_instance;
};

}  // namespace ashvale
