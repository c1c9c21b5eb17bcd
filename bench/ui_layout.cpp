// The canvases' layout pass in the frames of a camp-like screen: a HUD canvas of about 700 objects
// (a top bar of counters, each an icon and a label in a row; a column of quest cards sized to its
// content by a fitter; a grid of build buttons; plain decoration under stretched panels) beside a
// dialog canvas of its own, as the camp shows them at rest. Measured: a resting frame, in which
// nothing the layout reads changes; a frame in which one counter's text changes (its canvas is laid
// out, the other is not); and the frame laid out in full as every frame was before (both canvases
// marked changed each frame). The baseline is the same frame with both canvases disabled (no layout
// at all). Each frame also shows its heap allocations ("allocs_per_frame") and its layout passes
// ("passes_per_frame"). Goal: the resting frame within 10x of the frame without layout (under a
// microsecond: its canvases see that nothing changed; the full pass is over a thousand times that).
// The same three frames are measured on a shop-like screen of recycling scroll views (a grid of
// offers and a list of rows with a scrollbar that gives up room), against that screen with its
// canvas disabled; goal: its resting frame within 10x of that baseline too.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

constexpr double kFrame = 1.0 / 60.0;

struct Screen {
  platform::Engine engine;
  platform::Canvas* hud = nullptr;
  platform::Canvas* dialog = nullptr;
  platform::TextLabel* counter = nullptr;

  RectTransform* Rect(const std::string& name, GameObject& parent, Vector2 size, Vector2 min = {0.5f, 0.5f},
                      Vector2 max = {0.5f, 0.5f}) {
    GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(min, max);
    rect->SetSizeDelta(size);
    return rect;
  }
  platform::Canvas* MakeCanvas(const std::string& name, int order) {
    GameObject* object = engine.CreateGameObject(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<platform::Canvas>();
    canvas->SetSortingOrder(order);
    return canvas;
  }
  platform::TextLabel* Label(GameObject& parent, const std::string& text) {
    RectTransform* rect = Rect("Label", parent, {120, 40});
    auto* label = rect->gameObject().AddComponent<platform::TextLabel>(text);
    label->SetFontSize(24);
    return label;
  }
  // Plain decoration: nested stretched panels with images, no layout component.
  void Decoration(GameObject& parent, int depth, int width) {
    if (depth == 0) return;
    for (int i = 0; i < width; ++i) {
      RectTransform* panel = Rect("Deco", parent, {-10, -10}, {0, 0}, {1, 1});
      panel->gameObject().AddComponent<platform::Image>();
      Decoration(panel->gameObject(), depth - 1, width);
    }
  }

  Screen() {
    hud = MakeCanvas("HUD", 0);
    GameObject& top = hud->gameObject();
    // The top bar: eight counters in a row, each an icon and a label in a row of its own.
    RectTransform* bar = Rect("TopBar", top, {0, 120}, {0, 1}, {1, 1});
    auto* barRow = bar->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
    barRow->spacing = 12;
    barRow->childControlWidth = true;
    for (int i = 0; i < 8; ++i) {
      RectTransform* slot = Rect("Counter", bar->gameObject(), {200, 100});
      auto* row = slot->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
      row->childControlWidth = true;
      row->childForceExpandWidth = false;
      RectTransform* icon = Rect("Icon", slot->gameObject(), {64, 64});
      icon->gameObject().AddComponent<platform::Image>();
      icon->gameObject().AddComponent<platform::LayoutElement>()->preferredWidth = 64;
      platform::TextLabel* label = Label(slot->gameObject(), std::to_string(1000 * (i + 1)));
      if (i == 0) counter = label;
    }
    // A column of quest cards, its height fitted to them.
    RectTransform* quests = Rect("Quests", top, {360, 0}, {0, 1}, {0, 1});
    auto* column = quests->gameObject().AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    quests->gameObject().AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 12; ++i) {
      RectTransform* card = Rect("Quest", quests->gameObject(), {360, 90});
      card->gameObject().AddComponent<platform::LayoutElement>()->preferredHeight = 90;
      card->gameObject().AddComponent<platform::Image>();
      Label(card->gameObject(), "Merge 5 things");
      Decoration(card->gameObject(), 2, 2);
    }
    // A grid of build buttons.
    RectTransform* build = Rect("BuildMenu", top, {800, 600});
    auto* grid = build->gameObject().AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {120, 120};
    grid->spacing = {10, 10};
    for (int i = 0; i < 24; ++i) {
      RectTransform* button = Rect("Build", build->gameObject(), {10, 10});
      button->gameObject().AddComponent<platform::Image>();
      Label(button->gameObject(), "x" + std::to_string(i));
    }
    Decoration(top, 4, 4);
    // A dialog on a canvas of its own: a title, a column of reward rows, plain panels.
    dialog = MakeCanvas("Dialog", 10);
    RectTransform* window = Rect("Window", dialog->gameObject(), {800, 1000});
    auto* rows = window->gameObject().AddComponent<platform::VerticalLayoutGroup>();
    rows->childControlHeight = true;
    for (int i = 0; i < 6; ++i) {
      RectTransform* row = Rect("Reward", window->gameObject(), {800, 120});
      row->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
      for (int j = 0; j < 4; ++j) Label(row->gameObject(), "reward");
    }
    Decoration(dialog->gameObject(), 3, 3);
    engine.RunFrames(3, kFrame);  // started and laid out
  }
};

