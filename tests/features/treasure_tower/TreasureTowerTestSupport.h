/*
 * Builds a tower manager whose calls to the outside end in plain members of one object, so a test
 * sets inputs beforehand and reads the effects afterwards. Small helpers write sheet rows and loot
 * tables as text, which the real loaders then parse. TowerWorld keeps the results, Services()
 * wraps its members in callbacks, and Started() loads the loot tables and runs Init, so anything
 * meant for the start must be set before it. Downloads, limit answers and timed steps only queue
 * until the test answers them. The callbacks capture the world by pointer, so it must stay in
 * place and outlive its managers.
 */
#pragma once

// A tower over small fixture sheets, fixture loot tables, a wallet, a frozen synchronised clock and
// a captured save record, built with the services the game would give it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "economy/WeightedLootTableManager.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace ashvale::treasure_tower_test {

using Row = std::vector<std::string>;

// Writes the sheet's text form and lets the real loader read it. A cell is "d:" plus its value, or
// "e:1" when empty: {"A", "", "B"} in 4 columns gives d:A, e:1, d:B, e:1. Short rows are filled up
// and longer ones cut at columns. Each cell takes one line, so it must not contain a line break.
inline std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name, const std::vector<Row>& rows, int columns) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (int c = 0; c < columns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // sheet that failed to load is still returned, with the test marked as failed.
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts));
  return sheet;
}

// A floor row: id, type, zomblin chance, replaced jar, up to four (rarity, prefab, amount) slots and
// the forced reward (prefab, rarity, amount).
struct Slot {
  // All text, since the values go straight into sheet cells. A field left out becomes an empty
  // cell.
  std::string rarity, prefab, amount;
};
// The cell count must match the sheet's width: 4 leading cells, 4 slots of 3 and 4 closing cells
// make 20. The slots are taken by value because the function resizes its copy.
inline Row FloorRow(const std::string& id, const std::string& type, std::vector<Slot> slots, const std::string& replaces = "0",
                    const Slot& forced = {}, const std::string& chance = "0") {
  Row row{id, type, chance, replaces};
  slots.resize(4);
  for (const Slot& slot : slots) row.insert(row.end(), {slot.rarity, slot.prefab, slot.amount});
  // The forced reward puts the prefab before the rarity, the other way round from the slots above.
  row.insert(row.end(), {forced.prefab, forced.rarity, forced.amount, "25"});
  return row;
}
// Three leading cells, four slots of three and the closing name make the 16 columns of the top
// floor sheet.
inline Row TopFloorRow(const std::string& id, const std::string& prize, std::vector<Slot> slots) {
  Row row{id, prize, "1"};
  slots.resize(4);
  for (const Slot& slot : slots) row.insert(row.end(), {slot.rarity, slot.prefab, slot.amount});
  row.push_back("TT_TopFloor_Test");
  return row;
}
// Only the first five cells and the last are filled. Resizing to 24 leaves the cells between them
// empty and puts order at index 24, the last of 25 columns.
inline Row ThemeRow(const std::string& id, const std::string& duration, const std::string& runs, const std::string& order,
                    const std::string& tags = "Generic") {
  Row row{id, duration, runs, tags, "Name"};
  row.resize(24);
  row.push_back(order);
  return row;
}
// The row fills all 7 columns of the bucket sheet. Only two of its table names can be chosen by
// the caller; the others are fixed.
inline Row BucketRow(const std::string& id, const std::string& minScore, const std::string& common = "T_Common",
                     const std::string& rare = "T_Rare") {
  return {id, minScore, common, "T_Common", rare, "", "T_Rare"};
}

// One loot item in the tables' JSON form.
struct Item {
  std::string name;
  int quantity = 1;
  int weight = 1;
};
// Joins the JSON by hand, so table and item names must not contain quotes or backslashes. The type
// entry comes first, which lets every table begin with a comma, while an item gets one only from
// the second on.
inline std::string TablesJson(const std::map<std::string, std::vector<Item>>& tables) {
  std::string text = R"({"$type": "Ashvale.WeightedLootTables")";
  for (const auto& [name, items] : tables) {
    text += ", \"" + name + R"(": {"$type": "Ashvale.LootItemList", "$values": [)";
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += std::string(i ? ", " : "") + R"({"$type": "Ashvale.LootItem", "ItemName": ")" + items[i].name +
              R"(", "Quantity": )" + std::to_string(items[i].quantity) + R"(, "Weight": )" +
              std::to_string(items[i].weight) + R"(, "MetaTags": "", "MaxNumEarned": 0})";
    }
    text += "]}";
  }
  return text + "}";
}

