// The level, merge and tutorial events as the helper builds them: one table of the cases that are
// easy to get wrong, each an event name and the keys it must carry in that order (and those it must
// not carry), then the failure of the harvest statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// A key and its value; kNull stands for a key present without a value.
const std::string kNull = "<null>";
using Ordered = std::vector<std::pair<std::string, std::string>>;

// One row of the table: send is run, the events called event are collected, and their entries are
// checked against keys, adjacent and absent. Events with another name are ignored.
struct EventCase {
  // The defaults let a row stop after its keys. A row that needs absent has to write adjacent
  // first, which is why some rows spell out a plain false.
  EventCase(const char* what_, std::function<void()> send_, std::string event_, Ordered keys_, bool adjacent_ = false,
            std::vector<std::string> absent_ = {})
      : what(what_), send(std::move(send_)), event(std::move(event_)), keys(std::move(keys_)), adjacent(adjacent_),
        absent(std::move(absent_)) {}
  const char* what;
  // Runs when the test reaches the row, not when the table is built, so the recorder is already
  // empty and the probe already set.
  std::function<void()> send;
  std::string event;
  Ordered keys;                     // must appear in this order
  bool adjacent;                    // ... and one right after the other
  std::vector<std::string> absent;  // must not appear
};

// With this probe an empty level argument has nothing to fall back on, so the bubble of source 22
// reports its level as "".
class OutsideALevel : public AnalyticsProbeDouble {
 public:
  Scene CurrentScene() const override { return {}; }
};

// The counterpart with a current level: here an empty level argument is expected to be replaced by
// "Level_Start_1".
class InALevel : public AnalyticsProbeDouble {
 public:
  Scene CurrentScene() const override {
    Scene scene;
    scene.levelId = "Level_Start_1";
    return scene;
  }
};

// The values show up again in the expected entries: "Gem Chest" is reported as "GemChest", without
// its space, and chain position 1 as item_co "1". A gem cost left at 0 is the chest without a tap
// behaviour, whose price is "0".
AnalyticsItemDefinition Item(std::string prefab, std::int32_t gemCost = 0) {
  AnalyticsItemDefinition item;
  item.englishName = "Gem Chest";
  item.itemLevel = 2;
  item.chainKey = "Chain/Chests";
  item.prefabName = std::move(prefab);
  item.chainPosition = 1;
  item.onTapGemCost = gemCost;
  return item;
}

// Levels won (2) and levels played (7) differ on purpose, so a row can tell which one is reported:
// a start must give level_index "2", an end gives "7".
StartLevelEventData Start(bool home, bool newGame) {
  StartLevelEventData d;
  d.i_isHomeLevel = home;
  d.i_newGame = newGame;
  d.i_level = "Level_Start_1";
  d.i_levelWon = 2;
  d.i_levelPlayed = 7;
  return d;
}

EndLevelEventData End(std::int32_t status, bool home = false) {
  EndLevelEventData d;
  d.i_levelEndState = status;
  d.i_level = home ? "Level_Home" : "Level_Start_1";
  d.i_levelPlayed = 7;
  d.i_isHomeLevel = home;
  d.i_isChallengeLevel = true;
  // Set for every end, at home or not. The row that expects no stamina keys away from home
  // therefore proves that the home flag decides, not a missing value.
  d.stamina = AnalyticsStamina{12, 5};
  return d;
}

