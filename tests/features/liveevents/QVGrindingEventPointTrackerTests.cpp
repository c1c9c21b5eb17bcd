// The grinding event's point tracker: a tally of the event currency on the board at most every ten
// seconds and only after a listed board action, reported with every analytics event while tracking.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVGrindingEventPointTracker.h"
#include "game/GameActionHandler.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Tracker = QVGrindingEventPointTracker;

// Exercises the point tracker through its static interface, with the clock and the board replaced
// by fixture members. A listed board action marks the map as changed. The next update at least ten
// seconds after the last tally then sums the points of the event currency objects, and an
// analytics probe passes that sum on while tracking is on. The tracker's state is shared, so each
// test must start tracking before it expects a tally, and the fixture owns a tracker that goes
// away with it.
std::shared_ptr<MatchObjectDefinition> Token(const std::string& name, float strength, bool eventCurrency = true) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->Strength = strength;
  definition->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
  // An object that is not event currency still gets a tap behavior here, so the table's "Plain"
  // case turns on the function name and not on a missing behavior.
  if (eventCurrency)
    definition->TapBehavior->CustomTapFunctionName = std::string(OnTapBehaviorDefinition::k_eventCurrencyTapCallName);
  return definition;
}

// The common fields' reading of the tracker, as the game's probe reads it: the points while tracking.
class TrackerProbe final : public AnalyticsProbeDouble {
 public:
  std::optional<std::int32_t> EventLevelPointsLeft() const override {
    // The sum outlives EndTracking, so without this check a stale total would still be reported
    // after tracking stops.
    if (!Tracker::TrackEventPoints()) return std::nullopt;
    return Tracker::EventPointsSum();
  }
};

class GrindingTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    QVEventManager::Services events;
    events.savePlayerFile = [] {};
    eventManager.emplace(events);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_tracker";
    // Replaces the content's own rewards with a single one worth 7 for "Scored". That is where the
    // 7 in the points table comes from; its strength of 2.5 alone would give 2.
    record["CustomParameters"]["actionRewards"] = Json::array(
        {Json{{"Action", 4}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 7}, {"PrefabName", "Scored"}}})}}});
    const auto event =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    eventManager->Manager().SetCurrentEventForTests(event);
    tracker->SetClock([this] { return now; });
    // Hands out raw pointers while the board keeps ownership, so the objects are good only until
    // the board next changes.
    tracker->SetObjectSource([this] {
      std::vector<Tracker::TalliedObject> objects;
      for (const auto& [definition, dead] : board) objects.push_back({definition.get(), dead});
      return objects;
    });
  }
  void TearDown() override {
    // The probe is a local of the test body, so the helper's pointer to it has to be dropped
    // before another test sends an event.
    QVAnalyticsHelper::SetGameProbe(nullptr);
    AnalyticsRecorder::Clear();
  }
  // Moves the clock before the update, because the tracker decides by the time it reads during
  // that call.
  void At(std::int64_t seconds) {
    now = seconds;
    Tracker::TryUpdate();
  }
  // Goes through the global action event, so the tracker hears it only while it is listening.
  static void Act(GameActionTypeID action) { GameActionHandler::OnAction.Invoke(action, nullptr, 1); }

  // The tracker's callbacks read the clock and the board through the fixture. Members are
  // destroyed in reverse order, so the tracker, declared last, goes before both.
  std::int64_t now = 1000;
  std::vector<std::pair<std::shared_ptr<MatchObjectDefinition>, bool>> board;
  std::optional<OwnEventManager> eventManager;
  // The test's own tracker: off, sum 0, its own clock and board; it stops listening when it goes.
  testing_support::OwnSlot<Tracker> tracker;
};

