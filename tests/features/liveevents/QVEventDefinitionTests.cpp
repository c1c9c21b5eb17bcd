// The live event record and the event definition over the fixtures: reading rules and defaults,
// state by synced time, tier progress, the formatters, the shared state a build sets, and the
// records refused with the member at fault.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "core/EventTimeSpanFormat.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventGacha.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using State = QVEventDefinition::EventState;
using namespace std::chrono_literals;

// One fixture file and the answers its definition must give. The fields are filled by position in
// the table below, so a new field has to go into the same place in all rows.
struct FixtureCase {
  const char* file;
  const char* id;
  const char* name;
  QVEventType type;
  const char* level;  // nullptr: none
  std::int32_t shopUnlock, teaserPower, power;
  std::int32_t offerThreshold;
  const char* offerLabel;
  bool competition, wishingWell, multiReward;
  // Epoch seconds and the state expected at that moment. The pairs sit on the boundaries: in
  // live.json 999 is still Pending and 1000 is Countdown, and at 3000 the event is already
  // Finished, so a start second belongs to the new state and the end second no longer to the
  // event.
  std::vector<std::pair<std::int64_t, State>> states;
};

// Runs the same checks over each fixture, with times given by the table, so the states do not
// depend on when the test runs.
TEST(QVEventDefinition, FixturesReadByTheRulesAndAnswerTheirState) {
  const std::vector<FixtureCase> cases = {
      {"live.json",
       "evt_live",
       "Event_Moon_Test",
       QVEventType::Grinding,
       "Level_Event_Moon",
       70,
       7,
       25,
       2,
       "45%",
       false,
       false,
       false,
       {{999, State::Pending}, {1000, State::Countdown}, {2500, State::Live}, {3000, State::Finished}}},
      {"countdown.json",
       "evt_countdown",
       "Event_Zen_Countdown",
       QVEventType::Merge5,
       "Level_Home",
       12,
       3,
       40,
       5,
       "45%",
       false,
       false,
       false,
       {{1500, State::Countdown}, {1999, State::Countdown}, {2000, State::Live}}},
      {"expired.json",
       "evt_expired",
       "Event_Greek_Old",
       QVEventType::MergeCombo,
       "Level_Event_Greek",
       70,
       7,
       25,
       2,
       "45%",
       false,
       false,
       false,
       {{2500, State::Finished}}},
      {"no_level.json",
       "evt_no_level",
       "UNDEFINED",
       QVEventType::CampAndChill,
       nullptr,
       70,
       7,
       25,
       2,
       "45%",
       false,
       false,
       false,
       {{2500, State::Live}}},
      // Teaser and start at the same second: straight from Pending to Live.
      {"rerun.json",
       "evt_rerun",
       "Event_Nordic_Rerun",
       QVEventType::Merge5,
       "Level_Event_Nordic_Rerun",
       70,
       7,
       25,
       2,
       "45%",
       false,
       false,
       true,
       {{1999, State::Pending}, {2000, State::Live}}},
      {"den_wishing_well.json",
       "evt_den",
       "Event_Halloween_Den",
       QVEventType::WishingWell,
       "Level_Event_Den",
       70,
       7,
       25,
       9,
       "20%",
       true,
       true,
       false,
       {{2500, State::Live}}},
      {"quick_event.json",
       "evt_main_with_quick",
       "Event_Summer_Main",
       QVEventType::Grinding,
       "Level_Event_Summer",
       70,
       7,
       25,
       2,
       "45%",
       false,
       false,
       false,
       {{2500, State::Live}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each row parses its fixture anew, so no row sees changes made to a record by another.
    const QVEventDefinition definition(Fixture(c.file));
    EXPECT_EQ(definition.GetID(), c.id);
    EXPECT_EQ(definition.GetEventName(), c.name);
    EXPECT_EQ(definition.GetEventType(), c.type);
    // An event without a level must answer with no value, not with an empty string.
    if (c.level) {
      EXPECT_EQ(definition.GetLevelId(), std::optional<std::string>(c.level));
    } else {
      EXPECT_FALSE(definition.GetLevelId().has_value());
    }
    EXPECT_EQ(definition.GetShopUnlockThreshold(), c.shopUnlock);
    EXPECT_EQ(definition.GetTeaserDragonPowerThreshold(), c.teaserPower);
    EXPECT_EQ(definition.GetDragonPowerThreshold(), c.power);
    // These two assertions guard the front() calls below, which are undefined on an empty list. A
    // failure here ends the whole test, so later rows are not checked.
    ASSERT_TRUE(definition.GetEventOffers().has_value());
    ASSERT_EQ(definition.GetEventOffers()->size(), 1u);
    EXPECT_EQ(definition.GetEventOffers()->front().NotificationThreshold, c.offerThreshold);
    EXPECT_EQ(definition.GetEventOffers()->front().DiscountLabel, std::optional<std::string>(c.offerLabel));
    EXPECT_EQ(definition.HasCompetition(), c.competition);
    EXPECT_EQ(definition.HasWishingWell(), c.wishingWell);
    EXPECT_EQ(definition.IsMultiReward(), c.multiReward);
    for (const auto& [seconds, state] : c.states) EXPECT_EQ(definition.GetEventState(At(seconds)), state) << seconds;
  }
}

// Covers how single members are read: currency keys, offer items, missing translations, tier
// segments and the spelling of keys.
TEST(QVEventDefinition, LowerCaseKeysCurrencyKeysAndItemDefaults) {
  const QVEventDefinition live(Fixture("live.json"));
  // The currency keys are looked up as numbers; a key that is not a number, such as "gems", is
  // refused in RefusedRecordsNameTheirMember.
  EXPECT_EQ(live.GetCurrencyToPrefabNameDict().at(3), "Gem_Pile");
  const auto& offer = live.GetEventOffers()->front();
  EXPECT_EQ(offer.Key, std::optional<std::string>("moon_offer"));
  // Both the optional list and its size are checked before front() is used on it.
  ASSERT_TRUE(offer.Items && offer.Items->size() == 1);
  EXPECT_EQ(offer.Items->front().Amount, 1);
  EXPECT_TRUE(offer.Items->front().IsEventCurrency());
  EXPECT_EQ(live.GetEventTeaserPath(), "https://pictures.test/img/teaser.png");
  EXPECT_EQ(live.GetEventWideTeaserPath(), "");
  EXPECT_EQ(live.qvLiveEventResponse()->GetLocalization("title", "en"), "Moon Festival");
  // A language without a text gives an empty string; there is no fallback to the English one.
  EXPECT_EQ(live.qvLiveEventResponse()->GetLocalization("title", "zh-CN"), "");
  // Segments are the distances between thresholds: 100, 250 and 500 become 100, 250 - 100 = 150
  // and 500 - 250 = 250.
  EXPECT_EQ(live.GetRewardTierSegments(), (std::vector<std::int32_t>{100, 150, 250}));
  // Three tiers have indices 0 to 2; one step outside at either end answers null instead of
  // throwing.
  EXPECT_EQ(live.GetRewardTierAtIndex(-1), nullptr);
  EXPECT_EQ(live.GetRewardTierAtIndex(3), nullptr);

  // "eventType" as a number and as a name reads the same.
  const auto byNumber = QVLiveEventResponse::Parse(R"({"CustomParameters": {"eventType": 4}})");
  // The keys here are also written in other cases than the members' names, and still match.
  const auto byName = QVLiveEventResponse::Parse(R"({"customparameters": {"EVENTTYPE": "WishingWell"}})");
  EXPECT_EQ(byNumber.CustomParameters->eventType, QVEventType::WishingWell);
  EXPECT_EQ(byName.CustomParameters->eventType, QVEventType::WishingWell);
  // A record without custom parameters parses; its definition is refused.
  const auto bare = QVLiveEventResponse::Parse(R"({"ID": "x"})");
  EXPECT_FALSE(bare.CustomParameters.has_value());
}

TEST(QVEventDefinition, ProgressAcrossTiers) {
  const QVEventDefinition live(Fixture("live.json"));  // 100, 250, 500
  // Points go in; the rest is expected back: the number of tiers reached, the width of the current
  // tier and the points gathered inside it.
  struct Row {
    std::int32_t points, level, span, progress;
  };
  // 260 points have passed 250, so two tiers are reached and 260 - 250 = 10 of the next 250 are
  // gathered. 100 points sit exactly on a threshold and count as reached. 600 lies beyond the last
  // tier: the level is 3, the span stays that of the last tier, and the progress stops at 250
  // instead of growing to 350.
  for (const Row& row : {Row{0, 0, 100, 0}, Row{100, 1, 150, 0}, Row{260, 2, 250, 10}, Row{600, 3, 250, 250}}) {
    SCOPED_TRACE(row.points);
    const auto progress = live.GetEventProgress(row.points);
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->level, row.level);
    EXPECT_EQ(progress->pointsInCurrentTier, row.span);
    EXPECT_EQ(progress->progressInCurrentTier, row.progress);
  }
  // Without tiers there is no progress to report, which is told apart from a progress of zero.
  EXPECT_FALSE(QVEventDefinition::GetEventProgress(5, QVEventDefinition::RewardTierList{}).has_value());

  // Two equal thresholds: the second tier spans 0 and reads 1 once reached, never dividing by zero.
  const QVEventDefinition::RewardTierList equal = {{0, 100, "A", std::nullopt, 100}, {1, 100, "B", std::nullopt, 0}};
  const auto reached = QVEventDefinition::GetEventProgress(100, equal);
  ASSERT_TRUE(reached.has_value());
  EXPECT_EQ(reached->pointsInCurrentTier, 0);
  EXPECT_FLOAT_EQ(reached->relativeProgressInCurrentTier(), 1.0f);
  // A span of zero reads 1 only when the progress is not negative; -5 gives 0, so a bar never
  // starts out full or below empty.
  EXPECT_FLOAT_EQ((QVEventProgress{0, 0, -5}.relativeProgressInCurrentTier()), 0.0f);
  EXPECT_FLOAT_EQ((QVEventProgress{1, 150, 75}.relativeProgressInCurrentTier()), 0.5f);
}

TEST(QVEventDefinition, FormattersAndTimerTexts) {
  // Must exist before LoadContentTerms fills the term table.
  testing_support::OwnTerms ownTerms;
  LoadContentTerms();
  // One span and its three texts: the plain form, the short form with unit letters and the form
  // with a single unit.
  struct Row {
    TimeSpan span;
    const char* plain;
    const char* units;
    const char* single;
  };
  // A negative span reads as zero seconds. The plain and short forms show the two largest units
  // and drop the rest, so 49h 30min is 2 days 1 hour without its minutes. The single form keeps
  // the largest unit and has a singular for days, hours and minutes, but one second still reads "1
  // seconds". The trailing spaces belong to the expected texts.
  const std::vector<Row> rows = {
      {-5s, "0 seconds", "0s", "0 seconds"},
      {24h, "1 days 0 hours ", "1d, 0h", "1 day "},
      {49h + 30min, "2 days 1 hours ", "2d, 1h", "2 days "},
      {1h + 5min, "1 hours 5 minutes ", "1h 5m", "1 hour "},
      {1min, "1 minutes 0 seconds", "1m 0s", "1 minute "},
      {59s, "59 seconds", "59s", "59 seconds"},
      {1s, "1 seconds", "1s", "1 seconds"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.plain);
    EXPECT_EQ(QVEventDefinition::FormatTimeSpan(row.span), row.plain);
    // Filled beforehand to show that Write replaces the text and does not append to it.
    std::string written = "earlier text";
    EXPECT_TRUE(EventTimeSpanFormat::Writer().Write(row.span, written));
    EXPECT_EQ(written, row.plain) << "the refresh's writer says the same";
    EXPECT_EQ(QVEventDefinition::FormatTimeSpanWithUnits(row.span), row.units);
    EXPECT_EQ(QVEventDefinition::FormatTimeSpanSingleUnit(row.span), row.single);
  }
  const QVEventDefinition live(Fixture("live.json"));
  // The event of live.json runs from 2000 to 3000. At 2940 there are 60 seconds left, "1m 0s"; at
  // 1990 it starts in 10 seconds; at 3000 it is over and the text is empty.
  EXPECT_EQ(live.GetEventTimerShortText(At(2940)), "<color=#7adacd>Ends in</color> 1m 0s");
  EXPECT_EQ(live.GetEventTimerShortText(At(1990)), "<color=#7adacd>Starts in</color> 10s");
  EXPECT_EQ(live.GetEventTimerLongText(At(2990)), "Ends in 10 seconds");
  EXPECT_EQ(live.GetEventTimerShortText(At(3000)), "");
}

// Building a definition has a side effect: it writes its gacha data and shop order override into
// shared managers. With two definitions alive, the one built last decides what they hold, even
// though the first still exists.
TEST(QVEventDefinition, LastBuiltDefinitionSetsTheSharedState) {
  QVShopOrderOverrideManager::Init(nullptr);
  auto first = Fixture("live.json");
  // The tier keys "small" and "large" mark which of the two records the shared gacha definition
  // came from.
  first->GachaData = LiveEventGachaRO{{{"small", LiveEventGachaTierRO{"Gacha_A", 5, 1, 2, 1, 1, std::nullopt}}}};
  auto second = Fixture("countdown.json");
  second->GachaData = LiveEventGachaRO{{{"large", LiveEventGachaTierRO{"Gacha_B", 9, 1, 2, 1, 1, std::nullopt}}}};
  second->CustomParameters->shopOrderOverride = QVShopOrderOverrideResponse{4, std::vector<std::string>{"Tag_B"}, {}};
  // The order of these two lines is what is tested; swapped, the "large" lookup below would fail.
  const QVEventDefinition a(first);
  const QVEventDefinition b(second);
  ASSERT_TRUE(QVGachaManager::GetGachaDefinition().has_value());
  EXPECT_EQ(QVGachaManager::GetGachaDefinition()->GachaTierMap.count("large"), 1u);
  EXPECT_EQ(QVGachaManager::GetGachaUnlockPeriod(), TimeSpan(3h));
  // The size is asserted before element 0 is read.
  ASSERT_EQ(QVShopOrderOverrideManager::GetOrderOverrideData().size(), 1u);
  EXPECT_EQ(QVShopOrderOverrideManager::GetOrderOverrideData()[0].priorityIndex, 4);
  // The definition keeps the record itself.
  EXPECT_EQ(b.qvLiveEventResponse().get(), second.get());
  // The managers' state outlives the two definitions, so it is reset by hand for the tests that
  // follow.
  QVShopOrderOverrideManager::Init(nullptr);
  QVGachaManager::SetGachaDefinition(std::nullopt);
}

TEST(QVEventDefinition, ChinaDragonPowerOverrideAndRewards) {
  // Built before any override is set. The changed threshold further down shows that the override
  // is looked up at the call and not stored when the definition is built.
  const QVEventDefinition countdown(Fixture("countdown.json"));
  {
    testing_support::OwnSlot<QVExperimentStateData> experiments;  // the overrides', the test's
    QVExperimentConfig config;
    // An override of 0 counts as not set, so the record's own 40 stands; 90 replaces it.
    config.ChinaEventOverrides = nlohmann::json{{"dragonPowerThreshold", 0}};
    QVExperimentState::ReplaceData(config);
    EXPECT_EQ(countdown.GetDragonPowerThreshold(), 40);
    config.ChinaEventOverrides = nlohmann::json{{"dragonPowerThreshold", 90}};
    QVExperimentState::ReplaceData(config);
    EXPECT_EQ(countdown.GetDragonPowerThreshold(), 90);
  }

  // Beacon level 0: the first per-level entry, else the tier's own reward with count 1.
  const QVEventDefinition rerun(Fixture("rerun.json"));
  EXPECT_EQ(rerun.GetRewards(), (std::vector<std::pair<std::string, std::int32_t>>{{"Coin_2", 2}}));
  const QVEventDefinition live(Fixture("live.json"));
  EXPECT_EQ(live.GetRewards().front(), (std::pair<std::string, std::int32_t>{"Coin_1", 1}));
  EXPECT_EQ(QVEventDefinition::GetBeaconType(QVEventType::CampAndChill), FeatureBeaconType::CampEvent);
  // A value outside the known event types gives None instead of an error.
  EXPECT_EQ(QVEventDefinition::GetBeaconType(static_cast<QVEventType>(-2)), FeatureBeaconType::None);
}

// Feeds broken records through parsing and building and checks that the error names the member by
// its full path, with list indices counted from 0.
TEST(QVEventDefinition, RefusedRecordsNameTheirMember) {
  // 300 arrays inside each other: valid JSON, refused for its depth alone.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  // The description alone already has the maximum size, so the braces and key around it push the
  // record over the limit.
  const std::string large = "{\"Description\": \"" + std::string(QVLiveEventResponse::kMaxRecordBytes, 'x') + "\"}";
  // A valid tier list, put into rows that must fail on some other member; without it, missing
  // tiers could be the error reported.
  const std::string tiers = R"("RewardData": {"Tiers": [{"Tier": 10}]})";
  struct Row {
    std::string text;
    const char* message;  // part of the error's text
  };
  // The first rows break the text or a member's type, the later ones the rules between members:
  // what must be present, teaser not after start, start not after end, thresholds not falling.
  // 1e400 does not fit a double and is reported as a JSON error, while 3000000000 is valid JSON
  // but exceeds the 32-bit maximum of 2147483647, so its member is named.
  const std::vector<Row> rows = {
      {"not json", "not JSON"},
      {deep, "nested deeper"},
      {large, "larger than"},
      {R"([1, 2])", "expected an object"},
      {R"({"CustomParameters": {"eventType": "Banana"}})", "\"CustomParameters.eventType\""},
      {R"({"CustomParameters": {"shopUnlockThreshold": "70"}})", "\"CustomParameters.shopUnlockThreshold\""},
      {R"({"RewardData": {"Tiers": [{"Tier": 1}, {"Tier": "x"}]}})", "\"RewardData.Tiers[1].Tier\""},
      {R"({"CurrencyToPrefabNameDict": {"gems": "Gem"}})", "\"CurrencyToPrefabNameDict.gems\""},
      {R"({"StartDateTimestamp": 1e400})", "not JSON"},
      {R"({"CustomParameters": {"offerItems": [{"Amount": 3000000000}]}})",
       "\"CustomParameters.offerItems[0].Amount\""},
      {"{" + tiers + "}", "\"CustomParameters\": missing"},
      {R"({"CustomParameters": {}})", "\"RewardData.Tiers\": missing"},
      {R"({"TeaserStartDateTimestamp": 5, "StartDateTimestamp": 4, "EndDateTimestamp": 9, "CustomParameters": {}, )" +
           tiers + "}",
       "\"TeaserStartDateTimestamp\""},
      {R"({"StartDateTimestamp": 5, "EndDateTimestamp": 4, "CustomParameters": {}, )" + tiers + "}",
       "\"StartDateTimestamp\""},
      {R"({"CustomParameters": {}, "RewardData": {"Tiers": [{"Tier": 10}, {"Tier": 5}]}})",
       "\"RewardData.Tiers[1].Tier\""},
  };
  for (const auto& row : rows) {
    // Shortened to 80 characters to keep the oversized record out of the failure output.
    SCOPED_TRACE(row.text.substr(0, 80));
    try {
      // Parsing and building both stand inside the try, because some records parse well and are
      // refused only by the definition, such as one without custom parameters.
      QVEventDefinition(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::Parse(row.text)));
      ADD_FAILURE() << "accepted";
    } catch (const LiveEventRecordError& error) {
      // Compares part of the text, so the wording around the member's name may change freely.
      EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
    }
  }
}

