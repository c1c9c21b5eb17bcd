// A fling through a tabbed-shop egg list of 64 items in the camp (the same scenes, content and frame
// step as `ashvale --level Level_Home --dt`): the list jumps to its start, is flung, and the frames
// until it rests are measured, each element drawing its item's live icon while it is unlocked and
// near the viewport; the baseline is the same frames with elements that have no icon. The items are
// the camp's object templates, so the icons are the game's own. The host boots once for both.
// "rest_layout_passes_per_frame" is the canvases' layout passes a frame once the list has come to
// rest (goal: 0, the list and its grid report no change of theirs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HostBench.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shopv2/ShopV2Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 600;
constexpr int kItems = 64;
constexpr int kRestFrames = 60;
constexpr float kFlingSpeed = 9000.0f;
constexpr const char* kLevel = "Level_Home";
constexpr const char* kWithIcons = "Bench_EggItem_Icons";
constexpr const char* kWithoutIcons = "Bench_EggItem_NoIcons";

// The items listed, made in the running camp once for both benchmarks.
struct CampItems {
  bool made = false;
  std::vector<std::shared_ptr<ashvale::ShopV2_ShopItemData>> items;
};
CampItems s_camp;

// 64 unlocked egg rows over the object templates the camp's content defines.
std::vector<std::shared_ptr<ashvale::ShopV2_ShopItemData>> MakeItems(platform::Engine& engine, ashvale::ShopV2Manager& manager) {
  std::vector<std::shared_ptr<const ashvale::MatchObjectDefinition>> objects;
  for (const auto& entry : ashvale::MatchObjectDefinition::Definitions)
    if (entry.second && engine.HasTemplate(entry.first) && objects.size() < 16) objects.push_back(entry.second);
  std::vector<std::shared_ptr<ashvale::ShopV2_ShopItemData>> items;
  if (objects.empty()) return items;
  for (int i = 0; i < kItems; ++i) {
    auto row = std::make_shared<ashvale::ShopMenu_ItemDefinition>();
    row->SaveID = "bench_egg_" + std::to_string(i);
    row->ObjectDef = objects[static_cast<std::size_t>(i) % objects.size()];
    row->Prefab = row->ObjectDef->PrefabName;
    row->CurrencyType = ashvale::CurrencyID::Emblems;
    row->ShowInShopMenu_Eggs = true;
    row->BaseCost = 10 + i;
    auto data = std::make_shared<ashvale::ShopV2_ShopItemData>(manager, row);
    data->InitStaticProperties();
    data->RefreshDynamicProperties();
    items.push_back(std::move(data));
  }
  return items;
}

// The running camp's engine with the items made; none (the benchmark failed) otherwise.
platform::Engine* CampWithItems(benchmark::State& state) {
  platform::Engine* engine = bench_support::RunningHost(state);
  if (!engine) return nullptr;
  if (!s_camp.made) {
    s_camp.made = true;
    ashvale::Game* game = ashvale::Game::Instance();
    if (game && game->ShopV2Manager()) {
      ashvale::ShopV2Templates::Register(*engine);
      ashvale::ShopV2Templates::RegisterEggTreasureItem(*engine, kWithIcons, true);
      ashvale::ShopV2Templates::RegisterEggTreasureItem(*engine, kWithoutIcons, false);
      s_camp.items = MakeItems(*engine, *game->ShopV2Manager());
    }
  }
  if (s_camp.items.size() != kItems) {
    state.SkipWithError("the camp has no object templates to list");
    return nullptr;
  }
  return engine;
}

// The egg list as the tab lays it out: three columns of 300 x 360, on the UI canvas.
ashvale::QVScrollView* MakeList(platform::Engine& engine, const char* elementTemplate) {
  platform::GameObject* canvas = platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas");
  platform::GameObject* object = engine.CreateGameObject(std::string("BenchList_") + elementTemplate,
                                                         canvas ? &canvas->transform() : nullptr);
  object->AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
  platform::GameObject* holder = engine.CreateGameObject("Content", &object->transform());
  auto* rect = holder->AddComponent<platform::RectTransform>();
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* grid = holder->AddComponent<ashvale::QVGridLayoutGroup>();
  grid->SetConstraint(ashvale::QVGridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  grid->SetCellSize({300.0f, 360.0f});
  grid->SetSpacing({20.0f, 20.0f});
  auto* view = object->AddComponent<ashvale::QVScrollView>();
  view->content = rect;
  view->horizontal = false;
  view->vertical = true;
  view->_useGridLayoutGroup = true;
  view->_gridLayoutGroup = grid;
  view->BufferElements = 6;  // two whole lines, as the tab's layout has it
  view->Initialize(elementTemplate);
  return view;
}

void Fling(benchmark::State& state, const char* elementTemplate) {
  platform::Engine* running = CampWithItems(state);
  if (!running) return;
  platform::Engine& engine = *running;
  ashvale::QVScrollView* view = MakeList(engine, elementTemplate);
  for (const auto& item : s_camp.items) view->AddElement(item);
  engine.Advance(kFrame);
  long frames = 0;
  for (auto _ : state) {
    view->JumpToStart();
    for (int settle = 0; settle < 60 && (view->IsCursorDirty() || !view->inertia); ++settle) engine.Advance(kFrame);
    view->SetVelocity({0.0f, kFlingSpeed});
    int frame = 0;
    do {
      engine.Advance(kFrame);
      ++frame;
    } while ((view->velocity().y != 0.0f || view->IsCursorDirty()) && frame < 2000);
    frames += frame;
  }
  state.counters["fling_frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  if (view->IsCursorDirty()) state.SkipWithError("the list never came to rest");
  engine.Advance(kFrame);  // the pass the last moves of the fling asked for
  const std::uint64_t passes = platform::LayoutSchedule::counts().passes;
  for (int i = 0; i < kRestFrames; ++i) engine.Advance(kFrame);
  state.counters["rest_layout_passes_per_frame"] =
      static_cast<double>(platform::LayoutSchedule::counts().passes - passes) / kRestFrames;
  engine.Destroy(&view->gameObject());
  engine.Advance(kFrame);
}

void BM_ShopV2EggFlingIcons(benchmark::State& state) { Fling(state, kWithIcons); }
void BM_ShopV2EggFlingNoIcons(benchmark::State& state) { Fling(state, kWithoutIcons); }

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-shop-v2-fling";
  plan.level = kLevel;
  plan.settleFrames = kSettleFrames;
  plan.frame = kFrame;
  plan.registerHosted = [] {
    benchmark::RegisterBenchmark("BM_ShopV2EggFlingIcons", BM_ShopV2EggFlingIcons)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShopV2EggFlingNoIcons", BM_ShopV2EggFlingNoIcons)->Unit(benchmark::kMillisecond);
  };
  plan.afterHosted = [] { s_camp.items.clear(); };
  plan.ratios = {{"BM_ShopV2EggFlingIcons", "BM_ShopV2EggFlingNoIcons"}};
  return bench_support::RunInHost(argc, argv, plan);
}