TEST_F(GrindingTracker, AnObjectCountsItsActivatePointsElseItsStrengthRoundedHalfToEven) {
  struct Case {
    const char* name;
    std::shared_ptr<MatchObjectDefinition> definition;
    bool onDeadCell;
    std::int32_t points;
  };
  // Two halves are needed to pin the rounding: half up would turn 2.5 into 3, and truncating would
  // turn 3.5 into 3.
  const Case cases[] = {
      {"2.5 rounds down to even", Token("Half_2", 2.5f), false, 2},
      {"3.5 rounds up to even", Token("Half_3", 3.5f), false, 4},
      {"4.4 rounds to nearest", Token("Near_4", 4.4f), false, 4},
      {"its Activate points win", Token("Scored", 2.5f), false, 7},
      {"on a dead cell", Token("Dead", 5.0f), true, 0},
      {"without strength", Token("Weak", 0.0f), false, 0},
      {"not event currency", Token("Plain", 5.0f, false), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tracker::PointsOf(*c.definition, c.onDeadCell), c.points);
  }
}

TEST_F(GrindingTracker, AMergeAfterATallyWaitsForTheIntervalAndOtherActionsChangeNothing) {
  // Counts 2 for A, 4 for B and nothing for C on its dead cell, which makes 6.
  board = {{Token("A", 2.5f), false}, {Token("B", 3.5f), false}, {Token("C", 9.0f), true}};
  Tracker::StartTracking();
  At(1000);
  EXPECT_EQ(Tracker::EventPointsSum(), 6) << "the first update tallies at once";
  board.push_back({Token("D", 1.0f), false});
  now = 1003;
  Act(GameActionTypeID::Match3);
  EXPECT_TRUE(Tracker::MapChanged());
  At(1003);
  At(1009);
  EXPECT_EQ(Tracker::EventPointsSum(), 6) << "ten seconds after the last tally, not at once";
  // Exactly ten seconds after the tally at 1000, so the bound is inclusive; D adds its 1 to the 6.
  At(1010);
  EXPECT_EQ(Tracker::EventPointsSum(), 7);
  // Tapping the currency is not listed: the sum waits for the next listed action.
  board.pop_back();
  Act(GameActionTypeID::Activate);
  // Twenty seconds after the last tally, so only the lack of a listed action can hold the sum at
  // 7.
  At(1030);
  EXPECT_EQ(Tracker::EventPointsSum(), 7);
  Act(GameActionTypeID::HarvestFrom);
  // The update at 1030 did not tally and so must not restart the interval; otherwise this one, a
  // second later, would be held back.
  At(1031);
  EXPECT_EQ(Tracker::EventPointsSum(), 6);
  // Off: the listener is gone, the sum stays as it was.
  Tracker::EndTracking();
  // With an empty board any further tally would give 0, so a sum that stays at 6 shows that none
  // ran.
  board.clear();
  Act(GameActionTypeID::Match);
  EXPECT_FALSE(Tracker::MapChanged());
  At(1100);
  EXPECT_EQ(Tracker::EventPointsSum(), 6);
  // Started again by the next level load: listening once, tallying at once.
  const int others = GameActionHandler::OnAction.GetListenerCount();
  Tracker::StartTracking();
  Tracker::StartTracking();
  EXPECT_EQ(GameActionHandler::OnAction.GetListenerCount(), others + 1);
  // No action came before this update: starting is enough to cause a tally, and the empty board
  // gives 0.
  At(1101);
  EXPECT_EQ(Tracker::EventPointsSum(), 0);
}

TEST_F(GrindingTracker, AnalyticsEventsCarryThePointsLeftOnlyWhileTracking) {
  board = {{Token("A", 4.0f), false}};
  AnalyticsRecorder::Clear();
  TrackerProbe probe;
  QVAnalyticsHelper::SetGameProbe(&probe);
  Tracker::StartTracking();
  At(1000);
  QVAnalyticsHelper::SendRewardClaimEvent("[]", "tracked");
  Tracker::EndTracking();
  QVAnalyticsHelper::SendRewardClaimEvent("[]", "untracked");
  const auto sent = AnalyticsRecorder::Events();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].data.at("event_level_points_left"), "4");
  // The key is left out altogether, not sent as zero or as the old sum.
  EXPECT_FALSE(sent[1].data.contains("event_level_points_left"));
}

}  // namespace
}  // namespace ashvale::liveevents_test
