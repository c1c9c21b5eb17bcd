// The item shops' pip recount: the chest and egg shops over 1,000 catalogue rows whose prices grow
// with the objects of their category on a board of 500 objects, against a plain loop that prices the
// same rows from a vector of the same objects' categories and levels.

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "platform/engine/Engine.h"

namespace {

// Times the shop's recount against a loop that gets the same answer from flat data. Scene puts the
// objects on a board, fills the shared catalogue, and installs the hooks, wallet and menu services
// that the recount works from, keeping its own copy of the rows and of each object's category and
// level. PlainCount prices those copies and serves twice: as the baseline, and as the expected
// count that BM_RefreshShopCountButtonAndPips is checked against. Catalogue, hooks, currencies and
// services are reached through static calls, so the scene must exist before a recount runs.
constexpr int kObjects = 500;
constexpr int kRows = 1000;
constexpr std::int64_t kWallet = 50'000;
// The order matters only in that definitions and rows both index this array, so adding a category
// changes the mix of each.
constexpr ashvale::CategoryID kCategories[] = {ashvale::CategoryID::Riches, ashvale::CategoryID::Nests,
                                               ashvale::CategoryID::TimedChests, ashvale::CategoryID::EggChests,
                                               ashvale::CategoryID::NestVaults};
constexpr int kCategoryCount = static_cast<int>(sizeof(kCategories) / sizeof(kCategories[0]));

class LoadedLevel : public ashvale::BoardServices {
 public:
  bool GameExists() const override { return true; }
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
};

struct PlainObject {
  ashvale::CategoryID category;
  std::int32_t level;
};

// plain mirrors the board's objects one for one and rows mirrors the catalogue, so a change to how
// either is filled must reach both sides or the final count check fails.
struct Scene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  std::vector<std::shared_ptr<ashvale::MatchObjectDefinition>> definitions;
  std::vector<std::shared_ptr<ashvale::ShopMenu_ItemDefinition>> rows;
  std::vector<PlainObject> plain;

