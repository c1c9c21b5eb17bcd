// The realm's versions of grinding event and season quest rewards: who qualifies (the unlock date
// against the event's or season's start, the realm switched on), and which entry and level a lookup
// picks.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "features/arcadia/ArcadiaFeature.h"
#include "features/arcadia/ArcadiaGrindingEventRewardsManager.h"
#include "features/arcadia/ArcadiaSeasonRewardsManager.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {

using Json = nlohmann::json;

// Checks which rewards the realm puts in place of those of grinding events and season quests. The
// fixture writes both reward tables as JSON into the experiment record, stores an unlocked player
// and starts the systems; the two managers then answer from the tables, the stored unlock date and
// service callbacks that read the fixture's fields. Tests change those fields between lookups
// instead of restarting. The last tests go through the hooks the feature installs and through a
// table that cannot be read.
Json Reward(const std::string& id, int amount) { return Json{{"reward_object_id", id}, {"amount", amount}}; }

// A season row names its id field differently from a grinding row and carries a type as well. Type
// 8 comes back from the lookup as SeasonQuestRewardType::Arcadia.
Json SeasonReward(const std::string& id, int amount) {
  return Json{{"id", id}, {"description", ""}, {"type", 8}, {"amount", amount}};
}

class ArcadiaRewardOverridesTest : public ArcadiaFixture {
 protected:
  void SetUp() override {
    ArcadiaFixture::SetUp();
    // Both managers are registered before Start, since the tests fetch them from QuorHandler
    // afterwards.
    ReflectionUtils::Register<ArcadiaGrindingEventRewardsManager, GameSystem>();
    ReflectionUtils::Register<ArcadiaSeasonRewardsManager, GameSystem>();
    ArcadiaGrindingEventRewardsManager::Services& events = *ownEventRewards;
    // The callbacks capture the fixture and return the field's value at the moment of the call, so
    // a test can assign a new event or season start and see it in the next lookup.
    events.currentEvent = [this] { return current; };
    events.lastGrindingEventStart = [this] { return lastGrinding; };
    ArcadiaSeasonRewardsManager::Services& season = *ownSeasonRewards;
    season.seasonStart = [this] { return seasonStart; };
    ArcadiaExperimentData realm;
    realm.IsFeatureEnabled = true;
    // The grinding table holds one entry for each path of the lookup: a full list with a fallback,
    // a list of one, a repeated index, an index without a list, and a null element that must not
    // spoil the rest.
    realm.GrindingEventRewardsData = Json{
        {"grinding_event_rewards",
         Json::array({
             Json{{"tier", 50}, {"reward_index", 0}, {"fallback_reward_index", 2},
                  {"reward_per_level", Json::array({Reward("Arcane_Orb_1", 1), Reward("Arcane_Orb_2", 2),
                                                    Reward("Arcane_Orb_3", 3)})}},
             Json{{"tier", 150}, {"reward_index", 1}, {"reward_per_level", Json::array({Reward("Arcane_Orb_4", 4)})}},
             // A second entry of index 0 is never used.
             Json{{"tier", 400}, {"reward_index", 0}, {"reward_per_level", Json::array({Reward("Arcane_Orb_5", 5)})}},
             // An index without a list has no reward.
             Json{{"tier", 900}, {"reward_index", 3}},
             nullptr,
         })}};
    // Quest 7 has both tracks and a fallback index of 1, while its royal list has a single
    // element, so the fallback is out of range for that track.
    realm.SeasonRewardsData = Json{
        {"season_quests",
         Json::array({
             Json{{"quest_id", 7}, {"fallback_reward_index", 1},
                  {"free_reward_per_level", Json::array({SeasonReward("Arcane_Orb_1", 1), SeasonReward("Arcane_Orb_2", 2)})},
                  {"royal_reward_per_level", Json::array({SeasonReward("Arcane_Orb_3", 3)})}},
             // Royal only: the free track keeps the quest's own reward.
             Json{{"quest_id", 8}, {"royal_reward_per_level", Json::array({SeasonReward("Arcane_Orb_4", 4)})}},
         })}};
    experiments.ArcadiaExperimentData = realm;
    SaveData_Arcadia record;
    record.IsFeatureUnlocked = true;
    // The unlock date equals the default start of the event and of the season, which puts the
    // default player exactly on the boundary that still qualifies.
    record.FeatureUnlockDateUtc = kUnlock;
    stored = record;
    Start();
  }

