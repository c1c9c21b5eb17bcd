/*
 * Keeps two lists in step: the offers in memory and the saved entries that hold each slot's limit
 * and purchase count. Entering camp restores the offers from the save, or generates a new set when
 * the save is empty, and both paths end by recounting the pips. Opening the tab builds rows the
 * first time and refreshes them afterwards. A purchase starts in a row, which charges, counts and
 * saves before it reports back here for events and a refresh. Rows, slots, counts and services all
 * belong to the current game context.
 */
#include "game/shop/Component_NGUI_TimedShopMenu.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "game/shop/Component_NGUI_TimedShopMenu_Scroll_Item.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/TimedShopManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
TimedShopMenuServices& ServiceStore() {
  return ContextSlot<TimedShopMenuServices>::Current();
}

// A question that was not installed counts as a no, so an absent service switches the dependent
// behaviour off instead of throwing on an empty function.
bool Ask(const std::function<bool()>& question) {
  return question && question();
}

// Null both when no hook is installed and when the hook has nothing to give, so each caller tests
// the result before use.
IPersistencyService* Preferences() {
  const auto& preferences = ShopHooks::InUse().preferences;
  return preferences ? preferences() : nullptr;
}

void Raise(SystemEventType type) {
  if (const auto& raise = ShopHooks::InUse().raiseSystemEvent) raise(type, {});
}

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("Component_NGUI_TimedShopMenu");
  return logger;
}

}  // namespace

void Component_NGUI_TimedShopMenu::InstallServices(TimedShopMenuServices services) {
  // Replaces the whole set: a service left empty in the new set is gone, even if the old set had
  // it.
  ServiceStore() = std::move(services);
}

const TimedShopMenuServices& Component_NGUI_TimedShopMenu::Services() {
  return ServiceStore();
}

void Component_NGUI_TimedShopMenu::RegisterTemplates(platform::Engine& engine) {
  // The template names are the ones AddItem and AddMysteryPanel look up, so registration has to
  // come before the first row is built.
  engine.RegisterTemplate(k_rowTemplate, &Component_NGUI_TimedShopMenu_Scroll_Item::BuildTemplate);
  engine.RegisterTemplate(k_mysteryTemplate, &Component_NGUI_TimedShopMenu_Mystery_Item::BuildTemplate);
}

// A missing entry answers false, so false does not prove that an entry exists.
bool Component_NGUI_TimedShopMenu::IsSoldOut(const SaveData_TimedShopEntry* entry) {
  return entry && entry->HasPurchasedAll();
}

// --- The slots

void Component_NGUI_TimedShopMenu::AddEntryForSlot(TimedShopPriceTier tier) {
  std::shared_ptr<TimedShopMenu_ItemDefinition> definition =
      TimedShopManager::GetRandomlyChosenItem(tier, TimedShopManager::DefaultShopTag);
  // Returning before either list is touched means that each call adds to both lists or to neither.
  if (!definition) {
    Log().Error("The timed shop has no offer for the tier " + TimedShopPriceTierName(tier) +
                " under \"home\"; the slot stays empty");
    return;
  }
  // The limit is drawn once per slot and copied into the saved entry below. The quantity shown is
  // worked out from that entry: a limit of 3 with 1 bought leaves 2.
  if (definition->SaleLimitRange) {
    definition->SaleLimit = definition->SaleLimitRange->Random();
  } else {
    Log().Error("The timed shop offer " + definition->TimedShopId + " has no sale limit range; it sells once");
    definition->SaleLimit = 1;
  }
  smartTimedShopIds().push_back(definition);
  SaveData_TimedShopEntry entry;
  entry.m_timedShopId = definition->TimedShopId;
  entry.m_prefabId = definition->PrefabName;
  entry.m_saleLimit = definition->SaleLimit;
  entry.m_timesPurchased = 0;
  ShopSaveManager::TimedShopSlots().push_back(std::move(entry));
}

void Component_NGUI_TimedShopMenu::GenerateItemsForSmartTimedShop() {
  // Both lists are emptied together because AddEntryForSlot only appends; clearing just one would
  // pair new offers with old entries.
  ShopSaveManager::TimedShopSlots().clear();
  smartTimedShopIds().clear();
  for (TimedShopPriceTier tier :
       {TimedShopPriceTier::One, TimedShopPriceTier::Two, TimedShopPriceTier::Three, TimedShopPriceTier::Mystery})
    AddEntryForSlot(tier);
  RefreshCountButtonAndPips();
  if (const auto& save = Services().savePlayerData) save();
  // With the seen mark cleared, the next RefreshCountButtonAndPips in a home area sets the
  // new-item count to 1.
  if (IPersistencyService* preferences = Preferences())
    preferences->SetBool(k_seenPreference, false, PreferenceFlush::Now);
  Raise(SystemEventType::TimedShopSlotsUpdated);
}

