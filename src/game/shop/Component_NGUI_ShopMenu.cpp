/*
 * Gathers the item definitions a shop may offer from the tagged catalogue, counts them for the
 * shop buttons and turns them into grid rows. One candidate list feeds both the counts and the
 * rows, so a change to how candidates are picked shows up in both. What the game knows (place,
 * offers, tags, switches) comes through callbacks in the installed services, and the code here
 * tolerates unset ones. The row lists hold handles, which can go empty when a row's object is
 * destroyed, so code that walks them checks or prunes first. Services and the row template have to
 * be in place before rows are added, and ordering works on rows already listed.
 */
#include "game/shop/Component_NGUI_ShopMenu.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "game/shop/Component_NGUI_ShopMenu_Scroll_Item.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopV2Services.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ShopMenuServices& ServiceStore() {
  return ContextSlot<ShopMenuServices>::Current();
}

// An unset callback counts as "no", so a feature whose service is not installed stays off instead
// of throwing std::bad_function_call.
bool Ask(const std::function<bool()>& question) { return question && question(); }

using Row = Component_NGUI_ShopMenu_Scroll_Item;

// The working set: each definition once, in the order first added.
class CandidateSet {
 public:
  void Add(const std::shared_ptr<ShopMenu_ItemDefinition>& definition) {
    // Identity is the definition's address, not its SaveID. The insert reports false for an
    // address seen before, so an item listed under two tags keeps its first position.
    if (definition && m_seen.insert(definition.get()).second) m_list.push_back(definition);
  }
  void AddTag(const ShopMenu_ItemDefinition::Catalog& catalog, const std::string& tag) {
    const ShopMenu_ItemDefinition::TagList* items = catalog.Find(tag);
    // A tag the catalogue does not know adds nothing and is not an error here; the boutique path
    // checks for it beforehand because it logs the miss.
    if (!items) return;
    for (const auto& definition : *items) Add(definition);
  }
  Component_NGUI_ShopMenu::Definitions& List() { return m_list; }

 private:
  std::unordered_set<const ShopMenu_ItemDefinition*> m_seen;
  Component_NGUI_ShopMenu::Definitions m_list;
};

enum : std::int32_t { kTutorialDisabled = 3 };

// Keeps empty parts and does not trim: "a,,b" gives "a", "" and "b", and "a, b" gives "a" and "
// b". Empty text gives one empty part, not none.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // With "ab,cd" the first pass has start 0 and comma 2 and takes two characters; the next
    // starts at 3, finds no comma and takes the rest.
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

