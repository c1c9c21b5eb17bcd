/*
 * Runs the local notifications against a fixed clock, a preference store in memory and a counting
 * push service, and reads the result from the notifications package. Data flows from the sources,
 * functions that give a feature's state, through BuildBatch, which turns them into reminders, to
 * Schedule, which sorts, spaces, numbers and hands them over. Tests stop at the stage they are
 * about: Built looks at the unsorted batch, HandedOver at what the package received. The package
 * and the launch intent are shared static state, so the fixture and the tables' loops scope or
 * reset them to keep cases apart.
 */
#include "game/notifications/QVNotifications.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FakePreferences.h"
#include "app/IPushNotificationService.h"
#include "core/ErrorReporting.h"
#include "platform/android/AndroidIntent.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace {

using namespace ashvale;
using notifications_test::FakePreferences;
using platform::LocalNotificationsPackage;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// A fixed local clock: 10:00 on a day of 2026.
constexpr std::int64_t kToday = 20522 * kDay;
// Since kToday is a whole number of days, adding hours to it gives a time of day directly: kToday
// + 17 * kHour is 17:00.
constexpr std::int64_t kNow = kToday + 10 * kHour;

// Reports no permission and no token, and counts Register calls, the one thing the launch test
// asks of it.
class CountingPush final : public IPushNotificationService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void SetExternalUserId(const std::string&, const std::map<std::string, std::string>&, ExternalUserIdCallback) override {}
  void Register() override { ++registrations; }
  bool HasPermission() override { return false; }
  bool IsAvailable() override { return false; }
  std::optional<std::string> GetToken() override { return std::nullopt; }
  int registrations = 0;
};

// What a batch handed to the package looks like: the sort key, the device id and the delay.
struct Handed {
  std::string key;
  int id;
  std::int64_t delay;
  bool operator==(const Handed&) const = default;
};

// Lets a failed comparison print readable entries, such as full/1000@600 for id 1000 due in 600
// seconds.
std::ostream& operator<<(std::ostream& out, const Handed& handed) {
  return out << handed.key << "/" << handed.id << "@" << handed.delay;
}

// Copies just the three compared fields, in the order the package holds them, so a test checks the
// order as well as the values.
std::vector<Handed> HandedOver() {
  std::vector<Handed> handed;
  for (const auto& notification : LocalNotificationsPackage::HandedOver())
    handed.push_back({notification.sortKey, notification.id, notification.delaySeconds});
  return handed;
}

// The launch intent is static, so it is emptied before and after a test; otherwise a tag set by
// one test could be reported as a launch in the next.
class NotificationsTest : public testing::Test {
 protected:
  // The notifications handed over in this test only.
  LocalNotificationsPackage::Own handedOver;
  NotificationsTest() {
    platform::AndroidActivity::SetLaunchIntent({});
  }
  ~NotificationsTest() override {
    platform::AndroidActivity::SetLaunchIntent({});
  }

  // The lambdas read the fixture's fields when called, so a test may change now, experiment or
  // featureEnabled after making the object. A clock or experiment already set in the sources is
  // kept. The result points into the fixture's preferences and push and must not outlive it.
  QVNotifications Make(NotificationSources sources = {}) {
    if (!sources.localNow) sources.localNow = [this] { return now; };
    if (!sources.experiment) sources.experiment = [this] { return experiment; };
    QVNotificationsServices services;
    services.preferences = &preferences;
    services.push = &push;
    services.featureEnabled = [this] { return featureEnabled; };
    services.reportLaunch = [this](const std::string& category, const std::string& id) {
      launches.push_back(category + " " + id);
    };
    services.mainActivityClass = "com.ashvale.game.MainActivity";
    return QVNotifications(std::move(services), std::move(sources));
  }

