/*
 * Sells the gacha tiers of the dragon house and shows what each may contain. The content view
 * chooses an element template by tier level, and each element draws its cost and prize icons from
 * the tier in its data. A tap goes to the base class's TryPurchase, while ExecutePurchase does the
 * buying in a fixed order: charge, basket, events, save. A press on an info button travels through
 * one listener list shared by all elements to the content view, which fills the odds tooltip and
 * places it at that button. The content view is in that list only between its enabling and its
 * disabling or destruction.
 */
#include "features/dragon_house/menu/DragonHouseMenu_GachaTab.h"

#include <algorithm>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/CustomCallServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/AnalyticsItems.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/LootInfo.h"
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"
#include "game/widgets/odds/OddsTooltipRows.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_GachaItemView");
  return logger;
}

Logger& ContentLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_GachaTabContentView");
  return logger;
}

// One list for all elements, created on first use. The owner pointer is only a key: it is compared
// in RemoveInfoButtonListener and never followed, so it may belong to any type.
std::vector<std::pair<const void*, DragonHouseMenu_GachaItemView::InfoListener>>& InfoListeners() {
  static std::vector<std::pair<const void*, DragonHouseMenu_GachaItemView::InfoListener>> listeners;
  return listeners;
}

// Null stands for both an empty name and an unknown one, so every caller has to cope with a
// missing definition.
std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> found;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, found)) return nullptr;
  return found;
}

// Converts a configured tier into the form the loot helpers take. A tier without entries leaves
// loot.Items unset instead of giving it an empty list, because such a tier gets its odds from the
// tap loot of its box.
LootInfo::GachaTier AsLootTier(const DragonHouseGachaTierR0& tier) {
  LootInfo::GachaTier loot;
  loot.TemplateName = tier.PrefabName;
  loot.Cost = tier.Cost;
  loot.MinRewards = tier.MinRewards;
  loot.MaxRewards = tier.MaxRewards;
  if (!tier.Items.empty()) {
    std::vector<LootInfo::GachaEntry> entries;
    // Weight is the drawing weight used for the odds; PrizesOf sorts by OWeight instead. An entry
    // with an unknown reward stays in the list with a null definition.
    for (const DragonHouseGachaEntryR0& entry : tier.Items) entries.push_back({DefinitionNamed(entry.RewardId), entry.Weight});
    loot.Items = std::move(entries);
  }
  return loot;
}

}  // namespace

// --- Component_UGUI_DHOddsTooltip

void Component_UGUI_DHOddsTooltip::SetItemCount(const std::string& text) {
  UIUtils::SafeSetText(ItemsLabel.Get(), OddsTooltipRows::ItemCountText(text));
}

void Component_UGUI_DHOddsTooltip::SetItems(const std::vector<LootInfoItem>& odds) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (platform::GameObject* row = it->Get()) engine().Destroy(row);
  // Cleared before the container check, so a failed rebuild leaves an empty tooltip and no handles
  // to destroyed rows.
  items.clear();
  platform::GameObject* container = ItemContainer.Get();
  if (!container) {
    ContentLog().Error("The odds tooltip has no item container");
    return;
  }
  // Distance of the next row below the container's origin: with an ItemHeight of 40 the rows stand
  // at 0, -40 and -80.
  float offset = 0.0f;
  for (const LootInfoItem& item : odds) {
    platform::GameObject* row = engine().InstantiateTemplate(ItemTemplate, &container->transform());
    // All rows share one template, so the first failure ends the loop; rows made before it stay
    // listed and go at the next SetItems.
    if (!row) {
      ContentLog().Error("The odds tooltip's row template " + ItemTemplate + " is missing");
      return;
    }
    // The row joins the list at the end of the pass, so the size is still its own index: Row_0,
    // Row_1 and so on.
    row->SetName("Row_" + std::to_string(items.size()));
    row->transform().SetLocalPosition({0.0f, -offset, 0.0f});
    if (auto* rowItem = row->GetComponent<Component_UGUI_OddsTooltipItem>())
      rowItem->SetData(item.Probability, item.Reward.get());
    offset += ItemHeight;
    items.emplace_back(row);
  }
}

void Component_UGUI_DHOddsTooltip::BackClicked() { gameObject().SetActive(false); }

// Looks at where the first touch is now, not where it began, so a finger that slides off the panel
// while held hides it too. A panel without a RectTransform stays open.
void Component_UGUI_DHOddsTooltip::HideIfClickedOutside(platform::GameObject& panel) {
  const platform::Input& input = engine().input();
  if (input.touchCount() < 1 || !panel.activeInHierarchy()) return;
  const auto* rect = panel.GetComponent<platform::RectTransform>();
  if (rect && !rect->ContainsScreenPoint(input.GetTouch(0).position)) panel.SetActive(false);
}

