// The simple scroll helpers on the engine's scroll rect and the older toolkit's scroll view: the
// pager, the flush at origin, the horizontal list and the slider.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "ui/widgets/Component_UGUI_SnappyScrollView.h"
#include "ui/widgets/IListData.h"
#include "ui/widgets/QVScrollSlider.h"
#include "ui/widgets/ScrollView_StartItemsFlushAtOrigin.h"
#include "ui/widgets/UI_HorisontalList.h"

namespace ashvale {
namespace {

// Drives each helper by hand: a test builds the scene objects, sets the helper's fields, then
// advances the engine frame by frame and reads positions back. The pager and slider tests share a
// fixture whose MakeScrollRect must run before Drag, because it sets the view that Drag sends its
// events to. The list and flush tests build their own engine and need no canvas. Changes made by a
// component's per-frame work show only after an Advance, so checks placed before one see the
// immediate effect of a call.
constexpr double kFrame = 1.0 / 60.0;

// Anchors and pivot all sit at the lower left, so position is the offset of that corner from the
// parent's, and size is the real width and height because the anchors coincide.
platform::RectTransform* Place(platform::GameObject& object, platform::Vector2 position, platform::Vector2 size) {
  auto* rect = object.AddComponent<platform::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

// A 100 x 100 viewport over content 100 wide per page: the scrollable range is 100 per page step.
class ScrollRectTest : public ::testing::Test {
 protected:
  platform::ScrollRect* MakeScrollRect(int pages) {
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    view = engine.CreateGameObject("Pager", &canvas->transform());
    Place(*view, {200, 200}, {100, 100});
    platform::GameObject* content = engine.CreateGameObject("Content", &view->transform());
    auto* scroll = view->AddComponent<platform::ScrollRect>();
    // With five pages the content is 500 wide in a 100 wide view, so 400 pixels scroll and one
    // page is 100 / 400 = 0.25 of the normalised range.
    scroll->content = Place(*content, {0, 0}, {100.0f * static_cast<float>(pages), 100});
    scroll->vertical = false;
    return scroll;
  }

  // A drag of the pointer by dx screen pixels, delivered as the event system does: to every drag
  // handler on the object.
  void Drag(float dx) {
    // Press and start are the centre of the view that MakeScrollRect puts at 200 to 300. A
    // negative dx pulls the content left, towards later pages. The frame between drag and release
    // lets per-frame code see the moved content before the end handlers run.
    platform::PointerEventData data;
    data.position = data.pressPosition = {250, 250};
    platform::UIEventRouting::Execute<platform::IBeginDragHandler>(view, [&](auto& h) { h.OnBeginDrag(data); });
    data.position = {250 + dx, 250};
    platform::UIEventRouting::Execute<platform::IDragHandler>(view, [&](auto& h) { h.OnDrag(data); });
    engine.Advance(kFrame);
    platform::UIEventRouting::Execute<platform::IEndDragHandler>(view, [&](auto& h) { h.OnEndDrag(data); });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(kFrame);
  }

  platform::Engine engine;
  platform::GameObject* view = nullptr;
};

TEST_F(ScrollRectTest, APagerMovesOnePageForADragOverAQuarterPageAndRaisesThePageEveryDrag) {
  platform::ScrollRect* scroll = MakeScrollRect(5);
  scroll->elasticity = 0.5f;
  auto* pager = view->AddComponent<Component_UGUI_SnappyScrollView>();
  // Has to match the page count given to MakeScrollRect, or the pager's steps would not line up
  // with the content.
  pager->numberOfPages = 5;
  std::vector<int> raised;
  pager->OnPageChanged.Add([&raised](int page) { raised.push_back(page); });
  Frames(1);
  EXPECT_FALSE(scroll->inertia) << "switched off at start";

  // Page 0 to 1 is a normalised step of 0.25, 100 pixels of content: 0.05 is 20, 0.07 is 28.
  Drag(-20);
  EXPECT_EQ(pager->CurrentPage(), 0);
  // Two seconds of frames let the glide come to rest, so the next drag is measured from a settled
  // page.
  Frames(120);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 0.001f) << "glided back";
  Drag(-28);
  EXPECT_EQ(pager->CurrentPage(), 1);
  Frames(120);
  EXPECT_FALSE(pager->Gliding());
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 0.001f);
  // The threshold is a quarter of a page, 25 pixels: 20 fell short and 28 passed. 250 pixels are
  // two and a half pages, yet the page rises by one. No settling frames follow, so the drag back
  // by 60 begins before the view has come to rest on page 2.
  Drag(-250);
  EXPECT_EQ(pager->CurrentPage(), 2) << "one page however far";
  Drag(60);
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_EQ(raised, (std::vector<int>{0, 1, 2, 1}));

