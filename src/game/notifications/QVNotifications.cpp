/*
 * Builds the player's reminders as one batch, spaces them out and hands them to the device, and
 * reads back the tag of a tapped one at launch. ScheduleNotifications checks the feature and the
 * switch, BuildBatch lets each builder ask its source for state and append what applies, and
 * Schedule sorts the batch, sets the offsets and passes it on. A source that is not set or answers
 * nothing means no reminder of that kind. Builders work in whole seconds of local time, so that
 * midnights can be found by division. The switch and the migration flag live in the preference
 * store, not in the object.
 */
#include "game/notifications/QVNotifications.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/IPushNotificationService.h"
#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "core/QVDate.h"
#include "platform/android/AndroidIntent.h"
#include "platform/engine/EngineLog.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

// The local midnight that starts the day of a local time.
std::int64_t DateOf(std::int64_t local) {
  // Rounds down for times before 1970 too, where plain division would round towards zero and give
  // the following midnight. For -1 this is (-1 - 86400 + 1) / 86400 = -1, so the day starts at
  // -86400.
  const std::int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
  return day * kDay;
}

// The most a reminder is set ahead: a time from a sheet or an override that lies further (or is no
// number) is a fault of that data, and its reminder is left out rather than wrapped.
constexpr std::int64_t kMostAhead = 366 * kDay;
// 9999-12-31 23:59:59 as Unix seconds: a time from data past it (either way) is a fault of the data.
constexpr std::int64_t kLatestTime = 253402300799;

// Hours as whole seconds; none when they are no number or lie further than kMostAhead either way.
std::optional<std::int64_t> HoursToSeconds(double hours) {
  // Rounding keeps fractions of an hour: 1.5 becomes 5400 seconds. Negative hours within the limit
  // are let through.
  const double seconds = std::round(hours * static_cast<double>(kHour));
  // Written as a negated "at most", because a comparison with NaN is false and so lands here as
  // well. The limit is 366 days, so 8784 hours pass and 8785 do not. It must come before the
  // conversion to an integer.
  if (!(std::fabs(seconds) <= static_cast<double>(kMostAhead))) return std::nullopt;
  return IntegerOfDouble<std::int64_t>(seconds);
}

// The words of a tag split at single blanks (two blanks in a row make an empty word).
std::vector<std::string> SplitAtBlanks(const std::string& text) {
  // The result has at least one word, as an empty text gives one empty word. "a  b" with two
  // blanks gives "a", "" and "b", so the position of later fields counts each blank.
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    const std::size_t blank = text.find(' ', at);
    words.push_back(text.substr(at, blank == std::string::npos ? std::string::npos : blank - at));
    if (blank == std::string::npos) return words;
    at = blank + 1;
  }
}

// Throws when the text has no leading number, when the number does not fit an int, or when
// something follows it. The caller must catch this.
int ParseWholeNumber(const std::string& text) {
  std::size_t used = 0;
  const int value = std::stoi(text, &used);
  // std::stoi stops quietly at the first character that is no digit, so "12x" would read as 12
  // without this comparison.
  if (used != text.size()) throw std::invalid_argument("the notification tag's number does not read: " + text);
  return value;
}

}  // namespace

// These names go into the launch report, so renaming one changes what is reported. A number
// without a case here comes back as its own digits rather than as an error.
std::string NotificationCategoryName(int category) {
  switch (static_cast<eQVNotificationCategory>(category)) {
    case eQVNotificationCategory::Chalice: return "Chalice";
    case eQVNotificationCategory::Retention: return "Retention";
    case eQVNotificationCategory::DailyChest: return "DailyChest";
    case eQVNotificationCategory::VictoryChest: return "VictoryChest";
    case eQVNotificationCategory::VavuQuest: return "VavuQuest";
    case eQVNotificationCategory::Dragon: return "Dragon";
    case eQVNotificationCategory::VavuShopRefresh: return "VavuShopRefresh";
    case eQVNotificationCategory::TappableWonder: return "TappableWonder";
    case eQVNotificationCategory::DailyStreak: return "DailyStreak";
    case eQVNotificationCategory::DustBunnies: return "DustBunnies";
    case eQVNotificationCategory::DragonMissions: return "DragonMissions";
    case eQVNotificationCategory::GrindingBeacon: return "GrindingBeacon";
    case eQVNotificationCategory::DenChest: return "DenChest";
    case eQVNotificationCategory::CloudIsleBeacon: return "CloudIsleBeacon";
    case eQVNotificationCategory::SeasonalOffer: return "SeasonalOffer";
    case eQVNotificationCategory::RID: return "RID";
  }
  return std::to_string(category);
}

