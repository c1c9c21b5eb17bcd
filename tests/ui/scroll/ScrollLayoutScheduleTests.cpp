// The recycling scroll views and their grid under the canvases' layout schedule: a screen laid out
// only when something its layout reads changed comes out the same, rect for rect, as the same screen
// laid out in full every frame, over a table of scroll view and grid changes; a screen of scroll
// views at rest is not laid out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "support/RectDump.h"

namespace ashvale {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

constexpr double kFrame = 1.0 / 60.0;

struct Numbered final : QVScrollViewElementData {
  explicit Numbered(int n) : number(n) {}
  bool Equals(const QVScrollViewElementData& other) const override {
    const auto* numbered = dynamic_cast<const Numbered*>(&other);
    return numbered != nullptr && numbered->number == number;
  }
  int number;
};

class Cell final : public QVScrollViewElement {
 public:
  void Render() override {}
};

// One copy of a shop-like screen: a list of 100-unit rows in a 400 x 400 viewport whose vertical
// scrollbar hides when the rows fit and then gives its room to the viewport, and a grid of offers
// in three columns.
struct Screen {
  platform::Canvas* canvas = nullptr;
  QVScrollView* list = nullptr;
  RectTransform* listRect = nullptr;
  QVScrollView* offers = nullptr;
  QVGridLayoutGroup* grid = nullptr;
  std::vector<QVScrollView::Item> rows;

  Screen(platform::Engine& engine, const std::string& name) {
    GameObject* root = engine.CreateGameObject(name);
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<platform::Canvas>();
    list = View(engine, *root, "List", {-250, 0}, false);
    listRect = list->gameObject().GetComponent<RectTransform>();
    GameObject* bar = engine.CreateGameObject("Scrollbar", &list->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->SetAnchors({1, 0}, {1, 1});
    barRect->SetPivot({1, 1});
    barRect->SetSizeDelta({20, 0});
    list->SetVerticalScrollbar(bar->AddComponent<platform::Scrollbar>());
    list->SetVerticalScrollbarVisibility(QVScrollView::ScrollbarVisibility::AutoHideAndExpandViewport);
    list->SetVerticalScrollbarSpacing(4);
    offers = View(engine, *root, "Offers", {250, 0}, true);
    for (int i = 0; i < 6; ++i) {
      rows.push_back(std::make_shared<Numbered>(i));
      list->AddElement(rows.back());
    }
    for (int i = 0; i < 9; ++i) offers->AddElement(std::make_shared<Numbered>(i));
    list->JumpToStart();
    offers->JumpToStart();
  }

  QVScrollView* View(platform::Engine& engine, GameObject& parent, const char* name, Vector2 at, bool withGrid) {
    GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta({400, 400});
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
    auto* view = object->AddComponent<QVScrollView>();
    view->content = content;
    view->SetViewport(viewport);
    if (withGrid) {
      grid = holder->AddComponent<QVGridLayoutGroup>();
      grid->SetCellSize({120, 90});
      grid->SetSpacing({10, 10});
      grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
      grid->SetConstraintCount(3);
      view->_useGridLayoutGroup = true;
      view->_gridLayoutGroup = grid;
    } else {
      holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
    }
    view->Initialize("Cell");
    return view;
  }
};

std::vector<std::string> Dump(const Screen& screen) {
  std::vector<std::string> lines;
  for (const platform::Transform* child : screen.canvas->transform().children())
    testing_support::DumpRects(child->gameObject(), "", lines);
  return lines;
}

class ScrollLayoutSchedule : public ::testing::Test {
 protected:
  ScrollLayoutSchedule() {
    engine.RegisterTemplate("Cell", [](GameObject& root) {
      root.AddComponent<RectTransform>()->SetSizeDelta({100, 100});
      auto* size = root.AddComponent<platform::LayoutElement>();
      size->minHeight = size->preferredHeight = 100;
      root.AddComponent<Cell>();
    });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(kFrame);
  }

  platform::Engine engine;
};

// Two copies of the screen on one engine: the first laid out as the schedule decides, the second
// marked changed before every frame, so that it is laid out in full every frame.
struct TwoWays {
  platform::Engine& engine;
  Screen scheduled{engine, "Scheduled"};
  Screen full{engine, "Full"};

