// The dragon house's, the bunny mayhem's, the shops' and the live events' analytics events as the
// helper builds them: one table of the cases that are easy to get wrong, each an event name and the
// entries it must carry in that order (and the keys it must not carry).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Stands for an entry whose key is present but has no value. EventsOf writes it in place of the
// missing value, so rows can compare plain strings.
const std::string kNull = "<null>";
// Any value: the entry only has to be present.
const std::string kAny = "<any>";
using Ordered = std::vector<std::pair<std::string, std::string>>;

// One row of the table. The keys need not be the whole event: they must appear in this order, but
// other entries may lie between them. A row with no keys checks only the count, and a row with no
// count accepts any number of events of the name, provided there is one when keys are given.
struct EventCase {
  const char* what;
  std::function<void()> send;
  std::string event;
  Ordered keys;                          // in this order (one event after the other when several)
  std::vector<std::string> absent = {};  // in no event of the name
  std::optional<std::size_t> count = {}; // events of the name, when it matters
};

// A live event with a den score, a wishing well whose goal ends in 30.5 minutes, a board and
// beacon levels for two types.
class InALiveEvent : public AnalyticsProbeDouble {
 public:
  // Gives two types different levels and the others 0, so a builder that mixes up the types is
  // noticed.
  std::int32_t BeaconLevel(FeatureBeaconType type) const override {
    return type == FeatureBeaconType::GrindingEvent ? 3 : type == FeatureBeaconType::DragonHouse ? 2 : 0;
  }
  std::optional<std::int64_t> DenEventScore() const override { return denScore; }
  // Two layers of optional: an empty outer one means the event has no wishing well at all, and
  // then the goal_id key is missing from the score event.
  std::optional<std::optional<std::string>> WishingWellGoalId() const override { return goalId; }
  std::optional<WishingWellGoal> ActiveWishingWellGoal() const override { return goal; }
  // Healed land 40 and dead land 7, expected as healed_land and dead_land wherever a row reports
  // the board.
  std::optional<LandHealth> BoardLandHealth() const override { return LandHealth{40, 7}; }

  // These values are public members and not constants in the overrides, so that the derived probe
  // can empty them.
  std::optional<std::int64_t> denScore = 1234;
  // The inner optional is spelled out so that both layers are filled.
  std::optional<std::optional<std::string>> goalId = std::optional<std::string>("goal_7");
  // 30.5 minutes is 1830 seconds; the funnel row expects this as exp_time 31, the 30 whole minutes
  // plus one.
  std::optional<WishingWellGoal> goal = WishingWellGoal{"goal_7", "Match3", 30.5 * 60.0};
};

// No den, an event without a wishing well, no board.
class Quiet : public InALiveEvent {
 public:
  // Empties the inherited values and leaves BeaconLevel alone, which is why the quiet reward row
  // still expects beacon_GrindingEvent as 3.
  Quiet() {
    denScore.reset();
    goalId.reset();
    goal.reset();
  }
  std::optional<LandHealth> BoardLandHealth() const override { return std::nullopt; }
};

// The display name holds a space, which the item field drops: "Dragon Egg" is expected as
// "DragonEgg". The chain position 2 appears as item_co.
AnalyticsItemDefinition Egg() {
  AnalyticsItemDefinition item;
  item.englishName = "Dragon Egg";
  item.itemLevel = 3;
  item.chainKey = "Chain/Eggs";
  item.prefabName = "Egg_3";
  item.chainPosition = 2;
  return item;
}

// The batch size 10 differs from both the 4 bunnies left and the 6 collected. The start step can
// therefore be told apart: it must report 10 left and 0 collected, while the other bunny steps
// report 4 and 6.
MayhemFunnelValues Mayhem() {
  MayhemFunnelValues values;
  values.secondsElapsed = 90;
  values.secondsLeft = 510;
  values.bunniesLeft = 4;
  values.bunniesCollected = 6;
  values.spawnAmount = 10;
  values.stampsCollected = 2;
  return values;
}