  // On the last page a further drag keeps it and still raises it.
  pager->SetPage(4);
  Frames(120);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 0.001f);
  // Cleared so that the list holds just the pages raised from here on; it must still read {4}
  // after the later SetPage calls.
  raised.clear();
  Drag(-40);
  EXPECT_EQ(pager->CurrentPage(), 4);
  EXPECT_EQ(raised, (std::vector<int>{4}));

  // Pages run from 0 to 4. An index outside is ignored and not clamped: -1 would otherwise lead to
  // page 0.
  for (int outside : {-1, 5}) {
    pager->SetPage(outside);
    EXPECT_EQ(pager->CurrentPage(), 4) << outside;
  }
  Frames(120);
  EXPECT_FALSE(pager->Gliding());
  pager->SetPage(2);
  EXPECT_TRUE(pager->Gliding());
  EXPECT_EQ(raised, (std::vector<int>{4})) << "SetPage raises nothing";
}

TEST_F(ScrollRectTest, ASliderFollowsTheScrollRectAndKeepsItAtOrBelowTheSlidersMaximum) {
  platform::ScrollRect* scroll = MakeScrollRect(3);
  platform::GameObject* object = engine.CreateGameObject("Slider");
  auto* slider = object->AddComponent<platform::Slider>();
  // The slider's range is in the same unit as the normalised scroll position, so its maximum of
  // 0.8 is also the furthest the view may go.
  slider->SetRange(0.0f, 0.8f);
  auto* coupling = object->AddComponent<QVScrollSlider>();
  coupling->rect = scroll;
  coupling->clampToSliderMax = true;
  coupling->maxAtStart = true;
  Frames(1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.8f, 0.001f) << "the maximum, in the first frame";
  // The flag clears itself after one use; left set, it could push the view to the maximum again
  // and spoil the 0.3 step below.
  EXPECT_FALSE(coupling->maxAtStart);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  Frames(1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.8f, 0.001f);
  scroll->SetHorizontalNormalizedPosition(0.3f);
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.3f, 0.001f) << "the slider follows";
  slider->SetValue(0.5f);
  // Called before another frame runs, because in a frame the slider follows the view, which still
  // stands at 0.3.
  coupling->UpdateScrollRect();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 0.001f) << "the player's slider moves the view";
}

// Appends each item it is handed, so a test can tell a reused instance, which holds old and new
// values, from a fresh one. The any_cast throws if an item is not an int.
struct RecordedItems final : platform::Component, IListData {
  RecordedItems() : platform::Component(platform::Ticks::None) {}
  void SetData(const std::any& data) override { values.push_back(std::any_cast<int>(data)); }
  std::vector<int> values;
};

