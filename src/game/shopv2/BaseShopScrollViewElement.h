#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "core/SystemEventType.h"
#include "game/shop/ShopV2Types.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class BaseShopItemData;
class Component_UGUI_DrawnObjectIcon;
class IPurchaseLimitService;
class MatchObjectDefinition;
class PremiumCurrencyPackDefinition;

// The currency of an element without a price.
inline constexpr CurrencyID kNoCurrency = static_cast<CurrencyID>(0);

// What the shop list elements ask of the game. Unset entries answer as a game without that part:
// no purchase-limit service, no player id, no restricted category, no event bus, no level.
struct ShopElementServices {
  std::function<IPurchaseLimitService*()> purchaseLimits;
  std::function<std::string()> playerId;
  // The daily purchase-limit category of an object and the category's configured daily limit.
  std::function<std::optional<std::string>(const MatchObjectDefinition& definition)> restrictedCategory;
  std::function<std::int32_t(const std::string& category)> categoryLimit;
  // A count the purchase-limit service refused or left unanswered, with its status: shows the
  // purchase-limit dialog (unless the service showed it itself). Unset: nothing is shown.
  std::function<void(const std::string& status)> showPurchaseLimitRefusal;
  std::function<SystemEventManager<SystemEventType>*()> eventBus;
  // The id of the current level; empty on the world map.
  std::function<std::string()> currentLevelId;
  // On the world map (the store-funnel screen is "map" there, else "in_game").
  std::function<bool()> onWorldMap;
  // The board of the level being played has no room for the object (a building is refused then).
  std::function<bool(const MatchObjectDefinition& definition)> boardTooFullFor;
  // The engine analytics' record of a store or build purchase: the template, the cost, the currency.
  std::function<void(const std::string& prefabName, std::int32_t cost, CurrencyID currency)> trackStoreOrBuildPurchase;
  // After a catalogue purchase: the wishing wells of a playable live event refresh their offers.
  std::function<void()> refreshWishingWell;
  // A seasonal-offer item was bought (by its catalogue save id): the seasonal offers record it.
  std::function<void(const std::string& saveId)> seasonalOfferItemPurchased;
  // A subscription pack was tapped: the daily pass's confirmation, stacked. Unset: nothing is shown.
  std::function<void(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack)> confirmSubscription;
};

class BaseShopScrollViewElement;

// A purchase on its way from the tap through the confirmation and the purchase-limit count to the
// charge. The confirmation is stacked over the shop, and the popup queue destroys the hidden shop
// with its list elements; so the purchase holds by value what completing it needs, and the
// confirmation's and the count's callbacks hold the purchase, never the element.
struct ShopPendingPurchase {
  std::shared_ptr<const MatchObjectDefinition> object;
  CurrencyID currency = kNoCurrency;
  std::int32_t cost = 0;
  std::string storeType;
  std::string spendLocation;
  // Charges and grants (or refuses with nothing charged); it reaches no element.
  std::function<void()> execute;
  // The element that started it: its busy mark is cleared when the purchase ends, if it still exists.
  platform::Handle<BaseShopScrollViewElement> element;
  // Confirmed, cancelled or refused: a second answer does nothing.
  bool settled = false;
};

// The base of every element of an engine-UI shop list: the icon (only while the item is unlocked
// and the element at least in the extended viewport), the cost with its affordability colour, the
// locked state with star progress, and the purchase flow from the tap through the confirmation of a
// gem price to the subclass's purchase step. A tap while a purchase of this element runs is ignored.
class BaseShopScrollViewElement : public QVScrollViewElement, public ShopV2JiggleTarget {
 public:
  enum class ItemState : std::int32_t { Locked = 0, TapToUnlock = 1, Unlocked = 2 };
  using Events = SystemEventManager<SystemEventType>;

  static constexpr platform::Color k_colorRed{0.843f, 0.176f, 0.176f, 1.0f};
  static constexpr const char* k_dailyLimitSuffix = "\n每日上限 {0}/{1}";

  static const ShopElementServices& Services();
  static void InstallServices(ShopElementServices services);
  static const char* ItemStateName(ItemState state);

