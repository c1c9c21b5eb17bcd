#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/support/RecordedState.h"

namespace platform {

// One local notification as the app builds it for the package.
struct LocalNotification {
  int id = 0;
  std::string title;
  std::string body;
  bool alertOnlyOnce = false;
  bool autoCancel = false;
  // Seconds from the hand-over until it shows.
  std::int64_t delaySeconds = 0;
  std::string largeIcon;
  std::string smallIcon;
  std::string sortKey;

  // The tag the package puts into the launch intent of the activity a tap opens:
  // "local <id> <small icon> <large icon> <delay> <sort key>", the id second and the sort key sixth.
  std::string LaunchTag() const {
    return "local " + std::to_string(id) + " " + smallIcon + " " + largeIcon + " " + std::to_string(delaySeconds) + " " +
           sortKey;
  }
};

// What the LocalNotificationsPackage stand-in has been told and holds.
struct LocalNotificationsRecord {
  // The activity class a tap opens, as last told.
  std::string activityClass;
  // Waiting to show, in order of scheduling.
  std::vector<LocalNotification> scheduled;
  // Every notification ever handed over, in order.
  std::vector<LocalNotification> handedOver;
  int cancelAllCount = 0;
  int clearAllCount = 0;
};

// Stand-in of the device's local-notifications package: headless, nothing shows; it keeps what is
// scheduled, cancels and clears on request and writes each of these to the engine log, so that a
// run's log shows the batch ("[LocalNotifications] scheduled 2000 day1 in 86400 s").
class LocalNotificationsPackage : public RecordedState<LocalNotificationsRecord> {
 public:
  static void SetMainActivityClass(const std::string& name) {
    std::lock_guard lock(Mutex());
    State().activityClass = name;
  }
  static void Schedule(const LocalNotification& notification) {
    {
      std::lock_guard lock(Mutex());
      State().scheduled.push_back(notification);
      State().handedOver.push_back(notification);
    }
    EngineLog::Log("[LocalNotifications] scheduled " + std::to_string(notification.id) + " " + notification.sortKey +
                   " in " + std::to_string(notification.delaySeconds) + " s");
  }
  // Drops every scheduled notification.
  static void CancelAll() {
    std::size_t dropped = 0;
    {
      std::lock_guard lock(Mutex());
      dropped = State().scheduled.size();
      State().scheduled.clear();
      ++State().cancelAllCount;
    }
    EngineLog::Log("[LocalNotifications] cancelled all (" + std::to_string(dropped) + ")");
  }
  // Removes the shown ones from the tray (none show headless).
  static void ClearAll() {
    {
      std::lock_guard lock(Mutex());
      ++State().clearAllCount;
    }
    EngineLog::Log("[LocalNotifications] cleared all");
  }

  static std::vector<LocalNotification> Scheduled() {
    std::lock_guard lock(Mutex());
    return State().scheduled;
  }
  static std::vector<LocalNotification> HandedOver() {
    std::lock_guard lock(Mutex());
    return State().handedOver;
  }
  static std::string MainActivityClass() {
    std::lock_guard lock(Mutex());
    return State().activityClass;
  }
  static int CancelAllCount() {
    std::lock_guard lock(Mutex());
    return State().cancelAllCount;
  }
  static int ClearAllCount() {
    std::lock_guard lock(Mutex());
    return State().clearAllCount;
  }
};

}  // namespace platform
