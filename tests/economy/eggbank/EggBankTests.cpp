/*
 * Tests the egg bank from its configuration through drops, the bank itself and mystery loot to the
 * decision eggs. The managers keep their state in statics, so the fixture resets them around each
 * test and seeds the random numbers. Tests either hand sheets, preferences and settings to
 * FetchRemoteConfig through Sources, or set a config or data source directly, and then ask the
 * managers for results. Random choices are checked by their share over many draws, or by leaving
 * just one possible outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "platform/engine/Resources.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using Config = QVEggBankExperiment;
using Row = std::vector<std::string>;
using Slot = Config::EggContentSlot;

// Writes the sheet as the text the loader reads: column count, header names, then per row a ROW
// line counted from 1 and one line per column. An empty cell becomes "e:1", a filled one "d:" plus
// its text, and a row shorter than the headers is padded with empty cells.
std::shared_ptr<ExcelTextDataObject> SheetOf(const std::string& name, const std::vector<std::string>& headers,
                                             const std::vector<Row>& rows) {
  std::string text = "Num Columns: " + std::to_string(headers.size()) + "\n";
  for (const std::string& header : headers) text += header + "\n";
  int number = 1;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(number++) + "\n";
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const std::string cell = i < row.size() ? row[i] : std::string();
      text += cell.empty() ? std::string("e:1\n") : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns the sheet.
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts));
  return sheet;
}

class MemoryPreferences final : public testing_support::PreferenceStoreDouble {
 public:
  // The transparent comparison lets find take a string_view without building a string first. Tests
  // also write to this map directly to plant a cache entry.
  std::map<std::string, std::string, std::less<>> strings;
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = strings.find(key);
    return it == strings.end() ? std::string(fallback) : it->second;
  }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    strings[std::string(key)] = std::string(value);
  }
  bool HasKey(std::string_view key) const override { return strings.find(key) != strings.end(); }
};

// Cells are matched to headers by position, so the rows in the tests must follow this column
// order.
const std::vector<std::string> kDropHeaders{"Event", "Chance", "Count"};
const std::vector<std::string> kContentHeaders{"Slot", "Type", "Misc", "Chance"};
const std::vector<std::string> kMysteryHeaders{"Save_ID", "Prefab_ID", "Weight", "Min_Drops", "Max_Drops", "Tag"};

class EggBankTest : public ::testing::Test {
 protected:
  // Resets before the test as well as after it, so state left by other code in the same process
  // cannot leak in. The sheets are only prepared here; a test that needs them must still fetch or
  // call Init.
  void SetUp() override {
    QVEggBankManager::Reset();
    QVDecisionEggManager::Reset();
    MatchObjectDefinition::ClearAllDefinitions();
    Globals::SeedRandom(151);
    for (const char* name : {"JeweledEggNormal", "JeweledEggDecision", "Egg_Red", "Egg_Blue", "Egg_Green", "Gem_1"})
      Define(name);
    sheets[QVEggBankManager::DropRatesDataFileName] =
        SheetOf("_Data_EggBankDropRates", kDropHeaders, {{"Daily Chest", "0.3", "1"}, {"Daily Chest", "0.1", "2"}});
    sheets[QVEggBankManager::EggContentDataFileName] =
        SheetOf("_Data_EggBankEggContent", kContentHeaders, {{"Unopened", "Egg_Red", "None", "1"}});
    // Each variant tag has a single row with equal minimum and maximum, so the prize and its count
    // are certain whatever the seed.
    sheets[QVEggBankItemDropManager::MysteryEggContentDataFileName] =
        SheetOf("_Data_EggBankMysteryItems", kMysteryHeaders,
                {{"m1", "Gem_1", "1", "2", "2", "default"}, {"m2", "Egg_Blue", "1", "5", "5", "rich"}});
  }
  void TearDown() override {
    QVEggBankManager::Reset();
    QVDecisionEggManager::Reset();
    MatchObjectDefinition::ClearAllDefinitions();
  }

  // Registers the object by name and, if a category is given, also in that category's list, which
  // is created on first use. Both places share the same definition.
  static std::shared_ptr<MatchObjectDefinition> Define(const std::string& name, const std::string& category = "") {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    MatchObjectDefinition::Definitions.Add(name, definition);
    if (!category.empty()) {
      if (auto* list = MatchObjectDefinition::CategoryObjects.Find(category)) {
        list->push_back(definition);
      } else {
        MatchObjectDefinition::CategoryObjects.Add(category, {definition});
      }
    }
    return definition;
  }

  // A null settings pointer stands for "no remote settings" and sends the fetch on to the cache.
  // The result keeps pointers to the fixture and to the settings, so both must outlive its use.
  // Sheets are looked up when asked for, so a test can swap one before fetching.
  QVEggBankManager::Sources Sources(const nlohmann::json* settings = nullptr) {
    QVEggBankManager::Sources sources;
    sources.sheets = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto found = sheets.find(std::string(name));
      return found == sheets.end() ? nullptr : found->second;
    };
    sources.preferences = &prefs;
    sources.settingsConfig = [settings] { return settings; };
    return sources;
  }

  // Adds without raising updates, so tests that count updates can fill the bank freely. A refused
  // egg ends just this helper, not the test.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(QVEggBankManager::AddEgg(QVEggBankManager::RaiseUpdate::No));
  }

  std::map<std::string, std::shared_ptr<ExcelTextDataObject>> sheets;
  MemoryPreferences prefs;
};

// The sheet's two rows leave 60 % to "no eggs"; the draw follows the chances over many drops.
TEST_F(EggBankTest, DropCountsFollowTheSheetWithTheRestForNone) {
  // The settings name no drop chances, so those of the sheet apply.
  const nlohmann::json settings{{"isEnabled", true}, {"threshold", 10}};
  QVEggBankManager::FetchRemoteConfig(Sources(&settings));
  std::map<std::size_t, int> seen;
  constexpr int kDraws = 20000;
  // The value 10 equals the threshold, so this also shows that the threshold itself is enough to
  // get drops.
  for (int i = 0; i < kDraws; ++i)
    ++seen[QVEggBankItemDropManager::TrySpawnEggBankItems(Config::QVEggBankItemDropEvent::DailyChest, 10).size()];
  const struct {
    std::size_t count;
    double share;
  } cases[] = {{0, 0.6}, {1, 0.3}, {2, 0.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // With 20000 draws a share near 0.6 has a standard deviation of about 0.0035, so 0.015 leaves
    // more than four of them as room.
    EXPECT_NEAR(static_cast<double>(seen[c.count]) / kDraws, c.share, 0.015);
  }
  // Exactly the keys 0, 1 and 2 exist, so no draw gave another number of eggs.
  EXPECT_EQ(seen.size(), 3u);
  // Below the threshold nothing drops; an event without rows drops nothing.
  EXPECT_TRUE(QVEggBankItemDropManager::TrySpawnEggBankItems(Config::QVEggBankItemDropEvent::DailyChest, 9).empty());
  EXPECT_EQ(QVEggBankItemDropManager::GetSpawnedEggCount(Config::QVEggBankItemDropEvent::Vavu), 0);
}

TEST_F(EggBankTest, UnknownDropEventsAndChancesAboveOneAreWarned) {
  testing_support::LogCapture log;
  // Vavu's chances sum to 1.5. They are scaled by that sum, so counts 1 and 3 each get 0.75 / 1.5
  // = 0.5 and nothing is left for "no eggs". Cutting the sum off at 1 would give count 1 a share
  // of 0.75 instead.
  sheets[QVEggBankManager::DropRatesDataFileName] = SheetOf(
      "_Data_EggBankDropRates", kDropHeaders, {{"Vavu", "0.75", "1"}, {"Vavu", "0.75", "3"}, {"Shrine", "1", "4"}});
  const nlohmann::json settings{{"isEnabled", true}};
  QVEggBankManager::FetchRemoteConfig(Sources(&settings));
  EXPECT_TRUE(log.Contains("Parsing egg bank drop chances: event Shrine not recognized!"));
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[QVEggBankItemDropManager::GetSpawnedEggCount(Config::QVEggBankItemDropEvent::Vavu)];
  EXPECT_TRUE(log.Contains("Check drop egg chances for event Vavu. It appears to be more then 100% in total"));
  // Must run before anything indexes seen[0], since operator[] would insert the key.
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_NEAR(seen[1] / 4000.0, 0.5, 0.03);
}

// The bank holds six eggs, prices flat or per egg, and gives the mystery egg only when full.
TEST_F(EggBankTest, BankLimitPricesAndOpening) {
  QVEggBankManager::SetConfig(Config{});
  int updates = 0;
  // The handler is bound to the address of this local object, so no update may be raised through
  // it once the test body has ended.
  struct Listener {
    int* updates;
    void On() { ++*updates; }
  } listener{&updates};
  QVEggBankManager::Updated.Add(EventHandlerList<>::Handler::Bind<&Listener::On>(&listener));

  Fill(4);
  // With four eggs in the bank, a price of 50 per egg costs 4 * 50 = 200, while a flat 150 stays
  // 150 whatever the number of eggs.
  const struct {
    bool flat;
    int value;
    int cost;
  } prices[] = {{false, 50, 200}, {true, 150, 150}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.value);
    Config config;
    config.Pricing = {p.flat, p.value};
    QVEggBankManager::SetConfig(config);
    EXPECT_EQ(QVEggBankManager::GetCost(), p.cost);
  }
  EXPECT_EQ(updates, 0);  // the tap raises the update later
  Fill(2);
  EXPECT_TRUE(QVEggBankManager::IsFull());
  // A full bank refuses the egg and raises no update even though one was asked for, so the count
  // below stays at six.
  EXPECT_FALSE(QVEggBankManager::AddEgg(QVEggBankManager::RaiseUpdate::Yes));
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 6u);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(QVEggBankManager::HasUnopenedEggs());

  // Opening gives the egg at index 0 its prefab and raises one update. GetEggAt is dereferenced
  // unchecked, so the bank must hold that index.
  QVEggBankManager::Open(*QVEggBankManager::GetEggAt(0), "Egg_Red");
  EXPECT_EQ(updates, 1);
  // Hands out the prefabs in bank order, empties the bank and raises a single update for the whole
  // step, which brings the count to 2.
  const QVRoyalEggBankContents full = QVEggBankManager::OpenBank();
  EXPECT_TRUE(full.rewardMysteryEgg);
  ASSERT_EQ(full.prefabs.size(), 6u);
  EXPECT_EQ(full.prefabs[0], "Egg_Red");
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 0u);
  EXPECT_EQ(updates, 2);

  // Five of six eggs leave one to go, and opening at that point pays out without the mystery egg.
  Fill(5);
  EXPECT_EQ(QVEggBankManager::GetRemainingEggCountForMysteryEgg(), 1);
  EXPECT_FALSE(QVEggBankManager::OpenBank().rewardMysteryEgg);
}

TEST_F(EggBankTest, SavedEggsKeepTheKnownOfTheFirstSix) {
  testing_support::LogCapture log;
  QVEggBankManager::SetTemplateCheck(
      [](const std::string& name) { return MatchObjectDefinition::Definitions.ContainsKey(name); });
  // The list is cut to six before unknown names are dropped: Gone_Egg uses up one of the six
  // places, so five eggs remain and the seventh name does not move up.
  QVEggBankManager::LoadEggsFromSaveData(
      {"Egg_Red", "Gone_Egg", "JeweledEggNormal", "Egg_Blue", "Egg_Green", "Gem_1", "Egg_Red", "Egg_Blue"});
  EXPECT_EQ(QVEggBankManager::EggNames(),
            (std::vector<std::string>{"Egg_Red", "JeweledEggNormal", "Egg_Blue", "Egg_Green", "Gem_1"}));
  EXPECT_TRUE(log.Contains("[EggBank] Tried to load more than MaxEggs from save data, count=8"));
  EXPECT_TRUE(log.Contains("Gone_Egg"));
  // The check is static state, so it is taken out again before other tests load eggs.
  QVEggBankManager::SetTemplateCheck(nullptr);
}

// The settings win; without them the cache is read; a cache that does not read is reported and kept.
TEST_F(EggBankTest, ConfigurationChain) {
  const Config::PricingConfig flat{true, 150};
  // The two absent optionals are the drop chances and the egg contents, so a config read from this
  // cache leaves both to the sheets.
  nlohmann::json cached = Config{true, 7, flat, std::nullopt, std::nullopt, ""};
  prefs.strings[QVEggBankManager::CacheKey] = cached.dump();

  QVEggBankManager::FetchRemoteConfig(Sources());
  ASSERT_TRUE(QVEggBankManager::IsFeatureActive());
  EXPECT_EQ(QVEggBankManager::GetFeatureThreshold(), 7);
  Fill(2);
  // The flat price from the cache applies: two eggs cost 150, not 300.
  EXPECT_EQ(QVEggBankManager::GetCost(), 150);

  // Settings as experiments deliver them: nested objects as texts, switches as texts.
  const nlohmann::json settings{{"isEnabled", "True"},
                                {"threshold", "40"},
                                {"pricing", R"({"isFlat":false,"value":25})"},
                                {"eggContent", R"({"Unopened":[{"Type":"Egg_Blue","Selector":0,"Chance":1}]})"}};
  auto sources = Sources(&settings);
  // A threshold from this source goes before the one in the settings, so 3 is expected below and
  // not 40.
  sources.settingsThreshold = [] { return std::optional<std::int32_t>(3); };
  QVEggBankManager::FetchRemoteConfig(sources);
  EXPECT_EQ(QVEggBankManager::GetFeatureThreshold(), 3);
  // The two eggs added earlier survive the new fetch, so the price is now 2 * 25 = 50.
  EXPECT_EQ(QVEggBankManager::GetCost(), 50);
  ASSERT_EQ(QVEggBankItemDropManager::EggContents().at(Slot::Unopened).size(), 1u);
  EXPECT_EQ(QVEggBankItemDropManager::EggContents().at(Slot::Unopened)[0].Type, "Egg_Blue");

  // Capturing starts just before the broken cache is read, so an error found below comes from that
  // fetch.
  testing_support::LogCapture log;
  prefs.strings[QVEggBankManager::CacheKey] = "{not json";
  QVEggBankManager::FetchRemoteConfig(Sources());
  // A cache that cannot be read leaves the feature off with threshold 0 rather than keeping the
  // values of the previous fetch.
  EXPECT_FALSE(QVEggBankManager::IsFeatureActive());
  EXPECT_EQ(QVEggBankManager::GetFeatureThreshold(), 0);
  EXPECT_EQ(prefs.strings[QVEggBankManager::CacheKey], "{not json");
  EXPECT_FALSE(log.Errors().empty());
  // The sheet stands in for what the configuration leaves out.
  EXPECT_EQ(QVEggBankItemDropManager::EggContents().at(Slot::Unopened)[0].Type, "Egg_Red");
}

TEST_F(EggBankTest, ConfigurationRoundTripsThroughItsJson) {
  // Each optional part is filled, so a field lost on the way shows up in the comparison. The
  // chances 0.5 and 0.25 are exact in binary and cannot differ through rounding.
  Config config{true, 12, {true, 90}, Config::DropChanceMap{{Config::QVEggBankItemDropEvent::Vavu, {{0.5f, 2}}}},
                Config::EggContentMap{{Slot::Decision2, {{"EggDrop", 3, 0.25f}}}}, "rich"};
  const Config back = nlohmann::json(config).get<Config>();
  // Compares the JSON forms, so the config type needs no equality operator of its own.
  EXPECT_EQ(nlohmann::json(back), nlohmann::json(config));
  const nlohmann::json badPricing{{"pricing", 5}};
  const nlohmann::json badEvent{{"dropChances", {{"Daily", nlohmann::json::array()}}}};
  // Both inputs must throw a JSON exception, which lets a caller catch bad configuration by one
  // type.
  for (const nlohmann::json& bad : {badPricing, badEvent}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW((void)bad.get<Config>(), nlohmann::json::exception);
  }
}

TEST_F(EggBankTest, MysteryLootUsesTheVariantRows) {
  Config config;
  // Takes the config and the sheet directly, without a fetch. The later Init with the variant
  // "rich" replaces the rows chosen here.
  QVEggBankItemDropManager::Init(config, sheets[QVEggBankItemDropManager::MysteryEggContentDataFileName].get());
  const QVEggBankMysteryEggLoot loot = QVEggBankItemDropManager::GetRandomMysteryEggLoot();
  EXPECT_EQ(loot.prefabId, "Gem_1");
  EXPECT_EQ(loot.count, 2);
  config.MysteryDropVariant = "rich";
  QVEggBankItemDropManager::Init(config, sheets[QVEggBankItemDropManager::MysteryEggContentDataFileName].get());
  EXPECT_EQ(QVEggBankItemDropManager::GetRandomMysteryEggLoot().prefabId, "Egg_Blue");
}

// Decision eggs: three distinct eggs per cache id, kept until the confirm clears the cache.
TEST_F(EggBankTest, DecisionEggsAreDrawnOncePerCacheId) {
  // All three slots offer the same three eggs with equal chance, so independent draws would often
  // repeat one. Getting each egg once shows that a slot avoids what the others already hold.
  const std::vector<Config::QVEggContentData> three{{"Egg_Red", 0, 1}, {"Egg_Blue", 0, 1}, {"Egg_Green", 0, 1}};
  QVDecisionEggManager::SetDataSource({{Slot::Decision1, three}, {Slot::Decision2, three}, {Slot::Decision3, three}});
  QVDecisionEggManager::SetCacheId(QVDecisionEggManager::EggBankCacheId);
  EXPECT_TRUE(QVDecisionEggManager::IsSelectingEggBank());
  std::vector<std::string> first;
  for (Slot slot : {Slot::Decision1, Slot::Decision2, Slot::Decision3}) first.push_back(QVDecisionEggManager::GetEgg(slot));
  // Which slot gets which egg is random, so the names are compared in sorted order while first
  // keeps the order by slot for the later checks.
  std::vector<std::string> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Egg_Blue", "Egg_Green", "Egg_Red"}));
  for (int reopen = 0; reopen < 3; ++reopen)
    EXPECT_EQ(QVDecisionEggManager::GetEgg(Slot::Decision2), first[1]);

  // Another id draws its own eggs and leaves these alone.
  QVDecisionEggManager::SetCacheId("1234");
  (void)QVDecisionEggManager::GetEgg(Slot::Decision1);
  // Going back to the first id must bring back its old egg, though another id has drawn for the
  // same slot in between.
  QVDecisionEggManager::SetCacheId(QVDecisionEggManager::EggBankCacheId);
  EXPECT_EQ(QVDecisionEggManager::GetEgg(Slot::Decision1), first[0]);

  // After the confirm the next egg of the id draws afresh from the current source.
  QVDecisionEggManager::ClearCache();
  // The cache is cleared before the source changes. Gem_1 was not in the old source, so getting it
  // proves a new draw.
  QVDecisionEggManager::SetDataSource({{Slot::Decision1, {{"Gem_1", 0, 1}}}});
  EXPECT_EQ(QVDecisionEggManager::GetEgg(Slot::Decision1), "Gem_1");
  // A slot whose draws never succeed shows the tenth draw (here none).
  EXPECT_EQ(QVDecisionEggManager::GetEgg(Slot::Decision2), "");
}

TEST_F(EggBankTest, DupeDrawsFromTheBankOrElseItsCategories) {
  Define("Dragon_A", "EggDrop");
  // The entry names a category, not an egg, and its selector 1 asks for a copy from the bank.
  // While the bank is empty the category decides, and Dragon_A is its single member.
  QVDecisionEggManager::SetDataSource({{Slot::Decision1, {{"EggDrop", 1, 1}}}});
  EXPECT_EQ(QVDecisionEggManager::GetEggPrefabNameForSlot(Slot::Decision1), "Dragon_A");
  QVEggBankManager::LoadEggsFromSaveData({"Egg_Green"});
  // With Egg_Green as the one egg in the bank the copy is certain, although Egg_Green is not in
  // the category.
  EXPECT_EQ(QVDecisionEggManager::GetEggPrefabNameForSlot(Slot::Decision1), "Egg_Green");
}

// Weighted draws the category's bought objects by how often each was bought, Unweighted draws them
// alike; objects never bought are left out unless nothing of the category was bought.
TEST_F(EggBankTest, WeightedAndUnweightedDrawFromThePurchaseHistory) {
  for (const char* name : {"Drop_A", "Drop_B", "Drop_C"}) Define(name, "EggDrop");
  struct Case {
    const char* name;
    Config::SpecialSelector selector;
    std::int32_t boughtA, boughtB;
    double shareA, shareB, shareC;
  };
  // Purchases of 3 and 1 give 3/4 and 1/4 when weighted but 1/2 each when unweighted, and Drop_C
  // gets nothing either way. With no purchases the three objects share alike.
  const Case cases[] = {
      {"weighted 3:1", Config::SpecialSelector::Weighted, 3, 1, 0.75, 0.25, 0.0},
      {"unweighted", Config::SpecialSelector::Unweighted, 3, 1, 0.5, 0.5, 0.0},
      {"nothing bought", Config::SpecialSelector::Weighted, 0, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so purchases do not carry over; the last case needs a
    // history without any.
    testing_support::OwnSlot<PurchaseHistoryManager> purchaseCounts;
    // A count of 0 is not stored at all, so "never bought" is tested as a missing entry.
    if (c.boughtA > 0) PurchaseHistoryManager::SetPurchaseCount("Drop_A", c.boughtA);
    if (c.boughtB > 0) PurchaseHistoryManager::SetPurchaseCount("Drop_B", c.boughtB);
    QVDecisionEggManager::SetDataSource({{Slot::Decision1, {{"EggDrop", static_cast<std::int32_t>(c.selector), 1}}}});
    std::map<std::string, int> drawn;
    constexpr int kDraws = 6000;
    // This call draws anew each time, unlike GetEgg, which would return the egg kept for the slot
    // and make the shares meaningless.
    for (int i = 0; i < kDraws; ++i) ++drawn[QVDecisionEggManager::GetEggPrefabNameForSlot(Slot::Decision1)];
    EXPECT_NEAR(drawn["Drop_A"] / double(kDraws), c.shareA, 0.03);
    EXPECT_NEAR(drawn["Drop_B"] / double(kDraws), c.shareB, 0.03);
    EXPECT_NEAR(drawn["Drop_C"] / double(kDraws), c.shareC, 0.03);
  }
}

TEST_F(EggBankTest, SelectingRaisesAnUpdateOnlyOnChange) {
  int updates = 0;
  struct Listener {
    int* updates;
    void On() { ++*updates; }
  } listener{&updates};
  QVDecisionEggManager::Updated.Add(EventHandlerList<>::Handler::Bind<&Listener::On>(&listener));
  QVDecisionEggManager::Select(Slot::Decision2);
  // Selecting the slot that is already selected raises nothing, so the count stays at 1.
  QVDecisionEggManager::Select(Slot::Decision2);
  EXPECT_EQ(updates, 1);
  // A new data source also drops the selection, so a slot chosen for the old eggs does not carry
  // over to the new ones.
  QVDecisionEggManager::SetDataSource({});
  EXPECT_EQ(QVDecisionEggManager::SelectedSlot, Slot::None);
}

}  // namespace
}  // namespace ashvale
