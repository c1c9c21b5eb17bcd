#pragma once

namespace ashvale {

// Where a scroll view's window goes after its items were sorted.
enum class QVScrollViewSortMethod { JumpToStart = 0, SortInPlace = 1, JumpToEnd = 2 };

}  // namespace ashvale
