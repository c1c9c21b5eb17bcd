// What live wish sparks cost the board's destructions: 500 objects made and destroyed in the shipped
// camp while 100 sparks lie on it, against the same 500 with no spark on the board plus one look-up
// of each destroyed object's id in a hash map of the 100 sparks' ids (what the cheapest per-spark
// dispatch of destructions would add). A spark is collected through its own tap call, so a
// destruction never asks the sparks: the ratio stays near 1 however many sparks lie about.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchRatio.h"
#include "ShippedLevelScene.h"
#include "board/Board.h"
#include "board/BoardSite.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "platform/engine/Engine.h"

namespace {

constexpr const char* kLevel = "Level_Home";
constexpr int kDestroyed = 500;
constexpr int kSparks = 100;

struct CampScene : bench_support::ShippedLevelScene {
  CampScene() : ShippedLevelScene(kLevel) {}

  ashvale::DrawnObject* Make(const char* prefab) {
    return ashvale::DrawnObject::Create(ashvale::BoardSite(*board), prefab, ashvale::ItemSource());
  }

  // Makes the 500 objects, destroys them and runs the frame that lets them go.
  void DestroyFiveHundred(std::vector<std::int64_t>* ids) {
    std::vector<ashvale::DrawnObject*> made;
    made.reserve(kDestroyed);
    for (int i = 0; i < kDestroyed; ++i) made.push_back(Make("Dreamflower_1"));
    for (ashvale::DrawnObject* object : made) {
      if (!object) continue;
      if (ids) ids->push_back(object->gameObject().InstanceId());
      object->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::Tapped);
    }
    engine.RunFrames(1, 1.0 / 60.0);
  }
};

CampScene& Scene() {
  static CampScene scene;
  return scene;
}

void BM_DestroyedWithLiveSparks(benchmark::State& state) {
  CampScene& scene = Scene();
  std::vector<ashvale::DrawnObject*> sparks;
  for (int i = 0; i < kSparks; ++i) sparks.push_back(scene.Make("Wish_Spark1"));
  scene.engine.RunFrames(1, 1.0 / 60.0);
  for (auto _ : state) scene.DestroyFiveHundred(nullptr);
  for (ashvale::DrawnObject* spark : sparks)
    if (spark) spark->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
  scene.engine.RunFrames(1, 1.0 / 60.0);
  state.counters["sparks"] = kSparks;
}
BENCHMARK(BM_DestroyedWithLiveSparks);

// No spark on the board; each destroyed object's id looked up among 100 spark ids.
void BM_DestroyedWithAnIdLookUp(benchmark::State& state) {
  CampScene& scene = Scene();
  std::unordered_set<std::int64_t> sparkIds;
  for (int i = 0; i < kSparks; ++i) sparkIds.insert(-1 - i);
  std::vector<std::int64_t> ids;
  ids.reserve(kDestroyed);
  for (auto _ : state) {
    ids.clear();
    scene.DestroyFiveHundred(&ids);
    std::int64_t found = 0;
    for (const std::int64_t id : ids) found += static_cast<std::int64_t>(sparkIds.count(id));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_DestroyedWithAnIdLookUp);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_DestroyedWithLiveSparks", "BM_DestroyedWithAnIdLookUp"}});
}