// Rebuilds the offers from the saved entries without touching limits or purchase counts. Only an
// empty save leads to a new random set.
void Component_NGUI_TimedShopMenu::LoadItemsForSmartTimedShopFromSave() {
  smartTimedShopIds().clear();
  const auto& entries = ShopSaveManager::TimedShopSlots();
  if (entries.empty()) {
    GenerateItemsForSmartTimedShop();
  } else {
    for (TimedShopPriceTier tier :
         {TimedShopPriceTier::One, TimedShopPriceTier::Two, TimedShopPriceTier::Three, TimedShopPriceTier::Mystery}) {
      // The tier's numeric value is used as the position of its entry in the save, so the enum's
      // values have to agree with the order in which generation appends the tiers.
      const auto index = static_cast<std::size_t>(tier);
      // A save with three entries or fewer has no Mystery entry; the paid slots already restored
      // are kept.
      if (tier == TimedShopPriceTier::Mystery && entries.size() <= 3) break;
      if (index >= entries.size()) break;
      // The call receives a pointer into the saved list, so nothing in this loop may add to or
      // clear that list.
      auto definition = TimedShopManager::LoadItemFromSave(tier, TimedShopManager::DefaultShopTag, &entries[index]);
      if (definition) {
        smartTimedShopIds().push_back(std::move(definition));
      } else {
        Log().Error("The saved timed shop slot " + entries[index].m_timedShopId.value_or("(none)") +
                    " has no offer any more; it is left out");
      }
    }
    // Raised only on the restoring branch, since generation raises the same event itself.
    Raise(SystemEventType::TimedShopSlotsUpdated);
  }
  // After generation this is a second pass, and the first to run once the seen mark has been
  // cleared.
  RefreshCountButtonAndPips();
}

void Component_NGUI_TimedShopMenu::OnEnterCamp() {
  // Without its offers (the sheet was never read) the shop would replace the saved slots with empty
  // ones: they are kept as they are.
  if (!TimedShopManager::IsLoaded()) {
    Log().Info("The timed shop's offers are not loaded; the saved slots are kept");
    return;
  }
  // With an empty save this generates a set and also saves it, so entering camp can write player
  // data.
  LoadItemsForSmartTimedShopFromSave();
}

