/*
 * Shows an arcane chest in the realm's shop and carries its purchase through to the claimed event.
 * A tap goes straight to the shared purchase path, while the information button opens the odds
 * dialog, whose own purchase must still work after this element is destroyed. For that reason the
 * buying step is static and runs from a copied purchase context, whichever way it was started.
 * RegisterArcadiaShopTemplates builds the element and the dialog around it, and the element's
 * template has to be known to the engine under the name the treasure tab refers to.
 */
#include "features/arcadia/ArcaneChestShopItem.h"

#include <memory>
#include <utility>

#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/BoxedValue.h"
#include "core/SystemEventsDataModels.h"
#include "economy/Currencies.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaShopModalDefinition.h"
#include "game/Game.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shopv2/ShopV2Templates.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// Null when the element has no data or holds data of another type, so each caller checks the
// result before reading from it.
ShopV2_ShopItemData* ArcaneChestShopItem::ItemData() const {
  return dynamic_cast<ShopV2_ShopItemData*>(Data().get());
}

// Chain positions 4 and 5 have texts of their own. Any other position falls back to the text of
// position 1, so a chest at position 2 reads "Script/Arcane_Chest_1_Desc".
const char* ArcaneChestShopItem::DescriptionTerm(std::int32_t chainPosition) {
  switch (chainPosition) {
    case 4: return "Script/Arcane_Chest_4_Desc";
    case 5: return "Script/Arcane_Chest_5_Desc";
    default: return "Script/Arcane_Chest_1_Desc";
  }
}

std::int32_t ArcaneChestShopItem::GetCostAmount() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data ? data->Cost : 0;
}

// The currency is asked for only when the item definition is there; without it the answer is
// kNoCurrency.
CurrencyID ArcaneChestShopItem::GetCostCurrency() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data && data->ItemDefinition ? data->CurrencyType() : kNoCurrency;
}

// BT_Tap goes on only in the unlocked state, so this override is what keeps chests open to
// purchase whatever locks other shop items have.
void ArcaneChestShopItem::RefreshItemState() {
  // Arcane chests have no star or discovery lock.
  _itemState = ItemState::Unlocked;
}

// The base class renders first, so that hiding the lock afterwards has the last word. Without an
// item definition the rest stays as the base left it; without a match object only the cost is
// still drawn.
void ArcaneChestShopItem::Render() {
  BaseShopV2ScrollViewElement::Render();
  if (StateSwitch* locked = LockedSwitch.Get()) locked->gameObject().SetActive(false);
  const ShopV2_ShopItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  if (const auto& object = data->MatchObjectDefinition()) {
    RenderItemLabels(*object);
    if (platform::TextLabel* text = descriptionText.Get())
      text->SetText(ScriptLocalization::Get(DescriptionTerm(object->ChainPosition)));
    RenderRarity(*object);
  }
  RenderCost();
}

void ArcaneChestShopItem::BT_Tap() {
  const ShopV2_ShopItemData* data = ItemData();
  if (!data || _itemState != ItemState::Unlocked || data->IsSoldOut) return;
  TryPurchase(data->MatchObjectDefinition());
}

void ArcaneChestShopItem::InfoTap() {
  const ShopV2_ShopItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  // The dialog's callback can outlive this element, so it holds a handle, which gives null once
  // the element is destroyed, where a captured this would dangle.
  const platform::Handle<ArcaneChestShopItem> self(this);
  // The shop under the dialog may be made again when the dialog closes, and this element with it:
  // the purchase then runs from what it needs, taken now.
  ShopV2PurchaseContext context = PurchaseContext();
  context.object = data->MatchObjectDefinition();
  context.currency = GetCostCurrency();
  context.cost = GetCostAmount();
  context.storeType = GetAnalyticsStoreType();
  context.location = GetEconSpendLocation();
  PopupManager::Show(std::make_shared<ArcadiaOddsDisclosurePopup::Definition>(
                         data->MatchObjectDefinition(), data->Cost,
                         [self, context](const std::shared_ptr<const MatchObjectDefinition>& chest) {
                           if (ArcaneChestShopItem* item = self.Get())
                             item->TryPurchase(chest);
                           else
                             PurchaseWithoutElement(context);
                         }),
                     PopupAdditionMode::STACK);
}

