#pragma once

#include <cstdint>

namespace platform {

class Canvas;
class Component;
class Engine;

// Which root canvases' trees need a layout pass. A tree is laid out again when something its layout
// reads changed: a rect transform's anchors, pivot, position or size below it, a graphic's preferred
// size (a label's text, an image's sprite), a layout group's, fitter's or layout element's settings,
// the root's own rectangle; or any change of the engine's UI that the notes here do not account for
// (an object shown, hidden, made, reparented or reordered, a component attached, enabled or removed,
// a UI transform moved): every tree is laid out then. A pass that changed something is followed by
// another in the next frame, so a tree at rest is one whose pass changes nothing, as if it were laid
// out every frame. Main thread only.
class LayoutSchedule {
 public:
  // A rect transform's field changed; `stampBefore` is its engine's UI change stamp just before.
  static void NoteRectChange(const Component& rect, std::uint64_t stampBefore);
  // What the component's object asks of a layout changed (not a change the UI change stamp sees).
  static void NoteSizeChange(const Component& component);
  // The layout pass moved a transform itself; `stampBefore` is the stamp just before the move.
  static void NoteOwnMove(const Engine& engine, std::uint64_t stampBefore);
  // Compares the layout groups', fitters' and layout elements' settings with those the last look
  // saw, marking the trees of those that changed: at once, or once a frame (the first root canvas's
  // late update).
  static void FindChangedSettings(Engine& engine);
  static void FindChangedSettingsOncePerFrame(Engine& engine);
  // Whether the root canvas's tree is due for a layout pass; the answer clears what made it due.
  static bool TakeLayoutDue(Canvas& root);

  // While one is open, a rect transform's change marks no tree (the UI change stamp is still
  // followed): for a layout that tries sizes out and puts back what it does not keep. Its owner
  // compares what it laid out before and after, and notes a change (NoteSizeChange) if it made one.
  class QuietRectChanges {
   public:
    QuietRectChanges();
    ~QuietRectChanges();
    QuietRectChanges(const QuietRectChanges&) = delete;
    QuietRectChanges& operator=(const QuietRectChanges&) = delete;
  };

  // Layout passes made and skipped since the program started (for benchmarks and tests).
  struct Counts {
    std::uint64_t passes = 0;
    std::uint64_t skipped = 0;
    std::uint64_t settingsScans = 0;
  };
  static const Counts& counts();
};

}  // namespace platform
