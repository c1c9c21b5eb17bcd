// The recycling scroll view on a screen-overlay canvas: a 400 x 400 viewport over a column (or a row,
// or a three-column grid) of 100-unit elements, driven frame by frame with the drag handlers the
// event system calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIEvents.h"
#include "support/LogCapture.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

// Sixty frames make one second, which the tests use to turn frame counts into times.
constexpr double kFrame = 1.0 / 60.0;
using Item = QVScrollView::Item;

struct Numbered final : QVScrollViewElementData {
  explicit Numbered(int n) : number(n) {}
  // Items match by number, so a test can name a listed item with a newly made object. The pointer
  // cast gives null for data of another class, which then counts as unequal.
  bool Equals(const QVScrollViewElementData& other) const override {
    const auto* numbered = dynamic_cast<const Numbered*>(&other);
    return numbered != nullptr && numbered->number == number;
  }
  int number;
};

class Row final : public QVScrollViewElement {
 public:
  void Render() override { ++renders; }
  // An element with no data bound answers -1, which no test uses as an item number.
  int Number() const { return Data() ? static_cast<const Numbered&>(*Data()).number : -1; }
  int renders = 0;
};

enum class Layout { Column, Row, Grid };

class QVScrollViewTest : public ::testing::Test {
 protected:
  QVScrollViewTest() {
    // Rows of 100 and pages the size of the viewport.
    for (const auto& [name, side] : {std::pair{"Row", 100.0f}, std::pair{"Page", 400.0f}}) {
      // The size is copied into the lambda under its own name, since C++17 does not let a lambda
      // capture a structured binding directly.
      engine.RegisterTemplate(name, [side = side](platform::GameObject& root) {
        root.AddComponent<platform::RectTransform>()->SetSizeDelta({side, side});
        auto* size = root.AddComponent<platform::LayoutElement>();
        // Minimum and preferred size are equal, so the layout group has no room to shrink an
        // element and the tests can count in whole rows.
        size->minWidth = size->preferredWidth = size->minHeight = size->preferredHeight = side;
        root.AddComponent<Row>();
      });
    }
  }