class Offer final : public ashvale::QVScrollViewElementData {
 public:
  explicit Offer(int key) : m_key(key) {}
  bool Equals(const QVScrollViewElementData& other) const override {
    const auto* offer = dynamic_cast<const Offer*>(&other);
    return offer != nullptr && offer->m_key == m_key;
  }

 private:
  int m_key;
};

class OfferElement final : public ashvale::QVScrollViewElement {
 public:
  void Render() override {}
};

// A shop-like canvas: a grid scroll view of 60 offers (three columns) and a list scroll view of 40
// rows whose vertical scrollbar hides when not needed and gives its room to the viewport.
struct ScrollScreen {
  platform::Engine engine;
  platform::Canvas* canvas = nullptr;

  ashvale::QVScrollView* View(GameObject& parent, const char* name, Vector2 at, bool grid) {
    GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta({480, 900});
    GameObject* port = engine.CreateGameObject("Viewport", &object->transform());
    auto* viewport = port->AddComponent<RectTransform>();
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({0, 0});
    GameObject* holder = engine.CreateGameObject("Content", &port->transform());
    auto* content = holder->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    holder->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* view = object->AddComponent<ashvale::QVScrollView>();
    view->content = content;
    view->SetViewport(viewport);
    if (grid) {
      auto* cells = holder->AddComponent<ashvale::QVGridLayoutGroup>();
      cells->SetCellSize({150, 200});
      cells->SetSpacing({10, 10});
      cells->SetConstraint(ashvale::QVGridLayoutGroup::Constraint::FixedColumnCount);
      cells->SetConstraintCount(3);
      view->_useGridLayoutGroup = true;
      view->_gridLayoutGroup = cells;
    } else {
      holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
      GameObject* bar = engine.CreateGameObject("Scrollbar", &object->transform());
      auto* barRect = bar->AddComponent<RectTransform>();
      barRect->SetAnchors({1, 0}, {1, 1});
      barRect->SetPivot({1, 1});
      barRect->SetSizeDelta({20, 0});
      view->SetVerticalScrollbar(bar->AddComponent<platform::Scrollbar>());
      view->SetVerticalScrollbarVisibility(ashvale::QVScrollView::ScrollbarVisibility::AutoHideAndExpandViewport);
      view->SetVerticalScrollbarSpacing(4);
    }
    view->Initialize("Offer");
    return view;
  }

  ScrollScreen() {
    engine.RegisterTemplate("Offer", [](GameObject& root) {
      root.AddComponent<RectTransform>()->SetSizeDelta({150, 120});
      auto* size = root.AddComponent<platform::LayoutElement>();
      size->minHeight = size->preferredHeight = 120;
      root.AddComponent<platform::Image>();
      root.AddComponent<OfferElement>();
    });
    GameObject* object = engine.CreateGameObject("Shop");
    object->AddComponent<RectTransform>();
    canvas = object->AddComponent<platform::Canvas>();
    ashvale::QVScrollView* offers = View(*object, "Offers", {-260, 0}, true);
    ashvale::QVScrollView* rows = View(*object, "Rows", {260, 0}, false);
    for (int i = 0; i < 60; ++i) offers->AddElement(std::make_shared<Offer>(i));
    for (int i = 0; i < 40; ++i) rows->AddElement(std::make_shared<Offer>(i));
    offers->JumpToStart();
    rows->JumpToStart();
    // The windows fill one element a frame, then the views rest.
    engine.RunFrames(120, kFrame);
  }
};

