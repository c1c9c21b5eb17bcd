/*
 * Ties a grid to its board and looks the context up on each call, so the lists follow the context
 * currently set.
 */
#include "board/BoardGrid.h"

#include "board/BoardContext.h"

namespace ashvale {

BoardGrid::BoardGrid(Board& whole) : Component(platform::Ticks::None), m_whole(&whole) {}

BoardGrid::~BoardGrid() = default;

const BoardContext& BoardGrid::Context() const {
  return m_context ? *m_context : BoardContext::Defaults();
}

BoardRegistries& BoardGrid::Registries() const {
  return Context().Registries();
}

}  // namespace ashvale
