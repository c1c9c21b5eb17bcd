#pragma once

#include <optional>
#include <vector>

#include "board/CustomCallServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

class DrawnObject;

// The plinth of a wishing-well event level: while a wish is active and the event's item shop is
// unlocked it offers the wish's shop item for gems; bought, the item glides from the plinth to a
// free cell and the plinth offers the item again at its new cost. Shop purchases elsewhere refresh
// every plinth (RaiseBoonPlinthRefresh). The features around it answer through CustomCallServices.
class Component_BoonPlinth : public platform::Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = Component_BoonPlinth;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<Component_BoonPlinth>(); }
  static constexpr std::string_view k_titleTerm = "Dialogs/DenEvent_Vavu_UI_Shop_Title";
  static constexpr std::string_view k_bodyTerm = "Dialogs/DenEvent_Vavu_Buy_Item_CTA";
  static constexpr std::string_view k_popTween = "BoonPlinthPop";

  Component_BoonPlinth() : Component(platform::Ticks::Update) {}
  ~Component_BoonPlinth() override;

  // Refreshes every subscribed plinth (after a shop purchase).
  static void RaiseBoonPlinthRefresh();
  // The wishing well's active wish, or none.
  void SetActive(const BoonWish& wish);
  void SetInactive();
  // The tap on the plinth: the purchase confirmation of the offered item.
  void TryShowConfirmPurchasePopup();
  void Subscribe();
  void Unsubscribe();

  const std::optional<BoonShopItem>& OfferedItem() const { return _shoppableItemDef; }
  DrawnObject* Icon() const { return _icon.Get(); }
  bool IsItemShopUnlocked() const { return _isItemShopUnlocked; }
  bool IsWaitingForConfirm() const { return _isWaitingForConfirm; }

  // Template fields.
  platform::Handle<DrawnObject> DrawnObjectRoot;
  platform::Handle<platform::GameObject> ItemRoot;
  platform::Handle<platform::GameObject> LeftFlameLarge;
  platform::Handle<platform::GameObject> RightFlameLarge;
  platform::Handle<platform::GameObject> SkyRays;
  platform::Handle<platform::GameObject> LockedImage;
  platform::Handle<platform::GameObject> CanvasRoot;
  platform::Handle<platform::TextLabel> TextGemCost;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CheckItemShopUnlocked();
  void RefreshShoppableItem();
  void CompletePurchase();
  void CancelPurchase();
  void DestroyIcon();
  static void SetRecursiveSortingOrder(platform::GameObject& object, int order);
  static std::vector<platform::Handle<Component_BoonPlinth>>& Subscribers();

  bool _isItemShopUnlocked = false;
  std::optional<BoonWish> _activeWish;
  platform::Handle<DrawnObject> _icon;
  std::optional<BoonShopItem> _shoppableItemDef;
  bool _isWaitingForConfirm = false;
  bool _isAnimating = false;
  double _nextUpdateTime = 0.0;
};

}  // namespace ashvale
