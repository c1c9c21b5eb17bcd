/*
 * Exercises TreasureTowerManager from start-up through theme rotation to run generation, against
 * an in-memory world of data sheets, loot tables, wallet, save record and clock. A test shapes
 * that world first, then starts the manager, because start-up already reads the data and picks a
 * theme. Results are read back from the stored save record and from the captured error, warning
 * and info lines. Tests that depend on chance reseed just before generating, and often sweep
 * several seeds so that a rule is checked under different deals. Table-driven tests build a fresh
 * TowerWorld per case, so no case inherits another's sheets, saves or messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

using Cost = TreasureTowerManager::CostToPlay;

// Keeps the order of the rewards, so callers that don't care about position sort the result. A
// reward without a prefab still takes a place, as an empty string, which keeps the count equal to
// the number of rewards.
std::vector<std::string> Prefabs(const std::vector<SaveData_TreasureTowerReward>& rewards) {
  std::vector<std::string> names;
  for (const auto& reward : rewards) names.push_back(reward.Prefab.value_or(""));
  return names;
}

// Matches a fragment inside a single line, never across two entries. An empty fragment would match
// as soon as there is one line, so callers need to pass real text.
bool Contains(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

// Start-up.

class TowerStartUp : public TowerFixture {};

// Each case removes one prerequisite from an otherwise complete world. The manager must then stay
// in Initializing, register no beacon provider and force no currency cap, so a stopped start
// leaves no partial effects behind.
TEST_F(TowerStartUp, InitStopsAtTheFirstMissingPieceAndLeavesTheFeatureOff) {
  struct Case {
    const char* name;
    std::function<void(TowerWorld&)> change;
    std::string line;  // the stop line, empty for a silent stop
  };
  const std::vector<Case> cases = {
      {"no key-value data", [](TowerWorld&) {}, "Could not initialize! No KVStore Data"},
      {"no \"active\"", [](TowerWorld& f) { f.values.erase("active"); },
       "Could not initialize! No Experiment Data, or it is not active"},
      {"\"active\" false", [](TowerWorld& f) { f.values["active"] = false; },
       "Could not initialize! No Experiment Data, or it is not active"},
      {"no loot tables", [](TowerWorld& f) { f.tables.clear(); }, "Could not initialize! Weighted Loot Tables are not available"},
      {"no themes", [](TowerWorld& f) { f.sheets.erase(TreasureTowerData::kDataSheetThemes); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TowerWorld fixture;
    c.change(fixture);
    TreasureTowerServices services = fixture.Services();
    // This case can't be expressed as a change to the world, because it replaces the service
    // callback itself; its change function is therefore empty. The match is on the case's name, so
    // renaming the case means changing this string too.
    if (std::string(c.name) == "no key-value data") services.kvData = [] { return std::optional<nlohmann::json>(); };
    // With the tables cleared the loot service is left uninitialised, which is the condition the
    // "no loot tables" case needs.
    if (!fixture.tables.empty()) EXPECT_TRUE(fixture.loot.Init(TablesJson(fixture.tables)).ok);
    TreasureTowerManager manager(services);
    manager.Init();
    EXPECT_FALSE(manager.IsFeatureEnabled());
    EXPECT_EQ(manager.State(), TreasureTowerState::Initializing);
    EXPECT_EQ(fixture.providersAdded, 0);
    EXPECT_TRUE(fixture.forcedCaps.empty());
    // Errors and warnings are merged because the table doesn't say at which level a stop is
    // reported. Comparing the whole list also proves that the stop line is the only one logged.
    std::vector<std::string> lines = fixture.errors;
    lines.insert(lines.end(), fixture.warnings.begin(), fixture.warnings.end());
    if (c.line.empty()) {
      // The streamed message is evaluated only when the check fails, so front() is never called on
      // an empty vector. The same pattern is used for the error and warning lists in later tests.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
  }
}

TEST_F(TowerStartUp, AFullStartSavesTheFirstThemeAndAppliesTheTokenCap) {
  // Without a stored record the manager has to create and save one itself, which the checks on
  // stored below rely on.
  stored.reset();
  EXPECT_TRUE(loot.Init(TablesJson(tables)).ok);
  TreasureTowerManager manager(Services());
  manager.Init();
  EXPECT_TRUE(manager.IsFeatureEnabled());
  EXPECT_EQ(manager.State(), TreasureTowerState::Ready);
  EXPECT_EQ(providersAdded, 1);
  EXPECT_EQ(forcedCaps[CurrencyID::TreasureTower_Token], 10);
  // The first refresh takes the last theme with start 0, which is over at once: the first theme
  // starts now.
  ASSERT_TRUE(stored && stored->ActiveRotatingEvent);
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_A");
  EXPECT_EQ(stored->ActiveRotatingEvent->StartTime, now);
  // The theme starts at the current time, so its full length of 3600 seconds is left.
  EXPECT_EQ(manager.GetActiveThemeSecondsRemaining(), 3600);
  EXPECT_EQ(infos, std::vector<std::string>{"Treasure Tower initialized with theme Theme_A"});
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Without a beacon record the provider gives an empty list.
  const auto beacons = manager.BeaconDataProvider().GetData();
  ASSERT_TRUE(beacons);
  EXPECT_TRUE(beacons->empty());
}

TEST_F(TowerStartUp, AnUnreadableSaveRecordIsKeptAndTheFeatureStaysOff) {
  stored = std::make_shared<SaveData_TreasureTower>();
  unreadable = true;
  EXPECT_TRUE(loot.Init(TablesJson(tables)).ok);
  TreasureTowerManager manager(Services());
  manager.Init();
  EXPECT_FALSE(manager.IsFeatureEnabled());
  // No save may happen at all: writing a new record here would replace the one that couldn't be
  // read, and the player's progress with it.
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(Contains(errors, "could not be read"));
}

TEST_F(TowerStartUp, TheImportedRecordStaysWithTheManagerWhenTheStoreChanges) {
  auto manager = Started();
  ASSERT_TRUE(manager->IsFeatureEnabled());
  // Emptying the store after a successful start shows whether the manager still depends on it. The
  // experiment callback below must leave the imported record in place, with its token maximum of
  // 10.
  values = nullptr;  // the store's data rebuilt without the tower
  manager->OnVireqGameWideExperimentsLoaded();
  ASSERT_NE(manager->ExperimentData(), nullptr);
  EXPECT_TRUE(manager->IsFeatureEnabled());
  EXPECT_EQ(manager->ExperimentData()->TokensMax, 10);
}

// Rotation on a frozen clock.

class TowerRotation : public TowerFixture {};

// Remaining time is measured to whichever comes first, the theme's own end or the override's
// start. At 09:30 Theme_A has two and a half hours of its own left, but the override at 10:00
// leaves it only 1800 seconds.
TEST_F(TowerRotation, AnOverrideCutsTheThemeShortThenTakesOverFromItsStart) {
  const std::int64_t ten = 1798711200;  // 2026-12-31 10:00:00
  sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes,
      {ThemeRow("Theme_A", "36000", "Run_Main", "1"), ThemeRow("Theme_O", "3600", "Run_Main", "2")}, 25);
  values["overrideEvent"] = {{"overrideEventID", "Theme_O"}, {"overrideStartTime", "2026-12-31 10:00:00"}};
  // Theme_A has run since 02:00 and ends at 12:00.
  stored = std::make_shared<SaveData_TreasureTower>();
  stored->ActiveRotatingEvent = SaveData_TreasureTowerRotatingEvent();
  stored->ActiveRotatingEvent->ConfigID = "Theme_A";
  stored->ActiveRotatingEvent->StartTime = ten - 8 * 3600;
  // The clock is set before the manager starts, since the start-up refresh already compares it
  // with the saved theme and the override. A later time here could replace Theme_A before the
  // first check.
  now = ten - 1800;
  auto manager = Started();
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_A");
  EXPECT_EQ(manager->GetActiveThemeSecondsRemaining(), 1800);
  EXPECT_FALSE(manager->IsActiveRotatingEventExpired());

  now = ten;  // the window is open only after its start
  // At exactly 10:00 Theme_A has run out but the override's window hasn't opened yet, hence 0. One
  // second later the count goes to -1 and a refresh switches themes.
  EXPECT_EQ(manager->GetActiveThemeSecondsRemaining(), 0);
  now = ten + 1;
  EXPECT_EQ(manager->GetActiveThemeSecondsRemaining(), -1);
  manager->RefreshActiveRotatingEvent();
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_O");
  // The override counts from its configured start and not from the refresh that noticed it. The
  // refresh comes one second late, so 3600 - 1 = 3599 seconds remain.
  EXPECT_EQ(stored->ActiveRotatingEvent->StartTime, ten);
  EXPECT_EQ(manager->GetActiveThemeSecondsRemaining(), 3599);

  // Once the override's hour is over the rotation moves on from it.
  now = ten + 3600;
  // Theme_O is the last in the rotation order, so moving on from it wraps round to Theme_A. Unlike
  // the override, a normal theme starts at the time of the refresh.
  manager->RefreshActiveRotatingEvent();
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_A");
  EXPECT_EQ(stored->ActiveRotatingEvent->StartTime, now);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TowerRotation, ThemesWithoutASharedTagAreTriedFiftyTimesAndNothingIsSaved) {
  // The two themes differ only in order and tag, and neither Winter nor Summer is a tag the
  // rotation accepts here, so no theme can be chosen.
  sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes,
      {ThemeRow("Theme_A", "60", "Run_Main", "1", "Winter"), ThemeRow("Theme_B", "60", "Run_Main", "2", "Summer")}, 25);
  auto manager = Started();
  EXPECT_TRUE(Contains(errors, "Failed to update active Treasure Tower Rotating Event! Something is wrong, check your data and Vireq tags"));
  // The placeholder of the first refresh stays: the last theme, from 0.
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_B");
  EXPECT_EQ(stored->ActiveRotatingEvent->StartTime, 0);
}

TEST_F(TowerRotation, AThemeChangeResetsTheStoppedRunsFloors) {
  auto manager = Started();
  ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
  // The count has to be something other than zero before the theme changes, or the final check
  // would pass without any reset. The edited record is handed back through SetSaveData so that the
  // manager works from it.
  stored->ActiveRunInstance->CompletedFloors = 2;
  manager->SetSaveData(std::make_shared<SaveData_TreasureTower>(*stored));
  now += 3600;
  manager->RefreshActiveRotatingEvent();
  EXPECT_EQ(stored->ActiveRotatingEvent->ConfigID, "Theme_B");
  EXPECT_EQ(stored->ActiveRunInstance->CompletedFloors, 0);
}

// Generation.

class TowerGeneration : public TowerFixture {};

TEST_F(TowerGeneration, ARunIsGeneratedWholeAndStoredWithARandomInstanceId) {
  // The false argument leaves the first-time flow unfinished, which is what brings the first-time
  // floor into this run.
  auto manager = Started(false);
  Seed(5);
  ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, Cost{CurrencyID::Premium, 20, false, false, true}));
  EXPECT_EQ(manager->State(), TreasureTowerState::Active);
  const SaveData_TreasureTowerRunInstance& run = *stored->ActiveRunInstance;
  // The ID is built from the run's ConfigID and the current time, so the frozen clock makes it
  // predictable here.
  EXPECT_EQ(run.InstanceID, "Run_Main_rid_" + std::to_string(now));
  EXPECT_EQ(run.ConfigID, "Run_Main");
  EXPECT_EQ(run.ThemeID, "Theme_A");
  EXPECT_EQ(run.BucketID, "B0");
  // The entry cost of 20 in premium currency is recorded on the run as its gem spend.
  EXPECT_EQ(run.GemSpend, 20);
  EXPECT_EQ(stored->LastRunStartTime, now);
  // While the first-time flow runs, the first-time run's floors come first.
  ASSERT_EQ(run.FloorInstances.size(), 3u);
  // Only the floor is borrowed from the first-time run; the instance itself keeps Run_Main as its
  // ConfigID.
  EXPECT_EQ(run.FloorInstances[0].ConfigID, "F_Ftue");
  EXPECT_EQ(run.FloorInstances[1].ConfigID, "F_Plain");
  EXPECT_EQ(Prefabs(run.FloorInstances[0].Rewards), std::vector<std::string>{"Dreamflower_2"});
  std::vector<std::string> plain = Prefabs(run.FloorInstances[1].Rewards);
  // The position of a reward on its floor depends on the seed, so the names are sorted before they
  // are compared.
  std::sort(plain.begin(), plain.end());
  // The extra parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(plain, (std::vector<std::string>{"Dreamflower_1", "Magic_Coin_1_Root"}));
  ASSERT_TRUE(run.TopFloorInstance && run.TopFloorInstance->GrandPrize);
  EXPECT_EQ(run.TopFloorInstance->TopFloorID, "Top");
  EXPECT_EQ(run.TopFloorInstance->GrandPrize->Prefab, "Gem_Chest_1");
  EXPECT_EQ(run.TopFloorInstance->GrandPrize->Rarity, TreasureTowerRarity::Event);
  ASSERT_EQ(run.TopFloorInstance->OtherRewards.size(), 1u);
  EXPECT_EQ(run.TopFloorInstance->OtherRewards[0].Prefab, "Dreamflower_1");
  EXPECT_EQ(run.TopFloorInstance->OtherRewards[0].Amount, 3);
  EXPECT_EQ(run.TopFloorInstance->OtherRewards[0].Rarity, TreasureTowerRarity::Rare);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TowerGeneration, OneSeedGivesOneRunTwiceAndASimulationStoresNothing) {
  sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
      {FloorRow("F_Plain", "Default", {{"Common", "", ""}, {"Common", "", ""}, {"Rare", "", ""}, {"Common", "Dreamflower_2", "1"}}, "4",
                {}, "0.5")},
      20);
  tables["T_Common"] = {{"Magic_Coin_1_Root", 1, 3}, {"Dreamflower_1", 1, 2}, {"Dreamflower_2", 4, 1}};
  auto manager = Started();
  // Reseeds before every run and returns the stored run as JSON, so that two runs can be compared
  // in full. The JSON includes the instance ID, which holds the time, so equal results also need
  // the clock to stand still between calls.
  const auto generate = [&](std::uint32_t seed) {
    Seed(seed);
    EXPECT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    return stored->ActiveRunInstance->Export().WriteToJson();
  };
  const std::string first = generate(11);
  EXPECT_EQ(generate(11), first);
  EXPECT_NE(generate(12), first);
  // The run's zomblins and floors come from the tower's own stream: draws of the shared generators
  // before the run (per-frame effects, in play) leave them as the seed dealt them.
  const auto zomblins = [&] {
    std::string pattern = stored->ActiveRunInstance->ConfigID.value_or("");
    for (const auto& floor : stored->ActiveRunInstance->FloorInstances)
      pattern += " " + floor.ConfigID.value_or("") + (floor.IsZomblin ? ":zomblin@" + std::to_string(floor.ZomblinReplacesJar) : "");
    return pattern;
  };
  std::set<std::string> patterns;
  for (std::uint32_t seed = 11; seed <= 18; ++seed) {
    generate(seed);
    const std::string dealt = zomblins();
    patterns.insert(dealt);
    // The seed is set again and both shared generators are then advanced. The run below calls the
    // manager directly, because generate() would reseed and undo those draws.
    Seed(seed);
    for (int i = 0; i < 13; ++i) (void)Globals::RandomFloat();
    (void)platform::Random::Value();
    EXPECT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    EXPECT_EQ(zomblins(), dealt) << seed;
  }
  // Guards the loop above: if every seed dealt the same pattern, the equality checks would pass
  // without proving anything.
  EXPECT_GT(patterns.size(), 1u) << "the seeds deal different zomblins";
  const int savesBefore = saves;
  const std::string before = stored->ActiveRunInstance->Export().WriteToJson();
  // The stored run came from seed 18. Simulating with another seed gives the simulation a
  // different deal, so writing it to the record would show up in the comparison.
  Seed(3);
  EXPECT_TRUE(manager->TryGenerateTreasureTowerRunInstance(true, std::nullopt));
  EXPECT_EQ(saves, savesBefore);
  EXPECT_EQ(stored->ActiveRunInstance->Export().WriteToJson(), before);
}

// The first slot names its prefab and is never rolled, so although it is Common it doesn't put
// Common first. Among the slots left to roll, Rare appears before Common, which gives two Rare
// rolls followed by one Common roll on each floor.
TEST_F(TowerGeneration, RarityGroupsRollInFirstAppearanceOrderAndTheZomblinFollowsItsReward) {
  sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
      {FloorRow("F_Plain", "Default",
                {{"Common", "Gem_Chest_1", "1"}, {"Rare", "", ""}, {"Common", "", ""}, {"Rare", "", ""}}, "1")},
      20);
  auto manager = Started();
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    // Clears the calls of the previous seed, since the whole list is compared with one run's
    // expected rolls.
    lootCalls.clear();
    Seed(seed);
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    // Three floors, each the Rare table twice then the Common table once; then the top floor's Rare.
    const std::vector<std::pair<std::string, int>> floor{{"T_Rare", 2}, {"T_Common", 1}};
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), floor.begin(), floor.end());
    expected.emplace_back("T_Rare", 1);
    EXPECT_EQ(lootCalls, expected);
    for (const auto& instance : stored->ActiveRunInstance->FloorInstances) {
      std::vector<std::string> names = Prefabs(instance.Rewards);
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"Dreamflower_1", "Dreamflower_1", "Gem_Chest_1", "Magic_Coin_1_Root"}));
      // Jar numbers count from 1, so this check must come before the index below subtracts one.
      // The sheet puts the zomblin on jar 1, Gem_Chest_1; if shuffling moves that reward to index
      // 2, the stored jar must become 3.
      ASSERT_GE(instance.ZomblinReplacesJar, 1);
      EXPECT_EQ(instance.Rewards[static_cast<std::size_t>(instance.ZomblinReplacesJar - 1)].Prefab, "Gem_Chest_1");
      // Rarity has to travel with its reward through the shuffle: Dreamflower_1 came from the Rare
      // slots, the other two prefabs from the Common ones.
      for (const auto& reward : instance.Rewards)
        EXPECT_EQ(reward.Rarity, reward.Prefab == "Dreamflower_1" ? TreasureTowerRarity::Rare : TreasureTowerRarity::Common);
    }
  }
}

TEST_F(TowerGeneration, AForcedRewardIsAlwaysTheWonOne) {
  sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
      {FloorRow("F_Plain", "Default", {{"Common", "", ""}, {"Rare", "", ""}, {"Common", "Dreamflower_2", "1"}}, "0",
                {"Epic", "Magic_Coin_4_Root", "7"})},
      20);
  auto manager = Started();
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Seed(seed);
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    for (const auto& instance : stored->ActiveRunInstance->FloorInstances) {
      // The forced reward takes one of the three places and doesn't add a fourth. Index 0 holds
      // the won reward, so the forced one must be there for every seed, with its own amount and
      // rarity.
      ASSERT_EQ(instance.Rewards.size(), 3u);
      EXPECT_EQ(instance.Rewards[0].Prefab, "Magic_Coin_4_Root");
      EXPECT_EQ(instance.Rewards[0].Amount, 7);
      EXPECT_EQ(instance.Rewards[0].Rarity, TreasureTowerRarity::Epic);
    }
  }
}

TEST_F(TowerGeneration, TheBucketIsTheLastWhoseMinimumTheCampScoreReaches) {
  struct Case {
    std::vector<Row> buckets;
    std::int32_t score;
    std::string expected;
  };
  // The rows are out of order on purpose, so the choice must go by minimum and not by position. A
  // score of 150 reaches 0 and 100 but not 500, giving B100; a score equal to the minimum counts
  // as reaching it. When no minimum is reached, as with 0 against B300, the lowest bucket is still
  // used.
  const std::vector<Case> cases = {
      {{BucketRow("B500", "500"), BucketRow("B0", "0"), BucketRow("B100", "100")}, 150, "B100"},
      {{BucketRow("B500", "500"), BucketRow("B0", "0"), BucketRow("B100", "100")}, 50, "B0"},
      {{BucketRow("B500", "500"), BucketRow("B0", "0"), BucketRow("B100", "100")}, 500, "B500"},
      {{BucketRow("B300", "300")}, 0, "B300"},
      {{BucketRow("B300", "300")}, 9000, "B300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " at " + std::to_string(c.score));
    TowerWorld fixture;
    fixture.sheets[TreasureTowerData::kDataSheetBuckets] = Sheet(TreasureTowerData::kDataSheetBuckets, c.buckets, 7);
    fixture.campScore = c.score;
    auto manager = fixture.Started();
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    EXPECT_EQ(fixture.stored->ActiveRunInstance->BucketID, c.expected);
  }
}

// The token space: tokens held at their cap, an entry paid with one token.
TEST_F(TowerGeneration, AWonTokenIsCutToTheWalletsSpaceAndUsesItUpOnlyWhenWon) {
  tables["T_Common"] = {{TreasureTowerManager::TreasureTowerTokenCurrency, 3, 1}};
  // The wallet is at its cap of 10, so the only space is the one token that the entry cost frees:
  // 10 - 10 + 1 = 1.
  held[CurrencyID::TreasureTower_Token] = 10;
  const Cost token{CurrencyID::TreasureTower_Token, 1, false, false, true};
  auto manager = Started();
  bool sawWon = false, sawMissed = false;
  // Which jar is won depends on the seed, so seeds are tried until both outcomes have been seen,
  // with 40 as the limit.
  for (std::uint32_t seed = 1; seed <= 40 && !(sawWon && sawMissed); ++seed) {
    SCOPED_TRACE(seed);
    Seed(seed);
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, token));
    const auto& floors = stored->ActiveRunInstance->FloorInstances;
    const auto tokenOf = [](const SaveData_TreasureTowerFloorInstance& floor) {
      for (const auto& reward : floor.Rewards)
        if (reward.Prefab == TreasureTowerManager::TreasureTowerTokenCurrency) return reward.Amount;
      return 0;
    };
    ASSERT_EQ(tokenOf(floors[0]), 1);
    // The reward at index 0 is the one the player wins; the others on the floor are only shown, so
    // they don't use up any space.
    const bool won = floors[0].Rewards[0].Prefab == TreasureTowerManager::TreasureTowerTokenCurrency;
    // A won token fills the space: later floors bar tokens; a missed one leaves the space for them.
    EXPECT_EQ(tokenOf(floors[1]), won ? 0 : 1);
    // T_Common holds nothing but the token. Once tokens are barred its slot has nothing to draw
    // and is dropped, leaving one reward of two.
    EXPECT_EQ(floors[1].Rewards.size(), won ? 1u : 2u);
    (won ? sawWon : sawMissed) = true;
  }
  // Fails if the seeds ran out before both branches were exercised, so neither rule can go
  // untested unnoticed.
  EXPECT_TRUE(sawWon && sawMissed);
}

TEST_F(TowerGeneration, FeatureCurrencyAmountsAreKeptWithinTheSpaceLeft) {
  struct Case {
    std::int64_t space;
    std::int32_t quantity, expected;
  };
  // The result is the smaller of space and quantity, but never below zero: a space of -2, from a
  // wallet already over its cap, awards 0 and not a negative amount.
  for (const Case& c : std::vector<Case>{{3, 5, 3}, {-2, 5, 0}, {0, 5, 0}, {8, 5, 5}, {5, 5, 5}}) {
    SCOPED_TRACE(std::to_string(c.space) + " " + std::to_string(c.quantity));
    EXPECT_EQ(TreasureTowerManager::EnsureFeatureCurrencySafeAmount(c.space, c.quantity), c.expected);
  }
  auto manager = Started();
  held[CurrencyID::TreasureTower_Token] = 7;
  held[CurrencyID::DragonMission_Energy] = 52;
  SaveData_TreasureTowerRunInstance run;
  // Seven tokens held under a cap of 10 leave space for 3 of the 5 asked for. The empty run and
  // default cost add nothing to that sum. A prefab that isn't a feature currency gets 0, as the
  // Dreamflower_1 check shows.
  EXPECT_EQ(manager->GetSafeFeatureCurrencyQuantityToAward(TreasureTowerManager::TreasureTowerTokenCurrency, 5, &run, Cost{}), 3);
  EXPECT_EQ(manager->GetSafeFeatureCurrencyQuantityToAward(TreasureTowerManager::DragonMissionEnergyCurrency, 5, &run, Cost{}), 0);
  EXPECT_EQ(manager->GetSafeFeatureCurrencyQuantityToAward("Dreamflower_1", 5, &run, Cost{}), 0);
  const auto limits = manager->GetItemLimits(&run, Cost{});
  // A limit isn't the space itself: token space for 3 gives a limit of 1, while energy, which has
  // nothing left to award, gives -1.
  EXPECT_EQ(limits.at(TreasureTowerManager::TreasureTowerTokenCurrency), 1);
  EXPECT_EQ(limits.at(TreasureTowerManager::DragonMissionEnergyCurrency), -1);
}

// Each failure ends in GenerationFailed with a line, and the earlier run stays stored.
TEST_F(TowerGeneration, AFailedGenerationStoresNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(TowerWorld&)> change;
    bool ftueComplete;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"an unknown floor",
       [](TowerWorld& f) {
         f.sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
             {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"}, {"Run_Main", "F_Plain,F_Gone", "", "Top", "Generic"}}, 5);
       },
       true, "names the unknown floor F_Gone"},
      {"a rarity without a table",
       [](TowerWorld& f) {
         f.sheets[TreasureTowerData::kDataSheetFloors] =
             Sheet(TreasureTowerData::kDataSheetFloors, {FloorRow("F_Plain", "Default", {{"Epic", "", ""}})}, 20);
       },
       true, "has no loot table for"},
      {"no candidate run",
       [](TowerWorld& f) {
         // Run_Ftue still carries the Generic tag, yet generation must fail: the first-time run
         // doesn't stand in for a missing regular run.
         f.sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
             {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"}, {"Run_Main", "F_Plain", "", "Top", "Special"}}, 5);
       },
       true, "has no run for the experiment's run tags"},
      {"no first-time run",
       [](TowerWorld& f) {
         // This is the one case with the first-time flow unfinished, because the missing run is
         // needed only while that flow lasts.
         f.sheets[TreasureTowerData::kDataSheetRuns] =
             Sheet(TreasureTowerData::kDataSheetRuns, {{"Run_Main", "F_Plain", "", "Top", "Generic"}}, 5);
       },
       false, "Exception caught in TryGenerateTreasureTowerRunInstance!\nthe first-time run is missing"},
      {"no bucket", [](TowerWorld& f) { f.sheets.erase(TreasureTowerData::kDataSheetBuckets); }, true,
       "Exception caught in TryGenerateTreasureTowerRunInstance!\nno reward bucket is loaded"},
      {"a zomblin past the rewards",
       [](TowerWorld& f) {
         f.sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
             {FloorRow("F_Plain", "Default", {{"Common", "", ""}}, "3")}, 20);
       },
       true, "has its zomblin replace jar 3 of 1 rewards"},
      {"a forced reward on an empty floor",
       [](TowerWorld& f) {
         f.sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
             {FloorRow("F_Plain", "Default", {}, "0", {"Common", "Gem_Chest_1", "1"})}, 20);
       },
       true, "forces a reward but has no rewards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TowerWorld fixture;
    c.change(fixture);
    auto earlier = std::make_shared<SaveData_TreasureTower>();
    earlier->FTUEState->IsComplete = c.ftueComplete;
    earlier->ActiveRunInstance = SaveData_TreasureTowerRunInstance();
    // A recognisable ID marks the earlier run, so the check after the failure can tell whether it
    // was replaced.
    earlier->ActiveRunInstance->InstanceID = "earlier";
    fixture.stored = earlier;
    auto manager = fixture.Started(c.ftueComplete);
    // The broken sheets don't stop the start-up; these faults come to light only when a run is
    // generated.
    ASSERT_TRUE(manager->IsFeatureEnabled());
    // Drops anything logged during start-up and then takes the save count as a baseline, so the
    // checks below see only what the failed generation did.
    fixture.errors.clear();
    const int saves = fixture.saves;
    EXPECT_FALSE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    EXPECT_EQ(manager->State(), TreasureTowerState::GenerationFailed);
    EXPECT_EQ(fixture.saves, saves);
    EXPECT_EQ(fixture.stored->ActiveRunInstance->InstanceID, "earlier");
    EXPECT_TRUE(Contains(fixture.errors, c.line)) << ::testing::PrintToString(fixture.errors);
    // A failed generation may be tried again.
    EXPECT_FALSE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
  }
}

// Init is deliberately not called. The request is refused without moving the state to
// GenerationFailed, so a later start isn't mistaken for a failed generation.
TEST_F(TowerGeneration, NoGenerationBeforeInitialisation) {
  TreasureTowerManager manager(Services());
  EXPECT_FALSE(manager.TryGenerateTreasureTowerRunInstance(false, std::nullopt));
  EXPECT_EQ(manager.State(), TreasureTowerState::Initializing);
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
