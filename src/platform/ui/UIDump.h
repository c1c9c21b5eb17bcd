#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {

// The UI as text, and the paths it names. The dump has one line per active object of each active
// root canvas and then each toolkit root (or panel under no root), its subtree indented two spaces
// a level below it; a tree's first line names its object by its path from the scene root.
// A line reads:
//   <name or path> <kinds>[ order=<n>][ depth=<n>][ "<text>"][ sprite=<s>][ texture=<t>]
//   [ alpha=<a>][ interactable|not-interactable][ blocks-raycasts=no][ rect=<x>,<y>,<w>x<h>]
// kinds are the UI components on the object joined by '+' (RectTransform alone, or '-' for none);
// order is a canvas's sorting order, depth a toolkit panel's; text is a label's text as set (quotes,
// backslashes and line breaks escaped); alpha is what the object is drawn with (canvas groups,
// panels and parents multiplied in, two decimals); interactable is a control's; rect is the screen
// rectangle in whole pixels (lower left corner, origin at the screen's lower left).
class UIDump {
 public:
  static std::string Text(Engine& engine);

  // The active UI object at the "/" path: the first name is an active scene root, the others its
  // children's names down the tree; none when there is no such object or it is on no canvas and
  // under no toolkit root or panel.
  static GameObject* FindObject(Engine& engine, std::string_view path);
  // Where a tap on the object lands: the centre of its screen rectangle (a toolkit object's
  // collider, else its widget; an engine-UI object's rect transform). None without a rectangle.
  static std::optional<Rect> ScreenRectOf(GameObject& object);
  static std::optional<Vector2> ScreenCenterOf(Engine& engine, std::string_view path);
};

}  // namespace platform
