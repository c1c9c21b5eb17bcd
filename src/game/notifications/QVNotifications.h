#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/notifications/NotificationData.h"
#include "game/notifications/NotificationSources.h"

namespace ashvale {

class IPersistencyService;
class IPushNotificationService;

// What the notifications call on beyond their sources. An empty member answers as described.
struct QVNotificationsServices {
  // The typed preference store (the switch and the migration flag); none: the switch follows the
  // experiment's default and nothing is stored.
  IPersistencyService* preferences = nullptr;
  // None: no registration happens and there is no permission.
  IPushNotificationService* push = nullptr;
  // Whether the app configuration has local notifications; empty: off.
  std::function<bool()> featureEnabled;
  // The launch report's event (category name, notification id); empty: the analytics event
  // "notification_login".
  std::function<void(const std::string& category, const std::string& id)> reportLaunch;
  // The activity class a tap on a notification opens (a setting of the Android build).
  std::string mainActivityClass;
};

// The game's local notifications: at every pause the reminders that fit the player's state are
// built, spaced out and handed to the device's package; on coming back they are cancelled and
// cleared and the launch from a notification is reported. It keeps the player's switch and the
// one-off migration flag. Main thread only.
class QVNotifications {
 public:
  static constexpr const char* KEY__LOCAL_NOTIF = "local_notif_toggle";
  static constexpr const char* KEY__MIGRATION = "local_notif_migration";
  static constexpr const char* k_title = "Ashvale";
  static constexpr const char* k_largeIcon = "icon_fix";
  static constexpr const char* k_smallIcon = "default_icon";
  static constexpr const char* k_launchTagExtra = "NotificationTag";
  static constexpr const char* k_ridText = "请输入您实名认证信息";

  QVNotifications(QVNotificationsServices services, NotificationSources sources);

  bool isFeatureEnabled() const;
  bool isLocalNotificationsOn() const;
  void setLocalNotificationsOn(bool on);
  void ToggleLocalNotifications();
  bool isPermissionGranted() const;
  void AskForPermission();

  // Registers the players of the earlier provider with the push service, once per install.
  void OnLaunch();
  // Builds this pause's batch from the live game and schedules it; nothing while the feature is
  // off or the switch is off.
  void ScheduleNotifications();
  // The real-name reminder alone, the given minutes from now (whatever the switch).
  void ScheduleRIDNotification(int minutes);
  // The daily chest's "ready" reminder alone, when its chest is unlocked and not yet ready (every
  // pass adds it too, after the others).
  void TryScheduleDailyChestNotification();
  // Sorts, spaces and hands the batch over (each reminder's offset and index are set).
  void Schedule(std::vector<NotificationData>& batch);
  void ClearAllNotifications();
  // Reports a start from a tapped notification; a failure goes to error reporting.
  void CheckIfAppWasLaunchedFromNotification();

  // The builders of a pass in order, each adding to the batch (public for the rules' tests).
  std::vector<NotificationData> BuildBatch() const;

 private:
  std::int64_t LocalNow() const;
  NotificationExperimentData Experiment() const;
  std::string Localise(const std::string& term) const;
  NotificationData Make(std::string id, const std::string& term, std::int64_t at, eQVNotificationCategory category) const;

  void AddRetention(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddChalices(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDragonsAwake(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDailyStreak(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDragonHouse(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDragonMissions(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddCloudIsle(std::vector<NotificationData>& batch, std::int64_t now) const;
  void TryScheduleSeasonalOfferNotifications(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddGrindingBeacon(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDenChest(std::vector<NotificationData>& batch, std::int64_t now) const;
  void AddDailyChest(std::vector<NotificationData>& batch, std::int64_t now) const;

  QVNotificationsServices m_services;
  NotificationSources m_sources;
};

}  // namespace ashvale
