#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ashvale {

class GameRoot;
class SaveData_DailyQuest;

// The game root's view of the daily quest, which lives in a feature library above the game: the
// camp hooks of the game flow, the ship's tap and what the shops and the camp menus read of it.
class IDailyQuestManager {
 public:
  virtual ~IDailyQuestManager() = default;
  // A camp level has finished loading; forceSpawn while no ship stands in it.
  virtual void OnEnterCamp(bool forceSpawn) = 0;
  // A level was built, and the home camp's dragon power grew; the action runs after the unlock's
  // banner, or at once when nothing unlocks.
  virtual void OnCampLoaded(std::int32_t totalDragonPower, std::function<void()> postUnlockAction) = 0;
  virtual void OnDragonPowerChanged(std::int32_t totalDragonPower, std::function<void()> postUnlockAction) = 0;
  virtual void OnTap() = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool HasQuest() const = 0;
  // The quest's open state as a marker (a quest not looked at yet, or objects ready to hand over).
  virtual bool NeedsAttention() const = 0;
  // Seconds until the next refresh on the device's UTC clock (negative once overdue); none while
  // the feature is off.
  virtual std::optional<std::int64_t> SecondsUntilNextRefresh() const = 0;
  // The object definition the open quest asks for; none without an open quest.
  virtual std::optional<std::string> RequestedItemId() const = 0;
};

// How the game root makes its daily quest (a member of the root's feature hooks). Without `create`
// the root has none and the camp's timed shop reloads its stock by itself. `chestsPostUnlockAction`
// is the daily chests' answer for the same dragon power (the action to run after the quest's own
// unlock); empty, it answers none.
struct DailyQuestHooks {
  std::function<std::unique_ptr<IDailyQuestManager>(GameRoot& root, const SaveData_DailyQuest* record)> create;
  std::function<std::function<void()>(std::int32_t totalDragonPower)> chestsPostUnlockAction;
};

}  // namespace ashvale
