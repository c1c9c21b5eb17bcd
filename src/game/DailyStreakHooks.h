#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

class GameRoot;
class Level;

// The game root's view of the daily streak, which lives in a feature library above the game: its
// start during the game-data load, its reload after a cloud save has been installed, its camp
// entry (with the plinth in the home camp) and the plinth's tap.
class IDailyStreakManager {
 public:
  virtual ~IDailyStreakManager() = default;
  virtual void Init() = 0;
  virtual void ReloadFromSave() = 0;
  virtual bool IsFeatureEnabled() const = 0;
  // A home area has loaded; homeCamp: it is the home camp, where the plinth stands.
  virtual void OnHomeAreaLoaded(Level& level, bool homeCamp) = 0;
  // The plinth's tap: the unlock check, then the tap flow.
  virtual void PlinthTapped() = 0;
  // What its reminders are built from (the last login); none without a record.
  virtual std::optional<DailyStreakState> NotificationState() { return std::nullopt; }
};

// How the game root makes its daily streak (a member of the root's feature hooks); without it the
// root has none and the streak's load step only logs that it is not in this build.
struct DailyStreakHooks {
  std::function<std::unique_ptr<IDailyStreakManager>(GameRoot& root)> create;
};

}  // namespace ashvale