QVNotifications::QVNotifications(QVNotificationsServices services, NotificationSources sources)
    : m_services(std::move(services)), m_sources(std::move(sources)) {}

// --- The switch and the permission.

bool QVNotifications::isFeatureEnabled() const { return m_services.featureEnabled && m_services.featureEnabled(); }

// A player whose switch was never stored follows the experiment's default, which can change
// between calls. Once a value is stored, it wins over the experiment.
bool QVNotifications::isLocalNotificationsOn() const {
  const bool fallback = Experiment().AutoEnableNotifications;
  return m_services.preferences ? m_services.preferences->GetBool(KEY__LOCAL_NOTIF, fallback) : fallback;
}

void QVNotifications::setLocalNotificationsOn(bool on) {
  if (!m_services.preferences) return;
  m_services.preferences->SetBool(KEY__LOCAL_NOTIF, on, PreferenceFlush::Now);
  m_services.preferences->PersistData();
}

// Flips the value in effect, including the default: with nothing stored and a default of on, the
// first toggle stores off.
void QVNotifications::ToggleLocalNotifications() {
  if (!isFeatureEnabled()) return;
  setLocalNotificationsOn(!isLocalNotificationsOn());
}

bool QVNotifications::isPermissionGranted() const { return m_services.push && m_services.push->HasPermission(); }

void QVNotifications::AskForPermission() {
  if (isFeatureEnabled() && m_services.push) m_services.push->Register();
}

void QVNotifications::OnLaunch() {
  IPersistencyService* preferences = m_services.preferences;
  // Only a player with a stored switch is migrated. Without one the flag stays unset, so a later
  // launch looks again.
  if (!preferences || !preferences->HasKey(KEY__LOCAL_NOTIF) || preferences->GetBool(KEY__MIGRATION, false)) return;
  platform::EngineLog::Log("[Notifications] Migrating user from previous provider");
  if (m_services.push) m_services.push->Register();
  // The flag is written and persisted right after the registration, which keeps the next launch
  // from registering again.
  preferences->SetBool(KEY__MIGRATION, true, PreferenceFlush::Now);
  preferences->PersistData();
}

// --- Scheduling.

void QVNotifications::ScheduleNotifications() {
  // Both conditions are checked only here. Schedule itself does not look at them, so a caller that
  // goes to it directly skips them.
  if (!isFeatureEnabled() || !isLocalNotificationsOn()) return;
  std::vector<NotificationData> batch = BuildBatch();
  Schedule(batch);
}

std::vector<NotificationData> QVNotifications::BuildBatch() const {
  // The time is read once, so that the builders measure from the same moment and agree on which
  // day is today.
  const std::int64_t now = LocalNow();
  std::vector<NotificationData> batch;
  // The order of these calls matters for ties: Schedule sorts stably, so of two reminders due in
  // the same second the one built first stays first and the later one is pushed back.
  AddRetention(batch, now);
  AddChalices(batch, now);
  AddDragonsAwake(batch, now);
  AddDailyStreak(batch, now);
  AddDragonHouse(batch, now);
  AddDragonMissions(batch, now);
  AddCloudIsle(batch, now);
  TryScheduleSeasonalOfferNotifications(batch, now);
  AddGrindingBeacon(batch, now);
  AddDenChest(batch, now);
  // The daily chest's "ready", so a chest claimed before the pause is announced when it is back.
  AddDailyChest(batch, now);
  return batch;
}

void QVNotifications::ScheduleRIDNotification(int minutes) {
  std::vector<NotificationData> batch;
  // The text is fixed and does not go through Make, so it is not localised. The cast comes before
  // the multiplication to keep a large number of minutes from overflowing an int; 30 minutes give
  // now + 1800.
  batch.emplace_back("rid", k_ridText, LocalNow() + static_cast<std::int64_t>(minutes) * kMinute,
                     eQVNotificationCategory::RID);
  Schedule(batch);
}

