/*
 * Builds and drives one card of the timed shop, and the panel of ticks shown while the Mystery
 * slot is shut. SetInfo ties a row to an offer, and UpdateInfo redraws quantity, price and button
 * from the saved entry. A press either uncovers a Mystery item or starts a purchase, which passes
 * through a confirmation when it costs gems. CompletePurchase then charges, makes the object,
 * counts, saves and reports to the menu, which refreshes the rows. The in-progress mark ties these
 * steps together and blocks a second purchase from the same row.
 */
#include "game/shop/Component_NGUI_TimedShopMenu_Scroll_Item.h"

#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/TimedShopMenuServices.h"
#include "net/Logger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "save/records/SaveData_Shop.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr int kRowDepth = 40;
// A card of the shop window's grid, in the older toolkit's units (three to a line across the
// narrowest phone's 350).
constexpr int kRowWidth = 100;
constexpr int kRowHeight = 140;

// A part that was never assigned or has been destroyed is skipped, so callers need not check their
// handles.
void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* target = label.Get()) target->SetText(std::move(text));
}

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  // The depth is two above the card's background, so the text is drawn in front of it.
  auto* label = platform::UIToolkit::AddWidget<platform::UILabel>(parent, kRowDepth + 2);
  label->gameObject().SetName(name);
  label->gameObject().transform().SetLocalPosition({x, y, 0.0f});
  // The label is 8 units narrower than the card: 100 gives a label width of 92.
  label->SetDimensions(kRowWidth - 8, 16);
  return label;
}

platform::GameObject* Part(platform::GameObject& parent, const char* name, bool active = true) {
  platform::GameObject* part = platform::UIToolkit::AddChild(parent);
  part->SetName(name);
  part->SetActive(active);
  return part;
}

// Does nothing without a receiver. If the world map question is not installed, the event is
// reported as coming from inside the game.
void Funnel(const std::string& type, const MatchObjectDefinition* object) {
  const TimedShopMenuServices& services = timed_shop_menu_calls::Services();
  if (!services.sendStoreFunnelEvent) return;
  const bool worldMap = services.onWorldMap && services.onWorldMap();
  services.sendStoreFunnelEvent(type, object, worldMap ? "map" : "in_game");
}

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("Component_NGUI_TimedShopMenu_Scroll_Item");
  return logger;
}

}  // namespace

void Component_NGUI_TimedShopMenu_Scroll_Item::BuildTemplate(platform::GameObject& root) {
  auto* row = root.AddComponent<Component_NGUI_TimedShopMenu_Scroll_Item>();
  auto* background = platform::UIToolkit::AddWidget<platform::UISprite>(root, kRowDepth);
  background->gameObject().SetName("BuyButton");
  background->SetSpriteName("TimedShop_Row");
  background->SetDimensions(kRowWidth, kRowHeight);
  platform::GameObject& button = background->gameObject();
  row->_buttonCollider = platform::UIToolkit::AddWidgetCollider(button);
  auto* uiButton = button.AddComponent<platform::UIButton>();
  uiButton->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_TimedShopMenu_Scroll_Item::Event_Pressed>(row));
  row->m_button = uiButton;
  // The parts start as an open, unsold offer: the locked and sold-out parts are hidden and the
  // unlocked one is shown. SetInfo and UpdateInfo switch from there.
  row->m_container_lockedState = Part(root, "LockedState", false);
  platform::GameObject* unlocked = Part(root, "UnlockedItems");
  row->m_container_unlockedItems = unlocked;
  row->m_drawnShopItemIcon = Part(*unlocked, "ItemIcon");
  row->m_rays = Part(*unlocked, "Rays", false);
  row->m_itemName = Label(*unlocked, "ItemName", 0.0f, 52.0f);
  row->m_itemLevel = Label(*unlocked, "ItemLevel", 0.0f, 36.0f);
  row->m_itemDesc = Label(*unlocked, "ItemDesc", 0.0f, -22.0f);
  row->m_quantityLeft = Label(*unlocked, "QuantityLeft", 0.0f, -38.0f);
  row->m_drawnCurrencyIcon = Part(*unlocked, "CurrencyIcon");
  row->m_cost = Label(*unlocked, "Cost", 10.0f, -56.0f);
  // A sibling of the unlocked part, not a child, so it can be shown while that part is hidden;
  // this is why it has its own name and level labels.
  platform::GameObject* soldOut = Part(root, "SoldOut", false);
  row->m_container_soldOut = soldOut;
  row->m_soldOutItemName = Label(*soldOut, "SoldOutItemName", 0.0f, 52.0f);
  row->m_soldOutItemLevel = Label(*soldOut, "SoldOutItemLevel", 0.0f, 36.0f);
}