void RecordFrames(benchmark::State& state, const platform::LayoutSchedule::Counts& before,
                  const bench_support::AllocationScope& allocations) {
  const platform::LayoutSchedule::Counts& now = platform::LayoutSchedule::counts();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["passes_per_frame"] = static_cast<double>(now.passes - before.passes) / frames;
}

template <class Change>
void TimeFrames(benchmark::State& state, Screen& screen, Change&& change) {
  const platform::LayoutSchedule::Counts before = platform::LayoutSchedule::counts();
  const bench_support::AllocationScope allocations;
  for (auto _ : state) {
    change();
    screen.engine.Advance(kFrame);
  }
  RecordFrames(state, before, allocations);
  state.counters["objects"] = static_cast<double>(screen.engine.ObjectCount());
}

void BM_LayoutRestingFrame(benchmark::State& state) {
  Screen screen;
  TimeFrames(state, screen, [] {});
}
BENCHMARK(BM_LayoutRestingFrame);

void BM_LayoutOneLabelFrame(benchmark::State& state) {
  Screen screen;
  int value = 0;
  std::string text;
  TimeFrames(state, screen, [&] {
    text.assign(value++ % 2 == 0 ? "1000" : "1001");
    screen.counter->SetText(text);
  });
}
BENCHMARK(BM_LayoutOneLabelFrame);

void BM_LayoutFullFrame(benchmark::State& state) {
  Screen screen;
  TimeFrames(state, screen, [&] {
    screen.hud->MarkLayoutChanged();
    screen.dialog->MarkLayoutChanged();
  });
}
BENCHMARK(BM_LayoutFullFrame);

void BM_NoLayoutFrame(benchmark::State& state) {
  Screen screen;
  screen.hud->SetEnabled(false);
  screen.dialog->SetEnabled(false);
  screen.engine.Advance(kFrame);
  TimeFrames(state, screen, [] {});
}
BENCHMARK(BM_NoLayoutFrame);

void BM_LayoutRestingScrollFrame(benchmark::State& state) {
  ScrollScreen screen;
  const platform::LayoutSchedule::Counts before = platform::LayoutSchedule::counts();
  const bench_support::AllocationScope allocations;
  for (auto _ : state) screen.engine.Advance(kFrame);
  RecordFrames(state, before, allocations);
}
BENCHMARK(BM_LayoutRestingScrollFrame);

void BM_LayoutFullScrollFrame(benchmark::State& state) {
  ScrollScreen screen;
  const platform::LayoutSchedule::Counts before = platform::LayoutSchedule::counts();
  const bench_support::AllocationScope allocations;
  for (auto _ : state) {
    screen.canvas->MarkLayoutChanged();
    screen.engine.Advance(kFrame);
  }
  RecordFrames(state, before, allocations);
}
BENCHMARK(BM_LayoutFullScrollFrame);

void BM_NoLayoutScrollFrame(benchmark::State& state) {
  ScrollScreen screen;
  screen.canvas->SetEnabled(false);
  screen.engine.Advance(kFrame);
  const platform::LayoutSchedule::Counts before = platform::LayoutSchedule::counts();
  const bench_support::AllocationScope allocations;
  for (auto _ : state) screen.engine.Advance(kFrame);
  RecordFrames(state, before, allocations);
}
BENCHMARK(BM_NoLayoutScrollFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_LayoutRestingFrame", "BM_NoLayoutFrame", 10.0},
                                       {"BM_LayoutOneLabelFrame", "BM_NoLayoutFrame"},
                                       {"BM_LayoutFullFrame", "BM_NoLayoutFrame"},
                                       {"BM_LayoutFullFrame", "BM_LayoutRestingFrame"},
                                       {"BM_LayoutRestingScrollFrame", "BM_NoLayoutScrollFrame", 10.0},
                                       {"BM_LayoutFullScrollFrame", "BM_LayoutRestingScrollFrame"}});
}