// The table is built at the first call and kept, so the reference stays valid. The lambdas capture
// nothing and create their arguments when they run, which keeps the pointers to a local item valid
// for the length of the call.
const std::vector<EventCase>& Cases() {
  using H = QVAnalyticsHelper;
  // Rows whose title stands in brackets continue the row before them. Where one call can send two
  // kinds of event, the pair repeats the call and looks at one event name each: a released bunny
  // gives one bunny event and no funnel event, a collected one gives one of each, and the item_id
  // and amount of the bunny event must not leak into the funnel event.
  static const std::vector<EventCase> cases = {
      {"Visible with a purchased slot lists the slots, numbers as numbers, and no purchase",
       [] { H::SendVavuShopEvent("Visible", std::vector<std::optional<H::VavuShopEntry>>{H::VavuShopEntry{"Egg_3", 25, 2}, std::nullopt}, H::VavuShopEntry{"Egg_3", 25, 2}); },
       "vavu_shop",
       {{"type", "Visible"}, {"shop_items_info", R"([{"ItemId":"Egg_3","Price":25,"Remaining":2},null])"}, {"d_power", kAny}},
       {"item_bought", "item_price"}},
      {"a purchase without slots sends the purchase and no slot list",
       [] { H::SendVavuShopEvent("Purchase", std::nullopt, H::VavuShopEntry{"Egg_3", 25, 1}); },
       "vavu_shop",
       {{"type", "Purchase"}, {"item_bought", "Egg_3"}, {"item_price", "25"}},
       {"shop_items_info"}},
      {"FreeReward in the house's shop sends the purchase with its currency",
       [] {
         // Price and remaining count are both 0 here, and they have to be sent as numbers in the
         // list and as "0" in item_price, not treated as missing.
         H::SendDragonHouseShopEvent("dh_shop", "FreeReward", std::vector<std::optional<H::DragonHouseShopItem>>{H::DragonHouseShopItem{"Sofa", 0, 0, "dust"}},
                                     H::DragonHouseShopItem{"Sofa", 0, 0, "dust"});
       },
       "dh_shop",
       {{"type", "FreeReward"},
        {"shop_items_info", R"([{"ItemId":"Sofa","Price":0,"Remaining":0,"Currency":"dust"}])"},
        {"item_bought", "Sofa"},
        {"item_price", "0"},
        {"currency", "dust"}}},
      {"a mood gain with an item list sends the list and not the merged items",
       [] { H::SendMoodPointsGain("purchase_gacha", std::vector<std::string>{"Lamp", "Rug"}, "Lamp: 3"); },
       "dh_mood_point_gain",
       {{"source", "purchase_gacha"}, {"item_list", R"(["Lamp","Rug"])"}},
       {"items_merged"}},
      {"a merge's mood gain has only the merged items",
       [] { H::SendMoodPointsGain("merge", std::nullopt, "Lamp: 3"); },
       "dh_mood_point_gain",
       {{"source", "merge"}, {"items_merged", "Lamp: 3"}},
       {"item_list"}},
      {"mayhem start reports the configured batch and nothing collected",
       [] { H::SendMayhemFunnelEvent(MayhemFunnelStep::start, "", Mayhem()); },
       "bunny_mayhem_funnel",
       {{"time_lapsed", "90"}, {"time_left", "510"}, {"bunnies_left", "10"}, {"bunnies_collected", "0"},
        {"stamps_collected", "2"}, {"d_power", kAny}, {"step", "start"}}},
      {"a released bunny is one bunny event and no funnel event",
       [] { H::SendMayhemFunnelEvent(MayhemFunnelStep::release_bunny, "Bunny_1", Mayhem()); },
       "bunny_mayhem_bunny",
       {{"bunnies_left", "4"}, {"bunnies_collected", "6"}, {"d_power", kAny}, {"step", "release"},
        {"item_id", "Bunny_1"}, {"amount", "-1"}},
       {},
       1},
      {"(the released bunny's funnel)", [] { H::SendMayhemFunnelEvent(MayhemFunnelStep::release_bunny, "Bunny_1", Mayhem()); },
       "bunny_mayhem_funnel", {}, {}, 0},
      {"a collected bunny is a bunny event, then a funnel event from the same map",
       [] { H::SendMayhemFunnelEvent(MayhemFunnelStep::collect_bunny, "Bunny_1", Mayhem()); },
       "bunny_mayhem_bunny",
       {{"step", "collect"}, {"item_id", "Bunny_1"}, {"amount", "0"}},
       {},
       1},
      {"(the collected bunny's funnel)",
       [] { H::SendMayhemFunnelEvent(MayhemFunnelStep::collect_bunny, "Bunny_1", Mayhem()); },
       "bunny_mayhem_funnel",
       {{"stamps_collected", "2"}, {"d_power", kAny}, {"step", "collect_bunny"}},
       {"item_id", "amount"},
       1},
      {"the first-time steps: success first is ignored, start once, then fail, then nothing; the camp "
       "dialogue keeps its own state",
       [] {
         // Follows the state of one step. Success before start is ignored, the first start is sent
         // and the second ignored, fail is sent and ends the step, so the later success and
         // undefined send nothing. That makes two events.
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::success);
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::start);
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::start);
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::fail);
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::success);
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, MayhemFtueType::undefined);
         // The third event: the camp dialogue has not started yet, whatever became of the house's
         // dialogue. A state shared between the steps would swallow it.
         H::TryRegisterMayhemFtueEvent(MayhemFtueStep::camp_dialogue, MayhemFtueType::start);
       },
       "bunny_mayhem_ftue",
       {{"step", "dh_dialogue"}, {"type", "start"}, {"step", "dh_dialogue"}, {"type", "fail"},
        {"step", "camp_dialogue"}, {"type", "start"}},
       {},
       3},
      {"a room state with an object outside every room lists it under zone 0, rooms in the order met",
       [] {
         // The room number comes first, then the objects, then the mood points. Both JSON texts
         // use the room number as key, so room 2 with 12 points gives "2":12. Whole coordinates
         // keep their decimal, as in -2.0.
         H::SendDHRoomStateEvent({H::RoomState{0, {H::RoomObjectData{1.5f, -2.0f, "Lamp"}}, 0},
                                  H::RoomState{2, {H::RoomObjectData{3.0f, 4.0f, "Sofa"}, H::RoomObjectData{5.0f, 4.0f, "Rug"}}, 12}});
       },
       "dh_room_state",
       {{"state_list",
         R"({"0":[{"x":1.5,"y":-2.0,"item_id":"Lamp"}],"2":[{"x":3.0,"y":4.0,"item_id":"Sofa"},{"x":5.0,"y":4.0,"item_id":"Rug"}]})"},
        {"room_mood_point", R"({"0":0,"2":12})"}}},
      {"the inventory event: step, item and room (none as null), the total and the inventory in its order",
       [] { H::SendDragonHouseInventoryEvent("open", std::nullopt, std::nullopt, 5, {{"Sofa", 3}, {"Lamp", 2}}); },
       "dh_inventory",
       {{"type", "open"}, {"item_id", kNull}, {"room_id", kNull}, {"total_number_of_items_stored", "5"},
        {"inventory_item_list", R"({"Sofa":3,"Lamp":2})"}}},
      {"the house's item list counts occupied cells as open minus empty",
       [] { H::SendDragonHouseItemList({{"Sofa", 2}}, {}, 30, 12, 25, 5); },
       "dh_item_list",
       {{"payload", R"({"Sofa":2})"}, {"bubble_list", "{}"}, {"open_tiles", "30"}, {"empty_tiles", "12"},
        {"occupied_tiles", "18"}, {"healed_tiles", "25"}, {"dead_tiles", "5"}}},
      {"the boutique lists costs by template, a later item of the same name overwriting",
       [] { H::SendBoutiqueEvent("shop_tab", {{"Statue", 40}, {"Fountain", 90}, {"Statue", 55}}); },
       "boutique",
       {{"type", "shop_tab"}, {"shop_content", R"({"Statue":55,"Fountain":90})"}}},
      {"a locked chest without a template name carries no item id",
       [] { H::SendLockedChestTapEvent({"Coin_1", "Gem_1"}, true, AnalyticsItemSource{"Merge", "Chest_1", true}, ""); },
       "tap_locked_chest",
       {{"prefab_ids", R"(["Coin_1","Gem_1"])"}, {"has_remaining_loot", "True"}, {"source_action", "Merge"},
        {"source_item_id", "Chest_1"}, {"source_item_merged", "True"}},
       {"item_id"}},
      {"a locked chest with a template name carries it",
       [] { H::SendLockedChestTapEvent({}, false, AnalyticsItemSource{"Shop", std::nullopt, false}, "Chest_Gem"); },
       "tap_locked_chest",
       {{"prefab_ids", "[]"}, {"has_remaining_loot", "False"}, {"source_item_id", kNull}, {"item_id", "Chest_Gem"}}},
      {"the feature state carries a fail reason only when given",
       [] {
         // Two events under one name. The row lists their keys one event after the other, so
         // feature_id and state appear twice and fail_reason can only match after the second
         // state.
         H::SendFeatureStateEvent("ev_1", "Success");
         H::SendFeatureStateEvent("ev_1", "BundleFailed", "bundle");
       },
       "feature_state",
       {{"feature_id", "ev_1"}, {"state", "Success"}, {"feature_id", "ev_1"}, {"state", "BundleFailed"},
        {"fail_reason", "bundle"}},
       {},
       2},
      {"the event funnel carries one beacon level per type, None included, after its own keys",
       [] { H::SendEventFunnelEvent("Spring", "visible"); },
       "event_funnel",
       {{"event_name", "Spring"}, {"step", "visible"}, {"beacon_GrindingEvent", "3"}, {"beacon_Season", "0"},
        {"beacon_CampEvent", "0"}, {"beacon_DragonHouse", "2"}, {"beacon_DragonMissions", "0"},
        {"beacon_CloudIsle", "0"}, {"beacon_Arcadia", "0"}, {"beacon_TreasureTower", "0"}, {"beacon_None", "0"},
        {"d_power", kAny}}},
      {"a wishing-well funnel with 30.5 minutes left reports 31, the den score and the land",
       [] { H::SendEventWishingWell("Spring", "start", 77, 65.9f); },
       "ww_funnel",
       {{"event_name", "Spring"}, {"type", "start"}, {"goal_id", "goal_7"}, {"goal_type", "Match3"},
        {"exp_time", "31"}, {"score", "77"}, {"duration", "65"}, {"den_score", "1234"}, {"healed_land", "40"},
        {"dead_land", "7"}, {"d_power", kAny}}},
      {"the event score carries the den score and the goal, then the common fields, then the item fields",
       [] {
         // The item is given without an instance id, and item_iid is expected as 0. The quiet
         // table holds the counterpart: a null item gives an empty item name and -1. The duration
         // 12.7 is cut to 12, not rounded to 13.
         const AnalyticsItemDefinition egg = Egg();
         H::SendEventScoreEvent("Spring", "Match3", &egg, 5, 105, 2, 12.7f);
       },
       "event_score",
       {{"event_name", "Spring"}, {"type", "Match3"}, {"amount", "5"}, {"score", "105"}, {"multi", "2"},
        {"duration", "12"}, {"den_score", "1234"}, {"goal_id", "goal_7"}, {"d_power", kAny}, {"item", "DragonEgg"},
        {"item_iid", "0"}, {"item_id", "Egg_3"}}},
      {"the event reward carries the land and the beacon levels before the common and item fields",
       [] {
         // The order is what counts here: land and beacon levels belong to the event itself and
         // come before d_power, the item fields after it. The duration 30.2 goes out as 30.
         const AnalyticsItemDefinition egg = Egg();
         H::SendEventRewardEvent("Spring", "2", &egg, 30.2f, "personal", 1);
       },
       "event_reward",
       {{"event_name", "Spring"}, {"tier_id", "2"}, {"type", "personal"}, {"duration", "30"}, {"amount", "1"},
        {"healed_land", "40"}, {"dead_land", "7"}, {"beacon_GrindingEvent", "3"}, {"beacon_None", "0"},
        {"d_power", kAny}, {"item_id", "Egg_3"}}},
      {"two doubled indices give object_1 and object_2 after the common fields",
       [] { H::SendEventOverDoubleEvent("spin", {4, 9}, 12, 1, "50"); },
       "event_double_popup",
       {{"step", "spin"}, {"spin_number", "1"}, {"amount", "50"}, {"total_objects", "12"}, {"d_power", kAny},
        {"object_1", "4"}, {"object_2", "9"}},
       {"object_3"}},
      {"the ended event's upsell sends its item fields after the common fields",
       [] {
         // The fraction and the amount are passed as texts and go out unchanged.
         const AnalyticsItemDefinition egg = Egg();
         H::SendEventOverPopupEvent("True", &egg, 0, "0.5", "30");
       },
       "event_over_popup",
       {{"taken", "True"}, {"fraction_of_tier_complete", "0.5"}, {"amount", "30"}, {"d_power", kAny},
        {"item_id", "Egg_3"}}},
      {"a leaderboard with no groups sends no group count",
       [] { H::SendEventLeaderboard("Spring", "end", 3, 0); },
       "event_leaderboard",
       {{"event_name", "Spring"}, {"type", "end"}, {"pvp_group_rank", "3"}},
       {"pvp_group_count", "rank", "group_count"}},
      {"a leaderboard with groups sends their count",
       [] { H::SendEventLeaderboard("Spring", "end", 3, 8); },
       "event_leaderboard",
       {{"pvp_group_rank", "3"}, {"pvp_group_count", "8"}}},
      {"the dupe funnel: step, cool-down and level, the common fields, the item fields, then the gems",
       [] {
         // The last argument, 30, is written as amount after the item fields, so it must be looked
         // for at the very end. The cool-down keeps its fraction, 12.5, unlike the durations of
         // the event rows.
         const AnalyticsItemDefinition egg = Egg();
         H::SendProgressionDupeEvent("visible", &egg, 0, 12.5, "Level_Home", 30);
       },
       "progression_dupe_funnel",
       {{"step", "visible"}, {"cooldown", "12.5"}, {"level", "Level_Home"}, {"d_power", kAny}, {"item_id", "Egg_3"},
        {"item_co", "2"}, {"amount", "30"}}},
      {"the timed bundle's chest id goes out in lower case",
       [] { H::SendTimedBundleEvent("timed_bundle", "visible", "Chest_GOLD", 12.5); },
       "offers",
       {{"offer_type", "timed_bundle"}, {"step", "visible"}, {"chest_id", "chest_gold"}}},
      {"the quests carry no common fields",
       [] { H::SendDailyQuestEvent("dq_4", "completed"); },
       "daily_quest",
       {{"quest_id", "dq_4"}, {"step", "completed"}},
       {"d_power"}},
      {"(a level's quest)",
       [] { H::SendQuestEvent("Level_Home", "q_2", "rewarded_skip"); },
       "quest",
       {{"level", "Level_Home"}, {"quest_id", "q_2"}, {"step", "rewarded_skip"}},
       {"d_power"}},
      {"(an event's quest)",
       [] { H::SendEventQuestEvent("spring", "eq_1"); },
       "event_quest",
       {{"event_name", "spring"}, {"quest_id", "eq_1"}},
       {"d_power"}},
      {"the season's egg pick puts the item fields before the common fields, instance id 0",
       [] {
         // The reverse of the other item events: the item fields stand before d_power here. Since
         // the entries are compared in order, moving them behind the common fields would fail this
         // row.
         const AnalyticsItemDefinition egg = Egg();
         H::SendSeasonDecisionEggEvent(&egg);
       },
       "season_egg_pick",
       {{"item", kAny}, {"item_iid", "0"}, {"item_id", "Egg_3"}, {"d_power", kAny}}},
      {"(the shrine's egg pick)",
       [] {
         // Follows the season's egg pick, with the item fields first and instance id 0.
         const AnalyticsItemDefinition egg = Egg();
         H::SendDragonShrineDecisionEggEvent(&egg);
       },
       "dragon_shrine_egg_pick",
       {{"item_iid", "0"}, {"item_id", "Egg_3"}, {"d_power", kAny}}},
      {"a season's end with nothing known sends only the common fields",
       [] { H::SendSeasonEndEvent("s1", false, std::nullopt, std::nullopt, std::nullopt); },
       "season_end",
       {{"d_power", kAny}},
       {"active_quest_progress", "last_completed_quest", "season", "quest"}},
      {"(a season's end with an active quest half done and quest 4 completed)",
       [] { H::SendSeasonEndEvent("s1", true, 5, 0.5f, 4); },
       "season_end",
       {{"active_quest_progress", "0.5"}, {"last_completed_quest", "4"}, {"d_power", kAny}},
       {"season", "gold_pass"}},
      {"a season quest's progress then the quest",
       [] { H::SendSeasonQuestProgressEvent("s1", 7, 1.0f); },
       "season_quest_progress",
       {{"progress", "1"}, {"quest", "7"}, {"d_power", kAny}},
       {"season"}},
      {"a season reward on the gold track",
       [] { H::SendSeasonQuestRewardClaimEvent("s1", true, 7, "gems_50", true, 50); },
       "season_rewards",
       {{"reward", "gems_50"}, {"reward_type", "gold"}, {"amount", "50"}, {"quest", "7"}, {"d_power", kAny}},
       {"season", "gold_pass"}},
      {"the season funnel's reason only when given",
       [] { H::SendSeasonFunnelEvent("click", std::nullopt); },
       "season_funnel",
       {{"step", "click"}, {"d_power", kAny}},
       {"fail_reason"}},
      {"a score-attack object: the level, the common fields, then the item fields",
       [] {
         // The one row with a real instance id: 77 has to arrive as item_iid, while 2 is the
         // level_index.
         const AnalyticsItemDefinition egg = Egg();
         H::SendScoreAttackObjects("Level_SA_1", 2, &egg, 77);
       },
       "score_attack_object",
       {{"level", "Level_SA_1"}, {"level_index", "2"}, {"d_power", kAny}, {"item_iid", "77"}, {"item_id", "Egg_3"}}},
  };
  return cases;
}