TEST(HorisontalListTest, TheListTrimsAndAppendsAtTheEndAndHandsEachInstanceItsItem) {
  testing_support::LogCapture log;
  platform::Engine engine;
  engine.RegisterTemplate("Cell", [](platform::GameObject& root) {
    // Two receivers on one object show that the list hands the item to each of them and not just
    // to the first it finds.
    root.AddComponent<RecordedItems>();
    root.AddComponent<RecordedItems>();
  });
  platform::GameObject* object = engine.CreateGameObject("List");
  object->SetLayer(5);
  auto* list = object->AddComponent<UI_HorisontalList>();
  list->Prefab = "Cell";
  list->Gap = 30;

  list->SetData({std::any(1), std::any(2), std::any(3)});
  const std::vector<platform::GameObject*> first = list->Items();
  ASSERT_EQ(first.size(), 3u);
  // The first cell stands at 10 and each further one a Gap of 30 on: 10 + 30 * 2 = 70.
  EXPECT_EQ(first[2]->transform().localPosition().x, 70.0f);
  EXPECT_EQ(first[2]->layer(), 5);
  for (RecordedItems* element : first[1]->GetComponents<RecordedItems>())
    EXPECT_EQ(element->values, (std::vector<int>{2})) << "every IListData of the instance";

  list->SetData({std::any(4), std::any(5), std::any(6), std::any(7)});
  const std::vector<platform::GameObject*> second = list->Items();
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(std::vector<platform::GameObject*>(second.begin(), second.begin() + 3), first) << "kept in place";
  EXPECT_EQ(second[3]->transform().localPosition().x, 10.0f + 30.0f * 3);
  // The values 1 and then 4 on one component prove that the cell was given new data and not
  // rebuilt.
  EXPECT_EQ(second[0]->GetComponent<RecordedItems>()->values, (std::vector<int>{1, 4}));

  list->SetData({});
  EXPECT_TRUE(list->Items().empty());
  // Items() is empty at once, but the destroyed cells leave the parent's children only when the
  // engine advances.
  engine.Advance(kFrame);
  EXPECT_TRUE(object->transform().children().empty()) << "every instance destroyed";

  list->Prefab = "Missing";
  list->SetData({std::any(1)});
  EXPECT_TRUE(list->Items().empty());
  EXPECT_TRUE(log.Contains("UI_HorisontalList: 'List' cannot make its element 'Missing'"));
}

TEST(FlushAtOriginTest, TheViewIsPinnedForFiveFramesWithContentThenTheComponentGoes) {
  platform::Engine engine;
  platform::GameObject* object = engine.CreateGameObject("Scroll");
  auto* view = object->AddComponent<platform::UIScrollView>();
  view->clipSize = {100, 100};
  platform::GameObject* gridObject = engine.CreateGameObject("Grid", &object->transform());
  auto* grid = gridObject->AddComponent<platform::UIGrid>();
  grid->cellWidth = grid->cellHeight = 100;
  auto* flush = object->AddComponent<ScrollView_StartItemsFlushAtOrigin>();
  // The handle turns false once the component is destroyed, whereas the raw flush pointer must not
  // be used after that.
  platform::Handle<ScrollView_StartItemsFlushAtOrigin> alive(flush);
  for (int i = 0; i < 3; ++i) engine.Advance(kFrame);
  EXPECT_EQ(flush->PinnedFrames(), 0) << "an empty grid is not counted";

  // Four cells of 100 x 100 overflow the 100 x 100 clip, which leaves the view room to be scrolled
  // away from its origin.
  for (int i = 0; i < 4; ++i) {
    auto* cell = engine.CreateGameObject("Cell", &gridObject->transform())->AddComponent<platform::UIWidget>();
    cell->SetDimensions(100, 100);
  }
  grid->Reposition();
  // Takes the expected position from the scroll view itself by dragging it to its start, so no
  // layout numbers are fixed here.
  const platform::Vector3 flushPosition = [&] {
    view->SetDragAmount(0, 0, platform::UIScrollView::ScrollBars::Keep);
    return object->transform().localPosition();
  }();
  for (int frame = 1; frame <= ScrollView_StartItemsFlushAtOrigin::kPinnedFrames; ++frame) {
    view->SetDragAmount(1, 1, platform::UIScrollView::ScrollBars::Update);  // the player scrolled away
    // Without proof that the view really moved, the check after the frame would pass even if
    // nothing had pinned it.
    ASSERT_NE(object->transform().localPosition(), flushPosition);
    engine.Advance(kFrame);
    EXPECT_EQ(object->transform().localPosition(), flushPosition) << frame;
  }
  EXPECT_FALSE(alive) << "removed after the fifth frame";

  platform::GameObject* bare = engine.CreateGameObject("Bare");
  bare->AddComponent<platform::UIScrollView>();
  platform::Handle<ScrollView_StartItemsFlushAtOrigin> gone(bare->AddComponent<ScrollView_StartItemsFlushAtOrigin>());
  engine.Advance(kFrame);
  EXPECT_FALSE(gone) << "no grid below";
}

}  // namespace
}  // namespace ashvale
