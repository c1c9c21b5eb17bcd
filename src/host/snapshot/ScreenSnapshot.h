#pragma once

#include <filesystem>

#include "host/snapshot/PngFile.h"
#include "host/snapshot/RasterCanvas.h"

namespace platform {
class Engine;
}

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
  // A picture (an image, a sprite, a texture) darkens what lies under it by this much at full alpha.
  static constexpr Rgba kShade{0, 0, 0, 110};
  static constexpr float kHiddenAlpha = 0.01f;
};

// A picture of the screen drawn from what the UI dump lists: each UI object's screen rectangle as
// an outline in the style of its kind and state, with its sprite or texture name and its text, the
// engine UI over the older toolkit, each in its drawing order; under it the board of the level
// played, when there is one, or the world map's locations. The picture is the engine's screen size.
class ScreenSnapshot {
 public:
  static RasterCanvas Draw(platform::Engine& engine);
  static PngWriteResult Write(platform::Engine& engine, const std::filesystem::path& file);
};

}  // namespace ashvale::host