  Scene() {
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>();
    context->services = std::make_shared<LoadedLevel>();
    board->SetContext(std::move(context));
    // Five categories, three levels each.
    for (int c = 0; c < kCategoryCount; ++c)
      for (int level = 1; level <= 3; ++level) {
        // The definition for category c and level l lands at index c * 3 + l - 1, so index 7 is
        // category 2, level 2.
        auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
        definition->PrefabName = "Object_" + std::to_string(c) + "_" + std::to_string(level);
        // This board is given no map and no cells, so its objects are placed by position alone.
        definition->RequiresCellPlacement = false;
        definition->ItemLevel = level;
        definition->Categories = std::vector<ashvale::CategoryID>{kCategories[c]};
        definitions.push_back(definition);
      }
    for (int i = 0; i < kObjects; ++i) {
      // 500 objects over 15 definitions is 33 rounds and 5 left over: the first five definitions
      // get 34 objects, the others 33.
      const auto& definition = definitions[static_cast<std::size_t>(i) % definitions.size()];
      auto* object = engine.CreateGameObject(definition->PrefabName)->AddComponent<ashvale::DrawnObject>();
      object->SetDefinition(definition);
      object->SetBoard(*board);
      // Lays the objects out 25 to a row over 20 rows: object 137 stands at (12, 5).
      object->SetRootPosition(static_cast<float>(i % 25), static_cast<float>(i / 25));
      plain.push_back({definition->Categories->front(), definition->ItemLevel});
    }
    engine.RunFrames(3, 1.0 / 60.0);

    // The catalogue is static, so it is emptied first to leave just the rows added below.
    ashvale::ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    for (int r = 0; r < kRows; ++r) {
      auto item = std::make_shared<ashvale::ShopMenu_ItemDefinition>();
      item->SaveID = "row_" + std::to_string(r);
      item->Prefab = "Object_0_1";
      // Base costs run from 0 to 49,950, all within the wallet, so the category increment decides
      // which rows drop out near the end. Row 990 costs 49,500 + 1 * 442 = 49,942 and is
      // affordable; row 991 costs 49,550 + 2 * 433 = 50,416 and is not.
      item->BaseCost = 50 * r;
      item->CategoryCostIncrement = 1 + r % 3;
      item->CostIncrementCategory = kCategories[r % kCategoryCount];
      item->CurrencyType = ashvale::CurrencyID::Emblems;
      // Even rows are chests and odd rows eggs. No row is in both, so the two shop counts can be
      // added without counting a row twice.
      item->ShowInShopMenu_Chest = r % 2 == 0;
      item->ShowInShopMenu_Eggs = r % 2 == 1;
      // The same tag is listed by the place returned from services.candidates.place below.
      item->Tags = std::vector<std::string>{"home"};
      ashvale::ShopMenu_ItemDefinition::TryAddToCatalog(item);
      rows.push_back(item);
    }
    ashvale::ShopHooks hooks;
    // The hook captures this scene, so it must be removed before the scene goes; the destructor
    // does that.
    hooks.registries = [this]() -> const ashvale::BoardRegistries* { return &board->Registries(); };
    ashvale::ContextSlot<ashvale::ShopHooks>::Current() = std::move(hooks);
    ashvale::Currencies::Init();
    // The cap is set before the amount, so that the whole wallet fits under it.
    ashvale::Currencies::ForceSetCurrencyCap(ashvale::CurrencyID::Emblems, kWallet);
    ashvale::Currencies::SetCurrencyAmount(ashvale::CurrencyID::Emblems, kWallet, true);
    ashvale::ShopMenuServices services;
    services.inLevelOrHome = [] { return true; };
    services.candidates.place = [] {
      return std::optional<ashvale::ShopV2Place>(
          ashvale::ShopV2Place{"Level_Home", true, true, false, false, std::vector<std::string>{"home"}});
    };
    ashvale::Component_NGUI_ShopMenu::InstallServices(std::move(services));
  }
  // Detaches the menu services and the hook first, then cleans up through the board's registries
  // while the engine and board still exist.
  ~Scene() {
    ashvale::Component_NGUI_ShopMenu::Reset();
    ashvale::ContextSlot<ashvale::ShopHooks>::Current() = {};
    ashvale::DrawnObject::SceneChangeCleanup(board->Registries());
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Walks all objects for each row, 1,000 x 500 category comparisons, with no index or cache. A
// row's cost is its base plus its increment times the summed weight of the objects in its
// category.
std::int32_t PlainCount(const Scene& scene) {
  std::int32_t affordable = 0;
  for (const auto& item : scene.rows) {
    std::int64_t weight = 0;
    bool any = false;
    for (const PlainObject& object : scene.plain) {
      if (object.category != item->CostIncrementCategory) continue;
      any = true;
      // An object weighs 3 to the power level - 1, so levels 1, 2 and 3 weigh 1, 3 and 9. The
      // first category has 34 objects of each level, which makes 34 * 13 = 442.
      std::int64_t one = 1;
      for (std::int32_t i = 1; i < object.level; ++i) one *= 3;
      weight += one;
    }
    const std::int64_t cost = item->BaseCost + (any ? item->CategoryCostIncrement * weight : 0);
    // A cost equal to the wallet still counts as affordable.
    if (cost <= kWallet) ++affordable;
  }
  return affordable;
}

void BM_RefreshShopCountButtonAndPips(benchmark::State& state) {
  // Called for its side effect: the first call builds the scene and installs the static state the
  // recount uses, outside the timed loop.
  TheScene();
  std::int32_t counted = 0;
  for (auto _ : state) {
    ashvale::Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips();
    counted = ashvale::Component_NGUI_ShopMenu::ShopCount() + ashvale::Component_NGUI_ShopMenu::EggShopCount();
    benchmark::DoNotOptimize(counted);
  }
  // Compares the last iteration's count with the plain loop's, after timing has ended, so the
  // check adds nothing to the measured time.
  if (counted != PlainCount(TheScene())) state.SkipWithError("the recount counted other rows than the plain loop");
}
BENCHMARK(BM_RefreshShopCountButtonAndPips);

void BM_PlainPriceLoop(benchmark::State& state) {
  const Scene& scene = TheScene();
  for (auto _ : state) benchmark::DoNotOptimize(PlainCount(scene));
}
BENCHMARK(BM_PlainPriceLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_RefreshShopCountButtonAndPips", "BM_PlainPriceLoop"}});
}
