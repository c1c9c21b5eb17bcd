#pragma once

namespace ashvale {

class IDragAndDropDriver;

// What a board and the objects on it reach of the game around them. The game fills one context
// (GameBoardHooks::Context) and each board is given it; the objects on a board reach it through
// their board. A board without a context answers the defaults below.
struct BoardContext {
  // The game's drag-and-drop driver; none: an object is never held.
  IDragAndDropDriver* dragAndDropDriver = nullptr;
};

}  // namespace ashvale