// The fixture's world, also built on its own by the cases of a table.
struct TowerWorld {
  // The default data refers only to itself: the runs name floors and a top floor from the sheets,
  // the themes name Run_Main, and each prefab used is in definitions. A test that replaces one
  // part has to keep those names matching.
  TowerWorld() {
    definitions = {"Dreamflower_1", "Dreamflower_2", "Magic_Coin_1_Root", "Gem_Chest_1"};
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F_Ftue", "Default", {{"Common", "Dreamflower_2", "1"}}),
         FloorRow("F_Plain", "Default", {{"Common", "Dreamflower_1", "2"}, {"Common", "", ""}})},
        20);
    sheets[TreasureTowerData::kDataSheetTopFloors] =
        Sheet(TreasureTowerData::kDataSheetTopFloors, {TopFloorRow("Top", "Gem_Chest_1", {{"Rare", "", ""}})}, 16);
    sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
        {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"}, {"Run_Main", "F_Plain,F_Plain,F_Plain", "", "Top", "Generic"}}, 5);
    // Theme_B stands first in the sheet but has the higher order, so sorting by the order column
    // and taking rows as they come give different results.
    sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes,
        {ThemeRow("Theme_B", "3600", "Run_Main", "2"), ThemeRow("Theme_A", "3600", "Run_Main", "1")}, 25);
    sheets[TreasureTowerData::kDataSheetBuckets] = Sheet(TreasureTowerData::kDataSheetBuckets, {BucketRow("B0", "0")}, 7);
    // With a single item in each table the draw is the same whatever the random numbers are.
    tables = {{"T_Common", {{"Magic_Coin_1_Root", 1, 1}}}, {"T_Rare", {{"Dreamflower_1", 3, 1}}}};
    values = nlohmann::json{{"active", true}, {"tokens_start", 5}, {"tokens_max", 10}};
    cap[CurrencyID::TreasureTower_Token] = 10;
    cap[CurrencyID::DragonMission_Energy] = 50;
  }

  // The tower's services over the fixture's members.
  TreasureTowerServices Services() {
    // Each call returns a new set of callbacks over the same members, so two managers built from
    // one world share its wallet, clock and saved record.
    TreasureTowerServices s;
    s.sheet = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto found = sheets.find(std::string(name));
      return found == sheets.end() ? nullptr : found->second;
    };
    s.isKnownDefinition = [this](const std::string& name) { return definitions.contains(name); };
    s.kvData = [this]() -> std::optional<nlohmann::json> { return values; };
    s.lootTablesReady = [this] { return loot.IsWeightedLootTablesReady(); };
    // Notes the table and the number of rolls before rolling, then draws from the real loot
    // manager under the limits passed in.
    s.getLoot = [this](const std::string& table, int rolls, const TreasureTowerServices::Limits& limits) {
      lootCalls.emplace_back(table, rolls);
      std::vector<std::pair<std::string, std::int32_t>> won;
      for (const auto& item : loot.GetLoot(table, rolls, "TreasureTower", false, &limits, nullptr))
        won.emplace_back(item->ItemName, item->Quantity);
      return won;
    };
    // Hands out a copy, so what the manager changes in its record reaches stored only through one
    // of the saving callbacks. A null record means that nothing was saved yet.
    s.load = [this] { return TreasureTowerServices::Loaded{stored ? std::make_shared<SaveData_TreasureTower>(*stored) : nullptr, unreadable}; };
    s.save = [this](const SaveData_TreasureTower& record) {
      stored = std::make_shared<SaveData_TreasureTower>(record);
      ++saves;
    };
    s.nowSynced = [this] { return now; };
    s.campScore = [this] { return campScore; };
    s.currencyAmount = [this](CurrencyID c) { return held[c]; };
    s.currencyCapWithBoost = [this](CurrencyID c) { return cap[c]; };
    // Kept apart from cap: forcing a value is recorded but does not change what
    // currencyCapWithBoost returns.
    s.forceSetCurrencyCap = [this](CurrencyID c, std::int64_t value) { forcedCaps[c] = value; };
    s.newRunId = [] { return std::string("rid"); };
    s.addBeaconProvider = [this](IBeaconDataProvider&) { ++providersAdded; };
    s.logError = [this](const std::string& line) { errors.push_back(line); };
    s.logWarning = [this](const std::string& line) { warnings.push_back(line); };
    s.logInfo = [this](const std::string& line) { infos.push_back(line); };
    s.engineError = [this](const std::string& line) { errors.push_back(line); };
    s.campDragonPower = [this] { return dragonPower; };
    // For premium currency the balance is not enough; purchases must be allowed too.
    s.canAfford = [this](CurrencyID c, std::int64_t amount) {
      return held[c] >= amount && (c != CurrencyID::Premium || purchasesAllowed);
    };
    s.credit = [this](CurrencyID c, std::int64_t amount, EnumEconEarnType) { held[c] += amount; };
    // Takes all or nothing: with 5 held, a charge of 10 returns false, leaves the 5 and records
    // nothing. The charges list thus holds only payments that went through.
    s.charge = [this](CurrencyID c, std::int64_t amount, EnumEconSpendType type, const std::string&) {
      if (held[c] < amount) return false;
      held[c] -= amount;
      charges.push_back({c, amount, type});
      return true;
    };
    s.purchasesAllowed = [this] { return purchasesAllowed; };
    // Copies the record and the wallet at the same moment, so a test can check that a payment and
    // its effect were saved together. It counts in walletSaves, not in saves.
    s.saveWithWallet = [this](const SaveData_TreasureTower& record) {
      stored = std::make_shared<SaveData_TreasureTower>(record);
      savedWallet = held;
      ++walletSaves;
    };
    s.hasBundleService = [this] { return bundleService; };
    s.isBundleLoaded = [this](const std::string& bundle) { return loadedBundles.contains(bundle); };
    // Does not call done. The test calls it later, with a text for a failure or with nullopt for
    // success.
    s.loadBundle = [this](const std::string& bundle, std::function<void(std::optional<std::string>)> done) {
      bundleRequests.emplace_back(bundle, std::move(done));
    };
    s.towerSceneLoadingOrShown = [this] { return sceneRequested; };
    s.requestOpenScene = [this] { sceneRequested = true; };
    s.showStackedDialog = [this](const std::string& prefab) { dialogs.push_back(prefab); };
    // The delay is stored but not waited for; RunPending runs the steps when the test asks.
    s.later = [this](double seconds, std::function<void()> step) { pending.emplace_back(seconds, std::move(step)); };
    s.purchaseLimitBusy = [this] { return limitBusy; };
    s.getGachaCount = [this](TreasureTowerServices::LimitAnswer answer) { limitAnswers.push_back(std::move(answer)); };
    // Shares one list with getGachaCount, so a test tells the two kinds of request apart by their
    // order.
    s.incGachaCount = [this](TreasureTowerServices::LimitAnswer answer) { limitAnswers.push_back(std::move(answer)); };
    s.isHouseItem = [this](const std::string& name) { return houseItems.contains(name); };
    s.inHomeCamp = [this] { return inHomeCamp; };
    s.makeRewardObject = [](const std::string& name) -> std::optional<QVSyncObject> { return ObjectRecord(name); };
    s.buildingRewardOf = [this](const std::string& name) {
      TreasureTowerServices::BuildingReward building;
      building.isBuilding = buildings.contains(name);
      if (building.isBuilding) building.site = ObjectRecord("BuildSite_" + name);
      return building;
    };
    // An empty text means that the item is accepted.
    s.bringHomeRefusal = [this](const QVSyncObject& record) {
      return refusedHouseItems.contains(NameOf(record)) ? std::string("InvalidItem") : std::string();
    };
    // Keeps the record, the wallet and the item names as they are at this call, so each grant can
    // be checked as one whole even if the wallet changes afterwards.
    s.saveGrant = [this](const SaveData_TreasureTower& record, const std::vector<QVSyncObject>& items) {
      grantSets.push_back({record, held, {}});
      for (const QVSyncObject& item : items) grantSets.back().houseItems.push_back(NameOf(item));
      stored = std::make_shared<SaveData_TreasureTower>(record);
    };
    s.bubbleLoot = [this](const std::vector<QVSyncObject>& bubbled, std::optional<std::array<float, 3>> at,
                          const SaveData_TreasureTower& record) {
      // When no orb is possible it returns before recording or saving anything, which leaves the
      // saved record as it was.
      if (!orbPossible) return false;
      orbs.push_back({{}, at});
      for (const QVSyncObject& item : bubbled) orbs.back().loot.push_back(NameOf(item));
      stored = std::make_shared<SaveData_TreasureTower>(record);
      return true;
    };
    s.earnEvent = [this](CurrencyID c, std::int64_t amount) { earnEvents.emplace_back(c, amount); };
    s.funnel = [this](const TreasureTowerFunnelValues& v) { funnelEvents.push_back(v); };
    s.tutorialEvent = [this](const std::string& item, std::int32_t step) { tutorialEvents.emplace_back(item, step); };
    s.startStats = [this] { ++startStats; };
    return s;
  }

  // A manager initialised over the fixture (loot tables loaded, first-time flow as asked).
  std::unique_ptr<TreasureTowerManager> Started(bool ftueComplete = true) {
    EXPECT_TRUE(loot.Init(TablesJson(tables)).ok);
    loot.Services.treasureTowerUnlocked = [] { return true; };
    loot.Services.dragonMissionsUnlocked = [] { return true; };
    if (!stored) {
      stored = std::make_shared<SaveData_TreasureTower>();
      stored->FTUEState->IsComplete = ftueComplete;
    }
    auto manager = std::make_unique<TreasureTowerManager>(Services());
    manager->Init();
    return manager;
  }

  // There are two random generators, and both need the seed for draws to repeat.
  static void Seed(std::uint32_t seed) {
    Globals::SeedRandom(seed);
    platform::Random::InitState(seed);
  }

  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;
  std::set<std::string> definitions;
  std::map<std::string, std::vector<Item>> tables;
  nlohmann::json values;
  WeightedLootTableManager loot;
  std::vector<std::pair<std::string, int>> lootCalls;
  std::shared_ptr<SaveData_TreasureTower> stored;
  bool unreadable = false;
  int saves = 0;
  std::int64_t now = 1'000'000;
  std::int32_t campScore = 0;
  std::map<CurrencyID, std::int64_t> held;
  std::map<CurrencyID, std::int64_t> cap;
  std::map<CurrencyID, std::int64_t> forcedCaps;
  int providersAdded = 0;
  // The wallet's and the game's doubles.
  struct Charge {
    CurrencyID currency;
    std::int64_t amount;
    EnumEconSpendType type;
  };
  std::int32_t dragonPower = 0;
  bool purchasesAllowed = true;
  std::vector<Charge> charges;
  std::map<CurrencyID, std::int64_t> savedWallet;
  int walletSaves = 0;
  bool bundleService = true;
  // The tower's bundle counts as loaded from the beginning, so a test of the download clears this
  // first.
  std::set<std::string> loadedBundles{"treasure_tower"};
  std::vector<std::pair<std::string, std::function<void(std::optional<std::string>)>>> bundleRequests;
  bool sceneRequested = false;
  std::vector<std::string> dialogs;
  std::vector<std::pair<double, std::function<void()>>> pending;
  bool limitBusy = false;
  std::vector<TreasureTowerServices::LimitAnswer> limitAnswers;

  // Runs the timed steps queued so far, in order.
  void RunPending() {
    // The queue is emptied before the steps run because a step may queue another one, and growing
    // the vector inside the loop would break the iteration. New steps wait for the next call. The
    // order is that of queueing: a step of 5 s queued before one of 1 s runs first.
    auto steps = std::move(pending);
    pending.clear();
    for (auto& [seconds, step] : steps) step();
  }
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> infos;

  // Leaving with the rewards: board objects are records holding their template name.
  static QVSyncObject ObjectRecord(const std::string& name) {
    // The name is stored under key 0, where NameOf looks for it, so the two must change together.
    // A record without that key gives an empty name.
    QVSyncObject record;
    record.SetValue(0, QVSyncValue(std::optional<std::string>(name)));
    return record;
  }
  static std::string NameOf(const QVSyncObject& record) { return record.GetString(0).value_or(""); }
  std::set<std::string> houseItems;
  std::set<std::string> refusedHouseItems;
  std::set<std::string> buildings;
  bool inHomeCamp = true;
  bool orbPossible = true;
  struct GrantSet {
    SaveData_TreasureTower record;
    std::map<CurrencyID, std::int64_t> wallet;
    std::vector<std::string> houseItems;
  };
  std::vector<GrantSet> grantSets;
  struct Orb {
    std::vector<std::string> loot;
    std::optional<std::array<float, 3>> at;
  };
  std::vector<Orb> orbs;
  std::vector<std::pair<CurrencyID, std::int64_t>> earnEvents;
  std::vector<TreasureTowerFunnelValues> funnelEvents;
  std::vector<std::pair<std::string, std::int32_t>> tutorialEvents;
  int startStats = 0;
};

// GoogleTest creates a new fixture object for each test, so no wallet, record or queue carries
// over from one test to the next.
class TowerFixture : public ::testing::Test, public TowerWorld {};

}  // namespace ashvale::treasure_tower_test
