#pragma once

namespace platform {
class Component;
}

namespace ashvale {

class Board;
struct BoardContext;
class BoardSite;

// The board and context of a component that hangs off a board object or a cell: those of the drawn
// object on its scene object or the nearest one above it, else of the cell there; none, the
// defaults and the defaults' site for a component on neither. Defined beside DrawnObject.
Board* BoardOf(const platform::Component& component);
const BoardContext& BoardContextOf(const platform::Component& component);
BoardSite BoardSiteOf(const platform::Component& component);

}  // namespace ashvale
