#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/BundleData.h"
#include "game/shop/ShopV2Services.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UIButton;
class UILabel;
class UISprite;
}  // namespace platform

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class PremiumCurrencyPackDefinition;
class StateSwitch;

// What the gem shop asks of the game. The game's root registers the gem shop dialog's template with
// its set; the dialog hands it to its rows. Unset entries (and a dialog made without a set) answer
// as without that part: not a payer, no daily pass, not on the world map, no seasonal offer, no
// subscription confirmation.
struct PremiumShopServices {
  std::function<bool()> isPayer;
  std::function<bool()> dailyPassRunning;
  std::function<bool()> inWorld;
  ShopV2Services::Seasonal seasonal;
  // The daily pass's confirmation of a subscription pack, stacked.
  std::function<void(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack)> confirmSubscription;

  // The given set, one with every entry unset without one.
  static const PremiumShopServices& Of(const std::shared_ptr<const PremiumShopServices>& given);

  bool Payer() const { return isPayer && isPayer(); }
  bool PassRunning() const { return dailyPassRunning && dailyPassRunning(); }
  bool OnWorldMap() const { return inWorld && inWorld(); }
  bool SeasonalEnabled() const { return seasonal.enabled && seasonal.enabled(); }
  // The pack is one of the seasonal offers' packs.
  bool IsSeasonalOffer(const PremiumCurrencyPackDefinition& pack) const;
  // The running offer of the pack's tags; none when the offers are off or none runs.
  std::optional<SeasonalOffer> ActiveOffer(const PremiumCurrencyPackDefinition& pack) const;
  // The store-funnel screen: "map" on the world map, else "in_game".
  std::string FunnelScreen() const { return OnWorldMap() ? "map" : "in_game"; }
};

// The information dialog of a pack's bundle item: only for a board object or a dragon that names an
// object definition; the level line, then the dragon power or the object's short description.
void ShowGemPackBonusItemInfo(const BundleItem& item);

// One gem pack row of the older gem shop: price, name, gems (a subscription's days), the promotional
// line, the star emblem and tint of one-off packs and subscriptions, sold out, the value stamp, the
// seasonal countdown and up to three bundle items. A tap goes to the store.
class Component_NGUI_PremiumMenuScrollItem final : public platform::Component {
 public:
  static constexpr platform::Color k_colorDarkPurple{0.453f, 0.453f, 1.0f, 1.0f};
  static constexpr platform::Color k_colorSeasonalOfferTint{0.0f, 1.0f, 0.99f, 1.0f};
  static constexpr platform::Color k_colorRed{0.843f, 0.176f, 0.176f, 1.0f};
  static constexpr std::size_t k_bundleSlots = 3;

  Component_NGUI_PremiumMenuScrollItem() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::UIButton> m_button;
  platform::Handle<platform::UISprite> m_buttonTint;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_mainIcon;
  platform::Handle<platform::UILabel> m_premiumCurrencyAmount;
  platform::Handle<platform::UILabel> m_premiumCurrencyAmount_small;
  platform::Handle<platform::UILabel> m_productName;
  platform::Handle<platform::UILabel> m_cost;
  std::array<platform::Handle<platform::UILabel>, k_bundleSlots> names;
  std::array<platform::Handle<Component_NGUI_DrawnObjectIcon>, k_bundleSlots> drawnObjectIcons;
  platform::Handle<platform::GameObject> m_sizzleLabelObj;
  platform::Handle<platform::UILabel> m_sizzleLabel;
  platform::Handle<platform::GameObject> m_starEmblem;
  platform::Handle<platform::GameObject> m_soldOut;
  platform::Handle<platform::GameObject> m_valueStamp;
  platform::Handle<platform::UILabel> m_valueLabel;
  platform::Handle<platform::GameObject> BonusContainer;
  platform::Handle<StateSwitch> SeasonalOfferGemsStateSwitch;
  platform::Handle<platform::UILabel> SeasonalOfferGemLabel;
  platform::Handle<platform::UILabel> SeasonalOfferTimerLabel;