  // Builds canvas, scroll view and content, and points view and content at them. A second call
  // builds another set, and the fixture then refers to the newest one.
  QVScrollView* Make(Layout layout, QVScrollView::MovementType movement = QVScrollView::MovementType::Elastic,
                     const char* elementTemplate = "Row") {
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* object = engine.CreateGameObject("Scroll", &canvas->transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    // With anchors and pivot at the lower left, the view covers 100 to 500 on both axes; its
    // centre, 300, is where Drag presses.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100, 100});
    rect->SetSizeDelta({400, 400});
    platform::GameObject* holder = engine.CreateGameObject("Content", &object->transform());
    content = holder->AddComponent<platform::RectTransform>();
    const bool alongX = layout == Layout::Row;
    // A column hangs from the top edge and stretches across the width; a row starts at the left
    // edge and stretches over the height. In both, the anchored position is 0 at the start of the
    // list; scrolling on makes y positive in a column and x negative in a row.
    content->SetAnchors(alongX ? platform::Vector2{0, 0} : platform::Vector2{0, 1}, {alongX ? 0.0f : 1.0f, 1});
    content->SetPivot(alongX ? platform::Vector2{0, 0.5f} : platform::Vector2{0.5f, 1});
    content->SetSizeDelta({0, 0});
    // The content grows along the scrolling axis to the sum of its elements, and the checks on
    // overflow and scrollbar size rest on that length.
    auto* fitter = holder->AddComponent<platform::ContentSizeFitter>();
    (alongX ? fitter->horizontalFit : fitter->verticalFit) = platform::ContentSizeFitter::FitMode::PreferredSize;
    view = object->AddComponent<QVScrollView>();
    view->content = content;
    view->movementType = movement;
    if (layout == Layout::Grid) {
      grid = holder->AddComponent<QVGridLayoutGroup>();
      grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
      grid->SetConstraintCount(3);
      view->_useGridLayoutGroup = true;
      view->_gridLayoutGroup = grid;
    } else if (alongX) {
      // Without this the group would spread the spare width over the children, and a few elements
      // would fill the view.
      holder->AddComponent<platform::HorizontalLayoutGroup>()->childForceExpandWidth = false;
      view->horizontal = true;
      view->vertical = false;
      view->BufferAxis = QVScrollView::Axis::Horizontal;
    } else {
      holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
    }
    // Comes last, once content, movement, axis and layout are set.
    view->Initialize(elementTemplate);
    return view;
  }

  // Numbers start at 0, so in an unsorted list an item's number is also its index. Nothing is
  // scrolled here; the tests call JumpToStart themselves.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) view->AddElement(std::make_shared<Numbered>(i));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(kFrame);
  }
  std::vector<int> Shown() const {
    std::vector<int> numbers;
    for (QVScrollViewElement* element : view->GetVisibleElements())
      numbers.push_back(static_cast<Row*>(element)->Number());
    return numbers;
  }
  // Frames until the window stops changing; the number of elements after each frame.
  std::vector<std::size_t> Settle(int limit = 60) {
    std::vector<std::size_t> counts;
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      counts.push_back(view->GetVisibleElements().size());
      if (!view->IsCursorDirty()) break;
    }
    return counts;
  }

  // A press at the viewport's centre moved by `by` screen units over `frames` frames, then released.
  void Drag(platform::Vector2 by, int frames = 1, bool release = true) {
    // The event data is a member, so that a later Release ends the drag with the position the last
    // step left.
    data = {};
    data.position = data.pressPosition = {300, 300};
    platform::GameObject* target = &view->gameObject();
    platform::UIEventRouting::Execute<platform::IInitializePotentialDragHandler>(
        target, [&](auto& h) { h.OnInitializePotentialDrag(data); });
    platform::UIEventRouting::Execute<platform::IBeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(data); });
    for (int i = 1; i <= frames; ++i) {
      // Each position is worked out from the press point, so no rounding builds up: 300 units over
      // 10 frames is 30 per frame. A frame runs after each step, so the number of frames is also
      // the duration of the drag, 20 being a third of a second.
      data.position = data.pressPosition + by * (static_cast<float>(i) / static_cast<float>(frames));
      platform::UIEventRouting::Execute<platform::IDragHandler>(target, [&](auto& h) { h.OnDrag(data); });
      Frames(1);
    }
    if (release) Release();
  }
  void Release() {
    platform::UIEventRouting::Execute<platform::IEndDragHandler>(&view->gameObject(),
                                                                 [&](auto& h) { h.OnEndDrag(data); });
  }

  platform::Engine engine;
  QVScrollView* view = nullptr;
  platform::RectTransform* content = nullptr;
  // Stays null unless a test asks for Layout::Grid.
  QVGridLayoutGroup* grid = nullptr;
  platform::PointerEventData data;
};

// How many visible elements begin at or beyond the viewport's top edge and end at or beyond its
// bottom edge.
std::pair<int, int> BeyondEdges(const QVScrollView& view) {
  const auto viewCorners = view.viewRect()->GetWorldCorners();
  int beyondStart = 0;
  int beyondEnd = 0;
  for (QVScrollViewElement* element : view.GetVisibleElements()) {
    const auto corners = element->RectTransform()->GetWorldCorners();
    // Corner 1 gives the top of a rectangle and corner 3 its bottom, with y growing upwards. An
    // element flush with an edge counts as beyond it.
    if (corners[1].y >= viewCorners[1].y) ++beyondStart;
    if (corners[3].y <= viewCorners[3].y) ++beyondEnd;
  }
  return {beyondStart, beyondEnd};
}