  // The fire times of a batch built from the sources, by sort key, relative to now.
  std::vector<std::pair<std::string, std::int64_t>> Built(NotificationSources sources) {
    // Retention reminders are dropped because they are in the batch whatever the sources say and
    // would repeat in each expectation. The order is that of building, not of firing, since
    // sorting is left to Schedule.
    std::vector<std::pair<std::string, std::int64_t>> built;
    for (const NotificationData& reminder : Make(std::move(sources)).BuildBatch())
      if (reminder.Category != static_cast<int>(eQVNotificationCategory::Retention))
        built.emplace_back(reminder.Id, reminder.InitialFireTime - now);
    return built;
  }

  std::int64_t now = kNow;
  NotificationExperimentData experiment;
  bool featureEnabled = true;
  FakePreferences preferences;
  CountingPush push;
  std::vector<std::string> launches;
};

// The defaults suit tests that care about the time alone; tests that check the order pass their
// own ids, which become the sort keys.
NotificationData At(std::int64_t at, eQVNotificationCategory category = eQVNotificationCategory::Retention,
                    std::string id = "n") {
  return NotificationData(std::move(id), "text", at, category);
}

// Spacing works on the time already moved, so delays add up: with a minimum of 300, reminders at
// 1, 1, 1 and 451 go to 1, 301, 601 and 901, the last because 601 + 300 is past 451. An id is the
// category's number plus the place in the whole sorted batch, counted from 0. A Chalice in second
// place therefore gets 1001 and the Retention after it 2002, and no two in a batch share an id.
TEST_F(NotificationsTest, ABatchIsSortedSpacedByTheMinimumAndNumberedByCategoryAndPosition) {
  struct Case {
    const char* name;
    int minimum;
    std::vector<NotificationData> batch;
    std::vector<Handed> handed;
  };
  const auto R = eQVNotificationCategory::Retention;
  const auto C = eQVNotificationCategory::Chalice;
  const std::vector<Case> cases = {
      {"three due at once and a fourth 450 s later", 300,
       {At(kNow + 1, R, "a"), At(kNow + 1, R, "b"), At(kNow + 1, R, "c"), At(kNow + 451, R, "d")},
       {{"a", 2000, 1}, {"b", 2001, 301}, {"c", 2002, 601}, {"d", 2003, 901}}},
      {"a minimum of 0 moves none", 0,
       {At(kNow + 1, R, "a"), At(kNow + 1, R, "b"), At(kNow + 1, R, "c"), At(kNow + 451, R, "d")},
       {{"a", 2000, 1}, {"b", 2001, 1}, {"c", 2002, 1}, {"d", 2003, 451}}},
      {"sorted earliest first, equal times keep their order, far apart stay put", 300,
       {At(kNow + 9000, R, "late"), At(kNow + 100, C, "full"), At(kNow + 100, R, "early")},
       {{"full", 1000, 100}, {"early", 2001, 400}, {"late", 2002, 9000}}},
      {"[Retention, Chalice, Retention] get 2000, 1001, 2002", 300,
       {At(kNow + 1000, R, "r1"), At(kNow + 2000, C, "c"), At(kNow + 3000, R, "r2")},
       {{"r1", 2000, 1000}, {"c", 1001, 2000}, {"r2", 2002, 3000}}},
  };
  std::optional<LocalNotificationsPackage::Own> caseHandedOver;  // the latest case's notifications
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caseHandedOver.emplace();  // only the case's batch
    experiment.MinSecondsBetweenNotifications = c.minimum;
    // Schedule works on the vector it is given and writes the spacing into it, so the constant row
    // hands it a copy.
    std::vector<NotificationData> batch = c.batch;
    Make().Schedule(batch);
    EXPECT_EQ(HandedOver(), c.handed);
  }
  // The last row's batch is still there because caseHandedOver lives outside the loop. Its first
  // entry stands for the texts, icons and flags shared by the batch.
  const auto handed = LocalNotificationsPackage::HandedOver();
  ASSERT_FALSE(handed.empty());
  EXPECT_EQ(handed[0].title, "Ashvale");
  EXPECT_EQ(handed[0].body, "text");
  EXPECT_EQ(handed[0].largeIcon, "icon_fix");
  EXPECT_EQ(handed[0].smallIcon, "default_icon");
  EXPECT_TRUE(handed[0].alertOnlyOnce);
  EXPECT_TRUE(handed[0].autoCancel);
  EXPECT_EQ(LocalNotificationsPackage::MainActivityClass(), "com.ashvale.game.MainActivity");
}