  platform::Handle<StateSwitch> LockedSwitch;
  platform::Handle<StateSwitch> RaritySwitch;
  platform::Handle<StateSwitch> SoldOutSwitch;
  platform::Handle<StateSwitch> CostIconSwitch;
  platform::Handle<platform::GameObject> ItemCount;
  platform::Handle<platform::GameObject> ItemRemainingBadge;
  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::TextLabel> Details;
  std::vector<platform::Handle<platform::TextLabel>> Description;
  platform::Handle<platform::TextLabel> Cost;
  platform::Handle<platform::GameObject> PremiumRaysVfx;
  platform::Handle<Component_UGUI_DrawnObjectIcon> WorldIconView;
  platform::Handle<platform::TextLabel> LockedStarCount;
  platform::Handle<platform::GameObject> SeasonalOfferContainer;

  bool CheckForViewportVisibility() const override { return true; }
  void Render() override;
  void OnDeactivate() override;
  void OnViewportVisibilityChanged() override;

  BaseShopItemData* _itemData() const;
  bool CanAfford() const;
  ItemState State() const { return _itemState; }
  bool PurchaseInProgress() const { return _purchaseInProgress != nullptr; }
  void RenderItemIcon();
  void RenderLockedSwitch(std::int32_t starsRequired);
  void ResetPurchaseInProgress();
  // Shakes the icon by the amount (x, y) and back; a running shake is replaced.
  void Jiggle(platform::Vector2 amount) override;

  // The purchase flow; public for the layouts' bindings and the tests. The last three answer this
  // element's purchase in progress, as the confirmation's buttons do.
  virtual void TryPurchase(std::shared_ptr<const MatchObjectDefinition> definition);
  void TryConfirmPurchase(std::int32_t count, std::int32_t limit);
  void CompletePurchase();
  void CancelPurchase();

  // The same for a purchase whatever became of its element.
  static void ConfirmPurchase(const std::shared_ptr<ShopPendingPurchase>& purchase, std::int32_t count,
                              std::int32_t limit);
  static void CompletePurchase(const std::shared_ptr<ShopPendingPurchase>& purchase);
  static void CancelPurchase(ShopPendingPurchase& purchase);
  // The purchase ended: this element takes taps again if it was the one running it.
  void ReleasePurchase(const ShopPendingPurchase& purchase);
  // The store-funnel screen of the moment: "map" on the world map, else "in_game".
  static std::string CurrentStoreFunnelScreen();
  void OnCurrencyChanged(Events::SystemEvent event);

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override;

  virtual std::int32_t CurrentStars() const = 0;
  virtual std::int32_t GetCostAmount() const = 0;
  virtual CurrencyID GetCostCurrency() const = 0;
  virtual void RefreshItemState() = 0;
  virtual std::string GetAnalyticsStoreType() const = 0;
  virtual bool WorldIconKillTweens() const { return false; }
  virtual void Subscribe();
  virtual void Unsubscribe();
  virtual void RenderItemLabels(const MatchObjectDefinition& definition);
  virtual void RenderRarity(const MatchObjectDefinition& definition);
  virtual void RenderSeasonalOffer();
  virtual void RenderCost();
  virtual void RenderRays(bool show);
  // The subclass charges the currency and grants the item.
  virtual void ExecutePurchase() {}
  // What completes the purchase just started (the object is in _purchaseInProgress). By default it
  // runs ExecutePurchase while this element exists; a subclass whose element may be gone by the
  // confirmation's answer returns a step holding what it needs instead.
  virtual std::function<void()> MakePurchaseStep();
  virtual void OnCannotAfford(const MatchObjectDefinition& definition) = 0;
  virtual void OnNotEnoughPremiumCurrency();
  virtual void OnDeactivate_Protected() {}
  virtual std::string GetEconSpendLocation() const = 0;

  std::string StoreFunnelScreen() const;
  // The store-funnel step of the item (none: no item fields) with the spend location.
  void SendStoreFunnel(const std::string& type, const std::string& screen, const MatchObjectDefinition* definition) const;

  ItemState _itemState = ItemState::Locked;
  // The object being bought; none while no purchase of this element runs.
  std::shared_ptr<const MatchObjectDefinition> _purchaseInProgress;
  // This element's purchase in progress, shared with the confirmation and the count's answer.
  std::shared_ptr<ShopPendingPurchase> m_pendingPurchase;
  ViewportVisibility _lastVisibilityState = ViewportVisibility::NotInViewport;

 private:
  bool m_subscribed = false;
  std::optional<int> m_jiggleTween;
  std::optional<platform::Vector2> m_iconRestPosition;
};

}  // namespace ashvale
