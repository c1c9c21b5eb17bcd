/*
 * Calls the AttributionEvents handlers against a fresh InnerMetrics record and checks which event
 * names reach AnalyticsRecorder. Sent() reads the recorder and empties it, so an expectation
 * covers the calls made since the previous one. The engine's clock decides the cases with a time
 * window, while InnerMetrics keeps the first-session time, the counters and the names already
 * sent. That record and the recorder are static state that outlives a single test, so the fixture
 * sets them up before each case and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/AttributionEvents.h"
#include "game/InnerMetrics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineAnalytics.h"
#include "services/Track.h"
#include "support/AnalyticsRecorder.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// UTC seconds, from which the hour and day windows below are measured. It is a whole number, so
// the cast to std::int64_t in the first-session check loses nothing.
constexpr double kStart = 1'800'000'000;
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

// A new player whose first session is at kStart, and the names of the events sent since.
class AttributionEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock has to be set before Init: with no saved record, Init takes the current time as
    // the first session, and every window is measured from that.
    engine.clock().SetUtcNowSeconds(kStart);
    InnerMetrics::Init(nullptr);
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    InnerMetrics::Reset();
    AnalyticsRecorder::Clear();
  }

  // Jumps to an absolute time rather than moving on by an offset, so the clock can also go
  // backwards.
  void At(double seconds) { engine.clock().SetUtcNowSeconds(seconds); }
  // The names sent since the last call.
  static std::vector<std::string> Sent() {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      names.push_back(event.name);
      // Makes each test that reads the names also check that the events carry no data.
      EXPECT_TRUE(event.data.empty()) << event.name << " carries parameters";
    }
    // Without this, the next call would return the names already checked.
    AnalyticsRecorder::Clear();
    return names;
  }
  // Keeps the order given, so comparing with Sent() checks the sending order too: {15, 30} gives
  // event_15_dragon_power, then event_30_dragon_power.
  static std::vector<std::string> Power(std::vector<int> thresholds) {
    std::vector<std::string> names;
    for (const int t : thresholds) names.push_back("event_" + std::to_string(t) + "_dragon_power");
    return names;
  }

  // Built before SetUp and destroyed after TearDown, so the clock is there for both.
  platform::Engine engine;
};

TEST_F(AttributionEventsTest, ANewPlayerStartsWithTheSwitchOnTheFirstSessionNowAndNothingSent) {
  EXPECT_TRUE(InnerMetrics::MetricsOn());
  EXPECT_EQ(InnerMetrics::FirstSession(), static_cast<std::int64_t>(kStart));
  EXPECT_FALSE(InnerMetrics::MostRecentSpend());
  EXPECT_TRUE(InnerMetrics::GetSaveDataObject()->AnalyticsEvents->Events().empty());
  // A launch at the very moment of the first session has zero elapsed time and meets no day
  // window.
  AttributionEvents::OnLaunch();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionEventsTest, DragonPowerThresholdsGoOutOnceInAscendingOrder) {
  // One below the lowest threshold, 15.
  AttributionEvents::OnDragonPowerIncrease(14);
  EXPECT_TRUE(Sent().empty());
  // One jump passes ten thresholds, 15 to 300, and each sends its own event; 450 is still out of
  // reach.
  AttributionEvents::OnDragonPowerIncrease(320);
  EXPECT_EQ(Sent(), Power({15, 30, 70, 100, 150, 175, 200, 210, 250, 300}));
  AttributionEvents::OnDragonPowerIncrease(320);
  EXPECT_TRUE(Sent().empty());
  // Only the six thresholds from 450 to 3000 are left, since the ten below were sent by the
  // earlier call.
  AttributionEvents::OnDragonPowerIncrease(5000);
  EXPECT_EQ(Sent(), Power({450, 550, 600, 750, 1000, 3000}));
}

TEST_F(AttributionEventsTest, TheChestMilestonesCountOnlyWithinTheFirstThreeDays) {
  // Four openings are one short of the five that the first milestone needs.
  for (int i = 0; i < 4; ++i) AttributionEvents::OnChestOpenedWithGem();
  EXPECT_TRUE(Sent().empty());
  // An hour before the 72-hour limit, so the fifth opening still counts.
  At(kStart + 71 * kHour);
  AttributionEvents::OnChestOpenedWithGem();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_chest_open5plus"}));
  AttributionEvents::OnChestOpenedWithGem();
  // The sixth opening, at 71 hours, reaches no new milestone. The seventh falls outside the window
  // and sends nothing, yet the counter still takes it: 4 + 1 + 1 + 1 = 7.
  At(kStart + 73 * kHour);
  AttributionEvents::OnChestOpenedWithGem();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(InnerMetrics::ChestOpenWithGem(), 7);

  // A player whose fifth opening comes after 72 hours never sends either.
  At(kStart);
  // Starts a second new player. The clock was put back first so that this record's first session
  // is kStart again, which makes 80 hours fall outside its window.
  InnerMetrics::Init(nullptr);
  At(kStart + 80 * kHour);
  for (int i = 0; i < 9; ++i) AttributionEvents::OnChestOpenedWithGem();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionEventsTest, TheDaySevenLaunchSendsOnceAndOnlyDuringThatDay) {
  // Two hours into the seventh day. Of the two launches that follow, the first sends the event and
  // the second finds it already sent.
  At(kStart + 7 * kDay + 2 * kHour);
  AttributionEvents::OnLaunch();
  AttributionEvents::OnLaunch();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_day_7"}));
  At(kStart + 30 * kDay - 1);
  AttributionEvents::OnLaunch();
  EXPECT_TRUE(Sent().empty());
  // A clock set before the first session meets no day window.
  At(kStart - 7 * kDay);
  AttributionEvents::OnLaunch();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionEventsTest, LevelMilestonesShareOneNameAcrossTheChallengeAndThePlainLevel) {
  // The challenge comes first and uses up the shared name, so the plain level after it sends
  // nothing. Level_Start_2 has no milestone, which leaves two names from four calls.
  AttributionEvents::OnLevelComplete("Level_Grove_7_Challenge1");
  AttributionEvents::OnLevelComplete("Level_Grove_7");
  AttributionEvents::OnLevelComplete("Level_Start_1");
  AttributionEvents::OnLevelComplete("Level_Start_2");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_level_30_complete", "event_level_1_complete"}));
}

TEST_F(AttributionEventsTest, LiveEventEntriesAreRememberedByTheirIds) {
  // A first entry sends the general attendance name and then the one for its kind; the same id
  // again sends neither.
  AttributionEvents::OnEventEntered(QVEventType::Grinding, "grind-1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance", "event_grinding_event_attendance"}));
  AttributionEvents::OnEventEntered(QVEventType::Grinding, "grind-1");
  EXPECT_TRUE(Sent().empty());
  AttributionEvents::OnBoutiqueEventEntered("boutique-1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance", "event_boutique_event_attendance"}));
  AttributionEvents::OnDensEventEntered("den-1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance", "event_den_event_attendance"}));
  // This kind has no name of its own, so only the general one goes out.
  AttributionEvents::OnEventEntered(QVEventType::WishingWell, "well-1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance"}));
  // An entry without an id is never remembered: it sends again.
  AttributionEvents::OnEventEntered(QVEventType::CampAndChill, "");
  AttributionEvents::OnEventEntered(QVEventType::CampAndChill, "");
  EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(AttributionEventsTest, ADenChestKindIsRememberedAndRaisedButTheGameCallerOnlyReportsIt) {
  // The exception comes late: the general event has gone out and the id is already remembered, as
  // the next two checks show.
  EXPECT_THROW(AttributionEvents::OnEventEntered(QVEventType::DenChest, "chest-1"), std::out_of_range);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance"}));
  EXPECT_TRUE(InnerMetrics::HasEventBeenSent("chest-1"));

  testing_support::LogCapture capture;
  // Needs an id not used before, because chest-1 is remembered by now. The exception is turned
  // into a log line that names the id.
  EXPECT_NO_THROW(AttributionEvents::ReportEventEntered(QVEventType::DenChest, "chest-2"));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_live_event_attendance"}));
  EXPECT_TRUE(capture.Contains("chest-2"));
}

TEST_F(AttributionEventsTest, TheSeasonPassEventsHaveNoOnceGuard) {
  AttributionEvents::OnPurchaseSeasonPass();
  AttributionEvents::OnPurchaseSeasonPass();
  AttributionEvents::OnCompleteSeason();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"event_season_pass_purchased", "event_season_pass_purchased",
                                              "event_season_pass_completed"}));
}

TEST_F(AttributionEventsTest, MarkingANameTwiceAnswersFalseAndLogsBothTimes) {
  Logger& log = Logger::Factory::Create<InnerMetrics>();
  // The logger outlives this test, so its level is kept here and put back at the end. The checks
  // between are non-fatal EXPECTs, so a failed one doesn't skip the restore.
  const LogLevel before = log.Level();
  log.SetLevel(LogLevel::Info);
  testing_support::LogCapture capture;
  EXPECT_TRUE(InnerMetrics::MarkEventSent("event_home_unlocked"));
  EXPECT_FALSE(InnerMetrics::MarkEventSent("event_home_unlocked"));
  // An empty name is refused and, as the later check shows, not remembered either.
  EXPECT_FALSE(InnerMetrics::MarkEventSent(""));
  EXPECT_EQ(capture.Count("Event marked as sent - event_home_unlocked"), 2);
  EXPECT_FALSE(InnerMetrics::HasEventBeenSent(""));
  log.SetLevel(before);
}

TEST_F(AttributionEventsTest, TheDataSwitchIsKeptInTheMetricsRecordAndSurvivesItsSave) {
  // The switch is stored in the InnerMetrics record itself, so it travels with the player's save.
  Track::Disable();
  EXPECT_FALSE(InnerMetrics::GetSaveDataObject()->MetricsOn);
  // With the switch off the event is still marked as sent, which the check after the reload relies
  // on.
  AttributionEvents::OnHomeUnlock();
  const QVSyncObject saved = InnerMetrics::GetSaveDataObject()->Export();

  InnerMetrics::Reset();
  // Without the record the switch reads as on, so the off state seen after Init can only come from
  // the saved data.
  EXPECT_TRUE(Track::Enabled());
  InnerMetrics::Init(std::make_shared<SaveData_InnerMetrics>(saved));
  EXPECT_TRUE(Track::Disabled());
  EXPECT_TRUE(InnerMetrics::HasEventBeenSent("event_home_unlocked"));
  const platform::EngineAnalyticsInstance freshAnalytics;  // no custom events sent yet
  Track::LevelLoadSuccessful("Level_Start_1");
  EXPECT_TRUE(platform::EngineAnalytics::CustomEvents().empty());
}

TEST_F(AttributionEventsTest, AnOlderRecordWithoutAnEventSetIsReadFromItsFlags) {
  SaveData_InnerMetrics older;
  older.eventSentDragonPower15Reached = true;
  // Dropping the set leaves the flag as the only trace of the 15 event in the export. Init turns
  // the flag back into a sent name, so a power of 30 sends just the 30 event.
  older.AnalyticsEvents.reset();
  const QVSyncObject saved = older.Export();
  InnerMetrics::Init(std::make_shared<SaveData_InnerMetrics>(saved));
  AttributionEvents::OnDragonPowerIncrease(30);
  EXPECT_EQ(Sent(), Power({30}));
}

}  // namespace
}  // namespace ashvale
