// The build menu's pip refresh: the counters over 50 catalogue rows whose prices grow with the
// objects of their category on a board of 500 objects, against a plain loop that prices the same rows
// from a vector of the same objects' categories and levels.

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "platform/engine/Engine.h"

namespace {

// Sets up one static scene that holds the same 500 objects twice, as drawn objects on a board and
// as plain category and level records, next to a catalogue of 50 priced rows. The refresh
// benchmark runs the menu's counter over the rows, with a callback that prices each one from the
// board's registries, and checks the result against PlainCount after the timed loop. The other
// benchmark times that same PlainCount.
constexpr int kObjects = 500;
constexpr int kRows = 50;
// Lies inside the range of prices, so both outcomes occur: 42 of the 50 rows cost at most this
// much.
constexpr std::int64_t kWallet = 5'000;
constexpr ashvale::CategoryID kCategories[] = {ashvale::CategoryID::Riches, ashvale::CategoryID::Nests,
                                               ashvale::CategoryID::TimedChests, ashvale::CategoryID::EggChests,
                                               ashvale::CategoryID::NestVaults};
constexpr int kCategoryCount = static_cast<int>(sizeof(kCategories) / sizeof(kCategories[0]));

// Answers yes to all three questions, so code that asks the board's services finds a loaded level
// with no real game behind it.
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

struct Scene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  std::vector<std::shared_ptr<ashvale::MatchObjectDefinition>> definitions;
  ashvale::BuildCatalogue catalogue;
  std::vector<PlainObject> plain;

  Scene() {
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>();
    context->services = std::make_shared<LoadedLevel>();
    // The context goes in before the first object is made, so no object meets the board without
    // its services.
    board->SetContext(std::move(context));
    // Five categories, three levels each.
    for (int c = 0; c < kCategoryCount; ++c)
      for (int level = 1; level <= 3; ++level) {
        auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
        definition->PrefabName = "Object_" + std::to_string(c) + "_" + std::to_string(level);
        // This board gets no map and no cells, so the objects are placed by root position alone.
        definition->RequiresCellPlacement = false;
        definition->ItemLevel = level;
        definition->Categories = std::vector<ashvale::CategoryID>{kCategories[c]};
        definitions.push_back(definition);
      }
    for (int i = 0; i < kObjects; ++i) {
      // 500 objects over 15 definitions make 33 rounds and 5 more, so the first five definitions
      // get 34 objects and the others 33.
      const auto& definition = definitions[static_cast<std::size_t>(i) % definitions.size()];
      auto* object = engine.CreateGameObject(definition->PrefabName)->AddComponent<ashvale::DrawnObject>();
      object->SetDefinition(definition);
      object->SetBoard(*board);
      // A grid of 25 by 20 positions, so no two objects share one: object 499 lands at (24, 19).
      object->SetRootPosition(static_cast<float>(i % 25), static_cast<float>(i / 25));
      plain.push_back({definition->Categories->front(), definition->ItemLevel});
    }
    // The frames run only after every object has its definition, board and position, so none is
    // updated half set up.
    engine.RunFrames(3, 1.0 / 60.0);
    for (int r = 0; r < kRows; ++r) {
      auto item = std::make_shared<ashvale::BuildMenu_ItemDefinition>();
      item->SaveID = "row_" + std::to_string(r);
      item->BaseCost = 100 * r;
      item->CostIncrement = 1 + r % 3;
      item->CostIncrementCategory = kCategories[r % kCategoryCount];
      item->ShowInHomeMenu = true;
      catalogue.push_back(item);
    }
  }
  // Members are destroyed after this body, so the engine and the board still exist during the
  // cleanup.
  ~Scene() { ashvale::DrawnObject::SceneChangeCleanup(board->Registries()); }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Gives each row the same empty progress, so unlocking cannot tell one row from another.
ashvale::UnlockProgress NoProgress(const ashvale::BuildMenu_ItemDefinition&) { return {}; }

// Tests all objects for each row, 25,000 category tests a call. Levels 1, 2 and 3 weigh 1, 3 and
// 9. Row 49 uses the fifth category, whose 33 objects of each level weigh 429 together; with an
// increment of 2 it costs 4,900 + 858 = 5,758, which is over the wallet.
std::int32_t PlainCount(const Scene& scene) {
  std::int32_t affordable = 0;
  for (const auto& item : scene.catalogue) {
    std::int64_t weight = 0;
    bool any = false;
    for (const PlainObject& object : scene.plain) {
      if (object.category != item->CostIncrementCategory) continue;
      any = true;
      std::int64_t one = 1;
      for (std::int32_t i = 1; i < object.level; ++i) one *= 3;
      weight += one;
    }
    const std::int64_t cost = item->BaseCost + (any ? item->CostIncrement * weight : 0);
    if (cost <= kWallet) ++affordable;
  }
  return affordable;
}

void BM_BuildMenuPipRefresh(benchmark::State& state) {
  Scene& scene = TheScene();
  const ashvale::BoardRegistries* registries = &scene.board->Registries();
  // Captures a plain pointer, which stays valid because the static scene outlives the benchmark.
  const auto affordable = [registries](const ashvale::BuildMenu_ItemDefinition& item) {
    return item.GetCurrentCost(registries) <= kWallet;
  };
  std::int32_t counted = 0;
  for (auto _ : state) {
    const ashvale::BuildMenuCounts counts =
        ashvale::Component_NGUI_BuildMenu::Count(scene.catalogue, {true, false}, NoProgress, affordable);
    // Kept outside the loop for the check, which compares the last pass only.
    counted = counts.BuildShopCount;
    benchmark::DoNotOptimize(counts);
  }
  if (counted != PlainCount(scene)) state.SkipWithError("the refresh counted other rows than the plain loop");
}
BENCHMARK(BM_BuildMenuPipRefresh);

void BM_PlainCategoryLoop(benchmark::State& state) {
  const Scene& scene = TheScene();
  for (auto _ : state) benchmark::DoNotOptimize(PlainCount(scene));
}
BENCHMARK(BM_PlainCategoryLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_BuildMenuPipRefresh", "BM_PlainCategoryLoop"}});
}
