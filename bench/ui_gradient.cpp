// The gradient effect on a 200-glyph label's mesh (800 vertices) with 5 colour keys, cutting the
// glyph quads at the keys and colouring every vertex, against recolouring the same vertices plainly
// by one colour. Each side starts from a copy of the label's own mesh, as a rebuild does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VertexHelper.h"
#include "ui/anim/QVGradient.h"

namespace {

constexpr int kGlyphs = 200;

struct LabelScene {
  platform::Engine engine;
  platform::TextLabel* label = nullptr;
  ashvale::QVGradient* gradient = nullptr;
  platform::VertexHelper mesh;

  LabelScene() {
    platform::GameObject* object = engine.CreateGameObject("Label");
    object->AddComponent<platform::RectTransform>()->SetSizeDelta({2000.0f, 60.0f});
    label = object->AddComponent<platform::TextLabel>();
    label->SetFontSize(20.0f);
    std::string text;
    for (int i = 0; i < kGlyphs; ++i) text.push_back(static_cast<char>('a' + i % 26));
    label->SetText(text);
    mesh = label->mesh();
    gradient = object->AddComponent<ashvale::QVGradient>();
    platform::Gradient keys;
    keys.SetColorKeys({{platform::Color::Black(), 0.0f},
                       {{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f},
                       {{0.0f, 1.0f, 0.0f, 1.0f}, 0.5f},
                       {{0.0f, 0.0f, 1.0f, 1.0f}, 0.75f},
                       {platform::Color::White(), 1.0f}});
    gradient->SetEffectGradient(keys);
  }
};

void BM_GradientOnLabel(benchmark::State& state) {
  LabelScene scene;
  for (auto _ : state) {
    platform::VertexHelper mesh = scene.mesh;
    scene.gradient->ModifyMesh(mesh);
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_GradientOnLabel);

void BM_PlainRecolour(benchmark::State& state) {
  LabelScene scene;
  const platform::Color tint{0.5f, 0.75f, 1.0f, 1.0f};
  for (auto _ : state) {
    platform::VertexHelper mesh = scene.mesh;
    platform::UIVertex vertex;
    for (int i = 0; i < mesh.currentVertCount(); ++i) {
      mesh.PopulateUIVertex(vertex, i);
      vertex.color = ashvale::QVGradient::BlendColor(vertex.color, tint);
      mesh.SetUIVertex(vertex, i);
    }
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_PlainRecolour);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_GradientOnLabel", "BM_PlainRecolour"}});
}
