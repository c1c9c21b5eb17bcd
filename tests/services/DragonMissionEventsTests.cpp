// The dragon missions' own analytics events as the helper builds them: the mission funnel's 23
// fields (its mastery counts as decimal numbers), the mastery statistics, the mission reward and
// the world funnel.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/AnalyticsRecorder.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Fields = std::map<std::string, std::string>;

// Sends one event of each kind and then reads them back by position, so the send order below has
// to match the indexes used in the checks. Fields is a sorted map: the comparison ignores the
// order in which the helper wrote its keys, but an extra, missing or renamed key still fails.
TEST(DragonMissionEvents, TheFunnelStatisticsAndRewardCarryTheirFields) {
  // The recorder is reached through static calls, so events left by an earlier test would shift
  // every index.
  AnalyticsRecorder::Clear();
  // stone2, stone3, the start price and the free and paid loot are left at their defaults, to show
  // that such fields are still sent, as empty text or "0", and not dropped.
  QVAnalyticsHelper::DMMissionFunnel funnel;
  funnel.step = "skip";
  funnel.missionId = "M";
  funnel.missionInstance = "p_1";
  funnel.missionName = "Mission M";
  funnel.worldId = "W1";
  funnel.difficulty = "Easy";
  funnel.duration = 3600;
  funnel.energyCost = 1;
  funnel.charge = 130;
  funnel.chargeRequired = 10;
  funnel.chargeStatus = "supercharge";
  funnel.totalBadges = 3;
  funnel.dragonsJson = R"({"dragon1":"1:Any"})";
  funnel.stone1 = "Boost_A";
  funnel.masteryRequired = 4;
  funnel.masteryReached = 2;
  funnel.skipPrice = 10;
  funnel.remainingLoot = 5;
  QVAnalyticsHelper::SendDMMissionFunnelEvent(funnel);
  // The mastery text is passed ready-made and is expected back unchanged as island_mastery.
  QVAnalyticsHelper::SendDMMasteryStats(3, "{M:2/4}");
  QVAnalyticsHelper::SendDMMissionReward("M", "p_1", "mastery_reward", "Prize", 2);
  QVAnalyticsHelper::SendDMWorldFunnelEvent("progress", "W1", 3, 4);

  const auto events = AnalyticsRecorder::Events();
  // An assertion and not an expectation: with fewer than four events the indexing below would run
  // past the end.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "dm_mission_funnel");
  // Numbers arrive as decimal text, for example duration 3600 as "3600", and worldId is reported
  // under the key island.
  EXPECT_EQ(events[0].data, (Fields{{"step", "skip"},
                                    {"mission_id", "M"},
                                    {"mission_instance", "p_1"},
                                    {"display_name", "Mission M"},
                                    {"island", "W1"},
                                    {"difficulty", "Easy"},
                                    {"duration", "3600"},
                                    {"energy_cost", "1"},
                                    {"charge", "130"},
                                    {"charge_required", "10"},
                                    {"charge_status", "supercharge"},
                                    {"total_badges", "3"},
                                    {"dragons", R"({"dragon1":"1:Any"})"},
                                    {"stone_1", "Boost_A"},
                                    {"stone_2", ""},
                                    {"stone_3", ""},
                                    {"mastery_required", "4"},
                                    {"mastery_reached", "2"},
                                    {"start_price", "0"},
                                    {"skip_price", "10"},
                                    {"free_loot", "0"},
                                    {"paid_loot", "0"},
                                    {"remaining_loot", "5"}}));
  EXPECT_EQ(events[1].name, "dm_mastery_stats");
  EXPECT_EQ(events[1].data, (Fields{{"total_mastery", "3"}, {"island_mastery", "{M:2/4}"}}));
  EXPECT_EQ(events[2].name, "dm_mission_reward");
  EXPECT_EQ(events[2].data, (Fields{{"mission_id", "M"},
                                    {"mission_instance", "p_1"},
                                    {"type", "mastery_reward"},
                                    {"item_id", "Prize"},
                                    {"quantity", "2"}}));
  // Here the same world id travels as location_id, not as island as in the mission funnel.
  EXPECT_EQ(events[3].data,
            (Fields{{"step", "progress"}, {"location_id", "W1"}, {"required", "3"}, {"progress", "4"}}));
  // Leaves the recorder empty for whichever test runs next.
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale
