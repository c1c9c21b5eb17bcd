/*
 * Fills in what a list element and the item pop-up show, and passes purchases on. An element looks
 * its data's prefab name up in the object catalogue to render labels and rarity, and takes its
 * progress from the house's mood points. The pop-up's Setup renders one item and stores the buy
 * callback, which BT_Buy later takes out and runs a single time.
 */
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/BaseShopItemData.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/GameObject.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// --- DragonHouseMenu_BaseItemView

std::int32_t DragonHouseMenu_BaseItemView::CurrentStars() const {
  return DragonHouseManager::ActiveMoodPoints();
}

void DragonHouseMenu_BaseItemView::OnCannotAfford(const MatchObjectDefinition& definition) {
  if (auto* bus = DragonHouseManager::Services().EventBus())
    bus->RaiseEvent(SystemEventType::DragonHouseItemCannotAfford, &definition);
}

std::string DragonHouseMenu_BaseItemView::GetEconSpendLocation() const {
  // With the dialog closed or no tab open the tab part stays empty, and without item data the
  // place is 0,0, so the result can be ":[0,0]".
  std::string tab;
  if (DragonHouseMenu_Manager::Dialog().open)
    if (const DragonHouseMenu_TabView* open = DragonHouseMenu_Manager::Dialog().openTab.Get())
      tab = std::string("DH_") + DragonHouseMenuTabName(open->GetTabType());
  const BaseShopItemData* data = _itemData();
  return TextFormat::Format("{0}:[{1},{2}]", {tab, data ? data->Row : 0, data ? data->Column : 0});
}

// --- DragonHouseMenu_ItemView

void DragonHouseMenu_ItemView::RefreshItemState() {
  _itemState = ItemState::Unlocked;
  const BaseShopItemData* data = _itemData();
  const MatchObjectDefinition* definition = nullptr;
  if (data) {
    std::shared_ptr<MatchObjectDefinition> found;
    // The raw pointer outlives found, so it relies on the catalogue holding its own reference.
    if (MatchObjectDefinition::Definitions.TryGetValue(data->PrefabName(), found)) definition = found.get();
  }
  if (definition) {
    RenderItemLabels(*definition);
    RenderRarity(*definition);
  } else {
    // An item the catalogue does not know shows its prefab name; with no data the label is
    // emptied, so no earlier name stays on it.
    UIUtils::SafeSetText(Name.Get(), data ? data->PrefabName() : std::string());
  }
  RenderLockedSwitch(0);
  RenderSeasonalOffer();
  RenderCost();
}

// --- DragonHouseMenu_ItemInfoView

void DragonHouseMenu_ItemInfoView::Setup(const ItemInfoParams& params,
                                         const std::optional<std::string>& descriptionOverride) {
  // Dropped before the early return, so a call without an object leaves a pop-up that buys
  // nothing, not one still holding the previous item's purchase.
  _buyCallback = nullptr;
  const MatchObjectDefinition* object = params.MatchObjectDefinition.get();
  if (!object) return;
  if (Component_UGUI_DrawnObjectIcon* icon = Icon.Get()) {
    icon->gameObject().SetActive(true);
    (void)icon->CreateLayeredObject(object->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
  _buyCallback = params.BuyButtonCallback;

  std::string heading = object->DisplayCategory();
  // The title falls back from display category to chain name. With neither, the item's own name
  // moves up to the title and the name line is blanked, so the name is not shown twice.
  if (heading.empty()) heading = object->ChainName();
  if (heading.empty()) {
    UIUtils::SafeSetText(Title.Get(), object->Name());
    UIUtils::SafeSetText(Name.Get(), std::string());
  } else {
    UIUtils::SafeSetText(Title.Get(), heading);
    UIUtils::SafeSetText(Name.Get(), object->Name());
  }
  UIUtils::SafeSetText(Rarity.Get(),
                       object->Rarity ? ScriptLocalization::Get(object->Rarity->m_locKey_Name) : std::string());
  UIUtils::SafeSetText(Description.Get(), descriptionOverride ? *descriptionOverride : object->DescriptionShort_Base());

  const CurrencyID currency = params.CostCurrency;
  const bool noCurrency = currency == kNoCurrency;
  UIUtils::SafeSetState(CostSwitch, noCurrency ? std::string("NONE") : CurrencyIDName(currency));
  bool unaffordable = false;
  if (!noCurrency) {
    // A price of 0 in a real currency replaces the currency state set above with Claim. A premium
    // price is not marked unaffordable here, whatever the balance.
    if (params.CostAmount == 0)
      UIUtils::SafeSetState(CostSwitch, "Claim");
    else if (currency != CurrencyID::Premium && !Currencies::CanAfford(currency, params.CostAmount))
      unaffordable = true;
  }
  for (const auto& handle : CostText)
    if (platform::TextLabel* label = handle.Get()) {
      label->SetText(std::to_string(params.CostAmount));
      // A free claim keeps the colour the label has; every other case is white or unaffordable red.
      if (!noCurrency && params.CostAmount == 0) continue;
      label->SetColor(unaffordable ? Currencies::Color_CurrencyTextUnaffordable_ShopV2 : platform::Color::White());
    }
}

void DragonHouseMenu_ItemInfoView::ToggleContainer(bool active) {
  UIUtils::SafeSetActive(Container.Get() ? Container : platform::Handle<platform::GameObject>(&gameObject()), active);
}

void DragonHouseMenu_ItemInfoView::BT_Buy() {
  ToggleContainer(false);
  // Once: the callback is taken before it runs.
  std::function<void()> buy = std::move(_buyCallback);
  // A moved-from std::function has no guaranteed state, so it is emptied by hand. This comes
  // before the call, so a purchase that runs Setup again keeps the callback stored there.
  _buyCallback = nullptr;
  if (buy) buy();
}

}  // namespace ashvale