// The order in which sources are added matters beyond this method: rows are created in this order,
// and the later stable sort keeps it between items that compare equal.
Component_NGUI_ShopMenu::Definitions Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(
    const ShopV2Services& game, ShopButtonID button, const StringSet* tags, const StringSet* whitelist) {
  const ShopMenu_ItemDefinition::Catalog& catalog = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag();
  CandidateSet set;
  if (button == ShopButtonID::BoutiqueShop) {
    const std::vector<std::string> boutiqueTags = game.boutiqueShopTags ? game.boutiqueShopTags() : std::vector<std::string>{};
    for (const std::string& tag : boutiqueTags) {
      if (catalog.ContainsKey(tag)) {
        set.AddTag(catalog, tag);
      } else {
        Logger::Factory::Create("Component_NGUI_ShopMenu").Error(k_boutiqueTagMissing + tag);
      }
    }
    // The boutique is decided by its tags alone: this return skips the tags and whitelist
    // arguments and the egg and chest flags below. List() returns a reference, so without the move
    // the whole list would be copied.
    return std::move(set.List());
  }
  // With no place known both flags below are false, and the sources that depend on the place are
  // skipped.
  const std::optional<ShopV2Place> place = game.place ? game.place() : std::nullopt;
  const bool inCamp = place && place->isAHomeArea;
  const bool inHomeCamp = place && place->isHomeLevel;

  // The running seasonal offers' rows that have a running offer, picked from the tag's list without
  // changing it: the list is the catalogue's, shared by every shop.
  if (inCamp && game.seasonal.enabled && game.seasonal.enabled()) {
    const std::vector<std::string> offerTags =
        game.seasonal.activeOfferTags ? game.seasonal.activeOfferTags() : std::vector<std::string>{};
    for (const std::string& tag : offerTags) {
      const ShopMenu_ItemDefinition::TagList* items = catalog.Find(tag);
      if (!items) continue;
      for (const auto& definition : *items) {
        const bool running = definition && definition->Tags && game.seasonal.activeOffer &&
                             game.seasonal.activeOffer(*definition->Tags).has_value();
        if (running) set.Add(definition);
      }
    }
  }
  if (game.challengeShopTutorialState) {
    const std::optional<std::int32_t> state = game.challengeShopTutorialState();
    // No state and the disabled state both leave the tutorial items out; any other state adds
    // them.
    if (state && *state != kTutorialDisabled) set.AddTag(catalog, k_shopTutorialTag);
  }
  if (place && place->shopTags)
    for (const std::string& tag : *place->shopTags) set.AddTag(catalog, tag);
  if (inHomeCamp && game.campShopTags) {
    const std::optional<std::string> campTags = game.campShopTags();
    // The empty check is needed because splitting an empty text yields one empty tag, which would
    // then be looked up.
    if (campTags && !campTags->empty())
      for (const std::string& tag : SplitAtCommas(*campTags)) set.AddTag(catalog, tag);
  }
  if (tags)
    for (const std::string& tag : *tags) set.AddTag(catalog, tag);
  // The whitelist is matched by SaveID over the entire catalogue, whatever the tag. An item found
  // under several tags is still added once.
  if (whitelist && whitelist->Count() > 0) {
    for (const auto& [tag, items] : catalog)
      for (const auto& definition : items)
        if (definition && whitelist->Contains(definition->SaveID)) set.Add(definition);
  }
  Definitions& list = set.List();
  // Runs after every source, so neither a tag nor the whitelist gets an item past the shop's own
  // flag. An item with both flags can appear in both shops; a button other than egg or chest ends
  // with an empty list.
  std::erase_if(list, [button](const std::shared_ptr<const ShopMenu_ItemDefinition>& definition) {
    return !((button == ShopButtonID::EggShop && definition->ShowInShopMenu_Eggs) ||
             (button == ShopButtonID::ChestShop && definition->ShowInShopMenu_Chest));
  });
  return std::move(list);
}

// --- Services

void Component_NGUI_ShopMenu::InstallServices(ShopMenuServices services) { ServiceStore() = std::move(services); }

const ShopMenuServices& Component_NGUI_ShopMenu::Services() { return ServiceStore(); }

void Component_NGUI_ShopMenu::RegisterTemplates(platform::Engine& engine) {
  // Rows are later added under this same template name, so the registration has to come first.
  engine.RegisterTemplate(k_rowTemplate, &Component_NGUI_ShopMenu_Scroll_Item::BuildTemplate);
}

// --- The pips

void Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips_WithFilter(ShopButtonID shop, bool* isActive,
                                                                       std::int32_t& count,
                                                                       std::int32_t& readyToUnlockCount) {
  // The counters are references to values that outlive the call, so they start from zero here;
  // otherwise repeated refreshes would add up.
  count = 0;
  readyToUnlockCount = 0;
  std::int32_t shown = 0;
  for (const auto& item : GetCandidateShopItemDefinitions(shop)) {
    if (!item || item->Locked()) continue;
    if (shop == ShopButtonID::EggShop && !item->CanShowInShop()) continue;
    if (item->ReadyToUnlock()) ++readyToUnlockCount;
    ++shown;
    // Two different totals: with three items left after the checks above and only one affordable,
    // count is 1 while shown is 3, and the shop still counts as active.
    if (Currencies::CanAfford(item->CurrencyType, item->GetCurrentCost())) ++count;
  }
  // isActive may be null, as it is for the boutique. The refresh callback comes last so that it
  // sees the finished values.
  if (isActive) *isActive = shown > 0;
  if (const auto& refresh = Services().refreshShop) refresh();
}

void Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips_ChestButtonFilter() {
  RefreshShopCountButtonAndPips_WithFilter(ShopButtonID::ChestShop, &IsShopActive(), ShopCount(),
                                           ShopReadyToUnlockCount());
}

void Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips_EggButtonFilter() {
  RefreshShopCountButtonAndPips_WithFilter(ShopButtonID::EggShop, &IsEggShopActive(), EggShopCount(),
                                           EggShopReadyToUnlockCount());
}

void Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips_BoutiqueFilter() {
  // An inactive boutique has its counts cleared explicitly, since returning alone would leave the
  // numbers of the last refresh.
  if (!Ask(Services().candidates.boutiqueActive)) {
    BoutiqueShopCount() = 0;
    BoutiqueShopReadyToUnlockCount() = 0;
    return;
  }
  RefreshShopCountButtonAndPips_WithFilter(ShopButtonID::BoutiqueShop, nullptr, BoutiqueShopCount(),
                                           BoutiqueShopReadyToUnlockCount());
}

void Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips() {
  const ShopMenuServices& services = Services();
  // Outside a level or the home nothing is recomputed and the previous values stay.
  if (!Ask(services.inLevelOrHome)) return;
  const std::optional<ShopV2Place> place = services.candidates.place ? services.candidates.place() : std::nullopt;
  if (place && place->isEventLevel) {
    // Cleared before the chest refresh because that refresh ends by calling refreshShop, which
    // should already find the egg shop inactive.
    IsEggShopActive() = false;
    RefreshShopCountButtonAndPips_ChestButtonFilter();
    return;
  }
  RefreshShopCountButtonAndPips_ChestButtonFilter();
  RefreshShopCountButtonAndPips_EggButtonFilter();
  RefreshShopCountButtonAndPips_BoutiqueFilter();
}

// Computed on each call from the switch and the current place, not stored like the flags of the
// other two shops. An unknown place means inactive.
bool Component_NGUI_ShopMenu::IsBoutiqueShopActive() {
  const ShopV2Services& game = Services().candidates;
  if (!Ask(game.boutiqueActive)) return false;
  const std::optional<ShopV2Place> place = game.place ? game.place() : std::nullopt;
  return place && place->isHomeLevel;
}

std::shared_ptr<const ShopMenu_ItemDefinition> Component_NGUI_ShopMenu::GetNextUnlockableItemFromCandidateList(
    const Definitions& list) {
  std::shared_ptr<const ShopMenu_ItemDefinition> next;
  for (const auto& item : list) {
    if (!item || item->Unlocked()) continue;
    // The strict comparison keeps the earlier item on a tie: with waits of 5, 3 and 3 the second
    // is returned. The result is null when nothing in the list is still locked.
    if (!next || item->UnlockIn() < next->UnlockIn()) next = item;
  }
  return next;
}

// --- The rows

Component_NGUI_ShopMenu::ItemList* Component_NGUI_ShopMenu::ItemsOf(ShopButtonID shop) {
  switch (shop) {
    case ShopButtonID::ChestShop:
      return &NGUI_ChestButton_ShopItems();
    case ShopButtonID::EggShop:
      return &NGUI_EggButton_ShopItems();
    case ShopButtonID::BoutiqueShop:
      return &NGUI_Boutique_ShopItems();
    default:
      return nullptr;
  }
}

EnumEconSpendType Component_NGUI_ShopMenu::SpendTypeOf(ShopButtonID shop) {
  return shop == ShopButtonID::BoutiqueShop ? EnumEconSpendType::BUY_ITEM_BOUTIQUE : EnumEconSpendType::BUY_ITEM;
}

