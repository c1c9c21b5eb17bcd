// A tap's raycast over 2,000 widgets tiling the 1080 x 1920 screen (50 rows of 40), against a plain
// loop over the same screen rectangles that takes the last one drawn under the point: once with the
// engine UI (an overlay canvas, rows of images) and once with the older toolkit (a root, rows of
// sprites with colliders). The UI does not change between taps, so every raycast after the first
// tests the UI's kept flat hit list; the first builds it by walking the trees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 40;
constexpr float kCellWidth = 1080.0f / kColumns;
constexpr float kCellHeight = 1920.0f / kRows;
constexpr int kPoints = 64;

// Tap points spread over the screen (a fixed sequence, so every run taps the same points).
std::vector<platform::Vector2> TapPoints() {
  std::vector<platform::Vector2> points;
  std::uint32_t state = 12345u;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kPoints; ++i) points.push_back({next() * 1080.0f, next() * 1920.0f});
  return points;
}

struct Scene {
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
  std::vector<platform::GameObject*> widgets;  // in drawing order
  std::vector<platform::Rect> rects;           // their screen rectangles, the same order
};

Scene EngineUIScene() {
  Scene scene;
  platform::Engine& engine = *scene.engine;
  platform::GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  canvas->AddComponent<platform::GraphicRaycaster>();
  for (int row = 0; row < kRows; ++row) {
    platform::GameObject* line = engine.CreateGameObject("Row" + std::to_string(row), &canvas->transform());
    auto* rect = line->AddComponent<platform::RectTransform>();
    rect->SetAnchors({0.0f, row / static_cast<float>(kRows)}, {1.0f, (row + 1) / static_cast<float>(kRows)});
    rect->SetSizeDelta({});
    for (int column = 0; column < kColumns; ++column) {
      platform::GameObject* cell = engine.CreateGameObject("W" + std::to_string(column), &line->transform());
      auto* cellRect = cell->AddComponent<platform::RectTransform>();
      cellRect->SetAnchors({column / static_cast<float>(kColumns), 0.0f}, {(column + 1) / static_cast<float>(kColumns), 1.0f});
      cellRect->SetSizeDelta({});
      cell->AddComponent<platform::Image>()->SetSprite("Cell");
      scene.widgets.push_back(cell);
      scene.rects.push_back(cellRect->ScreenRect());
    }
  }
  return scene;
}

Scene ToolkitScene() {
  Scene scene;
  platform::Engine& engine = *scene.engine;
  platform::GameObject* root = engine.CreateGameObject("UI Root");
  root->AddComponent<platform::UIRoot>();
  // 720 toolkit pixels on the screen's height.
  const float perPixel = 720.0f / 1920.0f;
  for (int row = 0; row < kRows; ++row) {
    platform::GameObject* line = engine.CreateGameObject("Row" + std::to_string(row), &root->transform());
    line->transform().SetLocalPosition({0.0f, ((row + 0.5f) * kCellHeight - 960.0f) * perPixel, 0.0f});
    for (int column = 0; column < kColumns; ++column) {
      platform::GameObject* cell = engine.CreateGameObject("W" + std::to_string(column), &line->transform());
      cell->transform().SetLocalPosition({((column + 0.5f) * kCellWidth - 540.0f) * perPixel, 0.0f, 0.0f});
      auto* sprite = cell->AddComponent<platform::UISprite>();
      sprite->SetSpriteName("Cell");
      sprite->SetDimensions(10, 14);
      sprite->SetDepth(row * kColumns + column);
      cell->AddComponent<platform::BoxCollider>()->SetSize({kCellWidth * perPixel, kCellHeight * perPixel, 0.0f});
      scene.widgets.push_back(cell);
      scene.rects.push_back(*platform::UIDump::ScreenRectOf(*cell));
    }
  }
  return scene;
}

Scene& EngineUI() {
  static Scene scene = EngineUIScene();
  return scene;
}

Scene& Toolkit() {
  static Scene scene = ToolkitScene();
  return scene;
}

// The plain loop's answer: the index of the last rectangle containing each point (-1: none).
std::vector<int> PlainHits(const std::vector<platform::Rect>& rects, const std::vector<platform::Vector2>& points) {
  std::vector<int> hits;
  for (const platform::Vector2& p : points) {
    int hit = -1;
    for (int i = static_cast<int>(rects.size()) - 1; i >= 0; --i) {
      const platform::Rect& r = rects[static_cast<std::size_t>(i)];
      if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) {
        hit = i;
        break;
      }
    }
    hits.push_back(hit);
  }
  return hits;
}

void Raycasts(benchmark::State& state, Scene& scene) {
  const std::vector<platform::Vector2> points = TapPoints();
  std::vector<platform::RaycastResult> results;
  std::vector<const platform::GameObject*> topmost(points.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      platform::EventSystem::RaycastAll(*scene.engine, points[i], results);
      topmost[i] = results.empty() ? nullptr : results.front().gameObject.Get();
    }
    benchmark::DoNotOptimize(topmost.data());
  }
  // Each tap must land where the plain loop says.
  const std::vector<int> expected = PlainHits(scene.rects, points);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const platform::GameObject* want = expected[i] < 0 ? nullptr : scene.widgets[static_cast<std::size_t>(expected[i])];
    if (topmost[i] != want) {
      state.SkipWithError("a raycast hit another widget than the plain loop");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_EngineUIRaycast(benchmark::State& state) { Raycasts(state, EngineUI()); }
BENCHMARK(BM_EngineUIRaycast);

void BM_ToolkitRaycast(benchmark::State& state) { Raycasts(state, Toolkit()); }
BENCHMARK(BM_ToolkitRaycast);

void BM_PlainRectLoop(benchmark::State& state) {
  const std::vector<platform::Vector2> points = TapPoints();
  const std::vector<platform::Rect>& rects = EngineUI().rects;
  std::vector<int> hits;
  for (auto _ : state) {
    hits = PlainHits(rects, points);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_PlainRectLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_EngineUIRaycast", "BM_PlainRectLoop", 10.0}, {"BM_ToolkitRaycast", "BM_PlainRectLoop"}});
}
