// One engine frame over 2,000 resting board objects and 50 moving ones, against a frame with only the
// 50 moving ones: resting objects sleep, so they should add close to nothing. And waking every
// resting object (as a claim or release does) followed by the frame in which they fall asleep again,
// for 2,000 and 20,000 objects: the cost should grow with the count, not with its square.

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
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

  ashvale::Board* board = nullptr;

  explicit Scene(int restingCount, int movingCount = kMoving) {
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>();
    context->services = std::make_shared<LoadedLevel>();
    board->SetContext(std::move(context));
    definition->PrefabName = "Butterfly";
    definition->RequiresCellPlacement = false;
    for (int i = 0; i < restingCount; ++i)
      resting.push_back(Make(static_cast<float>(i % 50), static_cast<float>(i / 50)));
    for (int i = 0; i < movingCount; ++i) movers.push_back(Make(static_cast<float>(i), -10.0f));
    engine.RunFrames(3, kFrame);  // initialised, first idle frame, asleep
    for (std::size_t i = 0; i < movers.size(); ++i) Retarget(i);
  }
  ~Scene() {
    ashvale::DrawnObject::SceneChangeCleanup(board->Registries());
  }

  std::vector<ashvale::DrawnObject*> resting;

  ashvale::DrawnObject* Make(float x, float y) {
    auto* object = engine.CreateGameObject("Butterfly")->AddComponent<ashvale::DrawnObject>();
    object->SetDefinition(definition);
    object->SetBoard(*board);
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

  // What the frame benches stand on: the resting objects asleep, the moving ones awake and swooping.
  bool AsExpected() const {
    for (const ashvale::DrawnObject* object : resting)
      if (object->IsAwake()) return false;
    for (const ashvale::DrawnObject* mover : movers)
      if (!mover->IsAwake()) return false;
    return true;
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
  if (!scene.AsExpected()) state.SkipWithError("a resting object woke or a moving one stopped");
  state.SetItemsProcessed(state.iterations() * (kResting + kMoving));
}

// Every resting object woken, then the frame that puts them back to sleep.
void BM_WakeAllResting(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    for (ashvale::DrawnObject* object : scene.resting) object->SetMatchState(ashvale::MatchStateID::Idle);
    scene.engine.Advance(kFrame);
  }
  for (ashvale::DrawnObject* object : scene.resting)
    if (object->IsAwake()) {
      state.SkipWithError("an object stayed awake");
      break;
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WakeAllResting)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMicrosecond);

// A frame in which every object rests: nothing to do, and nothing allocated.
void BM_SteadyRestingFrame(benchmark::State& state) {
  Scene scene(kResting, 0);
  scene.engine.RunFrames(3, kFrame);
  const bench_support::AllocationScope allocations;
  for (auto _ : state) scene.engine.Advance(kFrame);
  if (!scene.AsExpected()) state.SkipWithError("a resting object woke");
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyRestingFrame);
BENCHMARK(BM_FrameWithRestingObjects);

void BM_FrameWithMovingObjectsOnly(benchmark::State& state) {
  Scene scene(0);
  for (auto _ : state) scene.Frame();
  if (!scene.AsExpected()) state.SkipWithError("a moving object stopped");
  state.SetItemsProcessed(state.iterations() * kMoving);
}
BENCHMARK(BM_FrameWithMovingObjectsOnly);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_FrameWithRestingObjects", "BM_FrameWithMovingObjectsOnly"},
                                       {"BM_WakeAllResting/20000", "BM_WakeAllResting/2000"}});
}