  void SetInfo(std::shared_ptr<const PremiumCurrencyPackDefinition> pack);
  void SetSoldOutAndSpecialStateIfApplicable();
  void SetValueStamp();
  void UpdateSeasonalOfferTimer();
  void UpdateAfterMenuReopened() { SetSoldOutAndSpecialStateIfApplicable(); }
  void Event_Pressed();
  void Event_BonusItem_1_Pressed() { PressBonus(0); }
  void Event_BonusItem_2_Pressed() { PressBonus(1); }
  void Event_BonusItem_3_Pressed() { PressBonus(2); }
  void ShowInfoForBonusItem(const BundleItem& item) { ShowGemPackBonusItemInfo(item); }

  bool IsSeasonalOffer() const;
  const std::optional<std::vector<std::string>>* Tags() const;
  const std::shared_ptr<const PremiumCurrencyPackDefinition>& Pack() const { return m_packDefinition; }
  // The gem shop's services, handed down by the dialog that made the row.
  void SetServices(std::shared_ptr<const PremiumShopServices> services) { m_services = std::move(services); }
  const PremiumShopServices& Services() const { return PremiumShopServices::Of(m_services); }

  static void BuildTemplate(platform::GameObject& root);

 protected:
  void OnEnable() override { m_nextTick = 0.0; }
  void Update() override;

 private:
  void PressBonus(std::size_t index);
  void Funnel(const std::string& type, const std::string& details) const;

  std::shared_ptr<const PremiumCurrencyPackDefinition> m_packDefinition;
  std::shared_ptr<const PremiumShopServices> m_services;
  double m_nextTick = 0.0;
};

// The older gem shop dialog "Modal_Premium_Shop": one row per listed pack, in the non-payer order
// (seasonal offers first, else the catalogue's) or, for a paying player, subscriptions and then the
// packs by price. It keeps its rows between openings and closes at once while the store is not
// ready.
class Component_NGUI_PremiumCurrencyMenu final : public NGUI_ModalDialog {
 public:
  static constexpr const char* k_dialogName = "Modal_Premium_Shop";
  static constexpr const char* k_rowTemplate = "NGUI_PremiumMenu_Scroll_Item";

  std::vector<platform::Handle<Component_NGUI_PremiumMenuScrollItem>> NGUI_MenuItems;
  platform::Handle<platform::GameObject> Grid;
  bool payerOrdered = false;

  Component_NGUI_PremiumCurrencyMenu() : NGUI_ModalDialog(platform::Ticks::Update) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void AddAllMenuItems();
  void DestroyAllMenuItems();
  void UpdateMenuItemState();
  void OnCloseWithExternalTap();
  void OnCloseButton();

  bool IsItemVisible(const PremiumCurrencyPackDefinition& pack) const;
  // Three-way comparers: negative puts pack1 first.
  int Comparer_SortHighToLow(const PremiumCurrencyPackDefinition& pack1, const PremiumCurrencyPackDefinition& pack2) const;
  int Comparer_SortNonPayer(const PremiumCurrencyPackDefinition& pack1, const PremiumCurrencyPackDefinition& pack2) const;

  // The services the dialog was made with.
  const PremiumShopServices& Services() const { return PremiumShopServices::Of(m_services); }

  // The dialog and row templates; the dialog made without services until RegisterDialogTemplate.
  static void RegisterTemplates(platform::Engine& engine);
  // The dialog's template, made with the services; a later registration (a new root's) replaces it.
  static void RegisterDialogTemplate(platform::Engine& engine, std::shared_ptr<const PremiumShopServices> services);

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::shared_ptr<const PremiumShopServices> m_services;
  bool m_hideNextFrame = false;
  bool m_closeActionsAdded = false;
};

}  // namespace ashvale