// A quiet game for the "None" and "only when" rows.
const std::vector<EventCase>& QuietCases() {
  using H = QVAnalyticsHelper;
  // Kept apart from the main table because these rows need the other probe. A missing goal is
  // reported differently by the two events: the funnel writes "None" and an exp_time of 0, the
  // score event leaves goal_id out.
  static const std::vector<EventCase> cases = {
      {"a wishing-well funnel without a goal reports None and 0, and no den score or land",
       [] { H::SendEventWishingWell("Spring", "expired", 0, 1.0f); },
       "ww_funnel",
       {{"goal_id", "None"}, {"goal_type", "None"}, {"exp_time", "0"}, {"score", "0"}, {"duration", "1"}},
       {"den_score", "healed_land", "dead_land"}},
      {"an event score without dens or a wishing well carries neither",
       [] { H::SendEventScoreEvent("Spring", "Match3", nullptr, 5, 105, 2, 1.0f); },
       "event_score",
       {{"duration", "1"}, {"d_power", kAny}, {"item", ""}, {"item_iid", "-1"}},
       {"den_score", "goal_id"}},
      {"an event reward without a board carries no land but every beacon level",
       [] { H::SendEventRewardEvent("Spring", "1", nullptr, 0.0f, "den", 1); },
       "event_reward",
       {{"amount", "1"}, {"beacon_GrindingEvent", "3"}, {"beacon_None", "0"}},
       {"healed_land", "dead_land"}},
  };
  return cases;
}