void QVNotifications::TryScheduleDailyChestNotification() {
  // The chest's reminder travels in a batch of its own, so it is not spaced against reminders
  // handed over earlier.
  std::vector<NotificationData> batch;
  AddDailyChest(batch, LocalNow());
  if (!batch.empty()) Schedule(batch);
}

void QVNotifications::AddDailyChest(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<DailyChestState> chest = m_sources.dailyChest ? m_sources.dailyChest() : std::nullopt;
  // A chest that is ready needs no announcement, and one not yet unlocked has no time to announce.
  if (!chest || !chest->unlockedByDragonPower || chest->chestReady) return;
  batch.push_back(Make("ready", "Script/Notifications_DailyChest", now + chest->secondsUntilUnlocked,
                       eQVNotificationCategory::DailyChest));
}

void QVNotifications::Schedule(std::vector<NotificationData>& batch) {
  // The spacing below compares each reminder with the one before it, so the batch must be in order
  // of time first.
  std::stable_sort(batch.begin(), batch.end(), [](const NotificationData& a, const NotificationData& b) {
    return a.FinalFireTime() < b.FinalFireTime();
  });
  const int minimum = Experiment().MinSecondsBetweenNotifications;
  const std::int64_t now = LocalNow();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    NotificationData& reminder = batch[i];
    // The first reminder keeps its time, and a minimum of zero or less turns the spacing off.
    if (i > 0 && minimum > 0) {
      // The gap is measured from the previous reminder's final time, so one shift carries on to
      // the next. With a minimum of 600 and times 1000, 1200 and 1300, the second has a gap of 200
      // and gets offset 400, moving it to 1600. The third then has a gap of -300 and gets offset
      // 900, moving it to 2200.
      const std::int64_t gap = SaturatingSubtract(reminder.InitialFireTime, batch[i - 1].FinalFireTime());
      if (gap < minimum)
        reminder.SecondsOffset = static_cast<int>(
            std::min<std::int64_t>(SaturatingSubtract<std::int64_t>(minimum, gap), std::numeric_limits<int>::max()));
    }
    reminder.SchedulingIndex = static_cast<int>(i);
    platform::LocalNotificationsPackage::SetMainActivityClass(m_services.mainActivityClass);
    platform::LocalNotification notification;
    notification.id = reminder.FinalAndroidID();
    notification.title = k_title;
    notification.body = reminder.Text;
    notification.alertOnlyOnce = true;
    notification.autoCancel = true;
    // Has to follow the spacing above, as the final time includes the offset. The device gets a
    // delay from now, not a clock time.
    notification.delaySeconds = SaturatingSubtract(reminder.FinalFireTime(), now);
    notification.largeIcon = k_largeIcon;
    notification.smallIcon = k_smallIcon;
    notification.sortKey = reminder.Id;
    platform::LocalNotificationsPackage::Schedule(notification);
  }
}

void QVNotifications::ClearAllNotifications() {
  platform::LocalNotificationsPackage::CancelAll();
  platform::LocalNotificationsPackage::ClearAll();
}

void QVNotifications::CheckIfAppWasLaunchedFromNotification() {
  try {
    platform::AndroidIntent intent = platform::AndroidActivity::getIntent();
    // An ordinary start carries no extras, or none with the tag, and ends here or at the check
    // below without a report.
    if (intent.ExtrasText().empty()) return;
    const std::string tag = intent.getCharSequenceExtra(k_launchTagExtra);
    if (tag.empty()) return;
    // The tag is read once: the app coming back later without a new tap was not opened by it.
    platform::AndroidActivity::SetLaunchIntent(intent.removeExtra(k_launchTagExtra));
    // The tag has already been taken off the intent at this point, so a tag that does not parse is
    // not tried again on the next call.
    const std::vector<std::string> fields = SplitAtBlanks(tag);
    // The second word is the category's number and the sixth the reminder's id, hence at least six
    // words. Only one word is read as the id, so ids must stay free of blanks.
    if (fields.size() < 6) return;
    const std::string category = NotificationCategoryName(ParseWholeNumber(fields[1]));
    const std::string& id = fields[5];
    if (m_services.reportLaunch) {
      m_services.reportLaunch(category, id);
    } else {
      QVAnalyticsHelper::SendNotificationLoginEvent(NotificationLoginType::Notification, category, id,
                                                    std::chrono::duration<double>(0));
    }
  } catch (const std::exception& error) {
    // A number that does not parse ends up here as well; the launch goes on without a report.
    ErrorReporting::RecordException(error);
  }
}