// --- DragonHouseMenu_GachaItemView

void DragonHouseMenu_GachaItemView::AddInfoButtonListener(const void* owner, InfoListener listener) {
  // Removing first keeps one entry per owner, so adding again replaces the old listener instead of
  // calling both.
  RemoveInfoButtonListener(owner);
  InfoListeners().emplace_back(owner, std::move(listener));
}

void DragonHouseMenu_GachaItemView::RemoveInfoButtonListener(const void* owner) {
  auto& listeners = InfoListeners();
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [owner](const auto& entry) { return entry.first == owner; }),
                  listeners.end());
}

// Null when the element has no data or data of another kind; the cost getters then answer 0 and
// kNoCurrency, which ExecutePurchase refuses.
DragonHouseMenu_GachaItemData* DragonHouseMenu_GachaItemView::GachaData() const {
  return dynamic_cast<DragonHouseMenu_GachaItemData*>(Data().get());
}

std::int32_t DragonHouseMenu_GachaItemView::GetCostAmount() const {
  const DragonHouseMenu_GachaItemData* data = GachaData();
  return data ? data->GachaDefinition.Cost : 0;
}

CurrencyID DragonHouseMenu_GachaItemView::GetCostCurrency() const {
  const DragonHouseMenu_GachaItemData* data = GachaData();
  return data ? data->GachaDefinition.CurrencyID() : kNoCurrency;
}

// A tier has no lock and no sale limit, so its state doesn't depend on its data. BT_Tap accepts
// only this state.
void DragonHouseMenu_GachaItemView::RefreshItemState() { _itemState = ItemState::Unlocked; }

void DragonHouseMenu_GachaItemView::Render() {
  BaseShopScrollViewElement::Render();
  const DragonHouseMenu_GachaItemData* data = GachaData();
  if (!data) return;
  if (PurchaseArrow.Get()) {
    // The arrow points at the purchase until the tutorial record says the rigged gacha was bought,
    // and only while the price can be paid.
    const bool bought = DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha;
    UIUtils::SafeSetActive(PurchaseArrow, !bought && CanAfford());
  }
  RenderCost();
  if (const auto definition = data->MatchObjectDefinition()) RenderItemLabels(*definition);
}

// Dust gets its label, colour and icon state here; every other currency is left to the base class.
void DragonHouseMenu_GachaItemView::RenderCost() {
  if (GetCostCurrency() != CurrencyID::Dust) {
    BaseShopScrollViewElement::RenderCost();
    return;
  }
  if (platform::TextLabel* cost = Cost.Get()) {
    cost->SetText(std::to_string(GetCostAmount()));
    cost->SetColor(CanAfford() ? platform::Color::White() : Currencies::Color_CurrencyTextUnaffordable_ShopV2);
  }
  UIUtils::SafeSetState(CostIconSwitch, CurrencyIDName(CurrencyID::Dust));
}

void DragonHouseMenu_GachaItemView::RenderItemLabels(const MatchObjectDefinition& definition) {
  BaseShopScrollViewElement::RenderItemLabels(definition);
  UIUtils::SafeSetActive(_restockedTime, false);
}

std::vector<std::shared_ptr<const MatchObjectDefinition>> DragonHouseMenu_GachaItemView::PrizesOf(
    const DragonHouseGachaTierR0& tier) {
  // A copy, because each pick is erased from it and the tier itself must stay whole.
  std::vector<DragonHouseGachaEntryR0> entries = tier.Items;
  std::vector<std::shared_ptr<const MatchObjectDefinition>> prizes;
  // The cap also ends the loop below before the copy runs empty, so begin() can be read on each
  // pass. Display weights 5, 9, 9, 1, 7 give the second, third, fifth and first entry: the strict
  // comparison keeps the earlier of the two nines.
  const std::size_t count = std::min<std::size_t>(4, entries.size());
  while (prizes.size() < count) {
    // The first of the greatest display weight.
    auto best = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->OWeight > best->OWeight) best = it;
    // An unknown reward adds a null and still takes one of the four places, so RenderPrizeIcons
    // checks each prize.
    prizes.push_back(DefinitionNamed(best->RewardId));
    entries.erase(best);
  }
  return prizes;
}

// Computed at the first call and then kept. The unset optional means "not computed yet", while an
// empty list is a finished result, so the element needs its data before the first call.
const std::vector<std::shared_ptr<const MatchObjectDefinition>>& DragonHouseMenu_GachaItemView::CachedItems() {
  if (!_cachedItemsList) {
    const DragonHouseMenu_GachaItemData* data = GachaData();
    _cachedItemsList = data ? PrizesOf(data->GachaDefinition)
                            : std::vector<std::shared_ptr<const MatchObjectDefinition>>{};
  }
  return *_cachedItemsList;
}