// Collects the entries of each event with the given name, in the order sent and with keys in the
// order written. Other events are skipped, which lets a row ignore what else its call sends.
std::vector<Ordered> EventsOf(const std::string& name) {
  std::vector<Ordered> events;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != name) continue;
    Ordered& entries = events.emplace_back();
    // A vector of pairs and not a map, since a map would lose the order that the rows check.
    for (const auto& [key, value] : event.data) entries.emplace_back(key, value.value_or(kNull));
  }
  return events;
}

// Runs one row: clear, send, collect, then compare. A failed ASSERT returns from this function
// only, so the remaining rows of the table still run.
void Check(const EventCase& c) {
  SCOPED_TRACE(c.what);
  AnalyticsRecorder::Clear();
  c.send();
  // The recorder holds only what this row sent, as it was cleared just before the call.
  const std::vector<Ordered> events = EventsOf(c.event);
  // Checked before the early return below, because the row that expects no funnel event has a
  // count of 0 and no keys.
  if (c.count) ASSERT_EQ(events.size(), *c.count) << c.event << " events";
  if (c.keys.empty()) return;
  // Gives a clear message for a missing event; without it the first key would be blamed.
  ASSERT_FALSE(events.empty()) << "no " << c.event << " event";
  // All events of the name are joined into one list, which is how a row can describe several
  // events in a single sequence.
  Ordered entries;
  for (const Ordered& event : events) entries.insert(entries.end(), event.begin(), event.end());
  // Position of the search, which only moves forward. For the keys step, type, step, type the
  // second step is looked for behind the first type, so two events sent in the wrong order do not
  // pass.
  std::size_t at = 0;
  // A key matches if its value is equal or if the row gives kAny; entries that do not match are
  // passed over. Reaching the end means the key is missing, has another value or came too early,
  // and the message names it.
  for (const auto& [key, value] : c.keys) {
    while (at < entries.size() && !(entries[at].first == key && (value == kAny || entries[at].second == value))) ++at;
    ASSERT_LT(at, entries.size()) << "missing or out of order: " << key << " = " << value;
    // Steps past the match, so one entry cannot satisfy two expected keys.
    ++at;
  }
  // Searches the joined entries of all events of the name, not only the part behind the last
  // match.
  for (const std::string& key : c.absent)
    for (const auto& entry : entries) EXPECT_NE(entry.first, key);
}

