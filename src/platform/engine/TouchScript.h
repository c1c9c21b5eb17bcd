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

// A replayable game of touches: one step a line, the seconds counted from the start of play, then
//   press|move <finger> <x> <y>   a finger goes down at / moves to a board cell x, y
//   press|move <finger> screen <x> <y>
//                                 the same at a screen point, in pixels from the lower left
//   release <finger>              the finger lifts
//   tap <finger> <path>           a press at the centre of the active UI object at that "/" path,
//                                 lifted in the next frame (the path runs to the end of the line;
//                                 a name "Row(Clone)[2]" is the second child of that name)
//   tap <finger> screen <x> <y>   a press at a screen point, lifted in the next frame
//   type <path> <text>            the text input at that path (one word) takes the text, as typed
//                                 (the rest of the line, inner spaces kept)
//   await <path>                  the script waits until the UI object at that path is active; the
//                                 later steps' seconds count on from the moment it is
//   back                          the back button (the Escape key) is released
//   wait                          nothing: the script lasts until then (a pause before its end)
//   pause|resume                  the player sends the app to the background / brings it back
//   unfocus|focus                 the app loses / regains the focus (a system dialog over it)
// Blank lines and lines from '#' are skipped. Steps are played in time order.
struct TouchScript {
  struct Step {
    enum class Action { Touch, Tap, Back, Pause, Resume, Unfocus, Focus, Await, Type, Wait };
    double time = 0.0;
    Action action = Action::Touch;
    TouchPhase phase = TouchPhase::Began;  // Touch: Began (press), Moved (move) or Ended (release)
    int fingerId = 0;
    int cellX = 0;
    int cellY = 0;
    // Touch, Tap: the screen point the step names instead of a cell or a UI path.
    std::optional<Vector2> screenPoint;
    std::string path;  // Tap, Await, Type: the UI object's path
    std::string text;  // Type: what is typed
    int line = 0;         // the step's line in the file, from 1
    std::string source;   // the step as written there (without its comment)
  };
  std::vector<Step> steps;
};

struct [[nodiscard]] TouchScriptParseResult {
  std::optional<TouchScript> script;
  std::string message;  // the first bad line when there is no script
};
TouchScriptParseResult ParseTouchScript(std::string_view text);

// Feeds a touch script to the engine's input. Cells become screen points through the given
// mapping (none for a cell that is not on the board), UI paths through the UI's (none for a path
// a finger cannot tap, such as one that names no active UI object: the tap is skipped, the mapping
// says why, the script goes on);
// the script's clock starts on the first frame that ready answers true (play has started).
class TouchScriptPlayer {
 public:
  using CellToScreen = std::function<std::optional<Vector2>(int cellX, int cellY)>;
  using UIPathToScreen = std::function<std::optional<Vector2>(std::string_view path)>;

  TouchScriptPlayer(TouchScript script, CellToScreen cellToScreen, std::function<bool()> ready)
      : m_script(std::move(script)), m_cellToScreen(std::move(cellToScreen)), m_ready(std::move(ready)) {}
  // Without a mapping every tap is skipped.
  void SetUIPathToScreen(UIPathToScreen uiPathToScreen) { m_uiPathToScreen = std::move(uiPathToScreen); }
  // Whether the object at a UI path is there to be tapped now (for await; without it an await never
  // passes).
  void SetUIPathShown(std::function<bool(std::string_view path)> shown) { m_uiPathShown = std::move(shown); }
  // Where the type steps go: sets the text of the input at the path (false when there is none; the
  // step is skipped). Without it every type step is skipped.
  void SetTypeText(std::function<bool(std::string_view path, const std::string& text)> type) {
    m_typeText = std::move(type);
  }
  // Where the pause and focus steps go (the engine's application signals); without them they are
  // skipped.
  void SetApplicationSignals(std::function<void(bool paused)> pause, std::function<void(bool focused)> focus) {
    m_pause = std::move(pause);
    m_focus = std::move(focus);
  }

  // What a finger pressing (or moving) at a screen point would meet other than what lies under the
  // interface (the board, the map): nothing, the screen's edge or a UI object on top, with where
  // ("is off the screen at 10,20", "is under X at 10,20") for the log, which gives it with the
  // step's line. A press off the screen is refused, as no finger can touch there, and its finger's
  // moves and release with it; so is a press or tap at a screen point under the interface (such a
  // step is for what lies beneath). A press at a cell under the interface is played as a finger
  // there would make it (the interface takes it), as is a move of a finger that is down.
  struct PointReach {
    enum class Status { Clear, OffScreen, Covered };
    Status status = Status::Clear;
    std::string where;
  };
  using PointCheck = std::function<PointReach(Vector2 point, bool press)>;
  void SetPointCheck(PointCheck check) { m_pointCheck = std::move(check); }

  // Called before each frame with that frame's step: hands the steps that are due to the input.
  void Feed(Input& input, double dt);
  bool Done() const { return m_next >= m_script.steps.size(); }
  bool Started() const { return m_started; }
  // The path of the await the script holds at; empty when it holds at none.
  std::string_view Awaiting() const;
  // Seconds of play since the script started.
  double PlaySeconds() const { return m_playSeconds; }
  // Seconds of play the script has held at its await; 0 when it holds at none.
  double AwaitHeldSeconds() const;
  // The step the script stands at, as its line and text ("line 4 (2.00 await X)"); empty at the end.
  std::string NextStepText() const;
  // The index of that step among the script's; the step count at the end.
  std::size_t NextStepIndex() const { return m_next; }
  // Where a script that has not played to its end stands, for the run's log: the step it stopped
  // at (its line and text) and why (an await whose object was never there to tap, a step not yet
  // due), or that play never started.
  std::string StopReport() const;

 private:
  TouchScript m_script;
  CellToScreen m_cellToScreen;
  UIPathToScreen m_uiPathToScreen;
  std::function<bool(std::string_view)> m_uiPathShown;
  std::function<bool(std::string_view, const std::string&)> m_typeText;
  std::function<void(bool)> m_pause;
  std::function<void(bool)> m_focus;
  std::function<bool()> m_ready;
  PointCheck m_pointCheck;
  // Whether the step's point may be touched; logs why not, or what takes a press at a cell.
  bool CheckPoint(const TouchScript::Step& step, Vector2 point, bool press) const;

  // Fingers whose press was refused (no cell, off the screen, under the interface): their moves
  // and release are skipped too.
  std::vector<int> m_refusedFingers;
  std::size_t m_next = 0;
  bool m_started = false;
  double m_clock = 0.0;
  double m_playSeconds = 0.0;
  // The await the script holds at (an index of the steps) and the second of play it began to.
  std::size_t m_heldAt = static_cast<std::size_t>(-1);
  double m_heldSince = 0.0;
};

}  // namespace platform