// The table is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid.
const std::vector<EventCase>& Cases() {
  static const std::vector<EventCase> cases = {
      {"a home level that is new starts as camp",
       [] { QVAnalyticsHelper::SendStartLevelEvent(Start(true, true)); },
       "start",
       {{"type", "camp"}, {"level", "Level_Start_1"}, {"level_index", "2"}, {"game_index", "-1"}}},
      {"a level with a save starts mid game",
       [] { QVAnalyticsHelper::SendStartLevelEvent(Start(false, false)); },
       "start",
       {{"type", "midg"}, {"level_index", "2"}, {"secret", "False"}, {"challenge", "False"}}},
      {"a new level starts as a new game",
       [] { QVAnalyticsHelper::SendStartLevelEvent(Start(false, true)); },
       "start",
       {{"type", "newg"}},
       false,
       {"i_levelPlayed", "i_isDragonHouseLevel"}},
      {"the end reports the plays as level index",
       [] { QVAnalyticsHelper::SendEndLevelEvent(End(1)); },
       "endgame",
       {{"type", "success"}, {"level", "Level_Start_1"}, {"level_index", "7"}, {"game_index", "-1"}},
       true},
      {"an end away from home carries no stamina",
       [] { QVAnalyticsHelper::SendEndLevelEvent(End(3)); },
       "endgame",
       {{"type", "leave"}, {"dm_idle_duration", "0"}, {"challenge", "True"}},
       false,
       {"stamina_total", "stamina_left"}},
      {"a home end carries the stamina right before challenge",
       [] { QVAnalyticsHelper::SendEndLevelEvent(End(4, true)); },
       "endgame",
       {{"dm_idle_duration", "0"}, {"stamina_total", "12"}, {"stamina_left", "5"}, {"challenge", "True"}},
       true},
      {"end status names",
       [] {
         // Six events are read as one sequence, so the expected names follow the order of the
         // statuses: 2 lose, 5 restart, 6 event_over, 7 dragonhome, 9 arcadia, 10 treasure_tower.
         for (std::int32_t status : {2, 5, 6, 7, 9, 10}) QVAnalyticsHelper::SendEndLevelEvent(End(status));
       },
       "endgame",
       {{"type", "lose"}, {"type", "restart"}, {"type", "event_over"}, {"type", "dragonhome"},
        {"type", "arcadia"}, {"type", "treasure_tower"}}},
      {"the dragon-missions map and unknown statuses end as success",
       [] {
         // Status 1 is the plain success; 8, 0 and 11 must end up with the same name. Four equal
         // entries are expected because each match uses up one entry, so one event with another
         // type would leave the fourth search without a hit.
         for (std::int32_t status : {8, 1, 0, 11}) QVAnalyticsHelper::SendEndLevelEvent(End(status));
       },
       "endgame",
       {{"type", "success"}, {"type", "success"}, {"type", "success"}, {"type", "success"}}},
      {"bubble source 19 is reported by its member name, and an empty list is an empty object",
       [] { QVAnalyticsHelper::SendBubbleFunnelEvent("bubble_get", {}, 19, "Level_Home"); },
       "bubble",
       {{"type", "bubble_get"}, {"source", "FlyByShops"}, {"item_list", "{}"}, {"level", "Level_Home"}},
       true},
      {"bubble source 22 has its own name; items are counted in the order first seen",
       [] { QVAnalyticsHelper::SendBubbleFunnelEvent("bubble_tap", {"b", "a", "b"}, 22, ""); },
       "bubble",
       {{"source", "dragonmissions"}, {"item_list", R"({"b":2,"a":1})"}, {"level", ""}}},
      {"a chest without a definition has no price",
       [] { QVAnalyticsHelper::SendChestEvent("sell", "L", nullptr, AnalyticsItemSource{"Shop", std::nullopt, true}, 9); },
       "chest",
       {{"type", "sell"}, {"level", "L"}, {"source_action", "Shop"}, {"source_item_id", kNull},
        {"source_item_merged", "True"}, {"item", ""}, {"item_iid", "-1"}},
       false,
       {"price"}},
      {"a chest without a tap behaviour costs 0",
       [] {
         // The same instance id 9 is passed as in the row without a definition, but there item_iid
         // must be "-1" and price must be missing; here they are "9" and "0".
         const AnalyticsItemDefinition chest = Item("Chest_1");
         QVAnalyticsHelper::SendChestEvent("get", "L", &chest, AnalyticsItemSource{"Loot", "Nest_3", false}, 9);
       },
       "chest",
       {{"source_item_id", "Nest_3"}, {"item", "GemChest"}, {"item_iid", "9"}, {"item_id", "Chest_1"},
        {"item_co", "1"}, {"price", "0"}}},
      {"a chest's price is its tap behaviour's gem cost, written after the common fields",
       [] {
         // The order matters here: the price of 25 has to come after item_id, not among the common
         // fields.
         const AnalyticsItemDefinition chest = Item("Chest_2", 25);
         QVAnalyticsHelper::SendChestEvent("unlock", "L", &chest, AnalyticsItemSource{}, 4);
       },
       "chest",
       {{"d_power", "0"}, {"item_id", "Chest_2"}, {"price", "25"}}},
      {"fog group A unlocks zone A", [] { QVAnalyticsHelper::SendFogUnlockEvent("A"); }, "zone_unlock",
       {{"zone_id", "A"}}},
      {"the legacy merge has its count, the item fields and the stamina at home",
       [] {
         // The three numbers differ so that a swap would show: 5 must come out as count and 1 as
         // combo.
         QVAnalyticsHelper::SendMergeEvent_OLD("Level_Home", Item("Flower_1"), 77, 5, 1, AnalyticsStamina{3, 1});
       },
       "merge",
       {{"level", "Level_Home"}, {"count", "5"}, {"combo", "1"}, {"d_power", "0"}, {"item_id", "Flower_1"},
        {"item_co", "1"}, {"stamina_total", "3"}, {"stamina_left", "1"}}},
      {"the legacy use away from home has no stamina",
       [] { QVAnalyticsHelper::SendUseEvent_OLD("L", Item("Nest_1"), 7, std::nullopt); },
       "use",
       {{"level", "L"}, {"item_iid", "7"}, {"item_id", "Nest_1"}},
       false,
       {"stamina_total"}},
      {"a cloud dungeon outside a level and event has both keys without a value",
       [] { QVAnalyticsHelper::SendCloudDungeonUnlockEvent("B", nullptr, 3, std::nullopt, std::nullopt); },
       "cloud_unlock",
       {{"fog_id", "B"}, {"level", kNull}, {"event_name", kNull}, {"item_iid", "-1"}}},
      {"a challenge step says whether challenges are optional",
       [] { QVAnalyticsHelper::SendChallengeFunnelEvent("Level_Challenge_1", "stuck", 12.5f, true); },
       "challenge_funnel",
       {{"level", "Level_Challenge_1"}, {"step", "stuck"}, {"cooldown", "12.5"}, {"optional", "True"}},
       true},
      {"a reward offer carries its item fields after the common ones",
       [] {
         // The item's own gem cost is 0, so the expected price "30" can only come from the last
         // argument of the call.
         const AnalyticsItemDefinition reward = Item("Dragon_1");
         QVAnalyticsHelper::SendLevelRewardEvent("Level_Start_1", &reward, -1, false, "gems", 30);
       },
       "level_reward",
       {{"level", "Level_Start_1"}, {"taken", "False"}, {"currency", "gems"}, {"price", "30"}, {"d_power", "0"},
        {"item_id", "Dragon_1"}}},
      {"a wake has its duration, a sleep none",
       [] {
         // Both calls send an event named "wake_dragons" and differ in type, so the row reads the
         // wake's entries first and the sleep's after them. The 40.0f is expected as "40", without
         // decimals.
         QVAnalyticsHelper::SendManualWakeEvent(3, 40.0f);
         QVAnalyticsHelper::SendManualSleepEvent(2);
       },
       "wake_dragons",
       {{"type", "wake"}, {"total_dragons", "3"}, {"duration", "40"}, {"type", "sleep"}, {"total_dragons", "2"}}},
      {"a tutorial step", [] { QVAnalyticsHelper::SendTutorialEvent("World Map", "Tip_Merge", 2); }, "tutorial_funnel",
       {{"level", "World Map"}, {"item", "Tip_Merge"}, {"step", "2"}}, true},
  };
  return cases;
}

