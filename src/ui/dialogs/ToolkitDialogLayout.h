#pragma once

// Where the older toolkit's dialogs put their parts, in the toolkit's units. The toolkit's root shows
// 720 of them on the screen's height, and the narrowest phone the game is made for (1440 x 2960)
// leaves 350 of them on its width, so a dialog keeps inside about 300 x 380 around the screen's
// centre: on every phone, and clear of a notch over the top. Larger screens (a settings list, a
// shop sheet) keep to the same width.

namespace ashvale::toolkit_dialog {

constexpr int kMaxWidth = 330;  // what any dialog may take across
constexpr int kWidth = 300;
constexpr int kHeight = 380;

constexpr float kHeaderY = 150.0f;
constexpr float kPictureY = 60.0f;  // a focal picture or icon below the header
constexpr float kIconSize = 90.0f;
constexpr float kBodyY = -25.0f;
constexpr int kLabelWidth = 280;
constexpr int kLabelHeight = 28;

// The buttons along the bottom: one in the middle, or two either side of it.
constexpr float kButtonY = -130.0f;
constexpr float kButtonApart = 68.0f;  // the two buttons' centres from the middle
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 44;

// The close box in the upper right corner.
constexpr float kCloseBoxX = 128.0f;
constexpr float kCloseBoxY = 160.0f;
constexpr int kCloseBoxSize = 44;

}  // namespace ashvale::toolkit_dialog
