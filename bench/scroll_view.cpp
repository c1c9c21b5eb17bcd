// The recycling scroll view against a plain vector doing the same bookkeeping: 10,000 items added,
// a jump to the start, the frames of a fling until the list rests, and 1,000 items removed. The
// scroll view places, binds and recycles its elements on a canvas as it goes; the vector only keeps
// the items and a window of indices moved by the same fling.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/scroll/QVScrollView.h"

namespace {

// Times two benchmarks over one shared set of keyed items and hands their names to RunWithRatios
// as a pair. The scroll view run builds a fresh engine and view inside each timed iteration, fills
// the list, lets it settle, flings it frame by frame and then removes items. The vector run
// imitates only the arithmetic of that fling and finds its removals by a linear search. Both end
// by checking that 9,000 items are left, so kItems, kRemoved and the removal keys have to stay
// consistent.
constexpr int kItems = 10000;
constexpr int kRemoved = 1000;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kFlingSpeed = 6000.0f;  // units per second
constexpr float kRowHeight = 100.0f;

class KeyedData final : public ashvale::QVScrollViewElementData {
 public:
  explicit KeyedData(int key) : m_key(key) {}
  // Matches by key and not by address, because the items to remove are separate objects from the
  // stored ones. The cast yields null for another data type, which then counts as unequal.
  bool Equals(const QVScrollViewElementData& other) const override {
    const auto* keyed = dynamic_cast<const KeyedData*>(&other);
    return keyed != nullptr && keyed->m_key == m_key;
  }
  int key() const { return m_key; }

 private:
  int m_key;
};

class Row final : public ashvale::QVScrollViewElement {
 public:
  void Render() override { benchmark::DoNotOptimize(Data().get()); }
};

using Item = std::shared_ptr<ashvale::QVScrollViewElementData>;

struct Items {
  std::vector<Item> all;
  std::vector<Item> removed;
};

// Built on the first call, which both benchmarks make ahead of their loops, so creating the items
// is not timed.
const Items& TheItems() {
  static const Items items = [] {
    Items made;
    for (int i = 0; i < kItems; ++i) made.all.push_back(std::make_shared<KeyedData>(i));
    // Keys run downwards in steps of 7: 9999, 9992, and so on to 9999 - 999 * 7 = 3006. They are
    // distinct and within 0..9999, so each one matches exactly one stored item.
    for (int i = 0; i < kRemoved; ++i) made.removed.push_back(std::make_shared<KeyedData>(kItems - 1 - i * 7));
    return made;
  }();
  return items;
}

ashvale::QVScrollView* MakeView(platform::Engine& engine) {
  engine.RegisterTemplate("Row", [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({400, kRowHeight});
    auto* size = root.AddComponent<platform::LayoutElement>();
    // Minimum and preferred height are both 100, so the 800-unit view set up below shows eight
    // rows, the window the vector benchmark starts with.
    size->minHeight = size->preferredHeight = kRowHeight;
    root.AddComponent<Row>();
  });
  platform::GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* object = engine.CreateGameObject("Scroll", &canvas->transform());
  auto* rect = object->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({400, 800});
  platform::GameObject* holder = engine.CreateGameObject("Content", &object->transform());
  auto* content = holder->AddComponent<platform::RectTransform>();
  // The content is anchored along the top edge with its pivot at the top, so it grows downwards as
  // the fitter sets its height from the rows.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* view = object->AddComponent<ashvale::QVScrollView>();
  // The content has to be assigned, and the "Row" template registered, before Initialize is given
  // the template's name.
  view->content = content;
  view->Initialize("Row");
  return view;
}

void BM_ScrollView(benchmark::State& state) {
  const Items& items = TheItems();
  long frames = 0;
  for (auto _ : state) {
    // The view belongs to this iteration's engine, so its pointer must not be kept past the end of
    // the loop body.
    platform::Engine engine;
    ashvale::QVScrollView* view = MakeView(engine);
    engine.Advance(kFrame);
    for (const Item& item : items.all) view->AddElement(item);
    view->JumpToStart();
    // The rebuild settles (inertia comes back on with the first clean frame), then the fling.
    for (int settle = 0; settle < 60 && (view->IsCursorDirty() || !view->inertia); ++settle) engine.Advance(kFrame);
    view->SetVelocity({0, kFlingSpeed});
    int frame = 0;
    // Runs at least one frame, so the speed just set is acted on before it is tested. The cap of
    // 2,000 frames, about 33 seconds of game time, ends a fling that does not come to rest.
    do {
      engine.Advance(kFrame);
      ++frame;
    } while ((view->velocity().y != 0.0f || view->IsCursorDirty()) && frame < 2000);
    view->RemoveElements(items.removed);
    engine.Advance(kFrame);
    frames += frame;
    if (view->ElementDataCount() != kItems - kRemoved) state.SkipWithError("the view kept the wrong items");
  }
  state.counters["fling_frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollView)->Unit(benchmark::kMillisecond);

void BM_VectorBookkeeping(benchmark::State& state) {
  const Items& items = TheItems();
  for (auto _ : state) {
    std::vector<Item> list;
    for (const Item& item : items.all) list.push_back(item);
    // The window of a view showing eight rows, moved by the same decaying fling, frame by frame.
    std::size_t start = 0;
    std::size_t end = 8;
    float velocity = kFlingSpeed;
    float position = 0.0f;
    while (velocity != 0.0f) {
      // Scales by 0.135 per second whatever the frame step: at 1/60 s the factor is about 0.967,
      // so 6000 becomes about 5803 after one frame.
      velocity *= std::pow(0.135f, static_cast<float>(kFrame));
      // The loop ends only on an exact zero, which repeated scaling might not reach. With the cut
      // at 1 the fling lasts about 261 frames and covers some 2,946 units, leaving start at row
      // 29.
      if (std::abs(velocity) < 1.0f) velocity = 0.0f;
      position += velocity * static_cast<float>(kFrame);
      const auto first = static_cast<std::size_t>(position / kRowHeight);
      // Catches up one row at a time, so each row that enters is touched even if a frame crosses
      // several. Testing end + 1 keeps list[end] in range after the increment.
      while (start < first && end + 1 < list.size()) {
        ++start;
        ++end;
        benchmark::DoNotOptimize(list[end].get());
      }
    }
    for (const Item& item : items.removed) {
      // Larger keys go first, so an item still sits at the index equal to its key when its turn
      // comes: finding 9999 takes 10,000 comparisons, finding 3006 takes 3,007.
      const auto found =
          std::find_if(list.begin(), list.end(), [&item](const Item& stored) { return stored->Equals(*item); });
      if (found != list.end()) list.erase(found);
    }
    if (static_cast<int>(list.size()) != kItems - kRemoved) state.SkipWithError("the vector kept the wrong items");
    benchmark::DoNotOptimize(start);
  }
}
BENCHMARK(BM_VectorBookkeeping)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_ScrollView", "BM_VectorBookkeeping"}});
}