  void Frame() {
    full.canvas->MarkLayoutChanged();
    engine.Advance(kFrame);
  }
  void ExpectSame(const std::string& when) {
    const std::vector<std::string> a = Dump(scheduled);
    const std::vector<std::string> b = Dump(full);
    ASSERT_EQ(a.size(), b.size()) << when;
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << when;
  }
};

struct Change {
  const char* name;
  std::function<void(platform::Engine&, Screen&)> apply;
};

TEST_F(ScrollLayoutSchedule, AScreenLaidOutOnlyWhenItChangedMatchesOneLaidOutEveryFrame) {
  const Change changes[] = {
      {"rows removed until the list fits its viewport (the scrollbar hides)",
       [](platform::Engine&, Screen& s) {
         for (int i = 2; i < 6; ++i) s.list->RemoveElement(s.rows[static_cast<std::size_t>(i)]);
       }},
      {"rows added", [](platform::Engine&, Screen& s) {
         for (int i = 6; i < 12; ++i) s.list->AddElement(std::make_shared<Numbered>(i));
       }},
      {"the list emptied", [](platform::Engine&, Screen& s) { s.list->Clear(); }},
      {"the list scrolled to its end", [](platform::Engine&, Screen& s) { s.list->SetVerticalNormalizedPosition(0); }},
      {"the scrollbar's spacing", [](platform::Engine&, Screen& s) { s.list->SetVerticalScrollbarSpacing(30); }},
      {"the scrollbar made permanent",
       [](platform::Engine&, Screen& s) {
         s.list->SetVerticalScrollbarVisibility(QVScrollView::ScrollbarVisibility::Permanent);
       }},
      {"the list's own size", [](platform::Engine&, Screen& s) { s.listRect->SetSizeDelta({300, 700}); }},
      {"the grid's cell size", [](platform::Engine&, Screen& s) { s.grid->SetCellSize({150, 60}); }},
      {"the grid's spacing", [](platform::Engine&, Screen& s) { s.grid->SetSpacing({0, 25}); }},
      {"the grid's column count", [](platform::Engine&, Screen& s) { s.grid->SetConstraintCount(2); }},
      {"the grid's start corner and axis",
       [](platform::Engine&, Screen& s) {
         s.grid->SetStartCorner(QVGridLayoutGroup::Corner::LowerRight);
         s.grid->SetStartAxis(QVGridLayoutGroup::Axis::Vertical);
       }},
      {"the grid's padding and alignment",
       [](platform::Engine&, Screen& s) {
         s.grid->padding.left = 30;
         s.grid->padding.top = 12;
         s.grid->childAlignment = platform::ChildAlignment::UpperCenter;
       }},
      {"an offer added", [](platform::Engine&, Screen& s) { s.offers->AddElement(std::make_shared<Numbered>(99)); }},
  };
  for (const Change& change : changes) {
    TwoWays screen{engine};
    for (int frame = 0; frame < 30; ++frame) screen.Frame();
    screen.ExpectSame(std::string("at rest before: ") + change.name);
    change.apply(engine, screen.scheduled);
    change.apply(engine, screen.full);
    for (int frame = 1; frame <= 20; ++frame) {
      screen.Frame();
      screen.ExpectSame(std::string(change.name) + ", frame " + std::to_string(frame));
    }
    engine.Destroy(&screen.scheduled.canvas->gameObject());
    engine.Destroy(&screen.full.canvas->gameObject());
    Frames(1);
  }
}

// A screen of scroll views at rest lays nothing out; a change of its grid lays it out again, and
// then it rests again.
TEST_F(ScrollLayoutSchedule, AScreenOfScrollViewsAtRestIsNotLaidOut) {
  Screen screen(engine, "Shop");
  Frames(60);
  const platform::LayoutSchedule::Counts rest = platform::LayoutSchedule::counts();
  Frames(10);
  EXPECT_EQ(platform::LayoutSchedule::counts().passes, rest.passes);
  EXPECT_EQ(platform::LayoutSchedule::counts().skipped, rest.skipped + 10);

  const RectTransform* first = screen.offers->GetVisibleElements().front()->RectTransform();
  screen.grid->SetCellSize({200, 90});
  const platform::LayoutSchedule::Counts changed = platform::LayoutSchedule::counts();
  Frames(10);
  EXPECT_FLOAT_EQ(first->rect().width, 200.0f);
  EXPECT_GT(platform::LayoutSchedule::counts().passes, changed.passes);
  const platform::LayoutSchedule::Counts after = platform::LayoutSchedule::counts();
  Frames(10);
  EXPECT_EQ(platform::LayoutSchedule::counts().passes, after.passes);
}

}  // namespace
}  // namespace ashvale
