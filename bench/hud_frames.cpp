// The in-level HUD controller's per-frame work in the camp, with a live event it watches: 600 frames
// at 60 frames a second (ten once-a-second checks and the event check routine) against the same
// frames of an engine without the HUD, with the heap allocations a frame of each.

#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/InLevelHudServices.h"

namespace {

constexpr int kFrames = 600;
constexpr double kDelta = 1.0 / 60.0;

struct Scene {
  explicit Scene(bool withHud) {
    if (!withHud) return;
    camp.Id = "Level_Home";
    camp.HasData = camp.IsHomeArea = camp.IsCamp = true;
    event.EventId = "evt_7";
    event.EventName = "Harvest";
    event.LevelId = "Level_Event_1";
    event.State = ashvale::HudEventState::Live;
    platform::GameObject* object = engine.CreateGameObject("InLevel_UI");
    object->SetActive(false);
    auto* hud = object->AddComponent<ashvale::InLevel_UIEventHandler>();
    ashvale::InLevelHudServices& services = hud->Services;
    services.currentLevel = [this] { return std::optional<ashvale::HudLevelInfo>(camp); };
    services.inHomeAreaWithData = [] { return true; };
    services.currentEvent = [this] { return std::optional<ashvale::HudEventInfo>(event); };
    services.eventPlayableHere = [] { return false; };
    services.competitionTimedOut = [] { return false; };
    object->SetActive(true);
    // The level's set-up frames are not what is measured.
    for (int i = 0; i < 120; ++i) engine.Advance(kDelta);
  }

  platform::Engine engine;
  ashvale::HudLevelInfo camp;
  ashvale::HudEventInfo event;
};

void RunFrames(benchmark::State& state, bool withHud) {
  Scene scene(withHud);
  bench_support::TimeEngineFrames(state, scene.engine, kFrames, kDelta);
}

void BM_FramesWithHud(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_FramesWithHud)->Unit(benchmark::kMicrosecond);

void BM_FramesWithoutHud(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_FramesWithoutHud)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_FramesWithHud", "BM_FramesWithoutHud"}});
}