void Component_NGUI_TimedShopMenu_Scroll_Item::SetInfo(std::shared_ptr<TimedShopMenu_ItemDefinition> definition,
                                                       bool mysteryHidden) {
  m_itemDefinition = std::move(definition);
  // Has to come before the rays are decided below, because that test reads the lock state set
  // here.
  SetMysteryItemLocked(mysteryHidden);
  if (!m_itemDefinition) return;
  // The raw pointer stays valid through this method because m_itemDefinition holds the offer,
  // which holds the object.
  const MatchObjectDefinition* object = m_itemDefinition->ObjectDef.get();
  if (object) {
    const std::string name = object->Name();
    const std::string level = object->HasVisibleLevel() ? ScriptLocalization::Get("Script/ObjectLevelLabel") + " " +
                                                              object->GetVisibleLevelText()
                                                        : std::string();
    // Both name labels are filled now, so UpdateInfo only has to swap the visible part when the
    // slot sells out.
    for (const auto* label : {&m_itemName, &m_soldOutItemName}) {
      SetText(*label, name);
      if (platform::UILabel* target = label->Get(); target && object->Rarity) {
        target->SetColor(object->Rarity->TextColor);
        target->SetEffectColor(object->Rarity->TextShadowColor);
      }
    }
    SetText(m_itemLevel, level);
    SetText(m_soldOutItemLevel, level);
    SetText(m_itemDesc, object->DescriptionShort_Base());
    if (platform::GameObject* icon = m_drawnShopItemIcon.Get()) icon->SetName("ItemIcon " + object->PrefabName);
    // The comparison is strict: a rareness value of 3 gets rays, 2 does not, and an object without
    // a rarity gets none.
    const bool rare = object->Rarity && static_cast<std::int32_t>(object->Rarity->Rareness) > 2;
    Show(m_rays, rare && !m_isMysteryLocked);
  } else {
    Log().Error("The timed shop slot " + m_itemDefinition->TimedShopId + " offers no known object");
  }
  if (platform::GameObject* icon = m_drawnCurrencyIcon.Get())
    icon->SetName("CurrencyIcon " + Currencies::GetIconPrefab(m_itemDefinition->CurrencyType));
  // Runs even when the object is unknown, so the price and quantity are still drawn, and the row
  // is still hidden if it has no saved entry.
  UpdateInfo();
}

void Component_NGUI_TimedShopMenu_Scroll_Item::SetMysteryItemLocked(bool locked) {
  Show(m_container_lockedState, locked);
  Show(m_container_unlockedItems, !locked);
  Show(m_drawnShopItemIcon, !locked);
  if (locked) Show(m_rays, false);
  m_isMysteryLocked = locked;
}

// Safe to repeat at any time, as it reads everything again from the offer and its saved entry.
// SetInfo, a reveal and the menu's refresh all end here.
void Component_NGUI_TimedShopMenu_Scroll_Item::UpdateInfo() {
  if (!m_itemDefinition) return;
  const SaveData_TimedShopEntry* entry = m_itemDefinition->GetSaveData();
  if (!entry) {
    gameObject().SetActive(false);
    return;
  }
  // Taken from the saved entry, which CompletePurchase updates before the menu refreshes the rows:
  // a limit of 3 with 1 bought shows 2.
  const std::int32_t left = entry->m_saleLimit - entry->m_timesPurchased;
  SetText(m_quantityLeft, TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), left));
  if (entry->HasPurchasedAll()) {
    Show(m_container_unlockedItems, false);
    Show(m_container_soldOut, true);
  }
  // The label, the button state and the text colour below all use CurrentCost, so it is refreshed
  // first.
  UpdateCost();
  SetText(m_cost, CurrentCost < 1 ? ScriptLocalization::Get("Script/FreeExclamation")
                                  : TextFormat::Format("{0:n0}", CurrentCost));
  const CurrencyID currency = m_itemDefinition->CurrencyType;
  // A gem offer stays pressable when it is too dear, so that the press can open the
  // not-enough-gems dialog. At a price of 200 with 150 held, a gem row is enabled and a row in
  // another currency is disabled.
  const bool enabled = Currencies::CanAfford(currency, CurrentCost) || currency == CurrencyID::Premium;
  if (platform::UIButton* button = m_button.Get()) button->SetIsEnabled(enabled);
  if (platform::UILabel* cost = m_cost.Get())
    cost->SetColor(enabled ? Currencies::Color_CurrencyText : Currencies::Color_CurrencyTextUnaffordable);
  if (platform::BoxCollider* collider = _buttonCollider.Get()) collider->SetEnabled(true);
}