TEST_F(QVScrollViewTest, AHundredItemsFillTheViewportAtOnceThenTheWindowGrowsOneElementPerFrame) {
  Make(Layout::Column);
  Fill(100);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1})) << "an empty, then a one-item window take the first two at once";
  EXPECT_EQ(view->ElementDataCount(), 100);
  view->JumpToStart();
  // Four rows are exactly 400 and do not exceed the viewport, so a fifth is made. This happens
  // within the jump, before any frame has run.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4})) << "filled until the content exceeds the viewport";
  EXPECT_EQ(Settle(), (std::vector<std::size_t>{6, 6})) << "then one per frame until the end holds its buffer";
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);

  // Dragged up by 40 rows and let go, the window follows by at most one element per end per frame
  // and settles with four elements beginning beyond the top edge and three or four ending beyond
  // the bottom one.
  std::size_t previous = view->GetVisibleElements().size();
  // The handlers are called directly rather than through Drag, because the window has to be
  // measured after each frame of the pull.
  data = {};
  data.position = data.pressPosition = {300, 300};
  view->OnInitializePotentialDrag(data);
  view->OnBeginDrag(data);
  for (int frame = 1; frame <= 40; ++frame) {
    data.position = {300, 300.0f + 100.0f * static_cast<float>(frame)};
    view->OnDrag(data);
    Frames(1);
    const std::size_t count = view->GetVisibleElements().size();
    EXPECT_LE(count, previous + 2);
    // Written as a sum because the counts are unsigned: previous - 2 would wrap round for a value
    // below 2.
    EXPECT_GE(count + 2, previous);
    previous = count;
  }
  view->OnEndDrag(data);
  // Coasting and window growth must both have ended. The bound of 600 frames, ten seconds, keeps a
  // list that never rests from hanging the test.
  for (int frame = 0; frame < 600 && (view->velocity() != platform::Vector2{} || view->IsCursorDirty()); ++frame) {
    Frames(1);
    const std::size_t count = view->GetVisibleElements().size();
    EXPECT_LE(count, previous + 2);
    EXPECT_GE(count + 2, previous);
    previous = count;
  }
  Settle();
  const auto [beyondStart, beyondEnd] = BeyondEdges(*view);
  EXPECT_EQ(beyondStart, 4);
  EXPECT_GE(beyondEnd, 3);
  EXPECT_LE(beyondEnd, 4);
  const std::vector<int> shown = Shown();
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[0] + static_cast<int>(i)) << "in order";
  // The drag alone covers 40 rows and so brings item 40 to the top, with the buffer before it. A
  // first number above 40 therefore needs the coast after the release as well.
  EXPECT_GT(shown[0], 40);
  // Elements are recycled, never destroyed: every element made is shown or pooled.
  const std::size_t made = engine.FindObjectsOfType<Row>(platform::IncludeInactive::Yes).size();
  EXPECT_EQ(made, view->GetVisibleElements().size() + view->PooledCount());
  EXPECT_LT(made, 20u);
}

TEST_F(QVScrollViewTest, AListPulledPastItsTopFollowsTheRubberBandAndSpringsBack) {
  Make(Layout::Column);
  Fill(20);
  view->JumpToStart();
  Settle();
  // The pull of 200 is met by the rubber band: (1 - 1 / (200 * 0.55 / 400 + 1)) * 400.
  Drag({0, -200}, 1, false);
  EXPECT_NEAR(content->anchoredPosition().y, -(1.0f - 1.0f / (200.0f * 0.55f / 400.0f + 1.0f)) * 400.0f, 0.01f);
  Release();
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
  EXPECT_EQ(view->velocity(), (platform::Vector2{0, 0})) << "a spring speed below 1 is zeroed";
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 0.001f);
}

