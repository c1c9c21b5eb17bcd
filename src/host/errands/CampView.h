#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale::host::errand {

// The HUD's button that locks and unlocks the drag of the camp's view.
constexpr const char* kViewLock = "InLevel_UI/ScrollLockContainer/HUD_Button_ScrollLock(Clone)/ScrollLockButton";

// The board cell to press and release for a tap on an object of the camp that stands off the grid
// (a beacon, a beacon's badge): of the cells whose centre lies on the object's hit box, the one
// nearest the box's middle whose centre is on the screen (while the view can be dragged, clear of
// the screen's edges, where a press then selects nothing) and where a finger's tap reaches that
// object (no button of the interface over it). None when no cell does, as when the object is out
// of the view.
std::optional<std::pair<int, int>> CellToTap(const platform::GameObject& target);

// Whether a finger's tap at the board cell reaches it: its centre on the screen (clear of the edges
// while the view can be dragged) with no interface over it. For an object on the grid (a castle).
bool CellReachable(int x, int y);

// The middle of the object's hit box in the world; none without one.
std::optional<platform::Vector2> HitBoxMiddle(const platform::GameObject& target);
// The world point at the middle of the screen; none without the board's camera.
std::optional<platform::Vector2> ViewMiddle();

// Touch-script lines of one drag of the camp's view that brings the world point nearer the middle
// of the screen: pressed on a cell that holds nothing, moved a cell to start the drag, then moved
// as far as the screen allows, held still (so the view does not glide on) and released. None when
// the point is near the middle already or no drag brings it nearer. The drag moves the view only
// while the HUD's lock of it is off (the camp starts with it on; ViewMover opens it).
std::optional<std::string> PanTowards(platform::Vector2 world);
// The same toward a point of the screen given by its shares of the width and the height from the
// lower left (0.5, 0.5: the middle).
std::optional<std::string> PanTowardsTheScreenPoint(platform::Vector2 world, float across, float up);

// The UI path of the close button ("CloseBox", "CloseButton", "BT_Close") of the dialog that shows
// over the camp now, when a finger can tap it; none without a dialog or such a button. An errand
// closes with it a dialog of something else that came up in its way (a feature's promotion opened
// by the camp's merges), as a player does, instead of waiting for it.
std::optional<std::string> CloseOfTheDialogInTheWay();

// Brings an object of the camp into the view for a tap, and the view back afterwards, a piece of
// touches at a time: the HUD's lock of the view is opened when it is on (as it starts) and the view
// dragged toward the object; at the end the view is dragged back to where it was and the lock
// closed again.
class ViewMover {
 public:
  // Notes where the view stands.
  ViewMover();
  // The next piece that brings the object nearer (the lock opened, a drag, or a wait while the view
  // glides or something lies over the object); none once a tap reaches it (CellToTap) or when
  // nothing more brings it nearer.
  std::optional<std::string> Toward(const platform::GameObject& target);
  // The same for a board cell, until CellReachable says a tap reaches it.
  std::optional<std::string> TowardCell(int x, int y);
  // The next piece that puts the view back: the drags back to where it stood (when `drag`; not after
  // the camp was loaded again, which places the view anew), then the lock; none once it is back.
  std::optional<std::string> Back(bool drag = true);

 private:
  std::optional<platform::Vector2> m_start;
  int m_drags = 0;  // in a row, toward the object
  int m_dragsBack = 0;
  int m_waits = 0;
  bool m_dragged = false;
  bool m_unlocked = false;
  bool m_relocked = false;
};

}  // namespace ashvale::host::errand
