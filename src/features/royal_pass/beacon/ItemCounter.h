#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TextLabel;
}

namespace ashvale {

struct BoardRegistries;
class DrawnObject;
class StateSwitch;
struct BeaconMissionTask;

// Which of a target's camp objects count towards a season beacon task.
enum class CounterFilterOptions : std::int32_t { None = 0, Harvestable = 1, Mergeable = 2, Tapable = 3, Create = 4 };

// Counts what the camp holds towards a task of the season beacon: the target is an object definition
// or a category key. Reads the board's lists kept per definition and per category, never a walk of
// every live object.
class ItemCounter {
 public:
  static std::int32_t Count(const BoardRegistries& registries, const std::string& id, CounterFilterOptions option);
  // An object a give task may take and the counts show: alive, not flying, not on dead land, no icon.
  static bool Usable(const DrawnObject& object);
  // "Attention" when an action task has something to do on the board of the registries, "Counter"
  // with the number a give task can hand in; nothing otherwise (the caller plays "None" before). The
  // label may be absent.
  static void SetNotificationState(const BoardRegistries& registries, const BeaconMissionTask& task,
                                   StateSwitch* notification, platform::TextLabel* label);
};

}  // namespace ashvale