  ArcadiaGrindingEventRewardsManager& Events() { return *QuorHandler::GetSystem<ArcadiaGrindingEventRewardsManager>(); }
  ArcadiaSeasonRewardsManager& Season() { return *QuorHandler::GetSystem<ArcadiaSeasonRewardsManager>(); }
  // Switches the realm in the live experiment record. It dereferences the optional, so it relies
  // on SetUp having filled it.
  void SetEnabled(bool enabled) { experiments.ArcadiaExperimentData->IsFeatureEnabled = enabled; }

  static constexpr std::int64_t kUnlock = 1'000'000;
  // The first value is the event's start, the second tells whether it is a grinding event; a den
  // chest event carries false.
  std::optional<ArcadiaGrindingEventRewardsManager::CurrentEvent> current =
      ArcadiaGrindingEventRewardsManager::CurrentEvent{kUnlock, true};
  // Start of the last saved grinding event, empty when none was saved. It matters to the badge
  // when no grinding event is running.
  std::optional<std::int64_t> lastGrinding;
  std::int64_t seasonStart = kUnlock;
  // What the realm's grinding-event and season rewards ask, the test's.
  testing_support::OwnSlot<ArcadiaGrindingEventRewardsManager::Services> ownEventRewards;
  testing_support::OwnSlot<ArcadiaSeasonRewardsManager::Services> ownSeasonRewards;
};

