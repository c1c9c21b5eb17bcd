#pragma once

#include <tuple>

#include "core/JsonRecord.h"

namespace ashvale {

// The notification experiment's record ("av_notification_config"): whether a player who never
// touched the switch has notifications on, whether the day-3, day-14 and day-30 retention
// reminders are added, and the least spacing between two reminders of a batch.
struct NotificationExperimentData {
  bool AutoEnableNotifications = true;
  bool EnableAVRG9374notifications = false;
  int MinSecondsBetweenNotifications = 300;

  static constexpr auto JsonFields() {
    using C = NotificationExperimentData;
    return std::tuple{JsonField{"AutoEnableNotifications", &C::AutoEnableNotifications},
                      JsonField{"EnableAVRG9374notifications", &C::EnableAVRG9374notifications},
                      JsonField{"MinSecondsBetweenNotifications", &C::MinSecondsBetweenNotifications}};
  }
};

}  // namespace ashvale
