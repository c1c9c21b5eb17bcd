// Scroll view elements on a screen-overlay canvas (world space is the screen's pixels): binding,
// the visibility states against the viewport and the grid layout's counts and placement.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/scroll/QVScrollViewElement.h"

namespace ashvale {
namespace {

using Visibility = QVScrollViewElement::ViewportVisibility;

struct Named final : QVScrollViewElementData {
  explicit Named(std::string n) : name(std::move(n)) {}
  bool Equals(const QVScrollViewElementData& other) const override { return this == &other; }
  std::string name;
};

// Records what it was told, in order: "render <name>" and "state <n> <name>".
class RecordingElement final : public QVScrollViewElement {
 public:
  explicit RecordingElement(bool track) : m_track(track) {}
  bool CheckForViewportVisibility() const override { return m_track; }
  void Render() override { calls.push_back("render " + DataName()); }
  std::vector<std::string> calls;

 protected:
  void OnViewportVisibilityChanged() override {
    calls.push_back("state " + std::to_string(static_cast<int>(VisibilityState())) + " " + DataName());
  }

 private:
  std::string DataName() const {
    const auto* named = dynamic_cast<const Named*>(Data().get());
    return named ? named->name : "-";
  }
  bool m_track;
};

platform::RectTransform* PlaceRect(platform::GameObject& object, platform::Vector2 position, platform::Vector2 size) {
  auto* rect = object.GetComponent<platform::RectTransform>();
  if (!rect) rect = object.AddComponent<platform::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

// A canvas with a scroll view whose viewport spans y 100 to 500 (x 100 to 500 when horizontal).
class ScrollElementTest : public ::testing::Test {
 protected:
  ScrollElementTest() {
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* viewObject = engine.CreateGameObject("Scroll", &canvas->transform());
    PlaceRect(*viewObject, {100, 100}, {400, 400});
    view = viewObject->AddComponent<QVScrollView>();
  }

  RecordingElement* Element(bool track, float low, float high) {
    platform::GameObject* object = engine.CreateGameObject("Element", &view->transform());
    rect = PlaceRect(*object, {0, low - 100}, {50, high - low});
    return object->AddComponent<RecordingElement>(track);
  }
  void Move(float low, float high) {
    rect->SetAnchoredPosition({0, low - 100});
    rect->SetSizeDelta({50, high - low});
  }

  platform::Engine engine;
  QVScrollView* view = nullptr;
  platform::RectTransform* rect = nullptr;
};

TEST_F(ScrollElementTest, TheStateComparesBothEdgesWithTheViewportAndTheScaledViewportEdges) {
  struct Case {
    float low, high;
    Visibility expected;
  };
  // The extended range is [120, 600]: the edges' coordinates scaled, not the viewport grown.
  const Case cases[] = {
      {200, 300, Visibility::FullyInViewport},    {100, 500, Visibility::FullyInViewport},
      {90, 110, Visibility::InViewport},          {490, 520, Visibility::InViewport},
      {510, 560, Visibility::InExtendedViewport}, {60, 95, Visibility::NotInViewport},
      {90, 550, Visibility::InExtendedViewport},  // larger than the viewport, one edge in range
      {50, 700, Visibility::NotInViewport},       {610, 700, Visibility::NotInViewport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    RecordingElement* element = Element(true, c.low, c.high);
    element->UpdateViewportVisibility();
    EXPECT_EQ(element->VisibilityState(), c.expected);
  }
  view->horizontal = true;
  RecordingElement* element = Element(true, 0, 2000);
  rect->SetAnchoredPosition({150, -100});
  rect->SetSizeDelta({100, 2000});
  element->UpdateViewportVisibility();
  EXPECT_EQ(element->VisibilityState(), Visibility::FullyInViewport) << "x is compared when moving horizontally";
}

TEST_F(ScrollElementTest, ScrolledInTheStateStepsUpThroughEachValueAndScrolledOutDropsAtOnce) {
  RecordingElement* element = Element(true, 700, 800);
  element->SetData(std::make_shared<Named>("a"));
  engine.Advance(0.016);
  EXPECT_EQ(element->calls, (std::vector<std::string>{"render a"}));
  Move(200, 300);
  engine.Advance(0.016);  // after the frame's updates
  EXPECT_EQ(element->calls, (std::vector<std::string>{"render a", "state 1 a", "state 2 a", "state 3 a"}));
  element->calls.clear();
  engine.Advance(0.016);
  EXPECT_TRUE(element->calls.empty()) << "an equal state calls nothing";
  Move(800, 900);
  engine.Advance(0.016);
  EXPECT_EQ(element->calls, (std::vector<std::string>{"state 0 a"}));

  // A new binding starts again from NotInViewport, the hook already seeing the new item.
  Move(200, 300);
  engine.Advance(0.016);
  element->calls.clear();
  element->SetData(std::make_shared<Named>("b"));
  EXPECT_EQ(element->calls, (std::vector<std::string>{"state 0 b", "render b"}));
  engine.Advance(0.016);
  element->calls.clear();
  element->gameObject().SetActive(false);
  EXPECT_EQ(element->calls, (std::vector<std::string>{"state 0 b"})) << "disabled";
}

TEST_F(ScrollElementTest, AnElementThatDoesNotTrackReadsFullyVisibleAndHasNoFrameWork) {
  RecordingElement* element = Element(false, 2000, 2100);
  element->SetData(std::make_shared<Named>("a"));
  engine.Advance(0.016);
  EXPECT_EQ(element->VisibilityState(), Visibility::FullyInViewport);
  EXPECT_EQ(element->calls, (std::vector<std::string>{"render a"}));

  // No scroll view above: nothing is tracked.
  platform::GameObject* loose = engine.CreateGameObject("Loose");
  PlaceRect(*loose, {0, 0}, {10, 10});
  auto* alone = loose->AddComponent<RecordingElement>(true);
  alone->UpdateViewportVisibility();
  EXPECT_EQ(alone->ScrollView(), nullptr);
  EXPECT_EQ(alone->VisibilityState(), Visibility::NotInViewport);
  EXPECT_EQ(element->ScrollView(), view);
}

TEST_F(ScrollElementTest, TheSizesComeFromTheLayoutElementAndAreZeroAndLoggedWithoutOne) {
  testing_support::LogCapture log;
  RecordingElement* element = Element(false, 0, 10);
  EXPECT_EQ(element->GetHeight(), 0.0f);
  EXPECT_EQ(log.Errors().size(), 1u);
  auto* layout = element->gameObject().AddComponent<platform::LayoutElement>();
  layout->minHeight = 140;
  layout->minWidth = 90;
  EXPECT_EQ(element->GetHeight(), 140.0f);
  EXPECT_EQ(element->GetWidth(), 90.0f);
}

// A grid of children laid out by a frame of its canvas.
class GridTest : public ::testing::Test {
 protected:
  QVGridLayoutGroup* Grid(int children, float width = 400, float height = 400) {
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* object = engine.CreateGameObject("Grid", &canvas->transform());
    PlaceRect(*object, {0, 1000}, {width, height});
    auto* grid = object->AddComponent<QVGridLayoutGroup>();
    for (int i = 0; i < children; ++i)
      engine.CreateGameObject("Cell", &object->transform())->AddComponent<platform::RectTransform>();
    return grid;
  }
  platform::Vector2 Cell(const QVGridLayoutGroup& grid, int i) {
    const platform::RectTransform* child =
        grid.transform().children()[static_cast<std::size_t>(i)]->gameObject().GetComponent<platform::RectTransform>();
    return {child->anchoredPosition().x, child->anchoredPosition().y};
  }

  platform::Engine engine;
};

TEST_F(GridTest, AFixedColumnGridCountsItsLinesAndSizeAndPlacesFromItsStartCorner) {
  QVGridLayoutGroup* grid = Grid(7);
  grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  grid->SetSpacing({10, 20});
  grid->padding.top = 5;
  engine.Advance(0.016);
  EXPECT_EQ(grid->HorizontalElements, 3);
  EXPECT_EQ(grid->VerticalElements, 3);
  EXPECT_EQ(grid->GetNumberOfElementsAtStart(QVGridLayoutGroup::Axis::Vertical), 3);
  EXPECT_EQ(grid->GetNumberOfElementsAtEnd(QVGridLayoutGroup::Axis::Vertical), 1);
  EXPECT_EQ(grid->GetNumberOfElementsAtStart(QVGridLayoutGroup::Axis::Horizontal), 3) << "a column: 0, 3, 6";
  EXPECT_EQ(grid->GetNumberOfElementsAtEnd(QVGridLayoutGroup::Axis::Horizontal), 3);
  // Width 3 cells and 2 gaps; height the last child's bottom (row 2: 5 + 2 * 120 + 100) and padding.
  EXPECT_EQ(grid->Size(), (platform::Vector2{320, 345 + 5}));

  struct Case {
    QVGridLayoutGroup::Corner corner;
    QVGridLayoutGroup::Axis axis;
    int child;
    float column, row;
  };
  const Case cases[] = {
      {QVGridLayoutGroup::Corner::UpperLeft, QVGridLayoutGroup::Axis::Horizontal, 4, 1, 1},
      {QVGridLayoutGroup::Corner::UpperRight, QVGridLayoutGroup::Axis::Horizontal, 4, 1, 1},
      {QVGridLayoutGroup::Corner::UpperRight, QVGridLayoutGroup::Axis::Horizontal, 0, 2, 0},
      {QVGridLayoutGroup::Corner::LowerLeft, QVGridLayoutGroup::Axis::Horizontal, 0, 0, 2},
      {QVGridLayoutGroup::Corner::LowerRight, QVGridLayoutGroup::Axis::Horizontal, 6, 2, 0},
      {QVGridLayoutGroup::Corner::UpperLeft, QVGridLayoutGroup::Axis::Vertical, 4, 1, 1},
      {QVGridLayoutGroup::Corner::UpperLeft, QVGridLayoutGroup::Axis::Vertical, 5, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.corner) << " " << static_cast<int>(c.axis) << " " << c.child);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    engine.Advance(0.016);
    // Cells are anchored at the top left with their pivot in the middle.
    EXPECT_EQ(Cell(*grid, c.child), (platform::Vector2{110 * c.column + 50, -(5 + 120 * c.row + 50)}));
  }
}

TEST_F(GridTest, AFlexibleGridFitsItsRectAndACellThatTakesNoRoomCountsOnePerLine) {
  QVGridLayoutGroup* grid = Grid(5, 350, 250);
  engine.Advance(0.016);
  EXPECT_EQ(grid->HorizontalElements, 3);
  EXPECT_EQ(grid->VerticalElements, 2);
  EXPECT_EQ(grid->GetNumberOfElementsAtStart(QVGridLayoutGroup::Axis::Vertical), 3);
  EXPECT_EQ(grid->GetNumberOfElementsAtEnd(QVGridLayoutGroup::Axis::Vertical), 2);
  EXPECT_FLOAT_EQ(grid->totalMinSize(1), 200.0f) << "two rows of the width's three columns";

  grid->SetCellSize({0, 0});
  engine.Advance(0.016);
  EXPECT_EQ(grid->HorizontalElements, 1);
  EXPECT_EQ(grid->VerticalElements, 1);
  EXPECT_EQ(grid->Size().x, 0.0f);

  QVGridLayoutGroup* empty = Grid(0);
  engine.Advance(0.016);
  EXPECT_EQ(empty->GetNumberOfElementsAtStart(QVGridLayoutGroup::Axis::Vertical), 0);
  EXPECT_EQ(empty->GetNumberOfElementsAtEnd(QVGridLayoutGroup::Axis::Horizontal), 0);
  EXPECT_EQ(empty->Size(), (platform::Vector2{400, 0})) << "four columns fit, no children";
}

TEST_F(GridTest, TheConstraintCountIsAtLeastOne) {
  QVGridLayoutGroup* grid = Grid(0);
  for (int value : {0, -3, 1, 4}) {
    grid->SetConstraintCount(value);
    EXPECT_EQ(grid->constraintCount(), value < 1 ? 1 : value) << value;
  }
}

}  // namespace
}  // namespace ashvale