// Appends without clearing, so calling it again on a filled list adds a second set of rows. Only
// items that may be shown get one.
void Component_NGUI_ShopMenu::AddAllMenuItems_FilterAndAdd(platform::GameObject& grid, ItemList& list, ShopButtonID shop,
                                                           EnumEconSpendType spendType) {
  for (const auto& item : GetCandidateShopItemDefinitions(shop)) {
    if (!item || !item->CanShowInShop()) continue;
    platform::GameObject* child = platform::UIToolkit::AddChild(grid, k_rowTemplate);
    Row* row = child ? child->GetComponent<Row>() : nullptr;
    if (!row) continue;
    child->SetName("Item_" + item->SaveID);
    row->SetDefinition(item);
    row->m_econSpendType = spendType;
    row->m_currentShopFilter = shop;
    // Called after the definition, spend type and shop are set, so the row refreshes from complete
    // data.
    row->RefreshInfo();
    list.emplace_back(row);
  }
}

namespace {

// An item whose unlock is ready does not count as locked here, so it sorts among the unlocked
// ones.
bool HardLocked(const ShopMenu_ItemDefinition& item) { return item.Locked() && !item.ReadyToUnlock(); }

// An override id may be a prefab name or a tag. A tag can fit several rows, but the caller takes
// only the first.
bool Matches(const ShopMenu_ItemDefinition& item, const std::string& id) {
  if (item.PrefabName() == id) return true;
  return item.Tags && std::find(item.Tags->begin(), item.Tags->end(), id) != item.Tags->end();
}

}  // namespace

// Works in stages, each overruling the one before: the base sort, the priority list, the exact
// placements, then seasonal offers. The grid's children are aligned to the result at the end.
void Component_NGUI_ShopMenu::ReorderItems(platform::GameObject* grid, ItemList& list) {
  // Rows destroyed with their grid are no longer listed.
  std::erase_if(list, [](const platform::Handle<Row>& handle) { return !handle.Get() || !handle->ItemDefinition(); });
  // Every handle left is valid with a definition, which the dereferences below rely on. Sold-out
  // rows go last, locked ones before them by stars needed, the rest first by their order value.
  // For example, an open item of order 2 precedes a locked one of order 1.
  std::stable_sort(list.begin(), list.end(), [](const platform::Handle<Row>& left, const platform::Handle<Row>& right) {
    const Row& a = *left.Get();
    const Row& b = *right.Get();
    if (a.IsSoldOut != b.IsSoldOut) return !a.IsSoldOut;
    const ShopMenu_ItemDefinition& itemA = *a.ItemDefinition();
    const ShopMenu_ItemDefinition& itemB = *b.ItemDefinition();
    const bool lockedA = HardLocked(itemA);
    const bool lockedB = HardLocked(itemB);
    if (lockedA != lockedB) return !lockedA;
    if (lockedA) return itemA.StarsToUnlock < itemB.StarsToUnlock;
    return itemA.order < itemB.order;
  });
  const ShopMenuServices& services = Services();
  // The override switch of the settings is on unless the settings say otherwise.
  const bool overrides = !services.candidates.enableShopOrderOverride || services.candidates.enableShopOrderOverride();
  if (overrides) {
    const std::vector<std::string>& priority = QVShopOrderOverrideManager::GetOrderOverrideList();
    // Walked backwards because each match goes to the front. With priorities A, B and rows C, A,
    // B, moving B gives B, C, A and moving A gives A, B, C, so the first priority ends on top.
    for (auto id = priority.rbegin(); id != priority.rend(); ++id) {
      const auto found = std::find_if(list.begin(), list.end(), [&id](const platform::Handle<Row>& handle) {
        const ShopMenu_ItemDefinition& item = *handle->ItemDefinition();
        return Matches(item, *id) && (item.Unlocked() || item.ReadyToUnlock());
      });
      // The rotation shifts the rows before the match down by one and keeps their relative order.
      if (found != list.end() && found != list.begin()) std::rotate(list.begin(), found, found + 1);
    }
    if (const auto& placements = QVShopOrderOverrideManager::GetExactPlacementList()) {
      for (const auto& [prefab, position] : *placements) {
        const auto found = std::find_if(list.begin(), list.end(), [&prefab](const platform::Handle<Row>& handle) {
          return handle->ItemDefinition()->PrefabName() == prefab;
        });
        if (found == list.end() || found == list.begin() || position < 0) continue;
        // The handle is copied first because the erase invalidates the iterator. The position
        // counts in the list without the row: moving B to 2 in A, B, C, D leaves A, C, D and then
        // gives A, C, B, D.
        platform::Handle<Row> moved = *found;
        list.erase(found);
        // A position past the end places the row last.
        const std::size_t at = std::min(static_cast<std::size_t>(position), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), moved);
      }
    }
  }
  // Being last, this puts seasonal rows above priority and placed rows, even when sold out; both
  // groups keep their inner order.
  if (Ask(services.candidates.seasonal.enabled))
    std::stable_partition(list.begin(), list.end(),
                          [](const platform::Handle<Row>& handle) { return handle->IsSeasonalOffer(); });
  if (list.empty() || !grid) return;
  bool moved = false;
  platform::Transform& parent = grid->transform();
  for (std::size_t i = 0; i < list.size(); ++i) {
    platform::Transform& child = list[i]->gameObject().transform();
    // Going upwards, the children before i are already settled, so a move only shifts later ones.
    // Grid children that are not in the list end up behind the listed rows.
    if (parent.GetChild(static_cast<int>(i)) == &child) continue;
    child.SetSiblingIndex(static_cast<int>(i));
    moved = true;
  }
  // The layout is recomputed only when a child really changed place.
  if (moved)
    if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
}

