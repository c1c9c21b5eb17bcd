#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace platform {

// A replayable game of touches: one step a line, "<seconds> press|move|release <finger> [<x> <y>]",
// the seconds counted from the start of play and x, y a board cell (release takes none); blank
// lines and lines from '#' are skipped. Steps are played in time order.
struct TouchScript {
  struct Step {
    double time = 0.0;
    TouchPhase phase = TouchPhase::Began;  // Began (press), Moved (move) or Ended (release)
    int fingerId = 0;
    int cellX = 0;
    int cellY = 0;
  };
  std::vector<Step> steps;
};

struct [[nodiscard]] TouchScriptParseResult {
  std::optional<TouchScript> script;
  std::string message;  // the first bad line when there is no script
};
TouchScriptParseResult ParseTouchScript(std::string_view text);

// Feeds a touch script to the engine's touch input. Cells become screen points through the given
// mapping (none for a cell that is not on the board); the script's clock starts on the first frame
// that ready answers true (play has started).
class TouchScriptPlayer {
 public:
  using CellToScreen = std::function<std::optional<Vector2>(int cellX, int cellY)>;

  TouchScriptPlayer(TouchScript script, CellToScreen cellToScreen, std::function<bool()> ready)
      : m_script(std::move(script)), m_cellToScreen(std::move(cellToScreen)), m_ready(std::move(ready)) {}

  // Called before each frame with that frame's step: hands the steps that are due to the input.
  void Feed(Input& input, double dt);
  bool Done() const { return m_next >= m_script.steps.size(); }
  bool Started() const { return m_started; }

 private:
  TouchScript m_script;
  CellToScreen m_cellToScreen;
  std::function<bool()> m_ready;
  std::size_t m_next = 0;
  bool m_started = false;
  double m_clock = 0.0;
};

}  // namespace platform
