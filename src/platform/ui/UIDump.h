#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/UISpace.h"

namespace platform {

// What the dump says of one object, before it is written as a line: the walk over the UI that the
// text and the screen pictures share.
struct UIDumpEntry {
  enum class Control { None, Interactable, NotInteractable };

  const UIVisit& visit;
  std::string name;                 // the path from the scene root at a tree's top, else the object's name
  std::string kinds;                // the UI components joined by '+', "RectTransform" or "-"
  std::optional<int> order;         // a canvas's sorting order
  std::optional<int> depth;         // a toolkit panel's depth
  std::optional<std::string> text;  // a label's text as set
  std::string sprite;
  std::optional<Rect> spriteCut;  // the part of its texture the sprite shows, in texture pixels
  std::string texture;
  std::optional<Rect> textureCut;
  std::optional<float> alpha;
  Control control = Control::None;
  bool blocksRaycastsNo = false;  // a canvas group that lets raycasts through
  std::optional<Rect> rect;       // the screen rectangle (pixels, origin lower left)
};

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
  // Calls visit with each object the dump lists, in its order.
  static void Walk(Engine& engine, const std::function<void(const UIDumpEntry&)>& visit);

  // The active UI object at the "/" path: the first name is an active scene root, the others its
  // children's names down the tree; none when there is no such object or it is on no canvas and
  // under no toolkit root or panel.
  static GameObject* FindObject(Engine& engine, std::string_view path);
  // Where a tap on the object lands: the centre of its screen rectangle (a toolkit object's
  // collider, else its widget; an engine-UI object's rect transform). None without a rectangle.
  static std::optional<Rect> ScreenRectOf(GameObject& object);
  static std::optional<Vector2> ScreenCenterOf(Engine& engine, std::string_view path);

  // Whether a finger reaches the object at the path: a press at its centre must be on the screen
  // and hit the object itself, a child of it or, for a part that takes no touches, an object
  // above it in the hierarchy (the touch goes up to it as it does from the part); the topmost hit
  // is found by the event system's raycast, so this is what a real touch at that point would get.
  // A point that hits no UI at all is reached too: nothing lies on top of the object there.
  struct Reach {
    enum class Status { NoObject, NoRect, OffScreen, Covered, Reached };
    Status status = Status::NoObject;
    Vector2 point;
    std::string coveredBy;  // Covered: the path of the topmost object at the point
  };
  static Reach ReachOf(Engine& engine, std::string_view path);
  // Whether a finger pressing at the screen point reaches what lies under the interface there (a
  // board cell, a place on the map): the point must be on the screen and, when `lookForCover`, hit
  // no UI object (Covered names the topmost one it hits). A press that hits UI goes to that UI, as a
  // real touch would.
  static Reach ReachOfPoint(Engine& engine, Vector2 point, bool lookForCover = true);
  // The "/" path of the topmost UI object a press at the point would hit; empty when it hits none.
  static std::string TopmostAt(Engine& engine, Vector2 point);
};

}  // namespace platform
