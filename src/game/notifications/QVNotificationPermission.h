#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {
class Preferences;
}

namespace ashvale {

// The notification-permission hook of the world map's and the camp's prompt points. This platform
// shows no permission dialog: asking only moves the older permission records over while the
// player's switch is off.
class QVNotificationPermission {
 public:
  enum class TriggerType { Level20 = 0, Level25 = 1, Level40 = 2, NoChalices = 3, AllDragonsAsleep = 4 };

  // What a request reads: the player's switch, the game's older prompt flags and the platform
  // preferences that keep the records (none: nothing is recorded).
  struct Context {
    std::function<bool()> localNotificationsOn;
    bool promptShown1 = false;
    bool promptShown2 = false;
    platform::Preferences* preferences = nullptr;
  };

  // A trigger's name as the prompt points pass it ("Level20", ..., "AllDragonsAsleep").
  static std::optional<TriggerType> TriggerNamed(const std::string& name);
  static std::string KeyFor(TriggerType trigger);

  static bool TryAskForPermission(TriggerType trigger, const Context& context);
  static void MigrateOldNotificationPermissionData(const Context& context);
  static bool DidAskPermissionFor(TriggerType trigger, const platform::Preferences& preferences);
  static void SetAskedPermissionFor(TriggerType trigger, platform::Preferences& preferences);
};

}  // namespace ashvale
