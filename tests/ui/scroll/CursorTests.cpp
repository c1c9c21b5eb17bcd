// The data cursor alone: the list, the window's two ends, the queues and the events, over items
// that match by key (so a replaced item is a different object with the same key).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/scroll/Cursor.h"

namespace ashvale {
namespace {

struct Item {
  int key = 0;
  int version = 0;
  // The version is left out on purpose: {2, 5} equals the stored {2, 0}, so a test can tell a
  // replaced object from the old one by its version.
  bool operator==(const Item& other) const { return key == other.key; }
};

using TestCursor = Cursor<Item>;

std::vector<int> Keys(const std::vector<Item>& items) {
  std::vector<int> keys;
  for (const Item& item : items) keys.push_back(item.key);
  return keys;
}

// A cursor over the keys with the window set to [start, end] (0 each: empty), recording its events.
class CursorTest : public ::testing::Test {
 protected:
  // Adding items already moves the window, so its ends are set after the whole list is in. A start
  // of 0 stands for the empty window, hence key 0 cannot be the start.
  void Fill(std::vector<int> keys, int start, int end) {
    for (int key : keys) cursor().AddToEnd({key});
    if (start != 0) {
      ASSERT_TRUE(cursor().SetCursorPosition({start}, {end}));
    } else {
      // An empty window has both ends at None.
      cursor().Start = cursor().End = cursor().None();
    }
    // Listening last keeps the events raised while filling out of the record.
    Listen();
  }

  // The handlers belong to the present cursor. After Reset the new one has none, so each case must
  // go through Fill or Listen again.
  void Listen() {
    events.clear();
    cursor().OnForceAddElementAtStart.Add(
        [this](const Item& item) { events.push_back("start " + std::to_string(item.key)); });
    cursor().OnForceAddElementAtEnd.Add(
        [this](const Item& item) { events.push_back("end " + std::to_string(item.key)); });
    cursor().OnShiftCursorPosition.Add([this] { events.push_back("shift"); });
    cursor().OnSortInPlace.Add([this] { events.push_back("sort"); });
  }

  std::vector<int> All() {
    std::vector<int> keys;
    for (const Item& item : cursor().Elements()) keys.push_back(item.key);
    return keys;
  }
  // The window's keys, walked from Start to End; empty for an empty window.
  std::vector<int> Window() {
    std::vector<int> keys;
    if (cursor().WindowEmpty()) return keys;
    // End belongs to the window, so it is tested after its key is taken: with Start equal to End
    // the walk gives one key. The None test stops a walk that misses End at the end of the list.
    for (auto node = cursor().Start;; ++node) {
      keys.push_back(node->key);
      if (node == cursor().End || node == cursor().None()) break;
    }
    return keys;
  }
  // Keeps the order of the queue, which tests use to tell the order of removal from the order of
  // the list.
  std::vector<int> Removed() { return Keys({cursor().RemovedElements.begin(), cursor().RemovedElements.end()}); }

  TestCursor& cursor() { return *m_cursor; }
  // Iterators and references taken from the old cursor are invalid after this call.
  void Reset() { m_cursor = std::make_unique<TestCursor>(); }

  std::vector<std::string> events;