// Prize icons follow visibility and not Render: they are built when the element comes into view
// and unloaded when it leaves.
void DragonHouseMenu_GachaItemView::OnViewportVisibilityChanged() {
  BaseShopScrollViewElement::OnViewportVisibilityChanged();
  RenderPrizeIcons();
}

void DragonHouseMenu_GachaItemView::RenderPrizeIcons() {
  if (PrizesIcons.empty()) return;
  const auto& prizes = CachedItems();
  // There may be fewer texts than icons; a slot without one shows its icon alone.
  const auto text = [this](std::size_t i) -> platform::TextLabel* {
    return i < PrizesTexts.size() ? PrizesTexts[i].Get() : nullptr;
  };
  const auto hide = [&](std::size_t i, Component_UGUI_DrawnObjectIcon& icon) {
    icon.Unload();
    icon.gameObject().SetActive(false);
    if (platform::TextLabel* label = text(i)) label->gameObject().SetActive(false);
  };
  const bool away = VisibilityState() == ViewportVisibility::NotInViewport;
  for (std::size_t i = 0; i < PrizesIcons.size(); ++i) {
    Component_UGUI_DrawnObjectIcon* icon = PrizesIcons[i].Get();
    if (!icon) continue;
    // Hides slots beyond the prizes, and every slot while the element is out of view. With two
    // prizes and four icons, slots 2 and 3 go. The activeSelf check keeps repeated calls from
    // unloading an icon twice.
    if (i >= prizes.size() || away) {
      if (icon->gameObject().activeSelf()) hide(i, *icon);
      continue;
    }
    const auto& prize = prizes[i];
    icon->gameObject().SetActive(true);
    if (prize)
      (void)icon->CreateLayeredObject(prize->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                      Component_UGUI_DrawnObjectIcon::Tweens::Kill);
    if (platform::TextLabel* label = text(i)) {
      label->gameObject().SetActive(true);
      const std::string shortName = prize ? prize->NameShort() : std::string();
      label->SetText(!shortName.empty() ? shortName : (prize ? prize->PrefabName : std::string()));
    }
  }
}

void DragonHouseMenu_GachaItemView::BT_Tap() {
  const DragonHouseMenu_GachaItemData* data = GachaData();
  if (!data || _itemState != ItemState::Unlocked) return;
  TryPurchase(data->MatchObjectDefinition());
  // Drawn again whatever came of the attempt, so the cost colour and the arrow match the balance.
  Render();
}

void DragonHouseMenu_GachaItemView::BT_ItemInfoPressed() {
  // A copy: a listener may add or remove listeners.
  const auto listeners = InfoListeners();
  for (const auto& [owner, listener] : listeners) listener(*this);
}

void DragonHouseMenu_GachaItemView::OnCannotAfford(const MatchObjectDefinition& definition) {
  (void)definition;
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/DH_Shop_Dust_Header"),
                         ScriptLocalization::Get("Dialogs/DH_Shop_Dust_Body"),
                         ScriptLocalization::Get("Script/Button_Okay")),
                     PopupAdditionMode::STACK);
}

// Each way out calls ResetPurchaseInProgress, including the early returns; a new exit has to do
// the same, or the element stays marked as buying.
void DragonHouseMenu_GachaItemView::ExecutePurchase() {
  const DragonHouseMenu_GachaItemData* data = GachaData();
  const auto definition = data ? data->MatchObjectDefinition() : nullptr;
  if (!definition) {
    ResetPurchaseInProgress();
    return;
  }
  // Read once, so the check, the charge and the log line all speak of the same price. A cost of 0
  // passes the check.
  const CurrencyID currency = GetCostCurrency();
  const std::int32_t cost = GetCostAmount();
  // Prices come from the checked configuration; a negative one is never charged (it would pay out).
  if (cost < 0 || currency == kNoCurrency) {
    Log().Error("The gacha tier " + definition->PrefabName + " has no valid price; nothing is bought");
    ResetPurchaseInProgress();
    return;
  }
  const std::string location = GetEconSpendLocation();
  const CurrencySource source{definition->PrefabName, -1, std::nullopt};
  // A refused charge leaves before the basket is touched, so no box is handed out unpaid.
  if (!Currencies::Charge(currency, cost, EnumEconSpendType::BUY_ITEM_DH_GACHA, &source, definition->PrefabName, {},
                          location)
           .charged) {
    Log().Error("The gacha tier " + definition->PrefabName + " could not be charged; nothing is bought");
    ResetPurchaseInProgress();
    return;
  }
  // Marks the moment when the price is taken but neither the basket nor the save knows of it.
  TestKillPoint::Reach(k_chargedKillPoint);
  DragonHouseManager::AddItemToBasket(*definition);
  platform::EngineLog::Log("Dragon house: the gacha tab charged " + std::to_string(cost) + " " +
                           CurrencyIDName(currency) + " for " + definition->PrefabName + "; it waits in the basket");
  // Without a bus the purchase still stands and only the events are left out. The inventory tab
  // listens to the second one to redraw its limit text.
  if (auto* bus = DragonHouseManager::Services().EventBus()) {
    bus->RaiseEvent(SystemEventType::DragonHouseGachaBought, definition);
    bus->RaiseEvent(SystemEventType::DragonHouseBasketItemPurchased, definition);
  }
  QVAnalyticsHelper::SendStoreFunnelEvent("dh_gacha", "success", AnalyticsView(AnalyticsItems::Of(definition.get())), -1,
                                          StoreFunnelScreen(), {}, location);
  ResetPurchaseInProgress();
  // Refreshed before Render, which draws from this data.
  if (BaseShopItemData* item = _itemData()) item->RefreshDynamicProperties();
  Render();
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(DragonHouseMenu_Manager::TabType::DailyDeals, false);
  // The charge and the basket entry go to the save together.
  DragonHouseManager::Save();
  TestKillPoint::Reach(k_savedKillPoint);
  AudioManager::Play(SoundClipId::SFX_Moon_GachaHit);
}

