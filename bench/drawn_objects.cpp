// One engine frame over 2,000 resting board objects and 50 moving ones, against a frame with only the
// 50 moving ones: resting objects sleep, so they should add close to nothing.

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kResting = 2'000;
constexpr int kMoving = 50;
constexpr double kFrame = 1.0 / 60.0;

// A level that has finished loading.
class LoadedLevel : public ashvale::BoardServices {
 public:
  bool GameExists() const override { return true; }
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
};

struct Scene {
  platform::Engine engine;
  std::vector<ashvale::DrawnObject*> movers;
  std::shared_ptr<ashvale::MatchObjectDefinition> definition = std::make_shared<ashvale::MatchObjectDefinition>();

  explicit Scene(int resting) {
    ashvale::BoardServices::Install(std::make_shared<LoadedLevel>());
    engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    definition->PrefabName = "Butterfly";
    definition->RequiresCellPlacement = false;
    for (int i = 0; i < resting; ++i) Make(static_cast<float>(i % 50), static_cast<float>(i / 50));
    for (int i = 0; i < kMoving; ++i) movers.push_back(Make(static_cast<float>(i), -10.0f));
    engine.RunFrames(3, kFrame);  // initialised, first idle frame, asleep
    for (std::size_t i = 0; i < movers.size(); ++i) Retarget(i);
  }
  ~Scene() {
    ashvale::DrawnObject::SceneChangeCleanup();
    ashvale::BoardServices::Install(nullptr);
  }

  ashvale::DrawnObject* Make(float x, float y) {
    auto* object = engine.CreateGameObject("Butterfly")->AddComponent<ashvale::DrawnObject>();
    object->SetDefinition(definition);
    object->SetRootPosition(x, y);
    return object;
  }

  // Sends a mover back and forth between two points 10 apart, so it is always swooping.
  void Retarget(std::size_t i) {
    ashvale::DrawnObject* mover = movers[i];
    const float x = static_cast<float>(i);
    const float y = mover->Y() < -5.0f ? 0.0f : -10.0f;
    mover->SetOffGridSwoopTarget({x, y}, ashvale::UserDirected::No);
    mover->SetMatchState(ashvale::MatchStateID::SwoopingToOffGridLocation);
  }

  void Frame() {
    engine.Advance(kFrame);
    for (std::size_t i = 0; i < movers.size(); ++i)
      if (movers[i]->MatchState() == ashvale::MatchStateID::Idle) Retarget(i);
  }
};

void BM_FrameWithRestingObjects(benchmark::State& state) {
  Scene scene(kResting);
  for (auto _ : state) scene.Frame();
  state.SetItemsProcessed(state.iterations() * (kResting + kMoving));
}
BENCHMARK(BM_FrameWithRestingObjects);

void BM_FrameWithMovingObjectsOnly(benchmark::State& state) {
  Scene scene(0);
  for (auto _ : state) scene.Frame();
  state.SetItemsProcessed(state.iterations() * kMoving);
}
BENCHMARK(BM_FrameWithMovingObjectsOnly);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_FrameWithRestingObjects", "BM_FrameWithMovingObjectsOnly"}});
}