 private:
  std::unique_ptr<TestCursor> m_cursor = std::make_unique<TestCursor>();
};

TEST_F(CursorTest, TheFirstTwoItemsAddedJoinTheWindowAtOnceAndTheRestOnlyTheList) {
  Listen();
  // The result tells whether the item touched the window's end, not whether it was shown. After 1
  // and 2, End is on 2, the last node, so adding 3 returns true although the window stays {1, 2}.
  // Adding 4 returns false, since 3 now follows End.
  EXPECT_TRUE(cursor().AddToEnd({1}));
  EXPECT_TRUE(cursor().AddToEnd({2}));
  EXPECT_TRUE(cursor().AddToEnd({3})) << "End was the list's last node";
  EXPECT_EQ(events, (std::vector<std::string>{"end 1", "end 2"}));
  EXPECT_EQ(Window(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(cursor().AddToEnd({4})) << "End is no longer the last node";
  EXPECT_EQ(All(), (std::vector<int>{1, 2, 3, 4}));

  // The same steps towards the beginning: the list ends as 4, 3, 2, 1, with the window running
  // from 2 to 1.
  TestCursor mirrored;
  std::vector<int> forced;
  mirrored.OnForceAddElementAtStart.Add([&forced](const Item& item) { forced.push_back(item.key); });
  EXPECT_TRUE(mirrored.AddToBeginning({1}));
  EXPECT_TRUE(mirrored.AddToBeginning({2}));
  EXPECT_TRUE(mirrored.AddToBeginning({3}));
  EXPECT_FALSE(mirrored.AddToBeginning({4}));
  EXPECT_EQ(forced, (std::vector<int>{1, 2}));
  EXPECT_EQ(mirrored.Start->key, 2);
  EXPECT_EQ(mirrored.End->key, 1);
}

TEST_F(CursorTest, AOneItemWindowThatGrowsBySeveralItemsForcesAnElementForEach) {
  // After a shift onto an item in the middle, the window is one item away from both ends.
  Fill({1, 2, 3, 4, 5}, 2, 2);
  // With a single item in the window, the add takes End all the way to the new last node, and each
  // item passed on the way needs its own element: 3, 4 and 5 before 6.
  EXPECT_TRUE(cursor().AddToEnd({6}));
  EXPECT_EQ(events, (std::vector<std::string>{"end 3", "end 4", "end 5", "end 6"}));
  EXPECT_EQ(Window(), (std::vector<int>{2, 3, 4, 5, 6}));

  // The shift leaves {4} as the window; the record is then cleared of the "shift" it raised.
  ASSERT_TRUE(cursor().ShiftCursorPosition(Item{4}));
  events.clear();
  EXPECT_TRUE(cursor().AddToBeginning({0}));
  EXPECT_EQ(events, (std::vector<std::string>{"start 3", "start 2", "start 1", "start 0"})) << "nearest first";
  EXPECT_EQ(Window(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CursorTest, AnAddToAnEmptyWindowOverItemsMakesTheNewItemTheWindowAtItsEnd) {
  // The window's only item, the last, was removed: the window is empty but the list is not.
  Fill({1, 2}, 2, 2);
  ASSERT_TRUE(cursor().RemoveElement({2}));
  ASSERT_TRUE(cursor().WindowEmpty());
  EXPECT_TRUE(cursor().AddToEnd({3}));
  // Item 1 stays in the list but outside the window: an empty window does not reach back for older
  // items.
  EXPECT_EQ(All(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Window(), (std::vector<int>{3}));
  EXPECT_EQ(events, (std::vector<std::string>{"end 3"}));
}

TEST_F(CursorTest, RemovingQueuesOnlyItemsInsideTheWindowAndMovesItsEnds) {
  struct Case {
    int key;
    // True when the item was in the window and was therefore queued. False does not mean the item
    // is still in the list: 1 and 5 are removed without being queued.
    bool result;
    std::vector<int> removed, window, all;
  };
  const Case cases[] = {
      {1, false, {}, {2, 3, 4}, {2, 3, 4, 5}},  // before the window
      {5, false, {}, {2, 3, 4}, {1, 2, 3, 4}},  // after it
      {3, true, {3}, {2, 4}, {1, 2, 4, 5}},     // inside
      {2, true, {2}, {3, 4}, {1, 3, 4, 5}},     // Start moves on
      {4, true, {4}, {2, 3}, {1, 2, 3, 5}},     // End moves back
      {9, false, {}, {2, 3, 4}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A removal changes list, window and queue, so each case starts from a new cursor.
    Reset();
    Fill({1, 2, 3, 4, 5}, 2, 4);
    EXPECT_EQ(cursor().RemoveElement({c.key}), c.result);
    EXPECT_EQ(Removed(), c.removed);
    EXPECT_EQ(Window(), c.window);
    EXPECT_EQ(All(), c.all);
    // At least two items are left in the window in each case, so the flag for an emptied window
    // must stay down.
    EXPECT_FALSE(cursor().AllVisibleElementsRemoved);
  }
}

TEST_F(CursorTest, RemovingTheWindowsOnlyItemMovesItToTheNextItemOrToNone) {
  Fill({1, 2, 3}, 2, 2);
  EXPECT_TRUE(cursor().RemoveElement({2}));
  EXPECT_TRUE(cursor().AllVisibleElementsRemoved);
  EXPECT_EQ(Window(), (std::vector<int>{3}));
  EXPECT_EQ(Removed(), (std::vector<int>{2}));

  // Lowered by hand, so that the next check proves the second removal raises it again.
  cursor().AllVisibleElementsRemoved = false;
  // With nothing after 3 the window becomes empty; it does not fall back to item 1, which is still
  // in the list.
  EXPECT_TRUE(cursor().RemoveElement({3}));
  EXPECT_TRUE(cursor().AllVisibleElementsRemoved);
  EXPECT_TRUE(cursor().WindowEmpty()) << "none after the list's last item";
  EXPECT_TRUE(cursor().IsNone(cursor().End));
  EXPECT_EQ(All(), (std::vector<int>{1}));
}

TEST_F(CursorTest, RemovingSeveralItemsQueuesThemFirstAndRemovesEachNodeOnce) {
  Fill({1, 2, 3, 4, 5, 6}, 2, 4);
  // 3 twice: the second finds the node already collected.
  EXPECT_TRUE(cursor().RemoveElements({{6}, {3}, {2}, {3}, {9}}));
  EXPECT_EQ(Removed(), (std::vector<int>{3, 2}));
  EXPECT_EQ(All(), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Window(), (std::vector<int>{4}));

  // The whole window at once: it collapses onto the next item.
  EXPECT_TRUE(cursor().RemoveElements({{4}}));
  EXPECT_TRUE(cursor().AllVisibleElementsRemoved);
  EXPECT_EQ(Window(), (std::vector<int>{5}));
  EXPECT_FALSE(cursor().RemoveElements({{1}})) << "outside the window";
}

TEST_F(CursorTest, InsertsLandBeforeOrAfterTheAnchorAndReportWhetherTheWindowIsAffected) {
  struct Case {
    bool after;
    int anchor;
    // True when the new item ends up in the window. The two ends differ: an insert before Start
    // widens the window, while an insert after End does not.
    bool result;
    std::vector<int> all, window;
  };
  const Case cases[] = {
      {false, 1, false, {7, 1, 2, 3, 4}, {2, 3}},
      {false, 2, true, {1, 7, 2, 3, 4}, {7, 2, 3}},  // before Start: the new item becomes Start
      {false, 3, true, {1, 2, 7, 3, 4}, {2, 7, 3}},
      {false, 4, false, {1, 2, 3, 7, 4}, {2, 3}},
      {false, 9, false, {1, 2, 3, 4}, {2, 3}},
      {true, 2, true, {1, 2, 7, 3, 4}, {2, 7, 3}},
      {true, 3, false, {1, 2, 3, 7, 4}, {2, 3}},  // after End: inserted, window unaffected
      {true, 4, false, {1, 2, 3, 4, 7}, {2, 3}},
      {true, 9, false, {1, 2, 3, 4}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.after ? "after " : "before ") << c.anchor);
    Reset();
    Fill({1, 2, 3, 4}, 2, 3);
    EXPECT_EQ(c.after ? cursor().InsertAfter({c.anchor}, {7}) : cursor().Insert({c.anchor}, {7}), c.result);
    EXPECT_EQ(All(), c.all);
    EXPECT_EQ(Window(), c.window);
    // Inserts are reported through the result alone; a caller that ignores it gets no event to
    // redraw by.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(CursorTest, AnUpdatedItemReplacesTheStoredObjectAndIsQueuedOnlyInsideTheWindow) {
  Fill({1, 2, 3}, 2, 2);
  EXPECT_TRUE(cursor().UpdateElement({2, 5}));
  EXPECT_FALSE(cursor().UpdateElement({3, 6}));
  EXPECT_FALSE(cursor().UpdateElement({9, 1}));
  ASSERT_EQ(cursor().UpdatedElements.size(), 1u);
  EXPECT_EQ(cursor().UpdatedElements.front().version, 5);
  // ElementAt counts from 0 over the whole list, not the window: index 1 is key 2. An index past
  // the last item or below 0 gives null.
  EXPECT_EQ(cursor().ElementAt(1)->version, 5);
  EXPECT_EQ(cursor().ElementAt(2)->version, 6) << "replaced silently outside the window";
  EXPECT_EQ(cursor().ElementAt(3), nullptr);
  EXPECT_EQ(cursor().ElementAt(-1), nullptr);
}

TEST_F(CursorTest, SortingPlacesTheWindowByTheMethod) {
  struct Case {
    QVScrollViewSortMethod method;
    std::vector<int> window;
    std::vector<std::string> events;
  };
  // Sorted downwards the list is 5, 4, 3, 2, 1. SortInPlace keeps the positions, so the window
  // that showed 2, 3 now shows 4, 3. The two jumps shrink it to one item at an end of the list.
  const Case cases[] = {
      {QVScrollViewSortMethod::SortInPlace, {4, 3}, {"sort"}},  // the same positions, 1 and 2
      {QVScrollViewSortMethod::JumpToStart, {5}, {"shift"}},
      {QVScrollViewSortMethod::JumpToEnd, {1}, {"shift"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    Reset();
    Fill({1, 2, 3, 4, 5}, 2, 3);
    cursor().Sort([](const Item& a, const Item& b) { return a.key > b.key; }, c.method);
    EXPECT_EQ(All(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Window(), c.window);
    EXPECT_EQ(events, c.events);
  }

  TestCursor empty;
  bool raised = false;
  // A flag is enough here: with no items there is no node to jump to, so the shift must not be
  // raised.
  empty.OnShiftCursorPosition.Add([&raised] { raised = true; });
  empty.Sort([](const Item& a, const Item& b) { return a.key < b.key; }, QVScrollViewSortMethod::JumpToStart);
  EXPECT_FALSE(raised) << "an empty list ends the sort";
}

TEST_F(CursorTest, TheEndsStepOneNodeAndStopAtTheListsEnds) {
  Fill({1, 2, 3}, 2, 2);
  // The window grows from {2} to {2, 3}, then to {1, 2, 3}. False means the end had no further
  // node and stayed where it was.
  EXPECT_TRUE(cursor().IncrementEnd());
  EXPECT_FALSE(cursor().IncrementEnd());
  EXPECT_TRUE(cursor().DecrementStart());
  EXPECT_FALSE(cursor().DecrementStart());
  EXPECT_EQ(Window(), (std::vector<int>{1, 2, 3}));
  // Start and End can also step inwards, which brings the window back to {2}.
  EXPECT_TRUE(cursor().IncrementStart());
  EXPECT_TRUE(cursor().DecrementEnd());
  EXPECT_EQ(Window(), (std::vector<int>{2}));

  TestCursor empty;
  EXPECT_FALSE(empty.IncrementEnd());
  EXPECT_FALSE(empty.DecrementStart());
}

TEST_F(CursorTest, PositioningByItemNeedsTheItemsAndOnlyTheShiftRaisesAnEvent) {
  Fill({1, 2, 3, 4}, 2, 3);
  // Item 1 exists and 9 does not. Both must be found before either end moves, or the window would
  // be left half changed.
  EXPECT_FALSE(cursor().SetCursorPosition({1}, {9}));
  EXPECT_EQ(Window(), (std::vector<int>{2, 3})) << "unchanged";
  EXPECT_TRUE(cursor().SetCursorPosition({1}, {4}));
  EXPECT_EQ(Window(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(cursor().ShiftCursorPosition(Item{9}));
  EXPECT_TRUE(events.empty());
  // A shift collapses the window from four items to one, and unlike SetCursorPosition it tells its
  // listeners.
  EXPECT_TRUE(cursor().ShiftCursorPosition(Item{3}));
  EXPECT_EQ(Window(), (std::vector<int>{3}));
  EXPECT_EQ(events, (std::vector<std::string>{"shift"}));
  EXPECT_TRUE(cursor().HasElement({4}));
  EXPECT_FALSE(cursor().HasElement({9}));
}

// Shared items match by their own Equals, not by identity.
struct KeyedData {
  int key = 0;
  bool Equals(const KeyedData& other) const { return key == other.key; }
};

TEST(CursorSharedItems, SharedItemsMatchByTheirEqualsAgainstTheFirstMatchingNode) {
  Cursor<std::shared_ptr<KeyedData>> shared;
  auto first = std::make_shared<KeyedData>(KeyedData{1});
  auto twin = std::make_shared<KeyedData>(KeyedData{1});
  // The first two adds also form the window, so the removal below hits an item inside it and
  // returns true.
  shared.AddToEnd(first);
  shared.AddToEnd(std::make_shared<KeyedData>(KeyedData{2}));
  shared.AddToEnd(twin);
  EXPECT_EQ(shared.Find(twin)->get(), first.get());
  EXPECT_TRUE(shared.RemoveElement(twin));
  EXPECT_EQ(shared.RemovedElements.front().get(), first.get()) << "the stored object is queued";
  // One node went, not both with key 1: the twin is still in the list.
  EXPECT_EQ(shared.Count(), 2);
  // A null item matches nothing, and asking for one is allowed.
  EXPECT_FALSE(shared.HasElement(nullptr));
}

}  // namespace
}  // namespace ashvale
