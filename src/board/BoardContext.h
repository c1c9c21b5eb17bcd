#pragma once

#include <memory>

namespace ashvale {

class IDragAndDropDriver;
class MergeServices;
class PlacementServices;

// What a board and the objects on it reach of the game around them. The game fills one context
// (GameBoardHooks::Context) and each board is given it; the objects on a board reach it through
// their board (Board::SceneContext). A board without a context answers the defaults below.
struct BoardContext {
  // The game's drag-and-drop driver; none: an object is never held.
  IDragAndDropDriver* dragAndDropDriver = nullptr;
  // What merging asks of the game; none: the defaults of MergeServices.
  std::shared_ptr<MergeServices> merge;

  // What creating and placing objects asks of the game; none: the defaults of PlacementServices.
  std::shared_ptr<PlacementServices> placement;

  MergeServices& Merge() const;
  PlacementServices& Placement() const;
};

}  // namespace ashvale
