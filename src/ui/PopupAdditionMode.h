#pragma once

namespace ashvale {

// How a dialog joins the popup queue.
enum class PopupAdditionMode : int {
  ENQUEUE = 0,  // after the dialogs before it have closed
  STACK = 1,    // at once, on top of the open one
  REPLACE = 2,  // at once, closing the open ones
};

}  // namespace ashvale