// --- The builders.

std::int64_t QVNotifications::LocalNow() const {
  return m_sources.localNow ? m_sources.localNow() : QVDate::CurrentUnixTimeInS_Synced();
}

NotificationExperimentData QVNotifications::Experiment() const {
  // Asked afresh on each call, so the answer is not cached between passes. Without a source the
  // default values apply.
  return m_sources.experiment ? m_sources.experiment() : NotificationExperimentData{};
}

std::string QVNotifications::Localise(const std::string& term) const {
  // Without a localiser the term itself becomes the reminder's text.
  return m_sources.localise ? m_sources.localise(term) : term;
}

NotificationData QVNotifications::Make(std::string id, const std::string& term, std::int64_t at,
                                       eQVNotificationCategory category) const {
  // The text is localised while the batch is built, so a reminder that fires days later shows the
  // language of this moment.
  return NotificationData(std::move(id), Localise(term), at, category);
}

void QVNotifications::AddRetention(std::vector<NotificationData>& batch, std::int64_t now) const {
  constexpr auto kRetention = eQVNotificationCategory::Retention;
  // The days count from now and not from midnight: a pause at 20:15 puts these two at 20:15 one
  // and seven days later.
  batch.push_back(Make("day1", "Script/Notifications_1Day_NoPlay", now + kDay, kRetention));
  batch.push_back(Make("day7", "Script/Notifications_7Days_NoPlay", now + 7 * kDay, kRetention));
  if (!Experiment().EnableAVRG9374notifications) return;
  batch.push_back(Make("day3", "Script/Notifications_3Day", now + 3 * kDay, kRetention));
  batch.push_back(Make("day14", "Script/Notifications_14Day", now + 14 * kDay, kRetention));
  batch.push_back(Make("day30", "Script/Notifications_30Day", now + 30 * kDay, kRetention));
}

void QVNotifications::AddChalices(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<ChaliceRefillState> chalices = m_sources.chalices ? m_sources.chalices() : std::nullopt;
  if (!chalices || chalices->missing < 1) return;
  // The chalice now refilling needs only its remaining time and the others a full period each.
  // With 3 missing, 600 seconds left and 1800 per chalice, the reminder is due at now + 600 + 2 *
  // 1800 = now + 4200.
  const std::int64_t at =
      now + chalices->secondsLeftOnStamp + static_cast<std::int64_t>(chalices->missing - 1) * chalices->secondsPerChalice;
  batch.push_back(Make("full", "Script/Notifications_Energy_Full", at, eQVNotificationCategory::Chalice));
}

void QVNotifications::AddDragonsAwake(std::vector<NotificationData>& batch, std::int64_t now) const {
  const auto homes = m_sources.dragonHomes ? m_sources.dragonHomes() : std::nullopt;
  if (!homes || homes->empty()) return;
  // Starts below any real value, so that if each home is left out the check after the loop ends
  // the method.
  std::int64_t largest = std::numeric_limits<std::int64_t>::min();
  for (const SleepingHomeState& home : *homes) {
    // The appointment covers the first sleeper, so only the others add time. The lower bound of 0
    // keeps an empty home from subtracting a period.
    const double extraSleepers = std::max(home.sleeperCount - 1, 0);
    // With 3 sleepers at 10 minutes each and an appointment 300 seconds ahead, this is 10 * 60 * 2
    // + 300 = 1500 seconds. Rounding up avoids a reminder that comes a fraction of a second early.
    const double seconds = std::ceil(static_cast<double>(home.minutesPerSleeper) * 60.0 * extraSleepers +
                                     static_cast<double>(home.appointmentUnix) - static_cast<double>(now));
    // NaN fails this comparison too and is left out, which keeps the cast below in range. Only
    // this home is skipped; the others still count.
    if (!(std::fabs(seconds) <= static_cast<double>(kMostAhead))) {
      platform::EngineLog::LogError(
          "[Notifications] A dragon home's sleep time is no number or more than a year; its reminder is left out");
      continue;
    }
    largest = std::max(largest, static_cast<std::int64_t>(seconds));
  }
  // One reminder stands for all homes and waits for the last of them. If that moment is not at
  // least a second ahead, there is nothing to announce.
  if (largest < 1) return;
  batch.push_back(Make("awake", "Script/Notifications_Dragons_Awake", now + largest, eQVNotificationCategory::Dragon));
}