TEST(HouseAndLiveEventAnalytics, TheEdgeCasesCarryTheirKeysInOrder) {
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;  // the mayhem's first-time steps start undefined
  InALiveEvent probe;
  // The probe must be set before the rows run, since they send their events with the values it
  // returns.
  QVAnalyticsHelper::SetGameProbe(&probe);
  for (const EventCase& c : Cases()) Check(c);
  Quiet quiet;
  // Replaces the first probe for the second table. Both are locals that live to the end of the
  // test.
  QVAnalyticsHelper::SetGameProbe(&quiet);
  for (const EventCase& c : QuietCases()) Check(c);
  // Takes the pointer back before the probes are destroyed, so that no later test reaches them
  // through the helper.
  QVAnalyticsHelper::SetGameProbe(nullptr);
  AnalyticsRecorder::Clear();
}

// The division by 60 is cut towards zero before one is added. So 1830 seconds give 30 + 1 = 31,
// and 59.9 give 0 + 1 = 1.
TEST(HouseAndLiveEventAnalytics, ExpiryMinutesAreTheWholeMinutesLeftPlusOne) {
  // The negative rows fix the details. At -1 the cut gives 0 and the result 1, where rounding down
  // would give 0. At -60 it is -1 + 1 = 0. At -3600 it would be -59, so the result is held at 0.
  const std::pair<double, std::int64_t> rows[] = {{30.5 * 60, 31}, {59.9, 1}, {0.0, 1}, {-1.0, 1}, {-60.0, 0}, {-3600.0, 0}};
  for (const auto& [seconds, minutes] : rows) EXPECT_EQ(QVAnalyticsHelper::WishingWellExpiryMinutes(seconds), minutes) << seconds;
}

TEST(HouseAndLiveEventAnalytics, TheLevelZoneIsTheLevelAloneOffTheBoard) {
  // Without a zone the level stands alone, with no trailing underscore; with one the two are
  // joined by an underscore.
  EXPECT_EQ(QVAnalyticsHelper::DragonHomesLevelZone("Level_DragonHouse", std::nullopt), "Level_DragonHouse");
  EXPECT_EQ(QVAnalyticsHelper::DragonHomesLevelZone("Level_DragonHouse", std::string("room0")), "Level_DragonHouse_room0");
}

}  // namespace
}  // namespace ashvale