TEST_F(QVScrollViewTest, ACoastingListKeepsTheDecelerationRateOfItsSpeedEachSecondAndStopsBelowOne) {
  Make(Layout::Column);
  Fill(100);
  view->JumpToStart();
  Settle();
  // Started from the middle so that neither end interferes: at this rate a speed of 1000 carries
  // the list about 500 units, five rows, before it dies away.
  view->SetVerticalNormalizedPosition(0.5f);
  Settle(200);
  view->SetVelocity({0, 1000});
  Frames(60);
  // One second at a rate of 0.135 leaves 1000 * 0.135 = 135.
  EXPECT_NEAR(view->velocity().y, 135.0f, 0.5f);
  // The speed falls below 1 after roughly three and a half seconds, well within these ten, and is
  // then exactly 0 instead of shrinking for ever.
  Frames(600);
  EXPECT_EQ(view->velocity().y, 0.0f);
}

TEST_F(QVScrollViewTest, BoundaryEventsComeOncePerPullPastAnEnd) {
  Make(Layout::Column);
  Fill(20);
  int starts = 0;
  int ends = 0;
  view->OnStartBoundaryExceeded.Add([&starts] { ++starts; });
  view->OnEndBoundaryExceeded.Add([&ends] { ++ends; });
  view->JumpToStart();
  Settle();
  // The band turns 300 units into about 117, still beyond the 60 at which the event is raised. The
  // pull is held for five more frames to show that staying out there does not raise it again.
  Drag({0, -300}, 10, false);  // 15% of 400 is 60: the rubber band passes it
  Frames(5);
  EXPECT_EQ(starts, 1) << "once while the pull lasts";
  Release();
  // A second and a half for the spring to bring the list back inside, which is what arms the event
  // for the next pull.
  Frames(90);
  Drag({0, -300}, 10);
  Frames(90);
  EXPECT_EQ(starts, 2) << "again after release and return";
  EXPECT_EQ(ends, 0);

  view->JumpToEnd();
  Settle(200);
  // At the end the list is pulled the other way; the count of starts must not move.
  Drag({0, 300}, 10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(starts, 2);
}

TEST_F(QVScrollViewTest, AnAutoHideScrollbarShowsWhileTheContentIsTallerThanTheViewAndSizesToIt) {
  Make(Layout::Column);
  platform::GameObject* barObject = engine.CreateGameObject("Bar", &view->transform());
  barObject->AddComponent<platform::RectTransform>()->SetSizeDelta({20, 400});
  auto* bar = barObject->AddComponent<platform::Scrollbar>();
  view->SetVerticalScrollbar(bar);
  view->SetVerticalScrollbarVisibility(QVScrollView::ScrollbarVisibility::AutoHide);
  // Four rows fill the view exactly. Equal is not taller, so the bar has to be hidden, and the
  // fifth row tips the balance.
  Fill(4);
  view->JumpToStart();
  Settle();
  EXPECT_FALSE(barObject->activeSelf()) << "400 of content in a 400 view";
  view->AddElement(std::make_shared<Numbered>(4));
  Settle();
  Frames(1);
  EXPECT_TRUE(barObject->activeSelf());
  // The handle's share is the visible part of the content, 400 of 500, or 0.8.
  EXPECT_NEAR(bar->size(), 400.0f / 500.0f, 0.001f);
  EXPECT_NEAR(bar->value(), 1.0f, 0.001f) << "the vertical start";

  // The player drags the bar to its end: the list follows.
  bar->SetValue(0.0f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 0.001f);

  view->SetVerticalScrollbarVisibility(QVScrollView::ScrollbarVisibility::Permanent);
  barObject->SetActive(false);
  Frames(2);
  EXPECT_FALSE(barObject->activeSelf()) << "a permanent bar is never touched";
}

TEST_F(QVScrollViewTest, ASnapListMovesOneElementForAQuickFlickAndOtherwiseSettlesOnTheClosest) {
  engine.RegisterTemplate("Page", [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({400, 400});
    auto* size = root.AddComponent<platform::LayoutElement>();
    size->minWidth = size->preferredWidth = size->minHeight = size->preferredHeight = 400;
    root.AddComponent<Row>();
  });
  struct Case {
    // The drag's length as a share of the page width: 0.3 is 120 units, 0.2 is 80.
    float share;
    int frames;
    int snapped;
  };
  // From page 0: 30% within 20 frames goes to page 1; the same after 30 frames, or 20% within 20,
  // settles on the closest, page 0.
  for (const Case c : {Case{0.3f, 20, 1}, Case{0.3f, 30, 0}, Case{0.2f, 20, 0}}) {
    SCOPED_TRACE(testing::Message() << c.share << " in " << c.frames);
    Make(Layout::Row, QVScrollView::MovementType::Snap, "Page");
    int snapped = -1;
    // The handler refers to a variable of this iteration, so the view must not raise the event
    // once the iteration is over.
    view->OnSnapped.Add([&snapped](const Item& item) { snapped = static_cast<const Numbered&>(*item).number; });
    Fill(5);
    view->JumpToStart();
    Settle();
    // The content has to move left for the next page to come in, hence the negative x.
    Drag({-c.share * 400.0f, 0}, c.frames);
    // No frame has run since the release: the target is chosen and announced when the drag ends,
    // while the movement towards it is still to come.
    EXPECT_EQ(snapped, c.snapped);
    EXPECT_TRUE(view->Snapping());
    Frames(120);
    EXPECT_FALSE(view->Snapping()) << "settled once the squared offset is below 0.005";
    // Page n rests at -400 * n. A squared offset below 0.005 is a distance of about 0.07, which
    // the tolerance of 0.1 covers.
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f * static_cast<float>(c.snapped), 0.1f);
    // The finished view is switched off before the next case builds its own, so that only one list
    // is active at a time.
    view->gameObject().SetActive(false);
  }
}

