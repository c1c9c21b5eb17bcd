#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {
class DrawnObject;
}

namespace ashvale::host {

// One thing a player does with a feature of the camp, made of touches: the errand hands out a
// piece of touch script at a time (the steps of platform/engine/TouchScript.h, its seconds counted
// from the piece's start; finger kErrandFinger), looks at the screen between pieces to choose the
// next one, and says at its end what it did. The auto-play of the camp runs it with its own merging
// paused, so nothing else touches the screen meanwhile.
class CampErrand {
 public:
  static constexpr int kErrandFinger = 8;

  virtual ~CampErrand() = default;
  // The next touches; none when the errand is over. Asked at the start and each time the last piece
  // has been played to its end.
  virtual std::optional<std::string> NextTouches() = 0;
  // What was done, as the run summary tells it ("claimed the quest 1 reward"); empty when the errand
  // changed nothing the player can see. Asked once, when the errand is over or given up.
  virtual std::string Outcome() const = 0;
};

// What a feature of the camp offers the player now.
struct CampFeatureOffer {
  std::string feature;                  // "royal pass"
  std::string skipped;                  // why there is nothing to do now; empty when an errand is offered
  std::string action;                   // what the errand does ("claim a quest reward")
  std::unique_ptr<CampErrand> errand;   // set when skipped is empty
  double seconds = 60.0;                // game seconds the errand may take before it is given up

  static CampFeatureOffer Skipped(std::string feature, std::string why) {
    CampFeatureOffer offer;
    offer.feature = std::move(feature);
    offer.skipped = std::move(why);
    return offer;
  }
  static CampFeatureOffer Errand(std::string feature, std::string action, std::unique_ptr<CampErrand> errand,
                                 double seconds = 60.0) {
    CampFeatureOffer offer;
    offer.feature = std::move(feature);
    offer.action = std::move(action);
    offer.errand = std::move(errand);
    offer.seconds = seconds;
    return offer;
  }
};

// Looks at one feature of the camp on screen (the camp is played, no dialog is open) and says what
// it offers. Cheap: asked every few seconds of a camp visit.
using CampFeatureProbe = CampFeatureOffer (*)();

// The features of the camp the auto-play uses, in the order it first tries them.
const std::vector<CampFeatureProbe>& CampFeatureProbes();

// Helpers for the probes and errands.
namespace errand {

// A step's seconds as touch-script lines write them ("1.50").
std::string At(double at);
// A touch-script line that touches nothing at `at` s: the piece lasts until then, so the errand looks
// at the screen again once the touches before it have taken effect.
std::string Wait(double at);
// Whether a finger can tap the UI object at the path now (it is active, on screen and on top).
bool Shown(std::string_view path);
// Touch-script lines that wait for the UI object at the path and tap it `delay` s later.
std::string AwaitAndTap(std::string_view path, double at, double delay = 0.5);
// The continue button of a tome tip, in either toolkit.
inline constexpr std::array<const char*, 2> kTipContinueButtons = {
    "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton",
    "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton",
};
// The continue button of the tome tip a finger can tap now; none when no tip is up.
std::optional<std::string_view> ShownTip();
// Touch-script lines that read the tip up now (its continue tapped a second later) and let it
// close; none when no tip is up.
std::optional<std::string> ReadATip();
// Touch-script lines that tap the UI object at the path at `at` s, shown or not.
std::string Tap(std::string_view path, double at);
// Touch-script lines that press and release the board cell at `at` s (a tap on what stands there).
std::string TapCell(int x, int y, double at);
// Touch-script lines of a finger's drag across the UI object at the path, from the point at `from`
// to the point at `to` of its width (0 its left edge, 1 its right), through the board cells that lie
// under those points (the touches of a script press at cells); empty when no cell lies under the
// object. Dragging to the right scrolls a list to show what lies left of it.
std::string DragAcross(std::string_view path, float from, float to, double at);
// The lower-left board cell of an object on the board; none for one off the grid.
std::optional<std::pair<int, int>> CellOf(const DrawnObject& object);
// The first object on the board whose prefab name starts with the text, in a selectable state.
DrawnObject* FindOnBoard(std::string_view prefabPrefix);
// The camp is played now, with no dialog open or coming.
bool InTheCamp();

}  // namespace errand

}  // namespace ashvale::host
