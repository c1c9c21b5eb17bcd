#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/snapshot/PngFile.h"
#include "host/snapshot/RasterCanvas.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale::host {

// The looks of a screen picture.
struct SnapshotStyle {
  static constexpr Rgba kBackground{28, 28, 34};
  // The board: its cells as a grid, its objects as filled boxes named by their template.
  static constexpr Rgba kCellLine{72, 76, 88};
  static constexpr Rgba kBoardObject{52, 96, 60};
  static constexpr Rgba kBoardObjectText{196, 232, 196};
  // The world map's locations: filled boxes named by their level, by the level's state.
  static constexpr Rgba kMapLocationLocked{78, 70, 92};
  static constexpr Rgba kMapLocationUnlocked{48, 112, 156};
  static constexpr Rgba kMapLocationWon{156, 112, 40};
  static constexpr Rgba kMapLocationText{236, 236, 244};
  // UI outlines: of a plain engine-UI object, of a plain toolkit object, of a control that takes
  // presses, of a control that does not (dashed), and of an object drawn transparent (dashed).
  static constexpr Rgba kEngineUI{86, 164, 230};
  static constexpr Rgba kToolkit{226, 186, 84};
  static constexpr Rgba kInteractable{92, 224, 120};
  static constexpr Rgba kNotInteractable{228, 84, 84};
  static constexpr Rgba kHidden{116, 116, 124};
  static constexpr Rgba kText{240, 240, 240};
  // A picture (an image, a sprite, a texture) covers what lies under it with this colour by its
  // alpha: at full alpha it hides it.
  static constexpr Rgba kCover{18, 18, 22, 255};
  static constexpr float kHiddenAlpha = 0.01f;
};

// One object of the UI dump as the picture draws it: its box in picture pixels (origin top left)
// and the text written in it. ownBox is false for a text whose object has no rectangle of its own,
// drawn in the box of what it belongs to (see ScreenSnapshot).
struct SnapshotItem {
  const platform::GameObject* object = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool ownBox = true;
  std::optional<std::string> text;
};

// A picture of the screen drawn from what the UI dump lists: each UI object's screen rectangle as
// an outline in the style of its kind and state, with its sprite or texture name and its text (in
// TextFont::Pictures()), in the order the UI's raycast puts them on top of each other (the engine UI
// over the older toolkit; canvases by sorting order, toolkit widgets by depth, then the hierarchy),
// so that what a tap would hit is drawn last; under it the board of the level played, when there is
// one, or the world map's locations. A text on an object without a rectangle of its own is drawn
// over the nearest object above it that has one or holds objects with one (their union), else
// around its object's place. The picture is the engine's screen size.
class ScreenSnapshot {
 public:
  static RasterCanvas Draw(platform::Engine& engine);
  static PngWriteResult Write(platform::Engine& engine, const std::filesystem::path& file);
  // The UI objects the picture draws, in drawing order (a later one lies over an earlier one).
  static std::vector<SnapshotItem> UIItems(platform::Engine& engine);
};

}  // namespace ashvale::host
