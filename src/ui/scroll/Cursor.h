#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/EventHandlerList.h"
#include "ui/scroll/QVScrollViewSortMethod.h"

namespace ashvale {

// How a cursor matches items: by value, and shared items by their own Equals.
template <class T>
struct CursorItemEqual {
  bool operator()(const T& a, const T& b) const { return a == b; }
};

template <class U>
struct CursorItemEqual<std::shared_ptr<U>> {
  bool operator()(const std::shared_ptr<U>& a, const std::shared_ptr<U>& b) const {
    if (!a || !b) return a == b;
    return a->Equals(*b);
  }
};

// The data items of a scroll view in display order and the window of consecutive items that have
// elements. The cursor knows nothing of elements: it tells its scroll view what to do about them
// through two queues (items removed from or replaced inside the window) and four events raised
// synchronously from the operation that causes them. Items are matched with Equal, always against
// the first matching node from the front; every search walks the list.
template <class T, class Equal = CursorItemEqual<T>>
class Cursor {
 public:
  using List = std::list<T>;

 private:
  // First, so that the window's ends can start as its end().
  List m_list;

 public:
  // A node of the list; the list's end() stands for none.
  using Node = typename List::iterator;

  Cursor() : Start(m_list.end()), End(m_list.end()) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // First and last node of the window; both none for an empty window.
  Node Start;
  Node End;
  // Removed items that were inside the window, waiting for their elements to go back to the pool.
  std::deque<T> RemovedElements;
  // Replaced items inside the window, waiting for their elements to be rebound.
  std::deque<T> UpdatedElements;
  // The window's only item was removed and the window moved on; cleared by the scroll view.
  bool AllVisibleElementsRemoved = false;

  // An item joined the window at once and needs an element now.
  EventHandlerList<const T&> OnForceAddElementAtStart;
  EventHandlerList<const T&> OnForceAddElementAtEnd;
  // The window was moved to a single item.
  EventHandlerList<> OnShiftCursorPosition;
  // The list was re-ordered in place; the window keeps its positions.
  EventHandlerList<> OnSortInPlace;

  Node None() { return m_list.end(); }
  bool IsNone(Node node) const { return node == m_list.end(); }
  int Count() const { return static_cast<int>(m_list.size()); }
  Node FirstElement() { return m_list.begin(); }
  Node LastElement() { return m_list.empty() ? m_list.end() : std::prev(m_list.end()); }
  const List& Elements() const { return m_list; }
  bool WindowEmpty() const { return IsNone(Start); }

  // Appends the item; true when the window is affected (see the cases inside).
  bool AddToEnd(const T& item) {
    if (WindowEmpty()) {
      // The new node alone makes the window (the list may still hold items outside it).
      m_list.push_back(item);
      Start = End = LastElement();
      OnForceAddElementAtEnd.Invoke(*End);
      return true;
    }
    const bool endWasLast = End == LastElement();
    m_list.push_back(item);
    if (Start == End) {
      // A one-item window grows to the list's last node; every node it gains needs an element,
      // in order, so the window and the scroll view's elements stay in step.
      const Node last = LastElement();
      while (End != last) {
        ++End;
        OnForceAddElementAtEnd.Invoke(*End);
      }
      return true;
    }
    return endWasLast;
  }

  // Prepends the item; the mirror image of AddToEnd.
  bool AddToBeginning(const T& item) {
    if (WindowEmpty()) {
      m_list.push_front(item);
      Start = End = FirstElement();
      OnForceAddElementAtStart.Invoke(*Start);
      return true;
    }
    const bool startWasFirst = Start == FirstElement();
    m_list.push_front(item);
    if (Start == End) {
      const Node first = FirstElement();
      while (Start != first) {
        --Start;
        OnForceAddElementAtStart.Invoke(*Start);
      }
      return true;
    }
    return startWasFirst;
  }

  // Inserts the item just before the first node equal to the anchor; true when the anchor lies
  // inside the window. With the window's first node as anchor the new node becomes Start, as the
  // scroll view then makes its element before the anchor's. False, inserting nothing, without
  // a matching anchor.
  bool Insert(const T& anchor, const T& item) {
    bool inside = false;
    const Node at = FindInWindow(anchor, inside);
    if (IsNone(at)) return false;
    const Node added = m_list.insert(at, item);
    if (at == Start) Start = added;
    return inside;
  }

  // Inserts the item just after the first node equal to the anchor; true when the new node lands
  // inside the window (the anchor inside it and not End). Start and End stay.
  bool InsertAfter(const T& anchor, const T& item) {
    bool inside = false;
    const Node at = FindInWindow(anchor, inside);
    if (IsNone(at)) return false;
    m_list.insert(std::next(at), item);
    return inside && at != End;
  }

  // Removes the first node equal to the item; true (and the item queued in RemovedElements) when
  // it lay inside the window.
  bool RemoveElement(const T& item) {
    bool inside = false;
    const Node node = FindInWindow(item, inside);
    if (IsNone(node)) return false;
    if (inside) RemovedElements.push_back(*node);
    RemoveNode(node);
    return inside;
  }

