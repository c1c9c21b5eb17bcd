// The render-to-texture booth's cost in a frame: 600 frames at 120 frames a second with 50 live
// booth requests (each a subject of a few sprites filmed into its own image, rendered at the cap of
// 60 a second, so every second frame), against the same 600 frames of the same scene without the
// booth. The booth's frames also show their heap allocations ("allocs_per_frame").

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "game/widgets/VideoBooth.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr int kRequests = 50;
constexpr int kFrames = 600;
constexpr double kDelta = 1.0 / 120.0;

// The scene both sides step: 50 subjects of three sprites each and 50 images; with the booth, its
// camera, its preset and one live request per subject.
struct Scene {
  explicit Scene(bool withBooth) {
    ashvale::VideoBooth::NameLayers(engine, 30, 31);
    platform::GameObject* boothObject = engine.CreateGameObject("VideoBooth");
    auto* camera = engine.CreateGameObject("Camera", &boothObject->transform())->AddComponent<platform::Camera>();
    camera->SetEnabled(false);
    platform::GameObject* anchor = engine.CreateGameObject("Anchor", &boothObject->transform());
    booth = boothObject->AddComponent<ashvale::VideoBooth>();
    booth->FallbackCamera = camera;
    ashvale::VideoBooth::Settings preset;
    preset.Anchor = anchor;
    preset.AutoScalingBehavior = ashvale::VideoBooth::AutoScalingBehavior::ScaleToFitPreserveAspect;
    booth->AllSettings.push_back(preset);
    for (int i = 0; i < kRequests; ++i) {
      platform::GameObject* subject = engine.CreateGameObject("Subject");
      for (int s = 0; s < 3; ++s) {
        auto* sprite =
            engine.CreateGameObject("Sprite", &subject->transform())->AddComponent<platform::SpriteRenderer>();
        sprite->SetSpriteSize({1.0f + static_cast<float>(s), 1.0f});
      }
      auto* image = engine.CreateGameObject("Image")->AddComponent<platform::RawImage>();
      if (withBooth)
        requests.push_back(
            booth->CreateVideo(subject, image, ashvale::VideoBooth::SettingsType::UGUI_BestFit, 256, 256));
    }
    if (!withBooth) boothObject->SetActive(false);
    engine.Advance(kDelta);
  }

  platform::Engine engine;
  ashvale::VideoBooth* booth = nullptr;
  std::vector<ashvale::VideoBooth::RequestPtr> requests;
};

void RunFrames(benchmark::State& state, bool withBooth) {
  Scene scene(withBooth);
  bench_support::TimeEngineFrames(state, scene.engine, kFrames, kDelta);
}

void BM_FramesWithBooth(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_FramesWithBooth)->Unit(benchmark::kMillisecond);

void BM_FramesWithoutBooth(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_FramesWithoutBooth)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_FramesWithBooth", "BM_FramesWithoutBooth"}});
}