// CurrentCost is a stored copy of the price. Event_Pressed refreshes it before testing the
// balance, and CompletePurchase charges the stored value without asking the offer again.
void Component_NGUI_TimedShopMenu_Scroll_Item::UpdateCost() {
  CurrentCost = m_itemDefinition ? m_itemDefinition->GetCurrentCost() : 0;
}

void Component_NGUI_TimedShopMenu_Scroll_Item::Event_Pressed() {
  if (!m_itemDefinition) return;
  const SaveData_TimedShopEntry* entry = m_itemDefinition->GetSaveData();
  // Presses on a sold-out slot, or while a purchase is waiting for its answer, are dropped without
  // a message.
  if (timed_shop_menu_calls::IsSoldOut(entry) || _purchaseInProgress) return;
  // The first press on a covered Mystery item only uncovers it and reports the reveal; buying
  // takes another press.
  if (m_isMysteryLocked) {
    timed_shop_menu_calls::OnMysteryReveal();
    SetMysteryItemLocked(false);
    UpdateInfo();
    return;
  }
  const TimedShopMenuServices& services = timed_shop_menu_calls::Services();
  const CurrencyID currency = m_itemDefinition->CurrencyType;
  const bool gems = currency == CurrencyID::Premium;
  // Only gem offers are subject to this permission, and a permission service that is not installed
  // counts as allowed.
  if (gems && services.canMakePurchase && !services.canMakePurchase()) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Title"),
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  UpdateCost();
  // Sent before the balance is tested, so clicks that end in a failed purchase are reported too.
  Funnel("itemClicked", m_itemDefinition->ObjectDef.get());
  if (Currencies::CanAfford(currency, CurrentCost)) {
    // Set before either path starts, because CompletePurchase refuses to run without the mark.
    _purchaseInProgress = true;
    if (gems)
      TryConfirmPurchase();
    else
      CompletePurchase();
  } else if (gems) {
    Currencies::ShowNotEnoughPremiumCurrency(true);
    Funnel("fail", m_itemDefinition->ObjectDef.get());
  }
}

