// The meta-feature events as the helper builds them: each builder's own keys in their order, the
// common fields after them, and the keys some builders write after the common fields.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "services/QVAnalyticsHelper.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"

namespace ashvale {
namespace {

using Entries = std::vector<AnalyticsEventData::Entry>;

// Supplies the one game value a row depends on: the score of 250 that the cloud isle row expects
// as camp_score.
class CampProbe final : public AnalyticsProbeDouble {
 public:
  std::int32_t CampScore() const override { return 250; }
};

// The names contain spaces on purpose: "Life Orb" is expected as item "LifeOrb" and "Chain/Life
// Orbs" as item_fid "Chain/LifeOrbs". The prefab name "LifeOrb_3" goes out unchanged as item_id.
AnalyticsItemDefinition Reward() {
  AnalyticsItemDefinition item;
  item.englishName = "Life Orb";
  item.itemLevel = 3;
  item.chainKey = "Chain/Life Orbs";
  item.prefabName = "LifeOrb_3";
  item.chainPosition = 2;
  return item;
}

// Fills in a complete milestone day. Fields left alone keep their defaults, which is where the
// zeros of days_missed and overall_days_notcollected come from; currentTotalStreak 9 appears as
// overall_calendar_day.
QVAnalyticsHelper::DailyLoginStreakFunnel MilestoneDay() {
  QVAnalyticsHelper::DailyLoginStreakFunnel f;
  f.step = "claim_reward";
  f.isStreakActive = true;
  f.secondsToNextCollect = 3600;
  f.milestoneId = "M1";
  f.groupId = "G1";
  f.rewardDefinition = Reward();
  f.rewardAmount = 2;
  // Turns the reported reward_type into "milestone".
  f.isMilestoneReward = true;
  f.streakDay = 7;
  f.claimed = true;
  f.globalMaxStreak = 7;
  f.currentTotalStreak = 9;
  return f;
}

// One row of the table. The common fields are not listed in a row; the test finds them between own
// and afterCommon.
struct Case {
  const char* what;
  std::function<void()> send;
  std::string event;    // empty: nothing is sent
  Entries own;          // the builder's keys, in order, before the common fields
  Entries afterCommon;  // written after the common fields
};

TEST(FeatureFunnelEvents, EachBuilderWritesItsKeysInOrderAroundTheCommonFields) {
  TreasureTowerFunnelValues tower;
  tower.step = TreasureTowerFunnelEventSteps::click;
  tower.type = TreasureTowerFunnelEventTypes::floor;
  tower.source = TreasureTowerFunnelEventSource::beacon;
  tower.playStatus = TreasureTowerFunnelEventPlayStatus::free;
  tower.floorId = "F3";
  // Invalid has no text of its own, so floor_type is expected as a key with an empty value and not
  // left out.
  tower.floorType = TreasureTowerFunnelFloorType::Invalid;
  tower.zomblinsContinueType = TreasureTowerFunnelEventZomblinsContinueType::gems;
  tower.currencyType = CurrencyID::Premium;
  tower.currencyAmount = 40;
  // The text differs from the enumerator's name: fiveTokens goes out as "5tokens", just as
  // CurrencyID::Premium goes out as "gems".
  tower.visibleStatus = TreasureTowerFunnelEventVisibleStatus::fiveTokens;
  QVAnalyticsHelper::DragonShrineFunnel shrine;
  shrine.type = "open";
  shrine.shrineLevel = 2;
  shrine.timer = "30";
  shrine.purchasedRewardList = "a,b";

  // The rows for the tower and the shrine capture their values by copy when this list is built, so
  // both must be filled in completely above. The shrine's level is never set, and its row
  // therefore expects the key with no value.
  const std::vector<Case> cases = {
      {"an upgrade without a reward has no reward key",
       [] { QVAnalyticsHelper::SendBeaconFunnelEvent("camp_event", "upgrade", 2, "", ""); },
       "beacon_funnel",
       {{"beacon", "camp_event"}, {"level", "2"}, {"step", "upgrade"}},
       {}},
      {"a click never reports a reward; a type only when given",
       [] { QVAnalyticsHelper::SendBeaconFunnelEvent("camp_event", "click", 2, "Chest_1", "hud"); },
       "beacon_funnel",
       {{"beacon", "camp_event"}, {"level", "2"}, {"step", "click"}, {"type", "hud"}},
       {}},
      {"an upgrade with a reward reports it",
       [] { QVAnalyticsHelper::SendBeaconFunnelEvent("live_event", "upgrade", 3, "Chest_1", ""); },
       "beacon_funnel",
       {{"beacon", "live_event"}, {"level", "3"}, {"step", "upgrade"}, {"reward", "Chest_1"}},
       {}},
      {"a milestone day: its reward type, quantity and item fields at instance -1",
       [] { QVAnalyticsHelper::SendDailyLoginStreakFunnelEvent(MilestoneDay()); },
       "daily_login_funnel",
       {{"step", "claim_reward"}, {"is_streak_active", "True"}, {"timer", "3600"}, {"days_missed", "0"},
        {"streak_day", "7"}, {"milestone_id", "M1"}, {"reward_set_id", "G1"}, {"reward_type", "milestone"},
        {"claimed", "True"}, {"max_streak", "7"}, {"overall_days_notcollected", "0"},
        {"overall_calendar_day", "9"}, {"quantity", "2"}, {"item", "LifeOrb"}, {"item_level", "3"},
        {"item_fid", "Chain/LifeOrbs"}, {"item_iid", "-1"}, {"item_id", "LifeOrb_3"}, {"item_co", "2"}},
       {}},
      {"a day without a reward definition sends nothing",
       [] {
         // Works on a fresh copy, so removing the reward here leaves the milestone row untouched.
         // The refusal shows twice: in the false result and in the empty event name of the row.
         auto day = MilestoneDay();
         day.rewardDefinition.reset();
         EXPECT_FALSE(QVAnalyticsHelper::SendDailyLoginStreakFunnelEvent(day));
       },
       "", {}, {}},
      {"the missions introduction with an empty step sends nothing",
       [] { QVAnalyticsHelper::SendDMFtue("", "start"); }, "", {}, {}},
      {"a dragon slot reports its dragon power after the common fields",
       [] { QVAnalyticsHelper::SendDMDragonFunnel("free", "M", "p_1", "Fire_2", "Fire", 2, 0, 14, true, 10, false, 1); },
       "dm_dragon_funnel",
       {{"type", "free"}, {"mission_id", "M"}, {"mission_instance", "p_1"}, {"item_id", "Fire_2"},
        {"item_fid", "Fire"}, {"level", "2"}, {"cost", "0"}, {"autofill", "True"}, {"total_required_dp", "10"},
        {"sleeping", "False"}, {"position", "1"}},
       {{"d_power_contr", "14"}}},
      {"the last lock reads 1, with the camp's score",
       [] {
         // The arguments are spread out over the keys: 90 is the timer, 25 the amount, and the
         // flag for the last lock becomes "1" where other builders write "True".
         QVAnalyticsHelper::SendCloudIsleFunnelEvent("unlock", "Tree_3", "Tree_3", {{"Gem_1", 2}}, "lock_5", "B1", 90,
                                                     25, true, "p_1_5");
       },
       "cloud_isle_funnel",
       {{"type", "unlock"}, {"target_item_id", "Tree_3"}, {"matched_item_id", "Tree_3"}, {"rewards", R"({"Gem_1":2})"},
        {"lock_name", "lock_5"}, {"bucket_name", "B1"}, {"timer", "90"}, {"camp_score", "250"}, {"last_lock", "1"},
        {"instance_id", "p_1_5"}, {"amount", "25"}},
       {}},
      {"the shrine outside a level has its level key without a value",
       [shrine] { QVAnalyticsHelper::SendDragonShrineFunnelEvent(shrine); },
       "dragon_shrine_funnel",
       {{"type", "open"}, {"shrine_level", "2"}, {"level", std::nullopt}, {"loop_index", "0"},
        {"wishes_collected", "0"}, {"total_wishes", "0"}, {"timer", "30"}, {"current_reward_list", ""},
        {"reached_reward_tier", "0"}, {"purchased_rewards", "a,b"}},
       {}},
      {"a merged chest bought in the shop reads merge; loot a, a, b is grouped by first occurrence",
       [] {
         // Grouping keeps the order of first occurrence: a, a, b becomes a with quantity 2, then b
         // with quantity 1. The vector lives in the lambda because the builder takes a pointer to
         // it.
         const std::vector<std::string> loot{"a", "a", "b"};
         // The final true marks the chest as merged, and that wins over "Shop" when the source is
         // chosen.
         QVAnalyticsHelper::SendArcadiaChestEvent("open", "ArcaneChest_2", 4, AnalyticsItemSource{"Shop", {}, true}, &loot);
       },
       "arcadia_chest",
       {{"type", "open"}, {"level_id", "4"}, {"chest_id", "ArcaneChest_2"}, {"source", "merge"},
        {"rewards", R"([{"rewardId":"a","quantity":2},{"rewardId":"b","quantity":1}])"}},
       {}},
      {"a chest of the second shop's basket reads arcadia_shop; no loot, no rewards key",
       [] {
         // Neither merged nor from "Shop": here the detail "shopv2_basket" decides the source. The
         // null loot pointer drops the rewards key altogether, unlike an empty value.
         QVAnalyticsHelper::SendArcadiaChestEvent("claim", "ArcaneChest_1", 1,
                                                  AnalyticsItemSource{"Custom", "shopv2_basket", false}, nullptr);
       },
       "arcadia_chest",
       {{"type", "claim"}, {"level_id", "1"}, {"chest_id", "ArcaneChest_1"}, {"source", "arcadia_shop"}},
       {}},
      {"arcane power earned and a level reached",
       [] { QVAnalyticsHelper::SendArcadiaProgressEvent(3, 120, 15, 200); },
       "arcadia_level_progress",
       {{"level_id", "3"}, {"current_xp", "120"}, {"amount", "15"}, {"goal", "200"}},
       {}},
      {"the tower's enumerations as their texts",
       [tower] { QVAnalyticsHelper::TreasureTowerFunnelEvent(tower); },
       "treasure_tower_funnel",
       {{"step", "click"}, {"type", "floor"}, {"source", "beacon"}, {"play_status", "free"}, {"floor_id", "F3"},
        {"floor_type", ""}, {"zomblins_continue_type", "gems"}, {"rewards", ""}, {"remaining_rewards", ""},
        {"instance_id", ""}, {"jar_number_clicked", "0"}, {"theme", ""}, {"currency_type", "gems"},
        {"currency_amount", "40"}, {"bucket_name", ""}, {"visible_status", "5tokens"}, {"reward_won", ""},
        {"reward_amount_won", "0"}, {"cumulative_gem_spent", "0"}},
       {}},
      {"a book lists the positive counts of each breed as position:count",
       [] { QVAnalyticsHelper::SendDragonBookEvent({{"Fire", {0, 2, 0, 1}}, {"Plant", {0, 0, 0}}, {"Sky", {-1, 3}}}); },
       "dragon_book",
       {{"Fire", "1:2,3:1"}, {"Sky", "1:3"}},
       {}},
      {"a book without a positive count carries only the common fields",
       [] { QVAnalyticsHelper::SendDragonBookEvent({{"Fire", {0, 0}}, {"Plant", {}}}); }, "dragon_book", {}, {}},
  };

  CampProbe probe;
  // Must come before the first row, since the builders ask the probe while they put an event
  // together.
  QVAnalyticsHelper::SetGameProbe(&probe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from an empty recorder, so the count below concerns its own call alone.
    AnalyticsRecorder::Clear();
    c.send();
    const auto events = AnalyticsRecorder::Events();
    // Error events are left out before counting. A builder that refuses its input may report that
    // as an error, and a row with an empty event name still has to count as nothing sent.
    std::vector<AnalyticsEvent> sent;
    for (const auto& event : events)
      if (event.name != QVAnalyticsHelper::kErrorEventName) sent.push_back(event);
    if (c.event.empty()) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, c.event);
    const Entries& entries = sent[0].data.Entries();
    // Strictly greater, so at least one common field is present. It also keeps the index and both
    // ranges below inside the list: with 11 own keys and 1 later key there must be 13 entries or
    // more.
    ASSERT_GT(entries.size(), c.own.size() + c.afterCommon.size());
    EXPECT_EQ(Entries(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(c.own.size())), c.own);
    // d_power is the first common field, so finding it right after the own keys proves that no
    // extra key slipped in between. For the book without positive counts that position is 0.
    EXPECT_EQ(entries[c.own.size()].first, "d_power") << "the common fields follow the builder's keys";
    // Counts back from the end, so the number of common fields need not be known here.
    EXPECT_EQ(Entries(entries.end() - static_cast<std::ptrdiff_t>(c.afterCommon.size()), entries.end()), c.afterCommon);
  }
  // The helper holds a pointer to the local probe, which has to be taken back before the probe
  // goes out of scope.
  QVAnalyticsHelper::SetGameProbe(nullptr);
  AnalyticsRecorder::Clear();
}

TEST(FeatureFunnelEvents, ValuesOutsideTheTowersEnumerationsGiveTheEmptyText) {
  // 15 and 9 are cast from plain numbers to stand for values without an enumerator. They must give
  // the empty text, the same answer as the named value none.
  EXPECT_EQ(TreasureTowerFunnelText(static_cast<TreasureTowerFunnelEventSteps>(15)), "");
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelEventTypes::none), "");
  EXPECT_EQ(TreasureTowerFunnelText(static_cast<TreasureTowerFunnelEventVisibleStatus>(9)), "");
  // A second text that cannot be derived from the enumerator's name: Jackpot reads
  // "treasure_room".
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelFloorType::Jackpot), "treasure_room");
  EXPECT_EQ(TreasureTowerFunnelCurrencyText(CurrencyID::TreasureTower_Token), "tokens");
  EXPECT_EQ(TreasureTowerFunnelCurrencyText(CurrencyID::Emblems), "");
}

}  // namespace
}  // namespace ashvale
