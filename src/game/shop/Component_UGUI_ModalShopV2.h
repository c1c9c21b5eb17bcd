#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "core/SystemEventType.h"
#include "game/shop/ShopV2TabViews.h"
#include "game/shop/ShopV2Types.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_CanvasSafeArea;
class PremiumCurrencyPackDefinition;
class ShopV2Manager;

// The tabbed shop's dialog: the tab bar, the selected tab's content, and the basket of the objects
// bought during the visit, which becomes one loot orb on the board when the shop closes. It owns
// only what is on screen and the few values that make it come back as it was after a dialog stacked
// on it has gone (the tab tapped last, the basket count last drawn).
class Component_UGUI_ModalShopV2 final : public UGUI_ModalDialog {
 public:
  class ModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* k_prefabName = "ModalShopV2";

    ModalDefinition(ShopV2_Context context, ShopV2_Tab_Behavior overrideTab, bool fromCannotAfford,
                    std::optional<std::string> analyticsBreadcrumb, std::function<void()> closeCallback)
        : ModalDialogDefinition(k_prefabName),
          Context(context),
          OverrideTab(overrideTab),
          ShowCannotAffordRedirect(fromCannotAfford),
          AnalyticsBreadcrumb(std::move(analyticsBreadcrumb)) {
      EnableGameRendering = false;
      ObscureScreen = false;
      CloseWithBackButton = false;
      CloseCallback = std::move(closeCallback);
    }

    ShopV2_Context Context;
    ShopV2_Tab_Behavior OverrideTab;
    bool ShowCannotAffordRedirect;
    std::optional<std::string> AnalyticsBreadcrumb;
  };

  struct ShopV2Tab {
    std::string TabId;
    platform::Handle<ShopV2TabView> TabView;
    platform::Handle<BaseShopV2TabContentView> TabContentView;
  };
  struct ShopV2Basket {
    platform::Handle<platform::GameObject> Container;
    std::vector<platform::Handle<platform::Image>> ItemIcons;
  };

  // What the dialog asks of the game. Unset: no manager, no level, not in the camp, the timed shop
  // not sold out.
  struct Hooks {
    std::function<ShopV2Manager*()> manager;
    std::function<std::string()> currentLevelId;
    std::function<bool()> inCamp;
    // The current level is an event or a challenge level.
    std::function<bool()> inEventOrChallengeLevel;
    std::function<bool()> timedShopSoldOut;
    // The player is in the realm's level (its treasure tab reports its own store close).
    std::function<bool()> inRealmLevel;
    // The boutique's seconds until it closes, and its tab-opened event with where it was opened from.
    std::function<std::int64_t()> boutiqueSecondsUntilExpires;
    std::function<void(const std::string& source)> sendBoutiqueEvent;
    // The boutique tab opened: the running boutique counts as attended.
    std::function<void()> boutiqueTabOpened;
    // The seconds until the timed shop's next refresh (the daily quest's); none: not known, and the
    // timed-shop tab shows no countdown.
    std::function<std::optional<std::int64_t>()> timedShopSecondsUntilRefresh;
  };
  // The hooks and what the dialog keeps across openings (never saved): one set per game context
  // (the one in use, else the process one, which the game's root adopts); a new set is empty.
  struct Shared {
    Hooks hooks;
    std::string lastSelectedTabId;
    std::int32_t lastBasketCount = 0;
    bool isOpen = false;
    platform::Handle<ShopV2TabView> openTab;
  };
  static void InstallHooks(Hooks hooks);
  static const Hooks& GetHooks();

  // Kept across openings in the set in use.
  static std::string& _lastSelectedTabId() { return InUse().lastSelectedTabId; }
  static std::int32_t& _lastBasketCount() { return InUse().lastBasketCount; }
  static bool& IsOpen() { return InUse().isOpen; }
  static ShopV2TabView* OpenTab() { return InUse().openTab.Get(); }

  Component_UGUI_ModalShopV2() : UGUI_ModalDialog(platform::Ticks::LateUpdate) {}

  std::vector<ShopV2Tab> ShopTabs;
  platform::Handle<StateSwitch> TabCloudSwitch;
  std::vector<ShopV2Basket> Baskets;
  platform::Handle<platform::GameObject> BasketTweenRoot;
  platform::Handle<platform::GameObject> BasketTooltipContainer;
  platform::Handle<platform::TextLabel> BasketTooltipText;
  platform::Handle<platform::GameObject> PurchaseCelebrationContainer;
  platform::Handle<platform::GameObject> PurchaseCelebrationVfx;
  platform::Handle<platform::TextLabel> PurchaseCelebrationText;
  platform::Handle<ShopV2FlyingIcon> PurchaseCelebrationDoober;
  float PurchaseCelebrationWaitSeconds = 1.5f;
  float PurchaseCelebrationFlySeconds = 0.5f;
  std::string PurchaseDooberTemplate;
  platform::Handle<platform::GameObject> PurchaseDooberAnchor;
  platform::Handle<ShopV2_ItemInfoPopup> ItemInfoPopUp;
  platform::Handle<Component_UGUI_CanvasSafeArea> SafeArea;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Close();

  void SelectTab(const std::string& tabId, bool tapped, std::shared_ptr<const MatchObjectDefinition> scrollToItem);
  bool IsValidTab(const std::string& tabId) const;
  const ShopV2Tab* GetTabById(const std::string& tabId) const;
  std::string GetTabForBehavior(ShopV2_Tab_Behavior behavior) const;
  void RenderBasket(std::int32_t maxBasketItems);
  void DooberToBasket();
  void BT_BasketTap();
  void BT_BasketTooltipDismiss();
  void BT_ItemInfoClose();
  void BT_GemHudTap();
  void BT_PurchaseCelebrationTap();
  // The basket punch running, if any.
  std::optional<int> BasketTween() const { return _basketTween; }

  ModalDefinition* _modalDefinition() const { return m_definition.get(); }
  ShopV2Manager* Manager() const;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void InitTabs();
  void SelectInitialTab();
  void SelectFirstVisibleTab();
  void ToggleTabActive(const ShopV2Tab& tab, bool active, const std::shared_ptr<const MatchObjectDefinition>& scrollToItem);
  void ToggleTabVisibility(const ShopV2Tab& tab, bool on);
  void OnTabTapped(const ShopV2TabData& tab);
  void Subscribe();
  void Unsubscribe();
  void OnBasketUpdated(Events::SystemEvent event);
  void OnItemCannotAfford(Events::SystemEvent event) { (void)event; }
  void OnGemsPurchased(Events::SystemEvent event);
  void OnItemInfoPressed(Events::SystemEvent event);
  void StartPurchaseDoober(const BasketUpdateInfo& info);
  platform::Routine StartPurchaseCelebration(std::string iconTemplate, std::int32_t gems);
  void SetupPurchaseCelebration(const std::string& iconTemplate, const std::string& text);
  void FinishPurchaseCelebrationWithFlight();
  void SendTabLeftAnalytics(const ShopV2TabData* entering);
  const ShopV2TabData* TabDataOf(const std::string& tabId) const;

  static Shared& InUse() { return ContextSlot<Shared>::Current(); }

  std::shared_ptr<ModalDefinition> m_definition;
  std::optional<int> _basketTween;
  double _timeToFinishPurchaseCelebration = -1.0;
  bool _justCreated = true;
  bool m_subscribed = false;
  bool m_closing = false;
};

}  // namespace ashvale