// The experiment's reminders are appended after the two standing ones, so the batch reads 1, 7, 3,
// 14, 30 days. Code that needs them by time has to go through Schedule.
TEST_F(NotificationsTest, RetentionAlwaysAndTheExperimentAddsTheLongerOnes) {
  std::vector<std::string> ids;
  for (const NotificationData& reminder : Make().BuildBatch()) ids.push_back(reminder.Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"day1", "day7"}));
  experiment.EnableAVRG9374notifications = true;
  ids.clear();
  std::vector<std::int64_t> days;
  for (const NotificationData& reminder : Make().BuildBatch()) {
    ids.push_back(reminder.Id);
    // Whole division is enough to name the day, but it would hide an offset of less than a day.
    days.push_back((reminder.InitialFireTime - kNow) / kDay);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"day1", "day7", "day3", "day14", "day30"}));
  EXPECT_EQ(days, (std::vector<std::int64_t>{1, 7, 3, 14, 30}));
}

// The chalices are full after the first refill plus one interval for each further one missing: 60
// + 4 * 300 = 1260 seconds. A home with one sleeper fires at its own wake time, two hours or 7200
// seconds ahead, and the home whose time passed an hour ago adds nothing.
TEST_F(NotificationsTest, ChalicesAndSleepingDragonsFireWhenTheyAreFullOrAwake) {
  NotificationSources sources;
  sources.chalices = [] { return ChaliceRefillState{5, 60, 300}; };
  sources.dragonHomes = [] {
    return std::vector<SleepingHomeState>{{10.0f, 1, kNow + 2 * kHour}, {10.0f, 1, kNow - kHour}};
  };
  EXPECT_EQ(Built(sources), (std::vector<std::pair<std::string, std::int64_t>>{{"full", 1260}, {"awake", 7200}}));

  // A full wallet, an appointment already past: neither.
  sources.chalices = [] { return ChaliceRefillState{0, 60, 300}; };
  sources.dragonHomes = [] { return std::vector<SleepingHomeState>{{10.0f, 1, kNow - 5}}; };
  EXPECT_TRUE(Built(sources).empty());

  // Three sleepers add two more sleeps of 1.5 minutes each; a fraction rounds up.
  sources.dragonHomes = [] { return std::vector<SleepingHomeState>{{1.505f, 3, kNow + 10}}; };
  // The two further sleeps take 2 * 1.505 * 60 = 180.6 seconds, and 10 + 180.6 becomes 191.
  // Rounding is done on the sum; rounding each sleep up to 91 would give 192.
  const auto awake = Built(sources);
  ASSERT_EQ(awake.size(), 1u);
  EXPECT_EQ(awake[0].second, 191);
}