// --- DragonHouseMenu_GachaTabContentView

std::string DragonHouseMenu_GachaTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  const auto* gacha = dynamic_cast<const DragonHouseMenu_GachaItemData*>(&item);
  // The level is used as the index: level 2 takes ElementTemplates[2]. Data of another kind counts
  // as -1 and, like a level of 4 or more, is logged and gets the first template.
  const auto level = gacha ? static_cast<std::int32_t>(gacha->GachaDefinition.GachaLevel()) : -1;
  if (level < 0 || level >= static_cast<std::int32_t>(ElementTemplates.size())) {
    ContentLog().Error("Unsupported gacha scroll item");
    return ElementTemplates[0];
  }
  return ElementTemplates[static_cast<std::size_t>(level)];
}

void DragonHouseMenu_GachaTabContentView::OnEnable() {
  // A handle instead of a plain pointer: BT_ItemInfoPressed walks a copy of the list, so this
  // listener can still be called after it was removed and the view is gone.
  const platform::Handle<DragonHouseMenu_GachaTabContentView> self(this);
  DragonHouseMenu_GachaItemView::AddInfoButtonListener(this, [self](DragonHouseMenu_GachaItemView& element) {
    if (DragonHouseMenu_GachaTabContentView* content = self.Get()) content->ShowOddsTip(element);
  });
}

void DragonHouseMenu_GachaTabContentView::OnDisable() { DragonHouseMenu_GachaItemView::RemoveInfoButtonListener(this); }

void DragonHouseMenu_GachaTabContentView::OnDestroy() {
  // Removing an owner that is no longer listed does nothing, so this may follow OnDisable.
  DragonHouseMenu_GachaItemView::RemoveInfoButtonListener(this);
  DragonHouseMenu_BaseTabContentView::OnDestroy();
}

void DragonHouseMenu_GachaTabContentView::ShowOddsTip(DragonHouseMenu_GachaItemView& element) {
  Component_UGUI_DHOddsTooltip* tooltip = _oddsTooltip.Get();
  const DragonHouseMenu_GachaItemData* data = element.GachaData();
  if (!tooltip || !data) return;
  tooltip->gameObject().SetActive(true);
  if (const platform::GameObject* info = element._infoButton.Get())
    tooltip->transform().SetPosition(info->transform().position());
  if (const auto count = GachaItemCountText(data->GachaDefinition)) tooltip->SetItemCount(*count);
  tooltip->SetItems(GetGachaLootInfo(data->GachaDefinition));
}

std::vector<LootInfoItem> DragonHouseMenu_GachaTabContentView::GetGachaLootInfo(const DragonHouseGachaTierR0& tier) {
  return LootInfo::GetGachaLootInfo(AsLootTier(tier), LootInfo::Skips::None);
}

std::optional<std::string> DragonHouseMenu_GachaTabContentView::GachaItemCountText(const DragonHouseGachaTierR0& tier) {
  // Without entries the count comes from the box's tap behaviour, so a box that is unknown or has
  // none yields no text.
  if (tier.Items.empty()) {
    const auto object = DefinitionNamed(tier.PrefabName);
    if (!object || !object->TapBehavior) return std::nullopt;
  }
  return LootInfo::GachaItemCountText(AsLootTier(tier));
}

}  // namespace ashvale