void QVNotifications::AddDailyStreak(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<DailyStreakState> streak = m_sources.dailyStreak ? m_sources.dailyStreak() : std::nullopt;
  if (!streak) return;
  // The next streak day is the day after the last login, but not earlier than today for a player
  // who has been away longer.
  const std::int64_t base = std::max(DateOf(streak->lastLoginLocal) + kDay, DateOf(now));
  // One extra day is enough, because the base is no earlier than today's midnight. With a last
  // login yesterday and now at 10:00, "ready" at 08:30 has passed and moves to tomorrow, while
  // "expiring" stays at 21:00 today.
  const auto ahead = [now](std::int64_t at) { return at > now ? at : at + kDay; };
  batch.push_back(Make("ready", "Script/Notifications_DailyStreak_Ready", ahead(base + 8 * kHour + 30 * kMinute),
                       eQVNotificationCategory::DailyStreak));
  batch.push_back(Make("expiring", "Script/Notifications_DailyStreak_Expiring", ahead(base + 21 * kHour),
                       eQVNotificationCategory::DailyStreak));
}

void QVNotifications::AddDragonHouse(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<DragonHouseState> house = m_sources.dragonHouse ? m_sources.dragonHouse() : std::nullopt;
  if (!house) return;
  // The reminder comes 900 seconds, a quarter of an hour, before the mayhem ends, and is dropped
  // when no more than that is left. With 1200 seconds remaining it is due in 300.
  if (house->mayhemActive && house->mayhemSecondsRemaining - 900 > 0)
    batch.push_back(Make("bunny_mayhem", "Dialogs/DH_BM_Reminder_Notification", now + house->mayhemSecondsRemaining - 900,
                         eQVNotificationCategory::DustBunnies));
  // Independent of the mayhem, so one pass can add both reminders.
  if (house->bunniesWaitingToRespawn)
    batch.push_back(Make("bunnies_spawn", "Dialogs/DH_Bunny_Collect_Timer_Notification",
                         now + house->secondsUntilNextBunnySpawn, eQVNotificationCategory::DustBunnies));
}

void QVNotifications::AddDragonMissions(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<DragonMissionsState> missions =
      m_sources.dragonMissions ? m_sources.dragonMissions() : std::nullopt;
  if (!missions) return;
  constexpr auto kMissions = eQVNotificationCategory::DragonMissions;
  // The time is on the following day whatever the hour is now: a trigger hour of 18 gives tomorrow
  // at 18:00. The branches below choose one text for this time, the tutorial taking precedence
  // over the mission slots.
  const std::int64_t at = DateOf(now) + kDay + static_cast<std::int64_t>(missions->notifTriggerTimeH) * kHour;
  if (missions->firstTimeTutorialActive) {
    batch.push_back(Make("dragon_missions_feature_unlocked", "Dialogs/DragonMissions_Notification_FeatureUnlock", at, kMissions));
  } else if (missions->atMaxActiveMissions) {
    // Tests whether a mission will be complete by the time the reminder fires. At 20:00 with a
    // trigger hour of 10, 50400 seconds remain, so a mission finishing in 36000 gets the
    // "complete" text.
    if (at - now > missions->secondsToClosestMissionComplete) {
      batch.push_back(
          Make("dragon_missions_mission_complete", "Dialogs/DragonMissions_Notification_MissionComplete", at, kMissions));
    } else if (missions->closeToMasteringAnyMission) {
      batch.push_back(
          Make("dragon_missions_close_to_mastery", "Dialogs/DragonMissions_Notification_CloseToMastery", at, kMissions));
    } else {
      batch.push_back(Make("dragon_missions_retention", "Dialogs/DragonMissions_Notification_Retention", at, kMissions));
    }
  } else {
    batch.push_back(
        Make("dragon_missions_no_missions", "Dialogs/DragonMissions_Notification_NoActiveMissions", at, kMissions));
  }
  // A second reminder beside the one chosen above, three days after the last mission start. A
  // start time below 1 gets none, nor does one whose three days are over.
  const std::int64_t restart = missions->lastMissionStartUnix + 3 * kDay;
  if (missions->lastMissionStartUnix >= 1 && restart > now)
    batch.push_back(Make("dragon_missions_start_mission", "Dialogs/DragonMissions_Notification_StartMissionRetention",
                         restart, kMissions));
}