void Component_NGUI_TimedShopMenu_Scroll_Item::TryConfirmPurchase() {
  // A gem offer that costs nothing needs no confirmation and is completed at once.
  if (CurrentCost == 0) {
    CompletePurchase();
    return;
  }
  std::string body = ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Body");
  const std::string name = m_itemDefinition->ObjectDef ? m_itemDefinition->ObjectDef->Name() : std::string();
  // The search resumes after the inserted name, so a name that itself contains the marker cannot
  // cause an endless loop. In "Buy {NAME}?" with "Rose", the marker is found at 4 and the search
  // goes on from 8.
  for (std::size_t at = body.find("{NAME}"); at != std::string::npos; at = body.find("{NAME}", at + name.size()))
    body.replace(at, 6, name);
  // The dialog can outlive the row. The callbacks hold a handle instead of the bare pointer, so an
  // answer given after the row is destroyed does nothing.
  const platform::Handle<Component_NGUI_TimedShopMenu_Scroll_Item> self(this);
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Header"), std::move(body),
                         m_itemDefinition->CurrencyType, CurrentCost, true, m_itemDefinition->ObjectDef, true,
                         [self] {
                           if (auto* row = self.Get()) row->CompletePurchase();
                         },
                         [self] {
                           if (auto* row = self.Get()) row->ResetPurchaseInProgressFlag();
                         },
                         nullptr),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_TimedShopMenu_Scroll_Item::CompletePurchase() {
  // One confirmation buys once: a second answer finds the mark cleared.
  if (!_purchaseInProgress || !m_itemDefinition) return;
  // A local share keeps this offer alive and unchanged to the end, even if the row or the slot
  // list is given another one while the calls below run.
  const std::shared_ptr<TimedShopMenu_ItemDefinition> definition = m_itemDefinition;
  const CurrencyID currency = definition->CurrencyType;
  // Copied once, so that the amount tested, charged and reported is the same even if a refresh
  // changes CurrentCost.
  const std::int32_t cost = CurrentCost;
  // Tested again because the balance may have changed while the confirmation was open.
  if (!Currencies::CanAfford(currency, cost)) {
    _purchaseInProgress = false;
    if (currency == CurrencyID::Premium) {
      Currencies::ShowNotEnoughPremiumCurrency(true);
      Funnel("fail", definition->ObjectDef.get());
    }
    return;
  }
  const TimedShopMenuServices& services = timed_shop_menu_calls::Services();
  // The charge first: a refused charge makes nothing. Neither is saved until the purchase's one save
  // set below, so an object that cannot be made gives the charge back before anything is written.
  const CurrencySource source{definition->PrefabName, -1, std::nullopt};
  const Currencies::ChargeResult charge =
      Currencies::Charge(currency, cost, EnumEconSpendType::BUY_ITEM_VAVU, &source, definition->PrefabName);
  // Each early return from here on, like the one above, clears the mark; otherwise the row would
  // ignore every later press.
  if (!charge.charged) {
    _purchaseInProgress = false;
    Log().Error("The timed shop could not charge " + std::to_string(cost) + " for " + definition->PrefabName +
                "; nothing is made");
    return;
  }
  // A missing service is handled like a failed creation: the charge is returned and nothing is
  // counted.
  if (!services.createPurchasedObject || !services.createPurchasedObject(*definition)) {
    _purchaseInProgress = false;
    // Returns the amount actually removed, not the price, so a free offer, with 0 removed, credits
    // nothing.
    if (charge.removed > 0) (void)Currencies::Credit(currency, charge.removed);
    Log().Error("The timed shop could not make " + definition->PrefabName + "; nothing is charged");
    return;
  }
  TestKillPoint::Reach("timed_shop.charged");
  // Counted before the save, so that the count is written with the charge, and before the report,
  // which reads the remaining quantity and the sold-out state from it.
  ShopSaveManager::CountSmartTimedShopPurchase(definition->TimedShopId);
  if (definition->ObjectDef) PurchaseHistoryManager::IncPurchaseCount(*definition->ObjectDef);
  TestKillPoint::Reach("timed_shop.counted");
  // The charge, the slot's count and the new object go to the save together.
  if (services.savePurchase) services.savePurchase();
  TestKillPoint::Reach("timed_shop.saved");
  // Leads back to UpdateInfo on the rows in the list, normally including this one, so it comes
  // after the count has changed.
  timed_shop_menu_calls::OnPurchaseVavuShopItem(*definition, cost);
  Funnel("success", definition->ObjectDef.get());
  // Cleared last, so a press that arrives while the purchase is being reported is still dropped.
  _purchaseInProgress = false;
}

// --- The Mystery panel

void Component_NGUI_TimedShopMenu_Mystery_Item::BuildTemplate(platform::GameObject& root) {
  auto* panel = root.AddComponent<Component_NGUI_TimedShopMenu_Mystery_Item>();
  auto* background = platform::UIToolkit::AddWidget<platform::UISprite>(root, kRowDepth);
  background->gameObject().SetName("MysteryBackground");
  background->SetSpriteName("TimedShop_Mystery");
  background->SetDimensions(kRowWidth, kRowHeight);
  // The ticks start hidden; RefreshTicks shows the ones whose slot is sold out.
  for (std::size_t i = 0; i < panel->m_ticks.size(); ++i)
    panel->m_ticks[i] = Part(root, ("Tick" + std::to_string(i)).c_str(), false);
}

// Tick i follows saved entry i, so the panel reflects the paid slots in their saved order. It
// reads the save directly and can be called again after any purchase.
void Component_NGUI_TimedShopMenu_Mystery_Item::RefreshTicks() {
  const auto& entries = ShopSaveManager::TimedShopSlots();
  // With fewer than three entries the ticks stay as they were. The check covers three entries, so
  // m_ticks must not hold more than three.
  if (entries.size() < 3) return;
  for (std::size_t i = 0; i < m_ticks.size(); ++i) Show(m_ticks[i], entries[i].HasPurchasedAll());
}

}  // namespace ashvale