  // Removes the first node equal to each item: all nodes are found (and those inside the window
  // queued) before any is removed. An item matching a node already collected is skipped, so a
  // node is never removed twice. True when any collected node lay inside the window.
  bool RemoveElements(const std::vector<T>& items) {
    std::vector<Node> collected;
    collected.reserve(items.size());
    // The collected nodes by address, so that telling a node collected before costs no walk of the
    // ones collected (a removal of many items stays as long as its searches).
    std::unordered_set<const T*> seen;
    seen.reserve(items.size());
    bool anyInside = false;
    for (const T& item : items) {
      bool inside = false;
      const Node node = FindInWindow(item, inside);
      if (IsNone(node) || !seen.insert(&*node).second) continue;
      collected.push_back(node);
      if (inside) {
        RemovedElements.push_back(*node);
        anyInside = true;
      }
    }
    for (const Node node : collected) RemoveNode(node);
    return anyInside;
  }

  // The first node equal to the item takes the given object; true (and queued in UpdatedElements)
  // when it lies inside the window.
  bool UpdateElement(const T& item) {
    bool inside = false;
    const Node node = FindInWindow(item, inside);
    if (IsNone(node)) return false;
    *node = item;
    if (!inside) return false;
    UpdatedElements.push_back(item);
    return true;
  }

  bool HasElement(const T& item) { return !IsNone(Find(item)); }

  // Sorts the items with the strict-weak less-than (equal items may change order), then places the
  // window by the method.
  template <class Less>
  void Sort(Less less, QVScrollViewSortMethod method) {
    const std::ptrdiff_t startIndex = IndexOf(Start);
    const std::ptrdiff_t endIndex = IndexOf(End);
    std::vector<T> items(std::make_move_iterator(m_list.begin()), std::make_move_iterator(m_list.end()));
    std::sort(items.begin(), items.end(), less);
    // The nodes are reused in place, so only the items move.
    auto from = items.begin();
    for (T& slot : m_list) slot = std::move(*from++);
    if (m_list.empty()) return;
    switch (method) {
      case QVScrollViewSortMethod::JumpToStart:
        ShiftCursorPosition(FirstElement());
        break;
      case QVScrollViewSortMethod::JumpToEnd:
        ShiftCursorPosition(LastElement());
        break;
      case QVScrollViewSortMethod::SortInPlace:
        Start = NodeAt(startIndex);
        End = NodeAt(endIndex);
        OnSortInPlace.Invoke();
        break;
    }
  }

  // Move one end of the window one node; false, changing nothing, when that end is none or already
  // at the list's last (forward) or first (back) node.
  bool IncrementEnd() { return StepForward(End); }
  bool DecrementEnd() { return StepBack(End); }
  bool IncrementStart() { return StepForward(Start); }
  bool DecrementStart() { return StepBack(Start); }

  // Collapses the window onto the node.
  bool ShiftCursorPosition(Node node) {
    Start = End = node;
    OnShiftCursorPosition.Invoke();
    return true;
  }
  // Collapses the window onto the first node equal to the item; false when there is none.
  bool ShiftCursorPosition(const T& item) {
    const Node node = Find(item);
    if (IsNone(node)) return false;
    return ShiftCursorPosition(node);
  }

  // Sets both ends (no event) when both items are found; otherwise false and nothing changes.
  bool SetCursorPosition(const T& startItem, const T& endItem) {
    const Node start = Find(startItem);
    const Node end = Find(endItem);
    if (IsNone(start) || IsNone(end)) return false;
    Start = start;
    End = end;
    return true;
  }

  Node Find(const T& item) {
    const Equal equal;
    for (Node node = m_list.begin(); node != m_list.end(); ++node)
      if (equal(*node, item)) return node;
    return m_list.end();
  }

  // The item at the position; none outside the list.
  const T* ElementAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &*std::next(m_list.begin(), index);
  }

  // Whether the node lies inside the window: the walk from the front enters the window at Start
  // and leaves it after End.
  bool InWindow(Node target) {
    if (WindowEmpty()) return false;
    bool inside = false;
    for (Node node = m_list.begin(); node != m_list.end(); ++node) {
      if (node == Start) inside = true;
      if (node == target) return inside;
      if (node == End) inside = false;
    }
    return false;
  }

 private:
  // Find and InWindow in one walk.
  Node FindInWindow(const T& item, bool& inside) {
    const Equal equal;
    bool in = false;
    const bool windowEmpty = WindowEmpty();
    for (Node node = m_list.begin(); node != m_list.end(); ++node) {
      if (!windowEmpty && node == Start) in = true;
      if (equal(*node, item)) {
        inside = in;
        return node;
      }
      if (node == End) in = false;
    }
    inside = false;
    return m_list.end();
  }

  void RemoveNode(Node node) {
    if (node == Start && node == End) {
      AllVisibleElementsRemoved = true;
      Start = End = std::next(node);
    } else {
      if (node == Start) Start = std::next(node);
      if (node == End) End = node == m_list.begin() ? m_list.end() : std::prev(node);
    }
    m_list.erase(node);
  }

  bool StepForward(Node& end) {
    if (IsNone(end) || end == LastElement()) return false;
    ++end;
    return true;
  }
  bool StepBack(Node& end) {
    if (IsNone(end) || end == FirstElement()) return false;
    --end;
    return true;
  }

  std::ptrdiff_t IndexOf(Node target) {
    if (IsNone(target)) return -1;
    return std::distance(m_list.begin(), target);
  }
  Node NodeAt(std::ptrdiff_t index) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(m_list.size())) return m_list.end();
    return std::next(m_list.begin(), index);
  }
};

}  // namespace ashvale