// The entries of every event of the name, one after the other.
Ordered EntriesOf(const std::string& name) {
  // Flattens the events into one list in the order sent. The borders between events are lost,
  // which lets one row check several events as a single sequence.
  Ordered entries;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != name) continue;
    // A key without a value becomes the kNull text, while an empty string stays empty, so a row
    // can tell the two apart.
    for (const auto& [key, value] : event.data) entries.emplace_back(key, value.value_or(kNull));
  }
  return entries;
}

// Walks each row's expected entries through the recorded ones with an index that only moves
// forward. Entries in between are skipped unless the row asks for adjacency, so a row lists just
// the keys it cares about.
TEST(LevelAnalyticsEvents, TheEdgeCasesCarryTheirKeysInOrder) {
  OutsideALevel probe;
  QVAnalyticsHelper::SetGameProbe(&probe);
  for (const EventCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // Emptied for each row, because many rows share an event name and would otherwise match the
    // entries of an earlier row.
    AnalyticsRecorder::Clear();
    c.send();
    const Ordered entries = EntriesOf(c.event);
    // An ASSERT leaves the whole test, so the rows after a failing one are not run.
    ASSERT_FALSE(entries.empty()) << "no " << c.event << " event";
    std::size_t at = 0;
    // Empty until the first match, so an adjacent block may begin anywhere in the event; only its
    // later entries must follow without a gap.
    std::optional<std::size_t> previous;
    for (const auto& expected : c.keys) {
      while (at < entries.size() && entries[at] != expected) ++at;
      // Reaching the end means the entry is absent, has another value, or stands before the
      // previous match.
      ASSERT_LT(at, entries.size()) << "missing or out of order: " << expected.first << " = " << expected.second;
      if (c.adjacent && previous) EXPECT_EQ(at, *previous + 1) << expected.first << " does not follow at once";
      // Stores the index of the match, then steps past it. In the home end row, if
      // dm_idle_duration is found at index n, stamina_total must be at n + 1 and stamina_left at n
      // + 2.
      previous = at++;
    }
    // Only the key is compared, so a forbidden key fails the row whatever its value, even when it
    // is null.
    for (const std::string& key : c.absent)
      for (const auto& entry : entries) EXPECT_NE(entry.first, key);
  }
  // The probe is a local of this test, so the helper must not keep pointing at it afterwards.
  QVAnalyticsHelper::SetGameProbe(nullptr);
  AnalyticsRecorder::Clear();
}

