#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/SystemEventType.h"

namespace ashvale {

class TomeTip;

// What the tips ask of the game above them. The game root installs them; without them there is no
// level (nothing is told, no auto-win), the world map is the place, no tip is a den-chest tutorial
// and no analytics event is sent. The tutorial switch, the level id and the system events come from
// the UI's game hooks.
struct TomeTipHooks {
  // The game has a current level.
  std::function<bool()> hasCurrentLevel;
  // The current level's own end of a tip: the waiting dialog is released and its music starts.
  std::function<void()> levelTomeTipFinishedShowing;
  // The current level's state becomes Complete.
  std::function<void()> completeCurrentLevel;
  std::function<bool()> inLevelOrHome;
  std::function<bool()> inAwayLevel;
  std::function<bool(const std::string& tipId)> isDenChestTutorial;
  // The in-level UI hears that the tip finished.
  std::function<void(const std::string& tipId)> inLevelTomeTipFinishedShowing;
  // The double-tap arrow on the first-level flower (the board's side of it).
  std::function<void()> showDoubleTapArrowOnFlower;
  // The tutorial analytics event: level, item, step.
  std::function<void(const std::string& level, const std::string& item, std::int32_t step)> sendTutorialEvent;
  // The settings' tutorial switch; on when unset.
  std::function<bool()> tutorialOn;
  // The id of the level being played; empty when unset.
  std::function<std::string()> currentLevelId;
  // Queues a system event on the game's deferred queue; nowhere when unset.
  std::function<void(SystemEventType, BoxedValue)> raiseSystemEvent;

  bool TutorialOn() const { return !tutorialOn || tutorialOn(); }
  std::string CurrentLevelId() const { return currentLevelId ? currentLevelId() : std::string(); }
  void RaiseSystemEvent(SystemEventType type, BoxedValue value = {}) const {
    if (raiseSystemEvent) raiseSystemEvent(type, std::move(value));
  }
};

// The template of a tip's container when its row names none.
inline constexpr const char* k_tomeTipDefaultPrefab = "TomeTipContainer";

// What a tip asks of the tip manager that keeps it. The tip sits below the manager (the manager
// builds the table of tips), so the manager hands itself to every tip it makes as this interface.
class ITomeTipOwner {
 public:
  // The manager's hooks.
  virtual const TomeTipHooks& TipHooks() = 0;
  // The ids of the tips completed, in order of completion.
  virtual const std::vector<std::string>& CompletedTips() = 0;
  // Records the tip as completed (once).
  virtual void RecordCompleted(std::string_view id) = 0;
  // The manager's events: a tip shown, completed, or one of its pages shown.
  virtual void RaiseTipShown(const TomeTip& tip) = 0;
  virtual void RaiseTipCompleted(const TomeTip& tip) = 0;
  virtual void RaiseTipPageShown(const TomeTip& tip, std::int32_t page) = 0;

 protected:
  ~ITomeTipOwner() = default;
};
}  // namespace ashvale