TEST(QVItemOverrides, OnlyInsideThePlayableEventLevel) {
  static ItemOverrideData data;
  // Two entries for the same input: the lookup below must give Egg_Event_1, the first in the list.
  data.MergeOverrides = std::vector<OverrideItem>{{"Egg_1", "Egg_Event_1"}, {"Egg_1", "Egg_Other"}};
  data.LootOverrides = std::vector<OverrideItem>{{"Coin_1", "Coin_Event"}};
  // Static for the capture-less hooks, so set at every run (the test may run again in the process).
  static bool playable;
  playable = false;
  // Puts the test's hooks in place: one tells whether the event level is playable, the other hands
  // out the override data.
  const testing_support::OwnSlot<QVItemOverrides::Sources> sources(
      QVItemOverrides::Sources{[] { return playable; }, [] { return static_cast<const ItemOverrideData*>(&data); }});
  std::optional<std::string> result;
  EXPECT_FALSE(QVItemOverrides::TryGetMergeOverride("Egg_1", result));
  // Outside the playable level a loot lookup gives back the name it was asked for, while the merge
  // lookup answers false.
  EXPECT_EQ(QVItemOverrides::GetLootOverride(std::string("Coin_1")), std::optional<std::string>("Coin_1"));
  // The hook reads this flag at each call, so the same sources now let the overrides through.
  playable = true;
  EXPECT_TRUE(QVItemOverrides::TryGetMergeOverride("Egg_1", result));
  EXPECT_EQ(result, std::optional<std::string>("Egg_Event_1"));
  EXPECT_FALSE(QVItemOverrides::TryGetMergeOverride("Egg_2", result));
  // A failed lookup also clears the result; otherwise Egg_Event_1 from the call before would still
  // stand in it.
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(QVItemOverrides::GetLootOverride(std::string("Coin_1")), std::optional<std::string>("Coin_Event"));
  // Inside the level too, a name without an entry comes back unchanged.
  EXPECT_EQ(QVItemOverrides::GetLootOverride(std::string("Coin_2")), std::optional<std::string>("Coin_2"));
  EXPECT_EQ(QVItemOverrides::GetLootOverride(std::string()), std::nullopt);
}

}  // namespace
}  // namespace ashvale::liveevents_test