void QVNotifications::AddCloudIsle(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<bool> unlocked = m_sources.cloudIsleBeaconUnlocked ? m_sources.cloudIsleBeaconUnlocked() : std::nullopt;
  if (!unlocked || !*unlocked) return;
  // Tomorrow at 14:00 local time, even when it is still before 14:00 today.
  batch.push_back(Make("cloudIsle_beacon_reset", "Dialogs/CloudIsle_Notification_ResetBeacon", DateOf(now) + kDay + 14 * kHour,
                       eQVNotificationCategory::CloudIsleBeacon));
}

void QVNotifications::TryScheduleSeasonalOfferNotifications(std::vector<NotificationData>& batch,
                                                            std::int64_t now) const {
  const std::optional<SeasonalOffersState> offers = m_sources.seasonalOffers ? m_sources.seasonalOffers() : std::nullopt;
  if (!offers || !offers->hasActiveOfferAt) return;
  const std::int64_t at = DateOf(now) + kDay + 18 * kHour;
  // The offer is asked for at the time of firing and not now, so one that ends tonight is not
  // announced tomorrow at 18:00.
  if (!offers->hasActiveOfferAt(at) || offers->introPending) return;
  batch.push_back(
      Make("seasonal_offer_active", "Dialogs/Spring_Offers_Notification", at, eQVNotificationCategory::SeasonalOffer));
}

void QVNotifications::AddGrindingBeacon(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<GrindingBeaconState> beacon = m_sources.grindingBeacon ? m_sources.grindingBeacon() : std::nullopt;
  if (!beacon) return;
  constexpr auto kBeacon = eQVNotificationCategory::GrindingBeacon;
  // 43200 seconds are 12 hours, so a discard followed through 2 hours ago is announced in 10. A
  // time that has been reached gets no reminder.
  const std::int64_t available = beacon->lastTimeDiscardFollowedThrough + 43200;
  if (now < available)
    batch.push_back(Make("grinding_beacon_daily_discard_available",
                         "Dialogs/Notification_Grinding_Beacon_Mission_DiscardAvailable_Body", available, kBeacon));
  // Counts 10800 seconds, or 3 hours, from the choice of the discard, separately from the time
  // above, so both reminders can be in one batch.
  const std::int64_t complete = beacon->lastTimeDiscardChosen + 10800;
  if (now < complete)
    batch.push_back(Make("grinding_beacon_daily_discard_complete",
                         "Dialogs/Notification_Grinding_Beacon_Mission_SkipTimerReady_Body", complete, kBeacon));
}

void QVNotifications::AddDenChest(std::vector<NotificationData>& batch, std::int64_t now) const {
  const std::optional<DenChestState> chest = m_sources.denChest ? m_sources.denChest() : std::nullopt;
  if (!chest) return;
  // A value that cannot be used drops this reminder alone; the rest of the batch is kept.
  const std::optional<std::int64_t> read = HoursToSeconds(chest->localNotificationTime);
  if (!read) {
    platform::EngineLog::LogError(
        "[Notifications] The den chest LocalNotificationTime is no number of hours within a year; no reminder");
    return;
  }
  // Bounds the time on both sides before the day arithmetic below, which could otherwise overflow.
  if (chest->eventEndLocal < -kLatestTime || chest->eventEndLocal > kLatestTime) {
    platform::EngineLog::LogError("[Notifications] The den chest's end lies past the year 9999; no reminder");
    return;
  }
  // Holds seconds after midnight, not hours: 20 hours are 72000 here.
  const std::int64_t hour = *read;
  std::int64_t at = DateOf(chest->eventEndLocal) + hour;
  // The reminder must not come before the event ends. With a time of 20 hours, an end at 18:00
  // gives 20:00 that day and an end at 22:00 gives 20:00 the next day.
  if (at < chest->eventEndLocal) at += kDay;
  // For an event that ended long ago the time is worked out again from today, not stepped forward
  // day by day. With an hour between 0 and 24, the one extra day is enough to reach now or later.
  if (at < now) {
    at = DateOf(now) + hour;
    if (at < now) at += kDay;
  }
  batch.push_back(Make("den_chest_ready", "Script/Den_Chest_Notification", at, eQVNotificationCategory::DenChest));
}

}  // namespace ashvale