// Ready is due at 8:30 and expiring at 21:00, and the day is chosen for each separately. After a
// login today both fall on tomorrow. After an older login each falls on today if its hour is still
// ahead, else on tomorrow: at noon, ready waits for tomorrow 8:30 while expiring still fires today
// at 21:00.
TEST_F(NotificationsTest, TheDailyStreakRemindsOnTheDayAfterTheLastLoginOrTodayWhileStillAhead) {
  struct Case {
    const char* name;
    std::int64_t now;
    std::int64_t lastLogin;
    std::int64_t ready;
    std::int64_t expiring;
  };
  const std::vector<Case> cases = {
      {"logged in today", kNow, kToday + 9 * kHour, kToday + kDay + 8 * kHour + 1800, kToday + kDay + 21 * kHour},
      {"three days ago, morning", kToday + 7 * kHour, kToday - 3 * kDay, kToday + 8 * kHour + 1800, kToday + 21 * kHour},
      {"three days ago, noon", kToday + 12 * kHour, kToday - 3 * kDay, kToday + kDay + 8 * kHour + 1800,
       kToday + 21 * kHour},
      {"three days ago, late evening", kToday + 22 * kHour, kToday - 3 * kDay, kToday + kDay + 8 * kHour + 1800,
       kToday + kDay + 21 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock has to move before Built runs, because both the reminders and the relative times
    // are taken from it.
    now = c.now;
    NotificationSources sources;
    sources.dailyStreak = [&c] { return DailyStreakState{c.lastLogin}; };
    EXPECT_EQ(Built(sources), (std::vector<std::pair<std::string, std::int64_t>>{{"ready", c.ready - c.now},
                                                                                 {"expiring", c.expiring - c.now}}));
  }
}

// One reminder is picked for the state, and the first rule that fits wins: an active tutorial goes
// before a full set of missions, and a mission completing in time goes before being close to
// mastery. The start reminder is added beside it and does not compete.
TEST_F(NotificationsTest, TheDragonMissionsReminderFollowsTheMissionsState) {
  struct Case {
    const char* name;
    DragonMissionsState state;
    std::vector<std::string> ids;
  };
  // This is 86400 - 3600 = 82800 seconds. Completion must come strictly before it: 82799 gives the
  // complete reminder, while exactly 82800 falls through to the mastery one.
  const std::int64_t untilTomorrow9 = kDay - 1 * kHour;  // 10:00 to 09:00 tomorrow
  const std::vector<Case> cases = {
      {"tutorial active", {9, true, true, 0, true, 0}, {"dragon_missions_feature_unlocked"}},
      {"full, one completes before the reminder", {9, false, true, untilTomorrow9 - 1, true, 0},
       {"dragon_missions_mission_complete"}},
      {"full, none completes, close to mastery", {9, false, true, untilTomorrow9, true, 0},
       {"dragon_missions_close_to_mastery"}},
      {"full, none completes", {9, false, true, untilTomorrow9 + 50, false, 0}, {"dragon_missions_retention"}},
      {"not full", {9, false, false, 0, false, 0}, {"dragon_missions_no_missions"}},
      {"a start two days ago", {9, false, false, 0, false, kNow - 2 * kDay},
       {"dragon_missions_no_missions", "dragon_missions_start_mission"}},
      {"a start three days ago", {9, false, false, 0, false, kNow - 3 * kDay}, {"dragon_missions_no_missions"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotificationSources sources;
    sources.dragonMissions = [&c] { return std::optional(c.state); };
    std::vector<std::string> ids;
    for (const auto& [id, at] : Built(sources)) {
      ids.push_back(id);
      // The start reminder keeps its own time, three days after the start: a start two days ago is
      // due in one day. A start three days ago would be due right now and is left out.
      if (id != "dragon_missions_start_mission") EXPECT_EQ(at, untilTomorrow9);
      if (id == "dragon_missions_start_mission") EXPECT_EQ(at, kDay);
    }
    EXPECT_EQ(ids, c.ids);
  }
}

// The hour is a local time of day with a fraction, so 8.5 means 8:30. It is first looked for at or
// after the event's end, then moved past the present if needed: an end at 2:00 today with 8:30
// gives a time already behind 10:00, so tomorrow is used.
TEST_F(NotificationsTest, TheDenChestRemindsAtItsHourAfterTheEventEndsOrTheNextSuchHourFromNow) {
  struct Case {
    const char* name;
    std::int64_t end;
    float hour;
    std::int64_t at;
  };
  const std::vector<Case> cases = {
      {"ends tomorrow morning: that day at 17", kToday + kDay + 6 * kHour, 17.0f, kToday + kDay + 17 * kHour},
      {"ends tomorrow at 20: the day after at 17", kToday + kDay + 20 * kHour, 17.0f, kToday + 2 * kDay + 17 * kHour},
      {"ended in the night: today at 17", kToday + 2 * kHour, 17.0f, kToday + 17 * kHour},
      {"ended in the night, hour already past: tomorrow", kToday + 2 * kHour, 8.5f, kToday + kDay + 8 * kHour + 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotificationSources sources;
    sources.denChest = [&c] { return DenChestState{c.end, c.hour}; };
    EXPECT_EQ(Built(sources), (std::vector<std::pair<std::string, std::int64_t>>{{"den_chest_ready", c.at - kNow}}));
  }
}

// Times from a sheet or a remote override that no reminder can be set at: the reminder is left out
// with an error, the others stay, and the batch is scheduled without a wrapped gap.
TEST_F(NotificationsTest, ATimeThatIsNoNumberOrPastAYearLeavesItsReminderOutWithAnError) {
  // These values have no whole number of seconds, and neither has 1e30 minutes in 64 bits, so they
  // have to be refused before a conversion to an integer, which would be undefined.
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::optional<SleepingHomeState> home;
    std::optional<float> chestHour;
    const char* error;
    // Placed last with a default so that the rows about a bad hour can leave it out; just the two
    // rows at the ends of the clock set it.
    std::int64_t chestEnd = kToday + 2 * kHour;
  };
  const std::vector<Case> cases = {
      {"sleepers of 1e30 minutes", SleepingHomeState{1e30f, 3, kNow + 10}, std::nullopt, "sleep time"},
      {"sleepers of -1e30 minutes", SleepingHomeState{-1e30f, 3, kNow + 10}, std::nullopt, "sleep time"},
      {"sleepers of no number", SleepingHomeState{kNaN, 3, kNow + 10}, std::nullopt, "sleep time"},
      {"sleepers of endless minutes", SleepingHomeState{kInf, 3, kNow + 10}, std::nullopt, "sleep time"},
      {"a den chest hour of 3e32", std::nullopt, 3e32f, "LocalNotificationTime"},
      {"a den chest hour of -3e32", std::nullopt, -3e32f, "LocalNotificationTime"},
      {"a den chest hour of no number", std::nullopt, kNaN, "LocalNotificationTime"},
      {"a den chest ending at the clock's end", std::nullopt, 17.0f, "past the year 9999",
       std::numeric_limits<std::int64_t>::max()},
      {"a den chest ending at the clock's start", std::nullopt, 17.0f, "past the year 9999",
       std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    NotificationSources sources;
    // A sound reminder in each row, due in 1260 seconds, shows that a faulty one does not take the
    // batch down with it.
    sources.chalices = [] { return ChaliceRefillState{5, 60, 300}; };
    // The good second home proves that the fault is dropped per home, not for the whole source.
    if (c.home) sources.dragonHomes = [&c] { return std::vector<SleepingHomeState>{*c.home, {10.0f, 1, kNow + 100}}; };
    if (c.chestHour) sources.denChest = [&c] { return DenChestState{c.chestEnd, *c.chestHour}; };
    const auto built = Built(sources);
    EXPECT_TRUE(log.Contains(c.error)) << "the error names the faulty time";
    std::vector<std::pair<std::string, std::int64_t>> expected{{"full", 1260}};
    if (c.home) expected.emplace_back("awake", 100);  // the other home's reminder stays
    EXPECT_EQ(built, expected);

    LocalNotificationsPackage::Own caseHandedOver;
    experiment.MinSecondsBetweenNotifications = 300;
    // The batch goes through scheduling too, since a time that slipped through could still break
    // the spacing sums. A wrapped sum would typically show as a negative delay.
    std::vector<NotificationData> batch = Make(sources).BuildBatch();
    Make(sources).Schedule(batch);
    for (const auto& notification : LocalNotificationsPackage::HandedOver()) EXPECT_GE(notification.delaySeconds, 0);
  }
}

// Reminders at the edges of the clock: the gap to the one before is held, never wrapped.
TEST_F(NotificationsTest, SpacingRemindersAtTheEdgesOfTheClockNeverWraps) {
  experiment.MinSecondsBetweenNotifications = 300;
  constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min() + 1;
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max() - 1;
  std::vector<NotificationData> batch = {At(kFirst, eQVNotificationCategory::Retention, "a"),
                                         At(kLast, eQVNotificationCategory::Retention, "b"),
                                         At(kLast, eQVNotificationCategory::Retention, "c")};
  Make().Schedule(batch);
  EXPECT_EQ(batch[1].SecondsOffset, 0) << "far apart";
  EXPECT_EQ(batch[2].SecondsOffset, 300) << "spaced, its fire time held at the clock's end";
  EXPECT_EQ(batch[2].FinalFireTime(), std::numeric_limits<std::int64_t>::max());
}

// The first round picks states where most rules hold, the second sits on or past their limits.
// Bunny mayhem fires 900 seconds before the given time: 1000 leaves 100, while 900 leaves 0 and
// adds nothing.
TEST_F(NotificationsTest, TheOtherFeaturesAddTheirRemindersOnlyWhenTheirRulesHold) {
  NotificationSources sources;
  sources.dragonHouse = [] { return DragonHouseState{true, 1000, true, 42}; };
  sources.cloudIsleBeaconUnlocked = [] { return std::optional(true); };
  std::vector<std::int64_t> asked;
  // The predicate gets the absolute time the offer's reminder would fire, tomorrow at 18:00, so an
  // offer that ends before then can be refused. Recording the calls shows that it is asked once.
  sources.seasonalOffers = [&asked] {
    return SeasonalOffersState{[&asked](std::int64_t at) {
                                 asked.push_back(at);
                                 return true;
                               },
                               false};
  };
  // The two times count 43200 and 10800 seconds on: 43200 - 43000 leaves 200 for the available
  // reminder, and 10800 - 10900 is already past, so the complete one is left out.
  sources.grindingBeacon = [] { return GrindingBeaconState{kNow - 43000, kNow - 10900}; };
  EXPECT_EQ(Built(sources), (std::vector<std::pair<std::string, std::int64_t>>{
                                {"bunny_mayhem", 100},
                                {"bunnies_spawn", 42},
                                {"cloudIsle_beacon_reset", kDay + 4 * kHour},
                                {"seasonal_offer_active", kDay + 8 * kHour},
                                {"grinding_beacon_daily_discard_available", 200}}));
  EXPECT_EQ(asked, (std::vector<std::int64_t>{kToday + kDay + 18 * kHour}));

  sources.dragonHouse = [] { return DragonHouseState{true, 900, false, 42}; };
  sources.cloudIsleBeaconUnlocked = [] { return std::optional(false); };
  // The predicate agrees here, so it is the flag after it that keeps the offer's reminder out.
  sources.seasonalOffers = [] { return SeasonalOffersState{[](std::int64_t) { return true; }, true}; };
  // Now the limits are met the other way round: 43200 - 43200 leaves 0, which is not ahead, and
  // 10800 - 10799 leaves 1 second, which is.
  sources.grindingBeacon = [] { return GrindingBeaconState{kNow - 43200, kNow - 10799}; };
  EXPECT_EQ(Built(sources),
            (std::vector<std::pair<std::string, std::int64_t>>{{"grinding_beacon_daily_discard_complete", 1}}));

  // Absent sources add nothing.
  sources = {};
  sources.dragonHouse = [] { return std::optional<DragonHouseState>(); };
  sources.dragonHomes = [] { return std::optional<std::vector<SleepingHomeState>>(); };
  EXPECT_TRUE(Built(sources).empty());
}

// A stored switch beats the experiment's default, which counts just while nothing is stored. The
// feature is a separate gate: in the last row the switch still reads as on, yet nothing is
// scheduled.
TEST_F(NotificationsTest, ThePassSchedulesOnlyWithTheFeatureAndTheSwitchOn) {
  struct Case {
    const char* name;
    bool feature;
    std::optional<bool> stored;
    bool autoEnable;
    bool on;
  };
  const std::vector<Case> cases = {
      {"stored false, default true: off", true, false, true, false},
      {"nothing stored, default true: on", true, std::nullopt, true, true},
      {"nothing stored, default false: off", true, std::nullopt, false, false},
      {"stored true, default false: on", true, true, false, true},
      {"the feature is off", false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalNotificationsPackage::Own caseHandedOver;  // only the case's notifications
    // The store belongs to the fixture, so a value from the row before would otherwise hide the
    // default in rows that store nothing.
    preferences.DeleteAll();
    if (c.stored) preferences.SetBool(QVNotifications::KEY__LOCAL_NOTIF, *c.stored, PreferenceFlush::Now);
    featureEnabled = c.feature;
    experiment.AutoEnableNotifications = c.autoEnable;
    QVNotifications notifications = Make();
    EXPECT_EQ(notifications.isLocalNotificationsOn(), c.on);
    notifications.ScheduleNotifications();
    // With no sources set, a pass holds the two retention reminders, hence 2.
    EXPECT_EQ(LocalNotificationsPackage::Scheduled().size(), c.feature && c.on ? 2u : 0u);
    // The real-name reminder goes whatever the switch.
    notifications.ScheduleRIDNotification(30);
    // The reminder is looked up at the back because the pass's own notifications, when there are
    // any, were handed over first. The argument is in minutes: 30 gives 1800 seconds.
    const auto handed = LocalNotificationsPackage::HandedOver();
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.back().sortKey, "rid");
    EXPECT_EQ(handed.back().id, 16000);
    EXPECT_EQ(handed.back().delaySeconds, 1800);
    EXPECT_EQ(handed.back().body, "请输入您实名认证信息");
  }
}

// Nothing is stored at first, so the first toggle turns the default off and writes the key at
// once. The last toggle, with the feature off, must leave the stored value as it was.
TEST_F(NotificationsTest, TheToggleFlipsTheStoredSwitchOnlyWithTheFeature) {
  QVNotifications notifications = Make();
  notifications.ToggleLocalNotifications();
  EXPECT_FALSE(notifications.isLocalNotificationsOn());
  EXPECT_TRUE(preferences.HasKey(QVNotifications::KEY__LOCAL_NOTIF));
  EXPECT_GE(preferences.flushedAtOnce, 1);
  notifications.ToggleLocalNotifications();
  EXPECT_TRUE(notifications.isLocalNotificationsOn());
  featureEnabled = false;
  notifications.ToggleLocalNotifications();
  EXPECT_TRUE(notifications.isLocalNotificationsOn());
}

// What counts is that a switch is stored, not its value, so a stored false still registers. The
// first launch, without one, must not write the migration key, or the player could never be
// migrated later.
TEST_F(NotificationsTest, OnLaunchRegistersOncePerInstallAndOnlyPlayersWhoStoredASwitch) {
  testing_support::LogCapture log;
  Make().OnLaunch();
  EXPECT_EQ(push.registrations, 0);
  EXPECT_FALSE(preferences.HasKey(QVNotifications::KEY__MIGRATION));

  preferences.SetBool(QVNotifications::KEY__LOCAL_NOTIF, false, PreferenceFlush::Now);
  Make().OnLaunch();
  // A new object is made for each launch, so the key in the preferences is all that can stop the
  // second registration.
  Make().OnLaunch();
  EXPECT_EQ(push.registrations, 1);
  EXPECT_TRUE(preferences.GetBool(QVNotifications::KEY__MIGRATION, false));
  EXPECT_EQ(log.Count("[Notifications] Migrating user from previous provider"), 1);
}

// The tag is split at spaces; the second field is the number and the last one the id. Number 2000
// is reported by its category's name and 2001 by its digits. A tag that is missing or too short is
// passed over quietly, but a number that can't be read is reported as an error, and in neither
// case is a launch reported.
TEST_F(NotificationsTest, TheLaunchReportReadsTheTagsNumberAndIdAndReportsFailures) {
  std::vector<std::string> recorded;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&recorded](const std::string& message, const ErrorKeys*) { recorded.push_back(message); };
  // Reporting goes through a global backend, so this one is put in place for the test's length and
  // collects the messages.
  testing_support::OwnErrorBackend errorBackend(backend);
  struct Case {
    const char* name;
    std::map<std::string, std::string> extras;
    std::vector<std::string> launches;
    std::size_t failures;
  };
  platform::LocalNotification shown;
  shown.id = 2000;
  shown.sortKey = "day1";
  shown.smallIcon = "default_icon";
  shown.largeIcon = "icon_fix";
  shown.delaySeconds = 86400;
  // The first row takes its tag from the package itself, so the parser is checked against the
  // format that is really written; the others spell tags out to reach the odd cases.
  const std::vector<Case> cases = {
      {"a tag from the package", {{"NotificationTag", shown.LaunchTag()}}, {"Retention day1"}, 0},
      {"a number no category has", {{"NotificationTag", "local 2001 a b 5 day7"}}, {"2001 day7"}, 0},
      {"no extras", {}, {}, 0},
      {"extras without the tag", {{"other", "x"}}, {}, 0},
      {"a tag with too few fields", {{"NotificationTag", "local 2000 a"}}, {}, 0},
      {"a number that does not read", {{"NotificationTag", "local two a b 5 day1"}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launches.clear();
    recorded.clear();
    platform::AndroidIntent intent;
    intent.extras = c.extras;
    // The intent must be in place before the check, which reads it from the activity.
    platform::AndroidActivity::SetLaunchIntent(intent);
    QVNotifications notifications = Make();
    notifications.CheckIfAppWasLaunchedFromNotification();
    EXPECT_EQ(launches, c.launches);
    EXPECT_EQ(recorded.size(), c.failures);
    // Coming back later without another tap is no start from the notification.
    notifications.CheckIfAppWasLaunchedFromNotification();
    EXPECT_EQ(launches, c.launches);
  }
}

// Pending and displayed notifications are separate in the package, so clearing needs both calls,
// once each.
TEST_F(NotificationsTest, ClearingCancelsTheScheduledAndClearsTheShown) {
  QVNotifications notifications = Make();
  notifications.ScheduleNotifications();
  ASSERT_EQ(LocalNotificationsPackage::Scheduled().size(), 2u);
  notifications.ClearAllNotifications();
  EXPECT_TRUE(LocalNotificationsPackage::Scheduled().empty());
  EXPECT_EQ(LocalNotificationsPackage::CancelAllCount(), 1);
  EXPECT_EQ(LocalNotificationsPackage::ClearAllCount(), 1);
}

// The chest is tried along two paths, scheduled alone and built into a batch, and the same rule
// must hold in both. Alone it is in place 0, so it gets the bare category number 3000.
TEST_F(NotificationsTest, TheDailyChestRemindsOnlyWhenUnlockedAndNotReady) {
  struct Case {
    DailyChestState state;
    std::size_t handed;
  };
  for (const Case& c : std::vector<Case>{{{true, false, 600}, 1}, {{true, true, -5}, 0}, {{false, false, 600}, 0}}) {
    const LocalNotificationsPackage::Own caseHandedOver;  // only the case's reminder
    NotificationSources sources;
    sources.dailyChest = [&c] { return std::optional(c.state); };
    Make(sources).TryScheduleDailyChestNotification();
    const auto handed = LocalNotificationsPackage::HandedOver();
    ASSERT_EQ(handed.size(), c.handed);
    if (!handed.empty()) EXPECT_EQ(Handed({handed[0].sortKey, handed[0].id, handed[0].delaySeconds}), Handed({"ready", 3000, 600}));
    // A pause's pass carries it among the others.
    EXPECT_EQ(Built(sources).size(), c.handed);
  }
}

// In a pause's batch the chest's reminder is spaced and numbered with the rest: due beside the full
// chalices it is pushed the minimum after them and takes its place's number.
TEST_F(NotificationsTest, APauseSchedulesTheDailyChestAmongTheOthersSpacedAndNumberedByPlace) {
  NotificationSources sources;
  sources.chalices = [] { return ChaliceRefillState{1, 600, 300}; };
  sources.dailyChest = [] { return std::optional(DailyChestState{true, false, 600}); };
  Make(sources).ScheduleNotifications();
  std::vector<Handed> handed;
  for (const auto& notification : LocalNotificationsPackage::HandedOver())
    handed.push_back({notification.sortKey, notification.id, notification.delaySeconds});
  EXPECT_EQ(handed, (std::vector<Handed>{
                        {"full", 1000, 600}, {"ready", 3001, 900}, {"day1", 2002, kDay}, {"day7", 2003, 7 * kDay}}));
}

}  // namespace
