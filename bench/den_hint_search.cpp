// One den-event hint search (every object type of the board's lists once, the live objects of the
// goal's types grouped, the group to mark chosen) on the largest shipped level, Level_Grasslands_2,
// built from its map with the shipped object sheet, against a plain pass over the same object lists
// that only counts the live objects.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardLevel.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "features/liveevents/hints/DenHintSearch.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/Engine.h"

namespace {

constexpr const char* kLevel = "Level_Grasslands_2";

class BenchLevel final : public ashvale::BoardLevel {
 public:
  const std::string& LevelId() const override { return m_id; }

 private:
  std::string m_id = kLevel;
};

class PlayedLevel final : public ashvale::BoardServices {
 public:
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
};

struct LevelScene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  // The goal of the search: the category that most of the level's objects carry.
  ashvale::CategoryID goal = ashvale::CategoryID::NONE;

  LevelScene() {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    (void)ashvale::MatchRecipe::LoadRecipes();
    (void)ashvale::MatchObjectDefinition::LoadAllMatchObjectDefinitions();
    (void)ashvale::MonsterDefinition::LoadAllMonsterDefinitions();
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    for (const auto& [name, definition] : ashvale::MatchObjectDefinition::Definitions) {
      std::shared_ptr<const ashvale::MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(
          name, [bound](platform::GameObject& go) { go.AddComponent<ashvale::DrawnObject>()->SetDefinition(bound); });
    }
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    // A level being played: its objects take their places in the board's lists.
    auto context = std::make_shared<ashvale::BoardContext>(board->Context());
    context->services = std::make_shared<PlayedLevel>();
    board->SetContext(std::move(context));
    ashvale::MapLoadResult map = ashvale::MapData::Load(kLevel, {}, ashvale::EventTypeID::NONE);
    if (!map.Ok()) {
      std::fprintf(stderr, "%s did not load: %s\n", kLevel, map.message.c_str());
      return;
    }
    board->LoadNewBoard(std::make_shared<BenchLevel>(), map.map, nullptr);
    engine.RunFrames(2, 1.0 / 60.0);
    std::map<ashvale::CategoryID, int> counts;
    for (const auto& [definition, objects] : Lists())
      if (definition && definition->TryGetAllCategories())
        for (const ashvale::CategoryID category : *definition->TryGetAllCategories())
          counts[category] += static_cast<int>(objects.size());
    int best = 0;
    for (const auto& [category, count] : counts)
      if (count > best) {
        best = count;
        goal = category;
      }
  }

  const ashvale::DenHintSearch::ObjectLists& Lists() const { return board->Registries().drawnObjectLists; }
};

LevelScene& Scene() {
  static LevelScene scene;
  return scene;
}

void BM_HintSearch(benchmark::State& state) {
  LevelScene& scene = Scene();
  for (auto _ : state) {
    ashvale::DenHintSearch::Result result = ashvale::DenHintSearch::Find(scene.Lists(), scene.goal, std::string());
    benchmark::DoNotOptimize(result);
  }
  std::int64_t objects = 0;
  for (const auto& [definition, list] : scene.Lists()) objects += static_cast<std::int64_t>(list.size());
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_HintSearch);

// The same lists walked once, counting the live objects.
void BM_PlainPass(benchmark::State& state) {
  LevelScene& scene = Scene();
  for (auto _ : state) {
    std::int64_t live = 0;
    for (const auto& [definition, list] : scene.Lists())
      for (const auto& object : list)
        if (const ashvale::DrawnObject* drawn = object.Get(); drawn && !drawn->Dead()) ++live;
    benchmark::DoNotOptimize(live);
  }
}
BENCHMARK(BM_PlainPass);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_HintSearch", "BM_PlainPass"}});
}