TEST(LevelAnalyticsEvents, ABubbleWithoutALevelNameReportsTheCurrentLevel) {
  InALevel probe;
  QVAnalyticsHelper::SetGameProbe(&probe);
  AnalyticsRecorder::Clear();
  QVAnalyticsHelper::SendBubbleFunnelEvent("bubble_create", {"Flower_1"}, 1, "");
  const Ordered entries = EntriesOf("bubble");
  // Looks for the whole pair at any position; the order of the bubble's keys is checked in the
  // table.
  EXPECT_NE(std::find(entries.begin(), entries.end(), Ordered::value_type{"level", "Level_Start_1"}), entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), Ordered::value_type{"source", "player"}), entries.end());
  QVAnalyticsHelper::SetGameProbe(nullptr);
  AnalyticsRecorder::Clear();
}

TEST(LevelAnalyticsEvents, HarvestInfoSendsWithoutALevelAndRecordsAMissingMapInsteadOfSending) {
  AnalyticsRecorder::Clear();
  // Deliberately not in alphabetical order: the expected JSON has Flower_2 before Apple_1, so the
  // counts must keep the order they were given in.
  const AnalyticsCounts user{{"Flower_2", 3}, {"Apple_1", 1}};
  // An empty map is valid and is sent as "{}"; only a null pointer counts as missing.
  const AnalyticsCounts none;
  QVAnalyticsHelper::SendHarvestInfoEvent(&user, &none, std::nullopt);
  // Compares the full list, so an extra key or another order fails as well.
  EXPECT_EQ(EntriesOf("harvest_info"),
            (Ordered{{"user", R"({"Flower_2":3,"Apple_1":1})"}, {"auto", "{}"}, {"level", kNull}}));

  // Exactly one map is missing per round: first the user's, with an empty one for auto, then the
  // auto one, with the user's filled.
  for (const bool userMissing : {true, false}) {
    SCOPED_TRACE(userMissing ? "userHarvests" : "autoHarvests");
    AnalyticsRecorder::Clear();
    // A new capture for each round, so the name looked for must have been logged in that round.
    testing_support::LogCapture log;
    QVAnalyticsHelper::SendHarvestInfoEvent(userMissing ? nullptr : &user, userMissing ? &none : nullptr,
                                            std::string("Level_Start_1"));
    EXPECT_TRUE(EntriesOf("harvest_info").empty());
    EXPECT_TRUE(log.Contains(userMissing ? "userHarvests" : "autoHarvests")) << "the missing map is named";
  }
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale
