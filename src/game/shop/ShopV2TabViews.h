#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "game/shop/ShopV2Types.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/IQVScrollViewDelegate.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class BaseShopItemData;
class Component_UGUI_CanvasSafeArea;
class Component_UGUI_ModalShopV2;
class MatchObjectDefinition;
class QVScrollView;
class QVScrollViewElement;
class ShopV2Manager;

// What the dialog needs of a flying icon (the game's doober): back at its start, an object's icon on
// it, a target, and a flight whose landing runs the callback (never when the icon went first).
class ShopV2FlyingIcon : public platform::Component {
 public:
  ShopV2FlyingIcon() : platform::Component(platform::Ticks::None) {}
  virtual void ResetFlight() = 0;
  virtual void RenderObject(const std::string& prefabName) = 0;
  virtual void SetFlightTarget(platform::GameObject* target) = 0;
  virtual void FlyFor(float seconds, std::function<void()> landed) = 0;
};

// What the dialog needs of its item information popup (the game's view draws the object).
class ShopV2_ItemInfoPopup : public platform::Component {
 public:
  ShopV2_ItemInfoPopup() : platform::Component(platform::Ticks::None) {}
  virtual void Setup(const ShopV2_ItemInfoParams& params, const std::optional<std::string>& overrideDescText) = 0;
  virtual void ToggleContainer(bool active) = 0;
};

// One tab button of the tabbed shop: its name, its badge count and its selected look.
class ShopV2TabView : public platform::Component {
 public:
  using OnTap = std::function<void(const ShopV2TabData& tab)>;

  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::GameObject> BadgeContainer;
  platform::Handle<platform::TextLabel> BadgeAmountLabel;
  platform::Handle<StateSwitch> SelectedStateSwitch;

  std::optional<ShopV2TabData> TabData;

  void Init(const ShopV2TabData& tabData, OnTap onTap);
  void Render();
  void OnTabChanged(bool active);
  void BT_Tap();
  virtual bool CanBeVisible() const { return true; }
  bool IsSelected() const { return _isSelected; }

 protected:
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnBadgeCountChanged(Events::SystemEvent event);
  OnTap _onTap;
  bool _isSelected = false;
  bool m_subscribed = false;
};

// The content of a tab: the tab's visible items in a recycling list, each placed at its (row,
// column), the anchored item apart in its own container.
class BaseShopV2TabContentView : public platform::Component, public IQVScrollViewDelegate {
 public:
  static constexpr std::int32_t NumItemsOffsetForScrolling_Vertical = 2;
  static constexpr std::int32_t NumItemsOffsetForScrolling_Grid = 4;
  enum class SafeAreaPaddingBehavior : std::int32_t { DontAdjustPadding = 0, SubtractSafeAreaPadding = 1, AddSafeAreaPadding = 2 };

  explicit BaseShopV2TabContentView(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}

  platform::Handle<QVScrollView> ScrollView;
  platform::Handle<platform::GameObject> AnchoredElementContainer;
  bool VideosAllowed = true;
  SafeAreaPaddingBehavior PaddingBehavior = SafeAreaPaddingBehavior::DontAdjustPadding;

  // Each time the dialog selects the tab; the list is built at the first.
  void Init(Component_UGUI_ModalShopV2& modalShopV2, const ShopV2TabData& tabData,
            std::shared_ptr<const MatchObjectDefinition> scrollToItem);
  void Refresh();
  virtual std::string GetStoreType() const = 0;
  const std::vector<BaseShopItemData*>& VisibleItems() const { return _visibleItems; }
  // The padding of the list's layout group as the layout set it, before any safe-area inset.
  const std::optional<platform::RectOffset>& OriginalPadding() const { return _originalpadding; }
  // The dialog's safe area; none without a dialog.
  Component_UGUI_CanvasSafeArea* SafeArea() const;

 protected:
  void OnDestroy() override;
  virtual void OnInit() {}
  virtual void OnRefresh() {}
  // Further subscriptions of a tab, made once at the end of the first Init.
  virtual void SubscribeMore() {}
  ShopV2Manager* Manager() const;
  void ApplySafeAreaPadding();
  platform::LayoutGroup* ListLayoutGroup() const;

  std::optional<ShopV2TabData> _tabData;
  platform::Handle<Component_UGUI_ModalShopV2> _modalShopV2;
  // The next Init builds the list again.
  void ForgetInit() { _isInit = false; }

 private:
  using Events = SystemEventManager<SystemEventType>;
  void InitList();
  void Subscribe();
  void Unsubscribe();
  void OnBadgeCountChanged(Events::SystemEvent event) {
    (void)event;
    _isDirty = true;
  }

  std::vector<BaseShopItemData*> _visibleItems;
  BaseShopItemData* _anchoredItemData = nullptr;
  platform::Handle<platform::GameObject> _anchoredElementView;
  bool _isScrollInitialized = false;
  bool _isInit = false;
  bool _isDirty = true;
  bool m_subscribed = false;
  std::optional<platform::RectOffset> _originalpadding;
};

// The egg and the treasure tabs: now and then one item in view shakes its icon.
class ShopV2_EggTreasureTabContentView : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_EggTreasureItem";
  static constexpr const char* k_seasonalItemTemplate = "ShopV2_EggTreasureItem_SeasonalOffer";

  ShopV2_EggTreasureTabContentView() : BaseShopV2TabContentView(platform::Ticks::Update) {}

  bool IsEggTab = false;
  std::string EggTreasureItemPrefab = k_itemTemplate;
  std::string EggTreasureItemSeasonalOfferPrefab = k_seasonalItemTemplate;
  platform::Vector2 JiggleAmount{7.0f, 10.8f};
  platform::Vector2 JiggleDelayRange{5.0f, 67.0f};  // min, max seconds

  std::string GetStoreType() const override { return IsEggTab ? "egg_shop" : "shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
  void RestartJiggle();
  bool JiggleEnabled() const { return _jiggleEnabled; }

 protected:
  void OnEnable() override { RestartJiggle(); }
  void Update() override;

 private:
  double _jiggleStateEndTime = 0.0;
  bool _jiggleEnabled = false;
  // Its own generator: a cosmetic shake must not move the game's random draws.
  std::minstd_rand m_random{20261229u};
};

// The build tab (the camp's buildings in the camp, the level's in a level).
class ShopV2_BuildTabContentView final : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_BuildItem";
  static constexpr const char* k_seasonalItemTemplate = "ShopV2_BuildItem_SeasonalOffer";

  std::string BuildItemPrefab = k_itemTemplate;
  std::string BuildItemSeasonalOfferPrefab = k_seasonalItemTemplate;

  std::string GetStoreType() const override { return "build_shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
};

// The boutique tab with the time until the boutique closes.
class ShopV2_BoutiqueTabContentView final : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_BoutiqueItem";

  ShopV2_BoutiqueTabContentView() : BaseShopV2TabContentView(platform::Ticks::Update) {}

  std::string BoutiqueItemPrefab = k_itemTemplate;
  platform::Handle<platform::TextLabel> BoutiqueTimerText;

  std::string GetStoreType() const override { return "boutique_shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;

 protected:
  void OnInit() override;
  void Update() override;

 private:
  void TimerStep();
  std::int64_t _timeRemaining = 0;  // seconds
  std::int64_t _lastUpdate = -1;
};

// The timed shop's tab with the time until its next refresh.
class ShopV2_VavuTabContentView final : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_VavuItem";
  static constexpr const char* k_mysteryItemTemplate = "ShopV2_VavuMysteryItem";

  ShopV2_VavuTabContentView() : BaseShopV2TabContentView(platform::Ticks::Update) {}

  std::string VavuItemPrefab = k_itemTemplate;
  std::string VavuMysteryItemPrefab = k_mysteryItemTemplate;
  platform::Handle<platform::GameObject> VavuWorldIcon;
  platform::Handle<platform::TextLabel> VavuTimerText;

  std::string GetStoreType() const override { return "vavu_shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;

 protected:
  void OnInit() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void TimerStep();
  std::int64_t _timeRemaining = 0;  // seconds
  std::int64_t _lastUpdate = -1;
};

// The gem tab: the gem packs, a subscription anchored beside the list, and the banner that says the
// shop was opened because the player could not pay a gem price, with the content's fade-in.
class ShopV2_GemTabContentView final : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_GemItem";
  static constexpr const char* k_subscriptionItemTemplate = "ShopV2_GemItem_Subscription";
  static constexpr const char* k_seasonalItemTemplate = "ShopV2_GemItem_SeasonalOffer";

  std::string GemItemPrefab = k_itemTemplate;
  std::string GemSubscriptionItemPrefab = k_subscriptionItemTemplate;
  std::string GemSeasonalOfferItemPrefab = k_seasonalItemTemplate;
  platform::Handle<platform::GameObject> RedirectPopupContainer;
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  float PopRemainTimeSeconds = 3.0f;

  std::string GetStoreType() const override { return "iap"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
  // Hides the banner for good: the definition forgets that the shop was opened for it.
  void BT_OnRedirectPopupDismissed();

 protected:
  void OnRefresh() override;
  void OnDisable() override;
  void OnDestroy() override;
  void SubscribeMore() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnPremiumItemsUpdated(Events::SystemEvent event);
  void PlayOpeningFade();
  void CancelTweens();
  std::optional<int> _tweenOpen;
  std::optional<int> _tweenHide;
  bool m_itemsSubscribed = false;
};

}  // namespace ashvale