// Stands in for TryPurchase when there is no element left to ask, so everything it reads comes
// from the context filled in InfoTap.
void ArcaneChestShopItem::PurchaseWithoutElement(const ShopV2PurchaseContext& context) {
  if (!context.object) return;
  // A price the player cannot afford ends the purchase here, before a pending purchase exists.
  // Only a shortage of premium currency opens a dialog; for other currencies nothing happens.
  if (!Currencies::CanAfford(context.currency, context.cost)) {
    if (context.currency == CurrencyID::Premium) Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  auto purchase = std::make_shared<ShopPendingPurchase>();
  purchase->object = context.object;
  purchase->currency = context.currency;
  purchase->cost = context.cost;
  purchase->storeType = context.storeType;
  purchase->spendLocation = context.location;
  // The context is captured by value, since a confirmation may run this step long after the
  // function has returned.
  purchase->execute = [context] { Buy(context); };
  // Only a real premium price asks for confirmation: 50 premium goes to ConfirmPurchase, while 0
  // premium, or 50 of another currency, completes at once.
  if (context.cost <= 0 || context.currency != CurrencyID::Premium)
    CompletePurchase(purchase);
  else
    ConfirmPurchase(purchase, 0, 0);
}

// The context is taken when the step is made, not when it runs, so the step never touches this
// element.
std::function<void()> ArcaneChestShopItem::MakePurchaseStep() {
  return [purchase = PurchaseContext()] { Buy(purchase); };
}

bool ArcaneChestShopItem::Buy(const ShopV2PurchaseContext& purchase) {
  auto* data = dynamic_cast<ShopV2_ShopItemData*>(purchase.data.get());
  if (!data) {
    platform::EngineLog::LogWarning("Arcadia: the purchase of an arcane chest was refused: the item has no data");
    return false;
  }
  const bool bought = purchase.BuyShopItem(*data, EnumEconSpendType::ARCADIA_SHOP);
  // Refreshed before the result is looked at, so the item's changing properties are brought up to
  // date after a refusal as well.
  data->RefreshDynamicProperties();
  if (!bought) return false;
  // The badge count and the claimed event belong to a completed purchase, so both come after the
  // refusal has returned.
  if (purchase.manager) purchase.manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Boutique);
  if (const auto& chest = data->MatchObjectDefinition())
    if (Game* game = Game::Instance())
      game->SystemEventManager().RaiseEvent(SystemEventType::OnArcaneChestClaimed,
                                            BoxedValue::Box(SystemEventsDataModels::OnArcaneChestClaimedData(
                                                chest.get(), std::make_shared<const ItemSource>(ItemSource::FromShop()))));
  return true;
}

void RegisterArcadiaShopTemplates(platform::Engine& engine) {
  using template_pieces::Bound;
  // The check lets the function run again on an engine that already has the element's template.
  if (!engine.HasTemplate(ArcaneChestShopItem::k_template))
    engine.RegisterTemplate(ArcaneChestShopItem::k_template, [](platform::GameObject& root) {
      // The frame comes first and the component second, because the parts and the information
      // button bind their taps to the view.
      ShopV2Templates::ItemElementFrame(root);
      auto* view = root.AddComponent<ArcaneChestShopItem>();
      ShopV2Templates::ItemElementParts(root, *view, Bound<&ArcaneChestShopItem::BT_Tap>(view), true);
      ShopV2Templates::ItemInfoButton(root, Bound<&ArcaneChestShopItem::InfoTap>(view));
      view->descriptionText = template_pieces::EngineLabel(root, "Description", 0.0f, 70.0f);
    });
  const auto treasure = [](platform::GameObject& content) -> BaseShopV2TabContentView* {
    QVScrollView* list = ShopV2Templates::TabList(content);
    auto* view = content.AddComponent<ShopV2_ArcadiaShopContentView>();
    // Ordinary and seasonal offers use the same element, so a chest looks and behaves alike in
    // both.
    view->EggTreasureItemPrefab = ArcaneChestShopItem::k_template;
    view->EggTreasureItemSeasonalOfferPrefab = ArcaneChestShopItem::k_template;
    view->ScrollView = list;
    view->PaddingBehavior = BaseShopV2TabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding;
    return view;
  };
  ShopV2Templates::RegisterShopDialog(engine, ArcadiaShopModalDefinition::k_template,
                                      {{"Tab_Treasure", -160.0f, treasure},
                                       {"Tab_Gems", 160.0f, &ShopV2Templates::GemTabContent}});
}

}  // namespace ashvale
