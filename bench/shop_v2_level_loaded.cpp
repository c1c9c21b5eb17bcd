// The tabbed shop's work when a level has loaded: every list marked dirty, then the egg, treasure,
// boutique, camp build and gem lists rebuilt from a catalogue of 1,000 rows (candidates, filters,
// item refresh, sort, overrides, badge counts) and the level's basket flushed (empty), against a
// plain loop over the same rows doing the same filter and the same sort by order.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopV2Manager.h"
#include "net/SystemEventManager.h"
#include "save/records/SaveData_PlayerData.h"

namespace {

using namespace ashvale;

// Rebuilds the static shop catalogues for each benchmark, then times the shop manager's response
// to a level-loaded event against a hand-written filter and sort. The manager is loaded and
// initialised before timing starts, and each iteration raises the event, processes the bus and
// reads the treasure list back. Both benchmarks must end with 500 chest rows, half the catalogue,
// or they report an error.
constexpr int kRows = 1000;

struct Catalogue {
  Catalogue() {
    // These catalogues are static and outlive a Catalogue object, and each benchmark constructs
    // one. Without the clearing, the second construction would start from the first one's rows.
    ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    BuildMenu_ItemDefinition::MenuItemDefinitions().clear();
    PremiumCurrencyPackDefinition::Definitions().clear();
    for (int i = 0; i < kRows; ++i) {
      const std::string name = "Item_" + std::to_string(i);
      auto object = std::make_shared<MatchObjectDefinition>();
      object->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, object);
      auto item = std::make_shared<ShopMenu_ItemDefinition>();
      item->SaveID = "save_" + std::to_string(i);
      item->Prefab = name;
      item->ObjectDef = object;
      item->CurrencyType = i % 3 == 0 ? CurrencyID::Premium : CurrencyID::Emblems;
      // Even rows are eggs and odd rows are chests, 500 of each and none in both. The plain loop
      // relies on this when it treats whatever is not an egg as a chest.
      item->ShowInShopMenu_Eggs = i % 2 == 0;
      item->ShowInShopMenu_Chest = i % 2 == 1;
      item->Tags = std::vector<std::string>{"home"};
      // Requirements run from 0 to 6 while the hook below reports 3 stars earned, so the rows fall
      // on both sides of that number.
      item->StarsToUnlock = i % 7;
      // 7919 shares no factor with 1000, so the orders are a shuffle of 0..999 without repeats:
      // rows 1, 2 and 3 get 919, 838 and 757. The sort therefore has real work and no ties.
      item->order = (i * 7919) % kRows;
      item->BaseCost = 10 + i % 50;
      ShopMenu_ItemDefinition::TryAddToCatalog(item);
    }
    for (int i = 0; i < 16; ++i) {
      auto building = std::make_shared<BuildMenu_ItemDefinition>();
      building->SaveID = "build_" + std::to_string(i);
      building->PrefabName = "Building_" + std::to_string(i);
      building->ShowInHomeMenu = true;
      building->ShowInLevelMenu = i % 2 == 0;
      // Orders run from 16 down to 1, the reverse of the order of insertion.
      building->order = 16 - i;
      BuildMenu_ItemDefinition::MenuItemDefinitions().push_back(building);
      auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
      pack->SaveID = "pack_" + std::to_string(i);
      pack->Cost = 0.99f + static_cast<float>(i);
      pack->IsCurrencyPack = true;
      PremiumCurrencyPackDefinition::Definitions().push_back(pack);
    }
    ShopHooks hooks;
    hooks.totalStarsEarned = [] { return 3; };
    // The hooks go into a shared slot and stay there after this constructor returns; they capture
    // nothing, so no lifetime is tied to them.
    ContextSlot<ShopHooks>::Current() = std::move(hooks);
  }
};

void BM_ShopV2LevelLoaded(benchmark::State& state) {
  // Held only for what its constructor does to the static catalogues, which must be filled before
  // the manager is set up.
  const Catalogue catalogue;
  // Declared before the manager, and so destroyed after it, because the service below hands out a
  // pointer to this local bus.
  SystemEventManager<SystemEventType> bus;
  ShopV2Services services;
  services.eventBus = [&bus] { return &bus; };
  // The place carries the tag "home", the same one that the catalogue gives its rows.
  services.place = [] { return std::optional<ShopV2Place>(ShopV2Place{"Level_Home", true, true, false, false, std::vector<std::string>{"home"}}); };
  ShopV2Manager manager(std::move(services));
  manager.OnLoad(SaveData_PlayerData());
  manager.Init(nullptr, nullptr);
  std::size_t visible = 0;
  for (auto _ : state) {
    // Raising and processing are both inside the timed loop, and the treasure list is read only
    // after the bus has been processed.
    bus.RaiseEvent(SystemEventType::LevelLoaded);
    bus.ProcessSystemEvents();
    std::vector<BaseShopItemData*> items;
    manager.GetVisibleItems(ShopV2_Tab_Behavior::Treasure, &items);
    visible = items.size();
    benchmark::DoNotOptimize(visible);
  }
  // Tests the count left by the last iteration.
  if (visible != kRows / 2) state.SkipWithError("the treasure list does not hold every chest row");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ShopV2LevelLoaded);

// The same rows filtered by button and visibility and the chest rows sorted by order, in a plain loop.
void BM_PlainFilterAndSort(benchmark::State& state) {
  const Catalogue catalogue;
  // The result of Find is dereferenced directly, so this depends on the catalogue above having
  // filed its rows under "home".
  const auto& rows = *ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find("home");
  std::vector<const ShopMenu_ItemDefinition*> eggs, chests;
  // Room for all 1,000 rows is reserved up front and clear keeps the capacity, so the timed loop
  // does not allocate for these vectors.
  eggs.reserve(kRows);
  chests.reserve(kRows);
  std::size_t visible = 0;
  for (auto _ : state) {
    eggs.clear();
    chests.clear();
    for (const auto& row : rows) {
      if (!row->CanShowInShop()) continue;
      (row->ShowInShopMenu_Eggs ? eggs : chests).push_back(row.get());
    }
    // Only the chests are sorted; the eggs are just collected. As no two orders are equal, the
    // unstable sort still gives one fixed sequence.
    std::sort(chests.begin(), chests.end(),
              [](const ShopMenu_ItemDefinition* a, const ShopMenu_ItemDefinition* b) { return a->order < b->order; });
    visible = chests.size();
    benchmark::DoNotOptimize(eggs.data());
    benchmark::DoNotOptimize(visible);
  }
  if (visible != kRows / 2) state.SkipWithError("the plain loop lost chest rows");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainFilterAndSort);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_ShopV2LevelLoaded", "BM_PlainFilterAndSort"}});
}