// Decided from the first three saved entries alone, not from the offers in memory. Fewer than
// three entries, or two sold out of three, keep the Mystery slot shut.
bool Component_NGUI_TimedShopMenu::IsMysteryItemUnlocked() {
  const auto& entries = ShopSaveManager::TimedShopSlots();
  if (entries.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (!entries[i].HasPurchasedAll()) return false;
  return true;
}

bool Component_NGUI_TimedShopMenu::HasPurchasedAll() {
  const auto& entries = ShopSaveManager::TimedShopSlots();
  // Without this test the loop would find nothing unsold in an empty shop and report it as
  // completed.
  if (entries.empty()) return false;
  for (const SaveData_TimedShopEntry& entry : entries)
    if (!entry.HasPurchasedAll()) return false;
  return true;
}

// Counts the slots the player could buy now. With the Mystery slot shut, one paid slot sold out
// and another priced above the gem balance, four slots give a count of 1. Outside a home area the
// earlier counts stand and the shop is not refreshed.
void Component_NGUI_TimedShopMenu::RefreshCountButtonAndPips() {
  if (!Ask(Services().inAHomeArea)) return;
  const bool mysteryOpen = IsMysteryItemUnlocked();
  std::int32_t count = 0;
  for (std::size_t i = 0; i < smartTimedShopIds().size(); ++i) {
    if (i == k_mysteryIndex && !mysteryOpen) continue;
    const auto& definition = smartTimedShopIds()[i];
    if (!definition) continue;
    // The gem balance is what is tested, whatever the slot's currency.
    if (!Currencies::CanAfford(CurrencyID::Premium, definition->GetCurrentCost())) continue;
    const SaveData_TimedShopEntry* entry = definition->GetSaveData();
    // A slot without a saved entry is not counted, as its remaining quantity is unknown.
    if (entry && !entry->HasPurchasedAll()) ++count;
  }
  TimedShopCount() = count;
  IPersistencyService* preferences = Preferences();
  // The whole && expression is the condition, so the result is 0 only when the preferences exist
  // and hold the seen mark. Missing preferences give 1. The value is a yes or no, not a number of
  // items.
  TimedShopNewItemCount() = preferences && preferences->GetBool(k_seenPreference, false) ? 0 : 1;
  if (const auto& refresh = Services().refreshShop) refresh();
}

// Gives one element per slot in slot order. A slot that cannot be described becomes an empty
// element instead of being skipped, so the later positions still match their slots.
std::vector<std::optional<VavuShopEntry>> Component_NGUI_TimedShopMenu::BuildShopEntriesForAnalytics() {
  std::vector<std::optional<VavuShopEntry>> entries;
  for (std::size_t i = 0; i < smartTimedShopIds().size(); ++i) {
    const auto& definition = smartTimedShopIds()[i];
    const SaveData_TimedShopEntry* save = definition ? definition->GetSaveData() : nullptr;
    if (!definition || !save) {
      ErrorReporting::RecordLog("[TimedShop] Index=" + std::to_string(i) + ", Entry=" +
                                (definition ? definition->PrefabName : std::string("null")) + ", Save=null");
      ErrorReporting::RecordException(k_exceptionName, "Timed shop entry or its save is null!");
      entries.emplace_back(std::nullopt);
      continue;
    }
    entries.emplace_back(VavuShopEntry{definition->PrefabName, definition->GetCurrentCost(),
                                       save->m_saleLimit - save->m_timesPurchased});
  }
  return entries;
}

// Returns a new list that shares the offers, so a caller's copy keeps its length and its offers
// alive if the slots are regenerated meanwhile.
std::vector<std::shared_ptr<const TimedShopMenu_ItemDefinition>> Component_NGUI_TimedShopMenu::Slots() {
  return {smartTimedShopIds().begin(), smartTimedShopIds().end()};
}

// --- The rows

void Component_NGUI_TimedShopMenu::MenuButtonPressed(platform::GameObject& container, platform::GameObject& grid) {
  // The row list being empty is what selects building over refreshing. SceneChangeCleanup
  // therefore has to run when the grid's scene goes, or the next opening would only visit dead
  // handles.
  if (!NGUI_MenuItems().empty())
    UpdateAllMenuItems(grid);
  else
    AddAllMenuItems(grid);
  container.SetActive(true);
  SendVavuShopEvent(VavuShopEventType::Visible, std::nullopt);
}

void Component_NGUI_TimedShopMenu::AddAllMenuItems(platform::GameObject& grid) {
  // Remembered so that a purchase, which is reported without a grid, can still refresh these rows.
  InUse().grid = &grid;
  const bool mysteryOpen = IsMysteryItemUnlocked();
  if (Ask(Services().inAHomeArea)) {
    for (std::size_t i = 0; i < smartTimedShopIds().size(); ++i) {
      if (i != k_mysteryIndex) {
        AddItem(grid, smartTimedShopIds()[i], false);
      } else if (mysteryOpen) {
        const SaveData_TimedShopEntry* entry = smartTimedShopIds()[i] ? smartTimedShopIds()[i]->GetSaveData() : nullptr;
        // The Mystery row starts covered until its first purchase. Uncovering is not recorded
        // here, so a row revealed but not bought is covered again when the rows are rebuilt.
        AddItem(grid, smartTimedShopIds()[i], !entry || entry->m_timesPurchased == 0);
      }
    }
  }
  if (!mysteryOpen) AddMysteryPanel(grid);
  // The layout runs once, after the last child is added, so that it places all of them.
  if (auto* layout = grid.GetComponent<platform::UIGrid>()) layout->Reposition();
}

void Component_NGUI_TimedShopMenu::AddItem(platform::GameObject& grid,
                                           const std::shared_ptr<TimedShopMenu_ItemDefinition>& definition,
                                           bool mysteryHidden) {
  if (!definition) return;
  platform::GameObject* child = platform::UIToolkit::AddChild(grid, k_rowTemplate);
  auto* row = child ? child->GetComponent<Component_NGUI_TimedShopMenu_Scroll_Item>() : nullptr;
  if (!row) return;
  child->SetName("Slot_" + TimedShopPriceTierName(definition->Slot));
  row->SetInfo(definition, mysteryHidden);
  NGUI_MenuItems().emplace_back(row);
}

void Component_NGUI_TimedShopMenu::AddMysteryPanel(platform::GameObject& grid) {
  platform::GameObject* child = platform::UIToolkit::AddChild(grid, k_mysteryTemplate);
  auto* panel = child ? child->GetComponent<Component_NGUI_TimedShopMenu_Mystery_Item>() : nullptr;
  if (!panel) return;
  child->SetName("MysteryPanel");
  NGUI_MysteryItemUnlockPanel() = panel;
  // The ticks are built hidden, so the panel needs this pass to show the slots already sold out.
  panel->RefreshTicks();
}

void Component_NGUI_TimedShopMenu::UpdateAllMenuItems(platform::GameObject& grid) {
  for (const auto& handle : NGUI_MenuItems())
    if (Component_NGUI_TimedShopMenu_Scroll_Item* row = handle.Get()) row->UpdateInfo();
  Component_NGUI_TimedShopMenu_Mystery_Item* panel = NGUI_MysteryItemUnlockPanel().Get();
  if (panel) panel->RefreshTicks();
  if (panel && IsMysteryItemUnlocked()) {
    platform::UIToolkit::Destroy(&panel->gameObject());
    // Clearing the handle makes the swap happen once; a later refresh finds no panel and adds no
    // second Mystery row.
    NGUI_MysteryItemUnlockPanel() = nullptr;
    if (smartTimedShopIds().size() > k_mysteryIndex) AddItem(grid, smartTimedShopIds()[k_mysteryIndex], true);
    if (auto* layout = grid.GetComponent<platform::UIGrid>()) layout->Reposition();
  }
}

// --- Reporting

void Component_NGUI_TimedShopMenu::SendVavuShopEvent(VavuShopEventType type,
                                                     const std::optional<VavuShopEntry>& bought) {
  // The list of entries is built only when someone receives it, which also means that the error
  // reports for broken slots are made only then.
  if (const auto& send = Services().sendVavuShopEvent) send(type, BuildShopEntriesForAnalytics(), bought);
}

// Expects the purchase to be counted already: the quantity reported is what remains afterwards, so
// the first of 3 reports 2, and the completion checks below include this purchase.
void Component_NGUI_TimedShopMenu::OnPurchaseVavuShopItem(const TimedShopMenu_ItemDefinition& definition,
                                                          std::int32_t price) {
  const SaveData_TimedShopEntry* save = definition.GetSaveData();
  const VavuShopEntry bought{definition.PrefabName, price, save ? save->m_saleLimit - save->m_timesPurchased : 0};
  const bool mystery = definition.Slot == TimedShopPriceTier::Mystery;
  SendVavuShopEvent(mystery ? VavuShopEventType::FreeReward : VavuShopEventType::Purchase, bought);
  Raise(SystemEventType::TimedShopItemPurchased);
  if (mystery) {
    if (HasPurchasedAll()) SendVavuShopEvent(VavuShopEventType::CompleteAllItems, std::nullopt);
  } else if (IsMysteryItemUnlocked()) {
    SendVavuShopEvent(VavuShopEventType::CompletePaidItems, std::nullopt);
  }
  if (platform::GameObject* grid = TimedGrid()) UpdateAllMenuItems(*grid);
  PurchaseDone() = true;
}

void Component_NGUI_TimedShopMenu::OnMysteryReveal() {
  SendVavuShopEvent(VavuShopEventType::RevealFreeItem, std::nullopt);
}

// Drops the handles without destroying any object. Slots and counts stay, so the next opening
// builds new rows for the same offers.
void Component_NGUI_TimedShopMenu::SceneChangeCleanup() {
  if (NGUI_MenuItems().empty()) return;
  NGUI_MenuItems().clear();
  NGUI_MysteryItemUnlockPanel() = nullptr;
  InUse().grid = nullptr;
}

void Component_NGUI_TimedShopMenu::Reset() {
  // The entries held by ShopSaveManager are not cleared here. The services go as well, so
  // InstallServices has to run again before the shop can save or report.
  InUse() = State();
  ServiceStore() = {};
}

// ---------------------------------------------------------------------------------------------
// What the rows below the menu ask of it

namespace timed_shop_menu_calls {

// The menu includes the row's header, while the row code reaches the menu only through these
// forwarding functions, which keeps the include dependency one-way.
const TimedShopMenuServices& Services() {
  return Component_NGUI_TimedShopMenu::Services();
}

bool IsSoldOut(const SaveData_TimedShopEntry* entry) {
  return Component_NGUI_TimedShopMenu::IsSoldOut(entry);
}

void OnMysteryReveal() {
  Component_NGUI_TimedShopMenu::OnMysteryReveal();
}

void OnPurchaseVavuShopItem(const TimedShopMenu_ItemDefinition& definition, std::int32_t price) {
  Component_NGUI_TimedShopMenu::OnPurchaseVavuShopItem(definition, price);
}

}  // namespace timed_shop_menu_calls
}  // namespace ashvale