void Component_NGUI_ShopMenu::UpdateAllMenuItems(ShopButtonID shop) {
  ItemList* list = ItemsOf(shop);
  if (!list) return;
  for (const auto& handle : *list)
    if (Row* row = handle.Get()) row->UpdateInfo();
  if (shop != ShopButtonID::ChestShop) return;
  // A seasonal row whose offer ended leaves the list (its object stays in the grid).
  const auto& activeOffer = Services().candidates.seasonal.activeOffer;
  std::erase_if(*list, [&activeOffer](const platform::Handle<Row>& handle) {
    const Row* row = handle.Get();
    // Only seasonal rows can be dropped here; empty handles stay until the next reorder prunes
    // them. With no activeOffer callback installed every seasonal row leaves the list.
    if (!row || !row->ItemDefinition() || !row->IsSeasonalOffer()) return false;
    const auto& tags = row->ItemDefinition()->Tags;
    return !(activeOffer && tags && activeOffer(*tags).has_value());
  });
}

void Component_NGUI_ShopMenu::SceneChangeCleanup() {
  for (ItemList* list : {&NGUI_ChestButton_ShopItems(), &NGUI_EggButton_ShopItems(), &NGUI_Boutique_ShopItems()})
    if (!list->empty()) *list = ItemList{};
}

void Component_NGUI_ShopMenu::Reset() {
  InUse() = State();
  // Clears the services of the context in use, so they must be installed again before the menu can
  // find candidates that depend on them.
  ServiceStore() = {};
}

// ---------------------------------------------------------------------------------------------
// What the rows below the menu ask of it

namespace shop_menu_calls {

const ShopMenuServices& Services() {
  return Component_NGUI_ShopMenu::Services();
}

// Returns a reference, as PurchaseDone does, so a row that assigns to it changes the menu's own
// state.
ShopButtonID& s_mostRecentShopButton() {
  return Component_NGUI_ShopMenu::s_mostRecentShopButton();
}

bool& PurchaseDone() {
  return Component_NGUI_ShopMenu::PurchaseDone();
}

void RefreshCurrentlyShowingMenuItems() {
  Component_NGUI_ShopMenu::RefreshCurrentlyShowingMenuItems();
}

}  // namespace shop_menu_calls
}  // namespace ashvale
