/*
 * Tests the cloud isle's daily cycle: reading its sheets, picking a bucket, generating locks,
 * turning items in, collecting rewards and starting a new day for free or for gems. CloudIsleWorld
 * plays the game around the manager, and Services() hands it over as callbacks that read and write
 * the world's fields. CloudIsleTest fills the world with default sheets and item chains, so a test
 * changes what it needs, starts a manager and then looks at the world. Sheet edits count when the
 * manager reads its config, so they come before Start() or are followed by ImportConfig(). Saved
 * state exists twice: the manager's live record, reached through SaveData(), and the copy in
 * world.stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/IAssetBundleService.h"
#include "core/ExcelTextDataObject.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "platform/engine/Resources.h"
#include "save/records/SaveData_CloudIsle.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Row = std::vector<std::string>;

// Builds a sheet by writing the text form the real parser reads: a column count, the column names,
// then for each row a ROW line and one line per cell. A row shorter than the column count is
// filled up with empty cells, so {"Wood", "1"} in a 4-column sheet gives two values and two
// empties.
std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name, const std::vector<Row>& rows, int columns) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (int c = 0; c < columns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      // Empty cells need their own e: line. Leaving the line out would shift every later cell of
      // the row one column to the left.
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  // This has to be EXPECT, because gtest's ASSERT macros return without a value and do not compile
  // in a function that returns one.
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts));
  return sheet;
}

// A bucket row: name, limit, ten difficulties, ten reward cells.
Row Bucket(const std::string& name, int limit, std::vector<std::string> difficulties,
           std::vector<std::string> rewards = {}) {
  // The row comes to 2 + 10 + 10 = 22 cells, the column count SetBuckets passes. The resize calls
  // pad short lists with empty strings and cut off anything past ten, which keeps the rewards
  // starting at the thirteenth cell.
  Row row{name, std::to_string(limit)};
  difficulties.resize(10);
  rewards.resize(10);
  row.insert(row.end(), difficulties.begin(), difficulties.end());
  row.insert(row.end(), rewards.begin(), rewards.end());
  return row;
}

// The game around the manager: chains of items, a board of live objects and merge counts, a wallet,
// a frame clock in ticks and a queue of delayed steps.
struct CloudIsleWorld {
  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;
  std::map<std::string, std::vector<std::string>> chains;
  std::map<std::string, CloudIsleDefinitionInfo> definitions;
  std::map<std::string, int> live;
  std::map<std::string, int> merges;
  std::set<std::string> discovered;
  // The manager gets a pointer into this optional, or null when it is empty, so a test can change
  // the experiment after the manager was built.
  std::optional<CloudIsleExperimentData> experiment;
  // The record as last persisted. Load and save both copy, so editing the manager's record does
  // not show here until it saves, and editing this does not reach a running manager.
  std::shared_ptr<SaveData_CloudIsle> stored;
  int saves = 0;
  int gems = 100;
  int charges = 0;
  // Makes the charge fail although canAfford still says yes, as when the gems are spent between
  // the check and the charge.
  bool walletRefusesAtCharge = false;
  bool inCamp = true;
  std::int64_t now = 1'800'000'000;  // synchronised seconds
  std::int64_t ticks = 0;
  // How far the clock moves for each merge lookup. At 0 time stands still during generation, so
  // the generator does not run out of its frame budget and a test can check the result straight
  // after Update().
  std::int64_t ticksPerScore = 0;
  std::vector<std::pair<double, std::function<void()>>> delayed;
  std::vector<CloudIsleFunnelEvent> funnel;
  std::vector<std::string> orbs;
  std::vector<std::string> events;
  int campScore = 0;

  // Item i of a chain costs 2 * i merges, so a chain of six has 2, 4, 6, 8, 10 and 12. With the
  // default tiers of 5, 10 and 20 that is two VeryEasy items, three Easy and one Medium.
  void AddChain(const std::string& id, int length) {
    for (int i = 1; i <= length; ++i) {
      const std::string name = id + "_" + std::to_string(i);
      chains[id].push_back(name);
      definitions[name] = CloudIsleDefinitionInfo{false, false, 1, 1, id};
      merges[name] = i * 2;
    }
    discovered.insert(id);
  }

  // The callbacks capture this world by pointer, so it must stay at its address and outlive any
  // manager built from them.
  CloudIsleServices Services() {
    CloudIsleServices s;
    s.sheets = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      auto it = sheets.find(std::string(name));
      return it == sheets.end() ? nullptr : it->second;
    };
    s.chains = [this](const std::string& id) -> std::optional<std::vector<std::string>> {
      auto it = chains.find(id);
      return it == chains.end() ? std::nullopt : std::optional(it->second);
    };
    s.definitions = [this](const std::string& name) -> std::optional<CloudIsleDefinitionInfo> {
      auto it = definitions.find(name);
      return it == definitions.end() ? std::nullopt : std::optional(it->second);
    };
    s.experimentData = [this]() -> const CloudIsleExperimentData* { return experiment ? &*experiment : nullptr; };
    s.load = [this] { return stored ? std::make_shared<SaveData_CloudIsle>(*stored) : nullptr; };
    // Each save puts a new object in stored, so a reference taken to *stored before a save dangles
    // after it.
    s.save = [this](const SaveData_CloudIsle& record) {
      ++saves;
      stored = std::make_shared<SaveData_CloudIsle>(record);
    };
    s.canAfford = [this](int cost) { return gems >= cost; };
    // Payment and record change together or not at all: a refusal returns before either is
    // touched. This path leaves saves alone, so a test can tell a paid write from a plain one.
    s.chargeAndSave = [this](int cost, const SaveData_CloudIsle& record) {
      if (walletRefusesAtCharge || gems < cost) return false;
      gems -= cost;
      ++charges;
      stored = std::make_shared<SaveData_CloudIsle>(record);
      return true;
    };
    s.showNotEnoughGems = [this] { events.push_back("not_enough_gems"); };
    s.inCamp = [this] { return inCamp; };
    s.nowSynced = [this] { return now; };
    // Treats local time as UTC and cuts down to whole days. The starting time 1'800'000'000 lies
    // in day 20833, so one day ahead is 20834 * 86400 = 1'800'057'600.
    s.localMidnightInDays = [this](int days) { return (now / 86400 + days) * 86400; };
    s.ticks = [this] { return ticks; };
    // Steps are only queued here. A test has to run them itself, which lets it look at the state
    // between two slices.
    s.delay = [this](double seconds, std::function<void()> step) { delayed.emplace_back(seconds, std::move(step)); };
    s.campScore = [this] { return campScore; };
    // The count check comes first because operator[] on its own would insert a zero entry for each
    // name asked about.
    s.liveCount = [this](const std::string& name) { return live.count(name) ? live[name] : 0; };
    // Moves the clock as a side effect, which is how a test makes scoring cost time. A name
    // without an entry answers -1.
    s.mergesToObtain = [this](const std::string& name) {
      ticks += ticksPerScore;
      return merges.count(name) ? merges[name] : -1;
    };
    s.hasDiscoveredChain = [this](const std::string& id) { return discovered.count(id) != 0; };
    // Loot is not random here: the table's name comes back in the result, so a test can tell which
    // table a reward was rolled from.
    s.rollLoot = [](const std::string& table) { return std::optional<std::string>("Roll_" + table); };
    s.playerId = [] { return std::string("P42"); };
    s.funnel = [this](const CloudIsleFunnelEvent& event) { funnel.push_back(event); };
    s.rewardOrb = [this](const SaveData_CloudIsleLock& lock, const std::string& label, bool) {
      orbs.push_back(lock.LockItem.value_or("") + "@" + label);
    };
    s.showSurfacing = [this] { events.push_back("surfacing"); };
    return s;
  }

  // Runs every waiting step, as the main thread would after its 50 ms.
  void RunDelayed() {
    while (!delayed.empty()) {
      auto step = std::move(delayed.front().second);
      delayed.erase(delayed.begin());
      step();
    }
  }
};

class CloudIsleTest : public ::testing::Test {
 protected:
  // gtest calls this before each test body. The defaults give 36 items in six chains with a
  // modifier of 1, and one bucket of ten Easy locks whose first three have rewards.
  void SetUp() override {
    world.experiment = CloudIsleExperimentData{};
    world.experiment->Active = true;
    world.experiment->ResetEnabled = true;
    world.experiment->DifficultyTiers = CloudIsleDifficultyTiers{5, 10, 20, 40, 80};
    world.sheets["_Data_CloudIsle_Misc"] = Sheet("_Data_CloudIsle_Misc", {{"Ftue_A", "Ftue_B", "Ftue_C", ""}}, 4);
    world.sheets["_Data_CloudIsle_RewardLootTables"] =
        Sheet("_Data_CloudIsle_RewardLootTables", {{"Tier1", "Loot_T1"}, {"Tier2", "Loot_T2"}}, 2);
    for (const char* id : {"Wood", "Stone", "Flower", "Shell", "Gem", "Bush"}) world.AddChain(id, 6);
    std::vector<Row> chains;
    for (const char* id : {"Wood", "Stone", "Flower", "Shell", "Gem", "Bush"}) chains.push_back({id, "1"});
    world.sheets["_Data_CloudIsle_LockChains"] = Sheet("_Data_CloudIsle_LockChains", chains, 4);
    SetBuckets({Bucket("Bucket_A", 100, std::vector<std::string>(10, "Easy"),
                       {"ChestShard:2,Tier1:1", "Tier2:1", "ChestShard:1"})});
  }

  void SetBuckets(const std::vector<Row>& rows) { world.sheets["_Data_CloudIsle_Buckets"] = Sheet("_Data_CloudIsle_Buckets", rows, 22); }

  // Init() reads the sheets and the stored record, so both must be in place before this call.
  std::unique_ptr<CloudIsleManager> Start() {
    auto manager = std::make_unique<CloudIsleManager>(world.Services());
    manager->Init();
    return manager;
  }

  // A manager past its first-time locks.
  std::unique_ptr<CloudIsleManager> StartAfterFtue() {
    world.stored = std::make_shared<SaveData_CloudIsle>();
    world.stored->GeneratedFtueLocks = true;
    return Start();
  }

  static std::vector<std::string> Items(const SaveData_CloudIsle& record) {
    std::vector<std::string> items;
    for (const auto& lock : record.Locks) items.push_back(lock.LockItem.value_or(""));
    return items;
  }

  // Managers are locals of the test body and so are destroyed before this member, which keeps
  // their captured pointers valid.
  CloudIsleWorld world;
};

// The expected targets are the midpoints of the tiers, with halves going to the even number: 0 to
// 5 gives 2.5 and so 2, while 5 to 10 gives 7.5 and so 8. Invalid shares the 60 of VeryHard.
TEST(CloudIsleRules, TargetsAndClassesFollowTheTiers) {
  const CloudIsleDifficultyTiers tiers{5, 10, 20, 40, 80};
  const struct {
    CloudIsleDifficulty difficulty;
    int target;
  } cases[] = {{CloudIsleDifficulty::VeryEasy, 2}, {CloudIsleDifficulty::Easy, 8}, {CloudIsleDifficulty::Medium, 15},
               {CloudIsleDifficulty::Hard, 30},    {CloudIsleDifficulty::VeryHard, 60}, {CloudIsleDifficulty::Invalid, 60}};
  for (const auto& c : cases) EXPECT_EQ(GetTargetDifficultyNumber(c.difficulty, tiers), c.target) << CloudIsleDifficultyName(c.difficulty);
  // The upper bound belongs to its tier: 5 is still VeryEasy and 5.5 is Easy. A score above the
  // last bound, such as 80.5, is Invalid.
  const struct {
    float score;
    CloudIsleDifficulty expected;
  } classes[] = {{0, CloudIsleDifficulty::VeryEasy}, {5, CloudIsleDifficulty::VeryEasy}, {5.5f, CloudIsleDifficulty::Easy},
                 {20, CloudIsleDifficulty::Medium}, {40, CloudIsleDifficulty::Hard},   {80, CloudIsleDifficulty::VeryHard},
                 {80.5f, CloudIsleDifficulty::Invalid}};
  for (const auto& c : classes) EXPECT_EQ(ClassifyDifficultyScore(c.score, tiers), c.expected) << c.score;
}

// A bad part is dropped with a log message and the rest of the cell still counts. When a tier
// comes twice, the later amount wins but the first position stays: Tier2:1,ChestShard:1,Tier2:3
// gives Tier2 with 3, then ChestShard with 1.
TEST(CloudIsleRules, RewardCellsKeepGoodPartsAndNameBadOnes) {
  LogCapture log;
  const struct {
    std::string cell;
    std::vector<std::pair<CloudIsleRewardTier, int>> expected;
    std::string message;
  } cases[] = {
      {"ChestShard:2,Tier1:1", {{CloudIsleRewardTier::ChestShard, 2}, {CloudIsleRewardTier::Tier1, 1}}, ""},
      {"Tier2:1,ChestShard:1,Tier2:3", {{CloudIsleRewardTier::Tier2, 3}, {CloudIsleRewardTier::ChestShard, 1}}, ""},
      {"Tier1:1,Bogus", {{CloudIsleRewardTier::Tier1, 1}}, "invalid format on cloud isle reward config Tier1:1,Bogus"},
      {"Gold:1,Tier3:2", {{CloudIsleRewardTier::Tier3, 2}}, "could not parse cloud isle reward tier Gold"},
      {"Tier4:x,Tier1:1", {{CloudIsleRewardTier::Tier1, 1}}, "could not parse cloud isle reward amount x"},
  };
  for (const auto& c : cases) {
    // Without this a message left by an earlier case could satisfy a later one.
    log.Clear();
    const auto config = CloudIsleStaticData::ParseRewardConfig(c.cell, CloudIsleManager::_log());
    ASSERT_TRUE(config) << c.cell;
    EXPECT_EQ(config->RewardTierAmounts, c.expected) << c.cell;
    if (!c.message.empty()) EXPECT_TRUE(log.Contains(c.message)) << c.cell;
  }
  // An empty cell gives no config at all rather than an empty one. Bucket() relies on such cells
  // for locks without a bucket reward.
  EXPECT_FALSE(CloudIsleStaticData::ParseRewardConfig("", CloudIsleManager::_log()));
}

// Of the Wood chain only Wood_1 survives: items 2 to 4 each break one rule and 5 and 6 are
// blacklisted. The blacklist must be read before the lock chains for that to work, even though it
// sits in another sheet.
TEST_F(CloudIsleTest, SheetsAreReadByColumnWithTheBlacklistFirstAndInvalidItemsRefused) {
  world.definitions["Wood_2"].IsEggOrDragon = true;
  world.definitions["Wood_3"].IsWonder = true;
  world.definitions["Wood_4"].WidthInTiles = 2;
  // Solo has a definition but no chain, and is accepted as a single item. Missing has neither and
  // is refused.
  world.definitions["Solo"] = CloudIsleDefinitionInfo{};
  world.sheets["_Data_CloudIsle_Misc"] =
      Sheet("_Data_CloudIsle_Misc", {{"Ftue_A", "Ftue_B", "Ftue_C", "Wood_5"}, {"Ignored", "", "", "Wood_6"}}, 4);
  world.sheets["_Data_CloudIsle_LockChains"] = Sheet(
      "_Data_CloudIsle_LockChains",
      {{"Wood", "1.5", "Stone", "Nope"}, {"Stone", "0"}, {"Missing", "1"}, {"Solo", "1", "NotAChain"}, {"", "1"}}, 4);
  world.sheets["_Data_CloudIsle_RewardLootTables"] =
      Sheet("_Data_CloudIsle_RewardLootTables", {{"Tier1", "A"}, {"Tier1", "B"}, {"Gold", "C"}}, 2);
  LogCapture log;
  // The logger is reached through a static call, so its level outlasts this manager. The last line
  // of the test sets it to Warn for the tests that follow.
  CloudIsleManager::_log().SetLevel(LogLevel::Info);
  auto manager = Start();
  const CloudIsleStaticData& data = manager->StaticData();
  // First-time items come from the first row alone, so "Ignored" is absent, while the blacklist
  // column is gathered from every row.
  EXPECT_EQ(data.Misc.FtueLocks, (std::vector<std::string>{"Ftue_A", "Ftue_B", "Ftue_C"}));
  EXPECT_EQ(data.Misc.LockItemBlacklist, (std::set<std::string>{"Wood_5", "Wood_6"}));
  // Stone is kept because it is a real chain, even though its modifier of 0 leaves its own items
  // out of the catalogue. NotAChain is dropped.
  EXPECT_EQ(data.Misc.SeenItemPrerequisites, (std::set<std::string>{"Stone"}));
  std::vector<std::string> names;
  for (const auto& item : data.Catalogue) names.push_back(item.PrefabName);
  EXPECT_EQ(names, (std::vector<std::string>{"Wood_1", "Solo"}));
  EXPECT_FLOAT_EQ(data.Catalogue[0].Chain->DifficultyModifier, 1.5f);
  EXPECT_EQ(data.Catalogue[0].PrerequisiteChain, "Stone");
  // An unknown override item is logged and left unset, and Wood_1 itself stays in the catalogue.
  EXPECT_FALSE(data.Catalogue[0].OverrideDifficultyItem);
  EXPECT_FALSE(data.Catalogue[1].Chain->ChainLocId);
  // The first row for a tier wins; the second one, "B", is logged and ignored.
  EXPECT_EQ(data.RewardLootTables.at(CloudIsleRewardTier::Tier1), "A");
  for (const char* message :
       {"cloud isle item is invalid - is egg or dragon Wood_2", "cloud isle item is invalid - is a wonder Wood_3",
        "cloud isle item is invalid - takes up more than 1 tile Wood_4",
        "cloud isle item is invalid - is on the blacklist Wood_5", "invalid cloud isle lock chain id Missing",
        "cloud isle item Wood has invalid override difficulty item Nope",
        "cloud isle item Solo has invalid prerequisite chain NotAChain",
        "we already loaded a loot table for reward tier Tier1", "could not parse cloud isle reward tier Gold"})
    EXPECT_TRUE(log.Contains(message)) << message;
  CloudIsleManager::_log().SetLevel(LogLevel::Warn);
}

// Four missing sheets give four messages and no crash. Update() then finds no bucket to generate
// from, so the state stays Inactive.
TEST_F(CloudIsleTest, MissingSheetsAreLoggedAndTheFeatureStaysQuiet) {
  world.sheets.clear();
  LogCapture log;
  auto manager = Start();
  for (const char* message : {"Failed to load Cloud Isle Misc data", "Failed to load CloudIsle lock chains data",
                              "Failed to load CloudIsle reward loot tables", "Failed to load CloudIsle bucket data"})
    EXPECT_TRUE(log.Contains(message)) << message;
  manager->Update();
  EXPECT_TRUE(log.Contains("no cloud isle buckets"));
  EXPECT_EQ(manager->State(), CloudIsleState::Inactive);
}

// With the experiment off the manager does not even create a record, so callers of SaveData() must
// expect null.
TEST_F(CloudIsleTest, WithoutAnActiveExperimentNothingLoadsAndNothingRuns) {
  world.experiment->Active = false;
  auto manager = Start();
  manager->Update();
  EXPECT_EQ(manager->SaveData(), nullptr);
  EXPECT_FALSE(manager->GetBeaconDataProvider().GetData());
  EXPECT_EQ(world.saves, 0);
}

// No stored record means a new player, so the three first-time items replace the catalogue picks.
// Rewards still come from the bucket by position, so the second item gets the second reward cell.
TEST_F(CloudIsleTest, TheFirstDayUsesTheThreeFirstTimeItemsWithTheBucketsRewards) {
  LogCapture log;
  auto manager = Start();
  manager->Update();
  const SaveData_CloudIsle& record = *world.stored;
  EXPECT_EQ(record.State, CloudIsleState::Active);
  EXPECT_EQ(Items(record), (std::vector<std::string>{"Ftue_A", "Ftue_B", "Ftue_C"}));
  EXPECT_TRUE(std::all_of(record.Locks.begin(), record.Locks.end(), [](const auto& l) { return l.IsFtue; }));
  // The turned-in item itself leads the list. ChestShard:2 then becomes two separate shard
  // entries, and Tier1:1 becomes one roll on Loot_T1.
  EXPECT_EQ(record.Locks[0].RewardItems,
            (std::vector<std::string>{"Ftue_A", "Super_Chest_Shard", "Super_Chest_Shard", "Roll_Loot_T1"}));
  EXPECT_EQ(record.Locks[1].RewardItems, (std::vector<std::string>{"Ftue_B", "Roll_Loot_T2"}));
  // The id is made of the player id, the generation time in seconds and the lock's position
  // counted from 1.
  EXPECT_EQ(record.Locks[2].InstanceId, "P42_1800000000_3");
  EXPECT_EQ(record.ResetTimeInSeconds, (1'800'000'000 / 86400 + 1) * 86400);
  EXPECT_EQ(record.PreviousLocks, Items(record));
  EXPECT_EQ(world.funnel.back().Type, "lock_available");
  EXPECT_TRUE(log.Contains("CloudIsle: locks generated from bucket Bucket_A: Ftue_A, Ftue_B, Ftue_C"));
}

// Three first-time items are on offer, but the empty third cell ends the list after two, and the
// Easy behind it is not used. When the very first cell is invalid there are no locks at all, and
// generation fails.
TEST_F(CloudIsleTest, AnInvalidDifficultyEndsTheDaysLocksAndAFirstInvalidOneFailsWithARetry) {
  SetBuckets({Bucket("Bucket_A", 100, {"Easy", "Easy", "", "Easy"})});
  auto manager = Start();
  manager->Update();
  EXPECT_EQ(Items(*world.stored), (std::vector<std::string>{"Ftue_A", "Ftue_B"}));

  SetBuckets({Bucket("Bucket_B", 100, {"Invalid", "Easy"})});
  world.stored.reset();
  LogCapture log;
  manager = Start();
  manager->Update();
  EXPECT_EQ(world.stored->State, CloudIsleState::Inactive);
  EXPECT_TRUE(world.stored->Locks.empty());
  EXPECT_EQ(manager->GeneratorDelayedUntil(), world.now + 300);
  const int saves = world.saves;
  world.now += 300;
  manager->Update();
  // The wait must be fully over: at exactly 300 seconds nothing happens, and at 301 the generator
  // runs again.
  EXPECT_EQ(world.saves, saves) << "no retry before 300 s have passed";
  world.now += 1;
  manager->Update();
  // The bucket is still invalid, so this retry fails too. The higher save count is what shows that
  // it ran.
  EXPECT_GT(world.saves, saves);
}

// There are 18 Easy items, three in each of six chains. The first day takes ten and leaves eight,
// so at least two of the second day's ten must come through the fallback to other classes.
TEST_F(CloudIsleTest, NoItemRepeatsWithinADayOrFromTheDayBeforeOnEitherPath) {
  // 36 items over five classes: Easy (6..10 merges) holds few, so later locks fall back by distance.
  auto manager = StartAfterFtue();
  manager->Update();
  const std::vector<std::string> first = Items(*world.stored);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 10u);
  // One second past the boundary, so that Update() sees the day as over.
  world.now = world.stored->ResetTimeInSeconds + 1;
  manager->Update();
  const std::vector<std::string> second = Items(*world.stored);
  ASSERT_EQ(second.size(), 10u);
  EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 10u);
  for (const std::string& item : second) EXPECT_EQ(std::count(first.begin(), first.end(), item), 0) << item;
}

// Owning one Wood_3 brings its merges down from 6 to 0, which moves it from Easy to VeryEasy. The
// VeryEasy list may offer it, but the fallback, which goes by distance to the target, must not.
TEST_F(CloudIsleTest, AnOwnedItemIsVeryEasyButNeverTheFallback) {
  world.live["Wood_3"] = 1;
  SetBuckets({Bucket("Bucket_B", 100, {"VeryEasy", "VeryEasy"})});
  auto manager = StartAfterFtue();
  manager->Update();
  CloudIsleLockItem& wood3 = *std::find_if(manager->StaticData().Catalogue.begin(), manager->StaticData().Catalogue.end(),
                                           [](const auto& item) { return item.PrefabName == "Wood_3"; });
  EXPECT_EQ(wood3.NumMergesRequired, 0);
  const auto& veryEasy = manager->CatalogueByDifficulty().at(CloudIsleDifficulty::VeryEasy);
  // The lists by difficulty hold pointers to the catalogue's entries, so the catalogue must not be
  // resized or reordered while they are in use.
  EXPECT_NE(std::find(veryEasy.begin(), veryEasy.end(), &wood3), veryEasy.end());
  // Only Wood_3 and the one-merge-pair items (2 and 4 merges) are VeryEasy; Wood_3 is picked first
  // or second, never by the fallback once the list is used up.
  std::set<std::string> selected{"Wood_1", "Stone_1", "Flower_1", "Shell_1", "Gem_1", "Bush_1",
                                 "Wood_2", "Stone_2", "Flower_2", "Shell_2", "Gem_2", "Bush_2"};
  // With Wood_3 the set holds all 13 VeryEasy items, so the next call finds its list used up and
  // has to take the fallback.
  selected.insert("Wood_3");
  // Yesterday's items are excluded as well. Clearing them leaves the selected set as the one
  // reason to skip an item.
  manager->SaveData()->PreviousLocks.clear();
  const auto fallback = manager->SelectItemForLockDifficulty(CloudIsleDifficulty::VeryEasy, selected);
  ASSERT_TRUE(fallback);
  EXPECT_NE(*fallback, "Wood_3");
  std::set<std::string> none;
  // Each call adds its pick to the set, so 20 calls go through the whole list of 13, Wood_3
  // included, before the rest come from the fallback.
  for (int i = 0; i < 20; ++i) {
    const auto item = manager->SelectItemForLockDifficulty(CloudIsleDifficulty::VeryEasy, none);
    ASSERT_TRUE(item);
  }
  EXPECT_EQ(none.count("Wood_3"), 1u) << "the VeryEasy list may pick the owned item";
}

// The limit is inclusive: 10 still gets Low and 11 gets Mid. A score above every limit falls to
// the last bucket.
TEST_F(CloudIsleTest, TheBucketIsTheFirstWhoseLimitReachesTheCampScoreElseTheLast) {
  SetBuckets({Bucket("Low", 10, {"Easy"}), Bucket("Mid", 50, {"Easy"}), Bucket("High", 90, {"Easy"})});
  world.experiment->BucketOverrideData = {{"Mid", 200}};
  auto manager = Start();
  const struct {
    // The overridden cases must stay last, because nothing in the loop takes an override back.
    // With Mid raised to 200, a score of 60 moves from High to Mid, while 250 passes every limit
    // and ends in High.
    int score;
    bool overridden;
    const char* bucket;
  } cases[] = {{5, false, "Low"}, {10, false, "Low"}, {11, false, "Mid"}, {60, false, "High"},
               {500, false, "High"}, {60, true, "Mid"}, {250, true, "High"}};
  for (const auto& c : cases) {
    if (c.overridden) manager->UpdateExperiments();
    world.campScore = c.score;
    ASSERT_NE(manager->GetBucketForPlayer(), nullptr);
    EXPECT_EQ(manager->GetBucketForPlayer()->Name, c.bucket) << c.score << (c.overridden ? " overridden" : "");
  }
}

// In Bucket_A an item whose prerequisite chain has not been seen scores Invalid. In another bucket
// the same item is rated by its merges.
TEST_F(CloudIsleTest, PrerequisitesOnlyCountInBucketA) {
  world.sheets["_Data_CloudIsle_LockChains"] = Sheet("_Data_CloudIsle_LockChains", {{"Wood", "1", "Stone"}}, 4);
  auto manager = StartAfterFtue();
  // With Wood as the one chain, index 1 is Wood_2, which needs 4 merges and is VeryEasy once
  // nothing blocks it.
  CloudIsleLockItem& wood = manager->StaticData().Catalogue[1];
  // Emptied so that the check on world.stored below can pass only if OnGameAction() itself saved.
  world.stored = nullptr;
  manager->SaveData()->BucketId = "Bucket_A";
  EXPECT_EQ(manager->UpdateDifficultyScoreForItem(wood), CloudIsleDifficulty::Invalid);
  manager->SaveData()->BucketId = "Bucket_B";
  EXPECT_EQ(manager->UpdateDifficultyScoreForItem(wood), CloudIsleDifficulty::VeryEasy);
  // Meeting a Stone object in camp marks the prerequisite seen and saves it.
  manager->OnGameAction(1, std::string("Stone_2"));
  EXPECT_EQ(world.stored->SeenPrerequisiteItems, (std::vector<std::string>{"Stone"}));
  manager->SaveData()->BucketId = "Bucket_A";
  EXPECT_EQ(manager->UpdateDifficultyScoreForItem(wood), CloudIsleDifficulty::VeryEasy);
}

// Scoring the catalogue costs 700 ticks per lookup here, so the work has to be spread over several
// frames. Until the last slice is done the state stays GeneratingLocks and there is no active lock
// to act on.
TEST_F(CloudIsleTest, GenerationRunsInSlicesOfItsBudgetAndResumesFiftyMillisecondsLater) {
  world.ticksPerScore = 700;
  auto manager = StartAfterFtue();
  manager->Update();
  int slices = 1;
  std::int64_t sliceStart = 0;
  while (!world.delayed.empty()) {
    EXPECT_DOUBLE_EQ(world.delayed.front().first, 0.05);
    // A slice may run over its budget by one lookup, because the lookup that crosses the limit
    // still finishes.
    EXPECT_LE(world.ticks - sliceStart, CloudIsleManager::kMaxTicksAllowedPerFrame + world.ticksPerScore);
    EXPECT_EQ(manager->State(), CloudIsleState::GeneratingLocks);
    EXPECT_EQ(manager->ActiveLock(), nullptr);
    world.ticks += 500'000;  // the next frame, 50 ms later
    sliceStart = world.ticks;
    // The step is moved out and the queue cleared before it runs, since the step may queue its
    // successor. Clearing afterwards would throw that away and end the loop early.
    auto step = std::move(world.delayed.front().second);
    world.delayed.clear();
    step();
    ++slices;
  }
  EXPECT_GT(slices, 3);
  EXPECT_EQ(manager->State(), CloudIsleState::Active);
  EXPECT_EQ(world.stored->Locks.size(), 10u);
}

// Locks are worked through in order, and the next one becomes active after the current one is
// collected. A wrong item, or collecting while still locked, changes nothing but the log.
TEST_F(CloudIsleTest, TurnInCollectAndTheLastRewardCompleteTheDay) {
  LogCapture log;
  auto manager = Start();
  manager->Update();
  manager->UnlockActiveLock(std::string("Ftue_B"));
  EXPECT_TRUE(log.Contains("cannot turn in Ftue_B for lock Ftue_A"));
  EXPECT_FALSE(world.stored->Locks[0].Unlocked);
  manager->CollectRewards();
  EXPECT_TRUE(log.Contains("cannot collect rewards, active lock is still locked"));
  for (const char* item : {"Ftue_A", "Ftue_B", "Ftue_C"}) {
    manager->UnlockActiveLock(std::string(item));
    // Turning the same item in twice is harmless: the list below still has exactly one orb per
    // lock.
    manager->UnlockActiveLock(std::string(item));
    manager->CollectRewards();
  }
  EXPECT_EQ(world.orbs, (std::vector<std::string>{"Ftue_A@Script/CloudIsleReward_OrbLabel",
                                                  "Ftue_B@Script/CloudIsleReward_OrbLabel",
                                                  "Ftue_C@Script/CloudIsleReward_OrbLabel"}));
  EXPECT_EQ(world.stored->State, CloudIsleState::Complete);
  EXPECT_TRUE(world.stored->GeneratedFtueLocks);
}

// The first lock was unlocked but not collected, so the rollover has to hand out its orb before
// the new locks replace it. Collecting is not possible afterwards.
TEST_F(CloudIsleTest, ADayEndingActiveBubblesItsUnclaimedOrbFirstAndKeepsItsResetCount) {
  auto manager = Start();
  manager->Update();
  manager->UnlockActiveLock(std::string("Ftue_A"));
  manager->SaveData()->DayResetCount = 1;
  world.now = world.stored->ResetTimeInSeconds + 1;
  manager->Update();
  EXPECT_EQ(world.orbs.size(), 1u);
  EXPECT_EQ(world.stored->State, CloudIsleState::Active);
  // A day that ends while still Active keeps the count, unlike a complete day, which goes back to
  // 0.
  EXPECT_EQ(world.stored->DayResetCount, 1);
  // The new day is an ordinary one, although two of the three first-time locks were left undone.
  EXPECT_FALSE(world.stored->Locks[0].IsFtue);
  std::vector<std::string> types;
  for (const auto& event : world.funnel) types.push_back(event.Type);
  EXPECT_NE(std::find(types.begin(), types.end(), "reset"), types.end());
}

// A paid reset from the day before, shown by the count of 1, must not carry over. Crossing the
// boundary with a complete day sets it to 0 and costs no gems.
TEST_F(CloudIsleTest, ACompleteDayTakesTheFreeResetAtTheBoundary) {
  auto manager = Start();
  manager->Update();
  for (const char* item : {"Ftue_A", "Ftue_B", "Ftue_C"}) {
    manager->UnlockActiveLock(std::string(item));
    manager->CollectRewards();
  }
  manager->SaveData()->DayResetCount = 1;
  world.now = world.stored->ResetTimeInSeconds + 1;
  manager->Update();
  EXPECT_EQ(world.stored->State, CloudIsleState::Active);
  EXPECT_EQ(world.stored->DayResetCount, 0);
  EXPECT_EQ(world.charges, 0);
}

// Covers four outcomes: generation fails, the wallet refuses late, the reset is paid, and there
// are too few gems. In the three failures the gems and the reset allowance must stay as they were.
TEST_F(CloudIsleTest, APaidResetChargesWithTheNewLocksOrNothingAtAll) {
  // Changes the live record and then saves it, so world.stored holds the same complete day the
  // manager has.
  auto complete = [](CloudIsleManager& manager) {
    for (auto& lock : manager.SaveData()->Locks) lock.Unlocked = lock.Rewarded = true;
    manager.SaveData()->State = CloudIsleState::Complete;
    manager.Save();
  };
  auto manager = StartAfterFtue();
  manager->Update();
  const std::vector<std::string> day = Items(*world.stored);

  // A generation that fails charges nothing and keeps the allowance.
  complete(*manager);
  SetBuckets({Bucket("Bucket_A", 100, {"Invalid"})});
  // The running manager already holds the old buckets, so it must read the sheets again to see the
  // invalid one.
  manager->ImportConfig();
  // Starts as true, so a false below proves that the callback was called.
  bool result = true;
  manager->ResetCompleteDay(true, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_EQ(world.charges, 0);
  EXPECT_EQ(world.gems, 100);
  EXPECT_EQ(world.stored->DayResetCount, 0);
  EXPECT_TRUE(manager->IsResetAvailable());

  // A wallet emptied while the locks were made: the complete day comes back, nothing is charged.
  SetUp();
  manager = StartAfterFtue();
  manager->Update();
  complete(*manager);
  world.walletRefusesAtCharge = true;
  const int saves = world.saves;
  manager->ResetCompleteDay(true, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_EQ(manager->State(), CloudIsleState::Complete);
  EXPECT_EQ(manager->SaveData()->DayResetCount, 0);
  // The complete day is put back in memory alone. An extra save here would mean that a
  // half-finished reset had reached storage.
  EXPECT_EQ(world.saves, saves);
  EXPECT_EQ(world.charges, 0);

  // Paid: one charge that carries the new day; the allowance is then spent.
  world.walletRefusesAtCharge = false;
  manager->ResetCompleteDay(true, [&](bool ok) { result = ok; });
  EXPECT_TRUE(result);
  EXPECT_EQ(world.charges, 1);
  // 100 gems minus the price of 55.
  EXPECT_EQ(world.gems, 45);
  EXPECT_EQ(world.stored->State, CloudIsleState::Active);
  EXPECT_EQ(world.stored->DayResetCount, 1);
  EXPECT_FALSE(manager->IsResetAvailable());

  // Too few gems: the not-enough-gems flow and nothing else.
  complete(*manager);
  // Gives the allowance back, so that the 10 gems are the one reason for the refusal.
  manager->SaveData()->DayResetCount = 0;
  world.gems = 10;
  manager->ResetCompleteDay(true, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_EQ(world.events.back(), "not_enough_gems");
  EXPECT_EQ(manager->State(), CloudIsleState::Complete);
}

// The reminder needs at least three matches inside its time window, on a day without a paid reset
// and with the first lock still active. The steps below lift one obstacle at a time.
TEST_F(CloudIsleTest, TheReminderShowsAfterTheThirdMatchOnlyForTheFirstLockOfAnUnpaidDay) {
  auto manager = Start();
  manager->Update();
  manager->OnBeaconUnlocked();
  manager->MarkBeaconSeen();
  ASSERT_EQ(world.stored->SurfacingModalTriggerTimes.size(), 2u);
  // The first window opens at the second midnight ahead: day 20833 + 2, times 86400, is
  // 1'800'144'000.
  EXPECT_EQ(world.stored->SurfacingModalTriggerTimes[0].TriggerTime, (world.now / 86400 + 2) * 86400);
  world.live["Ftue_A"] = 1;
  world.now = world.stored->SurfacingModalTriggerTimes[0].TriggerTime + 10;
  world.stored->ResetTimeInSeconds = world.now + 1000;
  // The day would have ended at the first midnight, before the window opens. Moving the reset time
  // past the clock keeps the same locks in play.
  manager->SaveData()->ResetTimeInSeconds = world.now + 1000;
  manager->OnGameAction(2, std::nullopt);
  manager->OnGameAction(2, std::nullopt);
  EXPECT_TRUE(world.events.empty());
  // This is the third match, so the paid reset is now all that holds the reminder back.
  manager->SaveData()->DayResetCount = 1;
  manager->OnGameAction(2, std::nullopt);
  EXPECT_TRUE(world.events.empty()) << "never after a paid reset";
  manager->SaveData()->DayResetCount = 0;
  manager->OnGameAction(2, std::nullopt);
  EXPECT_EQ(world.events, (std::vector<std::string>{"surfacing"}));
  EXPECT_TRUE(world.stored->SurfacingModalTriggerTimes[0].Seen);
  manager->OnGameAction(2, std::nullopt);
  // Once shown, the window is marked as seen and further matches do not show it again.
  EXPECT_EQ(world.events.size(), 1u);

  // Past the first lock the second window never shows.
  manager->UnlockActiveLock(std::string("Ftue_A"));
  manager->CollectRewards();
  world.now = world.stored->SurfacingModalTriggerTimes.back().TriggerTime + 10;
  manager->SaveData()->ResetTimeInSeconds = world.now + 1000;
  world.live["Ftue_B"] = 1;
  manager->OnGameAction(2, std::nullopt);
  EXPECT_EQ(world.events.size(), 1u);
}

// The year 2100 is 4'102'444'800 seconds, above the 32-bit maximum of 2'147'483'647, so the export
// has to carry a wider value. A time that still fits must stay readable through GetInt, as it is
// in rows saved earlier.
TEST(CloudIsleSave, ResetTimesPast2038RoundTripAndOldRowsReadUnchanged) {
  SaveData_CloudIsle record;
  record.ResetTimeInSeconds = 4'102'444'800;  // 2100
  EXPECT_EQ(SaveData_CloudIsle(record.Export()).ResetTimeInSeconds, 4'102'444'800);
  record.ResetTimeInSeconds = 1'800'000'000;
  const QVSyncObject row = record.Export();
  EXPECT_EQ(row.GetInt(SyncData_CloudIsle::ResetTime), 1'800'000'000);
  EXPECT_EQ(SaveData_CloudIsle(row).ResetTimeInSeconds, 1'800'000'000);
}

}  // namespace
// Answers bundle loads when told; remembers what was asked.
class RecordingBundles final : public IAssetBundleService {
 public:
  std::vector<std::pair<std::string, BundlePriority>> asked;
  // Holds the callback of the latest request alone; a new request overwrites it. Tests call it to
  // play the service's answer.
  AssetBundlesLoadedEvent pending;
  bool loaded = false;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsReady() const override { return true; }
  bool IsAssetBundleLoaded(std::string_view) const override { return loaded; }
  std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view) const override { return nullptr; }
  void CacheLoadedAssetBundle(const std::string&, std::shared_ptr<AssetBundle>) override {}
  bool IsAssetBundled(std::string_view) const override { return false; }
  std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view) const override { return nullptr; }
  void LoadAssetBundleAsync(const std::string& name, AssetBundleProgressEvent, AssetBundlesLoadedEvent onLoaded,
                            BundlePriority priority) override {
    // Records the request and returns without answering, so the load counts as running until the
    // test calls pending.
    asked.emplace_back(name, priority);
    pending = std::move(onLoaded);
  }
  void LoadAssetBundlesAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetBundlesLoadedEvent,
                             BundlePriority) override {}
  void ReleaseAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAllAssetBundles(UnloadAssets) override {}
  std::shared_ptr<const BundleAsset> GetAsset(std::string_view, BundleAssetType) override { return nullptr; }
  BundleAssetMap GetAssets(const std::vector<std::string>&, BundleAssetType) override { return {}; }
  void GetAssetAsync(const std::string&, AssetBundleProgressEvent, AssetLoadedEvent, BundleAssetType) override {}
  void GetAssetsAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetsLoadedEvent,
                      BundleAssetType) override {}
  AssetBundleDownloaderQueue* GetDownloaderQueue() override { return nullptr; }
};

// The manager asks again only when no load is running and none has succeeded. The bundle double is
// declared before the managers, so it outlives the callbacks that point to it.
TEST_F(CloudIsleTest, TheIslesBundleIsPreloadedOnceWhileEnabledAndAskedAgainAfterAFailure) {
  LogCapture log;
  RecordingBundles bundles;
  CloudIsleServices services = world.Services();
  services.bundles = [&bundles]() -> IAssetBundleService* { return &bundles; };
  CloudIsleManager manager(services);
  manager.Init();
  ASSERT_EQ(bundles.asked.size(), 1u);
  EXPECT_EQ(bundles.asked[0].first, "cloud_isle");
  EXPECT_EQ(bundles.asked[0].second, BundlePriority::Medium);
  manager.OnLoad();
  EXPECT_EQ(bundles.asked.size(), 1u) << "not while the first load runs";

  // A failure is logged and lets the next load ask again; a success ends the asking.
  bundles.pending({}, std::string("not found"));
  EXPECT_TRUE(log.Contains("Error loading Cloud Isle Bundle cloud_isle: not found"));
  manager.OnLoad();
  ASSERT_EQ(bundles.asked.size(), 2u);
  AssetBundleMap got;
  // The bundle pointer is null, but the missing error text is what makes this a success.
  got["cloud_isle"] = nullptr;
  bundles.pending(got, std::nullopt);
  manager.OnLoad();
  EXPECT_EQ(bundles.asked.size(), 2u);

  // Switched off, or already loaded: nothing is asked.
  world.experiment->Active = false;
  CloudIsleManager off(services);
  off.Init();
  // Switched on again, so that the loaded flag is the one thing left to stop the last manager from
  // asking.
  world.experiment->Active = true;
  bundles.loaded = true;
  CloudIsleManager loaded(services);
  loaded.Init();
  EXPECT_EQ(bundles.asked.size(), 2u);
}

}  // namespace ashvale
