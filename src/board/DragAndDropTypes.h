#pragma once

#include <cstddef>

namespace ashvale {

// Re-targeting a dragged or moved object: whether a green arrow marks the chosen cells; whether the
// caller expected no target (changes nothing); whether the object takes the new cells at once even
// when it already heads there.
enum class GreenArrow { No, Yes };
enum class ExpectNoTarget { No, Yes };
enum class ForceOccupy { No, Yes };
// Whether the drag point lies on the board.
enum class InBoardSpace { No, Yes };
// Whether a drop on a creature's action target shows the action text.
enum class ShowFeedback { No, Yes };
// Whether a drag-and-drop driver's deselect came from the object's own Deselect, and whether it
// resets the driver's state.
enum class FromObjectDeselect { No, Yes };

}  // namespace ashvale