// For a list of three, levels 0 to 2 pick directly, 9 is cut to the last element and -5 is raised
// to the first. Only -1 is special: it takes the entry's fallback index, here 2, which gives
// Arcane_Orb_3.
TEST_F(ArcadiaRewardOverridesTest, TheGrindingLookupsPickTheFirstEntryOfTheIndexAndClampTheLevel) {
  struct Case {
    const char* name;
    std::int32_t index;
    std::int32_t level;
    std::optional<GrindingEventRewardData> reward;
  };
  const Case cases[] = {
      {"level 0", 0, 0, GrindingEventRewardData{"Arcane_Orb_1", 1}},
      {"level 1", 0, 1, GrindingEventRewardData{"Arcane_Orb_2", 2}},
      {"-1 takes the fallback index 2", 0, -1, GrindingEventRewardData{"Arcane_Orb_3", 3}},
      {"beyond the end: the last", 0, 9, GrindingEventRewardData{"Arcane_Orb_3", 3}},
      {"another negative level: the first", 0, -5, GrindingEventRewardData{"Arcane_Orb_1", 1}},
      {"a list of one", 1, 3, GrindingEventRewardData{"Arcane_Orb_4", 4}},
      {"an entry without a list", 3, 0, std::nullopt},
      {"no entry", 2, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with junk values to show that a refused lookup resets the output to an empty reward
    // and does not leave the old one standing.
    GrindingEventRewardData reward{"stale", 9};
    EXPECT_EQ(Events().TryGetArcadiaGrindingEventRewardByIndex(c.index, c.level, reward), c.reward.has_value());
    const GrindingEventRewardData expected = c.reward.value_or(GrindingEventRewardData{});
    EXPECT_EQ(reward.RewardObjectId, expected.RewardObjectId);
    EXPECT_EQ(reward.Amount, expected.Amount);
  }
  // The repeated index 0 is out of reach by index, because the first match wins, but its own tier
  // 400 still finds it.
  GrindingEventRewardData byTier;
  EXPECT_TRUE(Events().TryGetArcadiaGrindingEventRewardByTier(400, 0, byTier)) << "the tier of the second index-0 entry";
  EXPECT_EQ(byTier.RewardObjectId, "Arcane_Orb_5");
}

TEST_F(ArcadiaRewardOverridesTest, TheListLookupGivesOneMapOfOnePairALevel) {
  std::optional<ArcadiaGrindingEventRewardsManager::RewardList> list;
  ASSERT_TRUE(Events().TryGetArcadiaGrindingEventRewardListByIndex(0, list));
  ASSERT_TRUE(list.has_value());
  // The outer position is the level, and each map holds one object id with its amount.
  const ArcadiaGrindingEventRewardsManager::RewardList expected{
      {{"Arcane_Orb_1", 1}}, {{"Arcane_Orb_2", 2}}, {{"Arcane_Orb_3", 3}}};
  EXPECT_EQ(*list, expected);
  // The list is still filled from the lookup above, so this also shows that a failure empties it.
  EXPECT_FALSE(Events().TryGetArcadiaGrindingEventRewardListByIndex(3, list));
  EXPECT_FALSE(list.has_value());
}

// The lookups need the realm on and a running grinding event that starts no earlier than the
// unlock. The badge also needs the realm on, but without a running grinding event it compares the
// saved one: a saved start of kUnlock + 5 qualifies, kUnlock - 1 does not. In the last den chest
// case the running event starts late enough, which proves that its date is not the one used.
TEST_F(ArcadiaRewardOverridesTest, WhoGetsTheGrindingRewardsOfTheRealm) {
  using Event = ArcadiaGrindingEventRewardsManager::CurrentEvent;
  struct Case {
    const char* name;
    std::optional<Event> current;
    std::optional<std::int64_t> lastGrinding;
    bool enabled;
    bool lookups;  // the three lookups of the current event
    bool badge;    // HasArcadiaRewardForIndex
  };
  const Case cases[] = {
      {"unlocked at the start", Event{kUnlock, true}, std::nullopt, true, true, true},
      {"unlocked 1 s after the start", Event{kUnlock - 1, true}, std::nullopt, true, false, false},
      {"no event and no saved grinding event", std::nullopt, std::nullopt, true, false, false},
      {"no event: the saved grinding event decides the badge", std::nullopt, kUnlock + 5, true, false, true},
      {"a den chest event: the saved grinding event decides the badge", Event{kUnlock + 5, false}, kUnlock + 5, true,
       false, true},
      {"a den chest event, the saved event before the unlock", Event{kUnlock + 5, false}, kUnlock - 1, true, false,
       false},
      // The realm switched off takes nothing, and its badge promises nothing either.
      {"the realm switched off", Event{kUnlock, true}, std::nullopt, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = c.current;
    lastGrinding = c.lastGrinding;
    SetEnabled(c.enabled);
    GrindingEventRewardData reward;
    std::optional<ArcadiaGrindingEventRewardsManager::RewardList> list;
    EXPECT_EQ(Events().TryGetArcadiaGrindingEventRewardByIndex(0, 0, reward), c.lookups);
    EXPECT_EQ(Events().TryGetArcadiaGrindingEventRewardListByIndex(0, list), c.lookups);
    EXPECT_EQ(Events().TryGetArcadiaGrindingEventRewardByTier(50, 0, reward), c.lookups);
    EXPECT_EQ(Events().HasArcadiaRewardForIndex(0), c.badge);
    // An entry without a list never earns a badge, whichever case is set, since there would be
    // nothing to hand out.
    EXPECT_FALSE(Events().HasArcadiaRewardForIndex(3)) << "an entry without a list";
  }
}

TEST_F(ArcadiaRewardOverridesTest, APlayerWhoNeverUnlockedTheRealmGetsNoOverride) {
  SaveData_Arcadia record;
  stored = record;
  // SetUp has already loaded an unlocked record, so the systems are taken down and started again
  // to read this one.
  QuorHandler::Destroy();
  Start();
  GrindingEventRewardData reward;
  SeasonQuestRewardData season;
  EXPECT_FALSE(Events().TryGetArcadiaGrindingEventRewardByIndex(0, 0, reward));
  EXPECT_FALSE(Events().HasArcadiaRewardForIndex(0));
  EXPECT_FALSE(Season().TryGetArcadiaSeasonReward(7, 0, false, season));
}

// The season lookup follows the same level rules as the grinding one, applied to the chosen track.
// A missing track refuses instead of borrowing the other one, as quest 8 shows on the free side.
TEST_F(ArcadiaRewardOverridesTest, TheSeasonLookupPicksTheTrackAndLevel) {
  struct Case {
    const char* name;
    std::int32_t quest;
    std::int32_t level;
    bool royal;
    std::optional<std::string> reward;
  };
  const Case cases[] = {
      {"free level 0", 7, 0, false, "Arcane_Orb_1"},
      {"free -1: the fallback index 1", 7, -1, false, "Arcane_Orb_2"},
      {"royal beyond the end", 7, 5, true, "Arcane_Orb_3"},
      {"royal-only entry, royal", 8, 0, true, "Arcane_Orb_4"},
      {"royal-only entry, free: the quest's own", 8, 0, false, std::nullopt},
      {"no entry", 9, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Old values in the output must not survive a refusal: the id is expected to be empty
    // afterwards.
    SeasonQuestRewardData reward{"stale", "stale", SeasonQuestRewardType::Gem, 9};
    EXPECT_EQ(Season().TryGetArcadiaSeasonReward(c.quest, c.level, c.royal, reward), c.reward.has_value());
    EXPECT_EQ(reward.Id, c.reward.value_or(""));
    if (c.reward) EXPECT_EQ(reward.Type, SeasonQuestRewardType::Arcadia);
  }
}

TEST_F(ArcadiaRewardOverridesTest, TheSeasonOverridesNeedTheRealmOnAndUnlockedBeforeTheSeason) {
  struct Case {
    const char* name;
    std::int64_t start;
    bool enabled;
    bool reward;
  };
  // The start must be at or after the unlock. Without a season it is 0, far before kUnlock, so the
  // comparison fails with no special case.
  const Case cases[] = {
      {"unlocked at the start", kUnlock, true, true},
      {"unlocked 1 s after the start", kUnlock - 1, true, false},
      {"no season: the start is 1970", 0, true, false},
      {"the realm switched off", kUnlock, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seasonStart = c.start;
    SetEnabled(c.enabled);
    SeasonQuestRewardData reward;
    EXPECT_EQ(Season().TryGetArcadiaSeasonReward(7, 0, false, reward), c.reward);
  }
}

// Goes through the calls the season and the live events use themselves, so it covers the wiring
// done by Install as well as the lookups.
TEST_F(ArcadiaRewardOverridesTest, TheSeasonAndTheLiveEventsAskTheRealmOnceItIsInstalled) {
  const testing_support::OwnSlot<QVEventArcadiaRewards::Hooks> ownRewardHooks;  // the feature installs into it
  ArcadiaFeature::Install();
  SeasonQuestData quest;
  quest.Id = 7;
  // The quest's own rewards have ids that do not occur in the realm's tables, so the id alone
  // tells which side answered.
  quest.FreeReward = SeasonQuestRewardData{"Coins", "", SeasonQuestRewardType::Coin, 50};
  quest.RoyalReward = SeasonQuestRewardData{"Gems", "", SeasonQuestRewardType::Gem, 5};
  const SeasonRewardLevels& levels = RoyalPassEvents::Get().rewardLevels;
  EXPECT_EQ(quest.GetFreeReward(levels).Id, "Arcane_Orb_2") << "-1: the entry's fallback level";
  // The fallback index 1 lies beyond the royal list of one element and is cut to its last,
  // Arcane_Orb_3.
  EXPECT_EQ(quest.GetRoyalReward(levels).Id, "Arcane_Orb_3");
  quest.Id = 9;
  EXPECT_EQ(quest.GetFreeReward(levels).Id, "Coins") << "a quest without an entry keeps its own";

  // Index 0 at level 1 gives the second reward, and the override also carries the ids of all three
  // levels of that entry.
  const auto replaced = QVEventArcadiaRewards::GetTierOverride(0, 1);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->rewardId, "Arcane_Orb_2");
  EXPECT_EQ(replaced->rewardIdPerLevel.size(), 3u);
  EXPECT_TRUE(QVEventArcadiaRewards::HasRealmRewardForIndex(0));
  EXPECT_FALSE(QVEventArcadiaRewards::GetTierOverride(3, 0).has_value());
  // The season's reward levels live in a shared object that outlasts this test, so the installed
  // replacement is removed by hand; later tests would otherwise still call it.
  RoyalPassEvents::Get().rewardLevels.replacement = nullptr;
}

TEST_F(ArcadiaRewardOverridesTest, AnUnreadableRecordIsReportedOnceAndOverridesNothing) {
  // Text where the index should be a number makes the table unreadable. It is swapped in after the
  // start but before the first lookup, which is when the failure shows.
  experiments.ArcadiaExperimentData->GrindingEventRewardsData =
      Json{{"grinding_event_rewards", Json::array({Json{{"reward_index", "first"}}})}};
  GrindingEventRewardData reward;
  EXPECT_FALSE(Events().TryGetArcadiaGrindingEventRewardByIndex(0, 0, reward));
  EXPECT_FALSE(Events().HasArcadiaRewardForIndex(0));
  // How many reports the first two calls produce is left open; what counts is that there is at
  // least one and that a repeated lookup adds none.
  const int reported = log.Count("grinding event rewards of the experiment are unreadable");
  EXPECT_GE(reported, 1);
  EXPECT_FALSE(Events().TryGetArcadiaGrindingEventRewardByIndex(0, 0, reward));
  EXPECT_EQ(log.Count("grinding event rewards of the experiment are unreadable"), reported) << "reported once";
}

}  // namespace
}  // namespace ashvale::arcadia_test