TEST_F(QVScrollViewTest, RemovedAndUpdatedItemsAreHandledOnePerFrameAndOutsideTheWindowTouchNoElement) {
  Make(Layout::Column);
  Fill(30);
  view->JumpToStart();
  Settle();
  const std::vector<int> before = Shown();
  view->RemoveElement(std::make_shared<Numbered>(25));
  view->UpdateElement(std::make_shared<Numbered>(26));
  Frames(1);
  // The data changes at once or in the queues, but the shown elements must stay the same, in the
  // same order.
  EXPECT_EQ(Shown(), before) << "outside the window";
  // Both items are in the window. The first frame takes one element away, and Settle then handles
  // the second and refills the window.
  view->RemoveElements({std::make_shared<Numbered>(1), std::make_shared<Numbered>(2)});
  Frames(1);
  EXPECT_EQ(Shown().size(), before.size() - 1) << "one removed item per frame";
  Settle();
  const std::vector<int> after = Shown();
  EXPECT_EQ(std::count(after.begin(), after.end(), 1), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), 2), 0);
  auto replacement = std::make_shared<Numbered>(3);
  view->UpdateElement(replacement);
  Frames(1);
  bool rebound = false;
  // Compared by pointer: the old object has the same number, so a comparison by number would pass
  // without any rebinding.
  for (QVScrollViewElement* element : view->GetVisibleElements()) rebound = rebound || element->Data() == replacement;
  EXPECT_TRUE(rebound) << "rebound in the next frame";
}

TEST_F(QVScrollViewTest, AThreeColumnGridGrowsAndShrinksByALineOfThree) {
  Make(Layout::Grid);
  // Six elements are two whole lines of the grid.
  view->BufferElements = 6;
  Fill(60);
  view->JumpToStart();
  // Filled one by one until five rows of 100 exceed the viewport: 13 elements.
  EXPECT_EQ(view->GetVisibleElements().size(), 13u);
  // A line of three in one step; then the last line, holding one element, is one too many at the
  // end and goes as a whole.
  EXPECT_EQ(Settle(), (std::vector<std::size_t>{16, 15, 15}));
}

// A buffer that is not whole lines of the grid is taken up to whole lines: the window comes to rest
// (it used to add and remove the same line every frame) and matches the whole-line buffer's.
TEST_F(QVScrollViewTest, AGridBufferOfPartLinesIsRoundedUpToWholeLinesAndTheWindowComesToRest) {
  std::vector<std::size_t> settled;
  for (int buffer : {4, 6}) {
    SCOPED_TRACE(buffer);
    Make(Layout::Grid);
    view->BufferElements = buffer;
    Fill(60);
    view->JumpToStart();
    Settle();
    // A fling half-way down, then the coast and the window's catching up.
    Drag({0, 900}, 3);
    Frames(240);
    std::vector<std::size_t> counts = Settle();
    // A window that kept adding and removing a line would stay dirty and run to Settle's limit of
    // 60 frames.
    EXPECT_LT(counts.size(), 10u) << "the window settles";
    EXPECT_FALSE(view->IsCursorDirty());
    settled.push_back(view->GetVisibleElements().size());
  }
  EXPECT_EQ(settled[0], settled[1]) << "a buffer of four lies as one of six: two whole lines";
}

TEST_F(QVScrollViewTest, UseBeforeInitialisingIsLoggedAndASecondInitializeKeepsTheFirstTemplate) {
  testing_support::LogCapture log;
  platform::GameObject* object = engine.CreateGameObject("Loose");
  // A bare view with neither canvas nor content, on which Initialize is never called; the calls
  // below have to return without either.
  auto* loose = object->AddComponent<QVScrollView>();
  loose->AddElement(std::make_shared<Numbered>(1));
  loose->RemoveElement(std::make_shared<Numbered>(1));
  EXPECT_FALSE(loose->HasElement(std::make_shared<Numbered>(1)));
  loose->JumpToStart();
  EXPECT_EQ(loose->ElementDataCount(), 0);
  EXPECT_TRUE(log.Contains("Trying to add element before initialization. Call Initialize before adding elements"));
  EXPECT_TRUE(log.Contains("Trying to remove an element before initialization"));
  EXPECT_TRUE(log.Contains("Trying to check for an element before initialization"));

  Make(Layout::Column);
  // No template named "Other" is registered, so the element made after this can come from "Row"
  // alone.
  view->Initialize("Other");
  EXPECT_TRUE(log.Contains("Trying to initialize while already initialized"));
  Fill(1);
  EXPECT_EQ(Shown(), (std::vector<int>{0})) << "made from the first template";

  // The vertical position of content shorter than a view whose lower edge is its pivot: the start.
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
}

TEST_F(QVScrollViewTest, AutoLockingSwitchesOffAListShorterThanItsViewAndAQueuedLerpRunsLaterForOneSecond) {
  Make(Layout::Column);
  view->_autoLockScrolling = true;
  Fill(3);
  // The jump is where the lock is seen to change: it switches the component off here, and the jump
  // after more items are added switches it on again at 800 units of content.
  view->JumpToStart();
  EXPECT_FALSE(view->enabled()) << "300 of content in a 400 view";
  for (int i = 3; i < 8; ++i) view->AddElement(std::make_shared<Numbered>(i));
  view->JumpToStart();
  EXPECT_TRUE(view->enabled());
  Settle();

  // Asked while inactive, the lerp to the end waits for the next frame step after activation and
  // then takes one second, whatever was asked.
  view->gameObject().SetActive(false);
  // Five seconds are asked for so that the two durations can be told apart: had they been
  // honoured, the list would still be moving after the 81 frames that follow.
  view->LerpToEnd(5.0f);
  view->gameObject().SetActive(true);
  Frames(1);
  const float start = view->verticalNormalizedPosition();
  Frames(50);
  EXPECT_LT(view->verticalNormalizedPosition(), start);
  // 81 frames after activation the one-second lerp is over, so another 30 frames must not move the
  // list.
  Frames(30);
  const float settled = view->verticalNormalizedPosition();
  Frames(30);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), settled) << "done after a second";
}

TEST_F(QVScrollViewTest, GoingToAnItemWithoutTimeRebuildsWithItFirstAndASavedPositionComesBack) {
  Make(Layout::Column);
  Fill(50);
  view->JumpToStart();
  Settle();
  // A time of 0 means no scrolling through the items between; item 30 is named by a new object
  // that equals the listed one.
  view->GoToElement(std::make_shared<Numbered>(30), 0.0f);
  ASSERT_NE(view->GetClosestVisibleElement(), nullptr);
  EXPECT_EQ(static_cast<Row*>(view->GetClosestVisibleElement())->Number(), 30) << "rebuilt with the item at the top";
  const std::vector<int> rebuilt = Shown();
  EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), 10), 0) << "the old window went back to the pool";
  // The buffer is filled before saving, so that the saved window is one at rest.
  Settle();

  const std::optional<QVScrollPosition> saved = view->SaveScrollPosition();
  ASSERT_TRUE(saved);
  const std::vector<int> shownAtSave = Shown();
  view->JumpToStart();
  Settle();
  // Makes sure the list really moved away; otherwise restoring the position would prove nothing.
  ASSERT_NE(Shown(), shownAtSave);
  EXPECT_TRUE(view->LoadScrollPosition(saved, QVScrollView::SetPosition::Yes));
  // Read without running a frame in between, so the restored window may not depend on the
  // one-per-frame growth.
  EXPECT_EQ(Shown(), shownAtSave) << "the saved window drawn at once";

  QVScrollPosition gone = *saved;
  // Only the start item is replaced, by one the list does not hold. That is enough for the whole
  // position to be refused, and the window must not move even partly.
  gone.StartElement = std::make_shared<Numbered>(999);
  EXPECT_FALSE(view->LoadScrollPosition(gone, QVScrollView::SetPosition::Yes));
  EXPECT_EQ(Shown(), shownAtSave) << "nothing changes";
}

TEST_F(QVScrollViewTest, ASortInPlaceRebindsTheSamePositionsAndADelegatesTemplatesAreReusedByClass) {
  // Even items in rows, odd ones in pages, each template with its own element class.
  class Page final : public QVScrollViewElement {
   public:
    void Render() override {}
  };
  // As high as a Row, so the two templates differ in class and not in the height they take up.
  engine.RegisterTemplate("Tall", [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({100, 100});
    auto* size = root.AddComponent<platform::LayoutElement>();
    size->minHeight = size->preferredHeight = 100;
    root.AddComponent<Page>();
  });
  // Picks the template by the item's number. The static cast holds because this test adds nothing
  // but Numbered items.
  struct ByParity final : IQVScrollViewDelegate {
    std::string GetScrollViewElement(const QVScrollViewElementData& item) override {
      return static_cast<const Numbered&>(item).number % 2 == 0 ? "Row" : "Tall";
    }
  } parity;
  Make(Layout::Column);
  // Make can only initialise with a template name, so the view with the delegate is built by hand
  // beside the first one, on the same canvas.
  platform::GameObject* object =
      engine.CreateGameObject("Scroll2", &view->transform().parent()->gameObject().transform());
  auto* rect = object->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({400, 400});
  platform::GameObject* holder = engine.CreateGameObject("Content", &object->transform());
  auto* holderRect = holder->AddComponent<platform::RectTransform>();
  holderRect->SetAnchors({0, 1}, {1, 1});
  holderRect->SetPivot({0.5f, 1});
  holderRect->SetSizeDelta({0, 0});
  holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* mixed = object->AddComponent<QVScrollView>();
  mixed->content = holderRect;
  mixed->Initialize(parity);
  for (int i = 0; i < 6; ++i) mixed->AddElement(std::make_shared<Numbered>(i));
  mixed->JumpToStart();
  Frames(5);
  // Records the class behind each visible position, true for Row.
  const auto classes = [mixed] {
    std::vector<bool> rows;
    for (QVScrollViewElement* element : mixed->GetVisibleElements())
      rows.push_back(dynamic_cast<Row*>(element) != nullptr);
    return rows;
  };
  const std::vector<bool> before = classes();
  // Both positions read below must exist; with an ASSERT, a shorter window ends the test here.
  ASSERT_GE(before.size(), 4u);
  EXPECT_TRUE(before[0]);
  EXPECT_FALSE(before[1]);
  // Reversed in place: the same positions show other items, whose templates differ by parity.
  mixed->Sort(
      [](const Item& a, const Item& b) {
        return static_cast<const Numbered&>(*a).number > static_cast<const Numbered&>(*b).number;
      },
      QVScrollView::SortMethod::SortInPlace);
  Frames(3);
  const std::vector<QVScrollViewElement*> after = mixed->GetVisibleElements();
  // The window keeps its length, since sorting in place preserves positions.
  ASSERT_EQ(after.size(), before.size());
  for (QVScrollViewElement* element : after) {
    const int number = static_cast<const Numbered&>(*element->Data()).number;
    EXPECT_EQ(dynamic_cast<Row*>(element) != nullptr, number % 2 == 0) << number;
  }
  EXPECT_EQ(static_cast<const Numbered&>(*after[0]->Data()).number, 5);
}

TEST_F(QVScrollViewTest, AnExpandingScrollbarTakesItsWidthAndSpacingFromTheViewportOnlyWhileNeeded) {
  Make(Layout::Column);
  // The viewport and the bar are both direct children of the scroll view.
  platform::GameObject* viewportObject = engine.CreateGameObject("Viewport", &view->transform());
  auto* viewportRect = viewportObject->AddComponent<platform::RectTransform>();
  // The content moves from the view itself to the viewport, whose width the bar is meant to
  // reduce.
  content->transform().SetParent(&viewportObject->transform(), platform::Transform::Keep::LocalPosition);
  view->SetViewport(viewportRect);
  platform::GameObject* barObject = engine.CreateGameObject("Bar", &view->transform());
  barObject->AddComponent<platform::RectTransform>()->SetSizeDelta({20, 400});
  view->SetVerticalScrollbar(barObject->AddComponent<platform::Scrollbar>());
  view->SetVerticalScrollbarVisibility(QVScrollView::ScrollbarVisibility::AutoHideAndExpandViewport);
  view->SetVerticalScrollbarSpacing(4);
  // Three rows are 300 units in a view of 400, so no bar is needed and no width is taken.
  Fill(3);
  view->JumpToStart();
  Settle();
  Frames(2);
  EXPECT_EQ(viewportRect->sizeDelta().x, 0.0f) << "the content fits";
  for (int i = 3; i < 10; ++i) view->AddElement(std::make_shared<Numbered>(i));
  view->JumpToStart();
  Settle();
  view->SetDirtyCaching();
  Frames(2);
  // The bar's width of 20 and the spacing of 4. The size delta is measured against the anchors'
  // rectangle, so -24 is a viewport 24 units narrower than that.
  EXPECT_EQ(viewportRect->sizeDelta().x, -24.0f);
}

TEST_F(QVScrollViewTest, AClampedListNeverPassesItsLimitsByDragOrWheel) {
  Make(Layout::Column, QVScrollView::MovementType::Clamped);
  Fill(20);
  view->JumpToStart();
  Settle();
  // The pull past the top that an elastic list would follow through its rubber band must leave a
  // clamped one at exactly 0.
  Drag({0, -300}, 3);
  EXPECT_EQ(content->anchoredPosition().y, 0.0f);
  platform::PointerEventData wheel;
  // A positive scroll goes towards the start, where the list already is, so it has no effect.
  wheel.scrollDelta = {0, 50};
  view->OnScroll(wheel);
  EXPECT_EQ(content->anchoredPosition().y, 0.0f) << "the wheel up at the top";
  // A negative scroll goes on through the list, one unit of content per unit of wheel: from 0 to
  // 50.
  wheel.scrollDelta = {0, -50};
  view->OnScroll(wheel);
  EXPECT_EQ(content->anchoredPosition().y, 50.0f);
}

}  // namespace
}  // namespace ashvale
