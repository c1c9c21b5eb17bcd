// The arcane chests over a content level: the relic pools follow the relic fogs revealed on the
// board, the draws give each chest level its counts per rarity, and an opening drops the relics
// where the board has room, the rest in one orb, then announces every name and removes the chest.
// Chests the contents cannot open stay as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../game/InputSessionTestSupport.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/Rarity.h"
#include "core/ReflectionUtils.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaArcanePackSystem.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaRelicAvailabilityData.h"
#include "features/arcadia/ArcaneChestContentData.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {

using Bus = SystemEventManager<SystemEventType>;
using Pool = std::vector<std::string>;
using Counts = ArcadiaArcanePackSystem::Counts;

// Runs the chest and pool systems on the base fixture's board, with their questions answered from
// the members below and the opening events collected in opened. SetUp only registers the systems;
// each test calls QuorHandler::Init() itself, after it has prepared the level, definitions and
// experiment it needs.
class ArcanePackTest : public game_test::InputSessionFixture {
 protected:
  void SetUp() override {
    // The base comes first because the relics below are added through its Define.
    InputSessionFixture::SetUp();
    ReflectionUtils::Register<ArcadiaArcanePackSystem, GameSystem>();
    ReflectionUtils::Register<ArcadiaControlledRngSystem, GameSystem>();
    ArcadiaControlledRngSystem::Services& rng = *ownRng;
    // The lambda reads the member at the time of the call, so a test can change fogs between two
    // pool builds without installing the service again.
    rng.relicFogGoals = [this] { return fogs; };
    ArcadiaArcanePackSystem::Services& packs = *ownPacks;
    packs.eventBus = [this] { return &bus; };
    packs.experimentContents = [this] { return experiment; };
    // A fixed seed makes the random draws repeat from run to run; the last test relies on it.
    packs.seed = [] { return 77u; };
    bus.Subscribe(SystemEventType::OnArcaneChestOpened, Bus::SystemEventListener::Bind<&ArcanePackTest::Heard>(this));
    // Relics of the test's own, under relic fogs the content leaves alone.
    Relic("Ember_Dragon_Relic_1", "Relic_Fog_M", RarityID::Common);
    // Position 2 in the same chain and fog as the relic above: it must stay out of the relic map.
    Relic("Ember_Dragon_Relic_2", "Relic_Fog_M", RarityID::Common, 2);
    Relic("Moss_Dragon_Relic_1", "Relic_Fog_N", RarityID::Common);
    Relic("Storm_Dragon_Relic_1", "Relic_Fog_O", RarityID::Rare);
    // Epic has no pool of its own, which makes this the relic for the fallback to the common pool.
    Relic("Gilded_Dragon_Relic_1", "Relic_Fog_P", RarityID::Epic);
    // The default relics are defined only where the content lacks them, so a definition that
    // already exists is kept.
    for (const char* relic : {ArcadiaControlledRngSystem::k_defaultCommonRelic, ArcadiaControlledRngSystem::k_defaultRareRelic,
                              ArcadiaControlledRngSystem::k_defaultLegendaryRelic})
      if (!MatchObjectDefinition::Definitions.Find(relic)) Define(relic);
  }
  void TearDown() override {
    // The systems are destroyed before the base is torn down, while the engine and board they work
    // with still exist.
    QuorHandler::Destroy();
    InputSessionFixture::TearDown();
  }

  // The fog is given by its name, which has to match the name of a FogGroupID for a revealed fog
  // to find the relic. A chain position of 1 marks the head of a chain.
  void Relic(const std::string& name, const std::string& fog, RarityID rarity, int chainPosition = 1) {
    auto definition = Define(name);
    definition->ChainPosition = chainPosition;
    definition->RequiredFogDiscovery = fog;
    // The lookup is dereferenced unchecked, so the rarity passed in has to exist in the rarity
    // table.
    definition->Rarity = *Rarity::Rarities().Find(rarity);
  }
  // Both accessors dereference the result, so they may be used only between QuorHandler::Init()
  // and Destroy().
  ArcadiaControlledRngSystem& Rng() { return *QuorHandler::GetSystem<ArcadiaControlledRngSystem>(); }
  ArcadiaArcanePackSystem& Packs() { return *QuorHandler::GetSystem<ArcadiaArcanePackSystem>(); }
  // Counting drops the order of the names; tests that care about order look at the list itself.
  static std::map<std::string, int> Tally(const std::vector<std::string>& names) {
    std::map<std::string, int> tally;
    for (const std::string& name : names) ++tally[name];
    return tally;
  }
  // The bus belongs to the test, so the test has to pump it before it reads opened.
  void Deliver() {
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }
  // Dead objects can still be found by the engine and are left out, as are objects without a
  // definition.
  int Alive(const std::string& prefab) {
    int count = 0;
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->Definition() && object->Definition()->PrefabName == prefab && !object->Dead()) ++count;
    return count;
  }

  Bus bus;
  // The second value of a goal says whether its area is hidden: true keeps the fog's relics out of
  // the pools.
  std::vector<ArcadiaControlledRngSystem::RelicFogGoal> fogs;
  // No value means that there is no experiment and the built-in table applies; an empty list is an
  // experiment under which no level can be opened.
  std::optional<std::vector<Counts>> experiment;
  struct Opened {
    std::string chest;
    std::vector<std::string> names;
  };
  std::vector<Opened> opened;
  // The relic map, and what the relic pools and the packs ask, the test's.
  testing_support::OwnSlot<ArcadiaRelicAvailabilityData> ownRelics;
  testing_support::OwnSlot<ArcadiaControlledRngSystem::Services> ownRng;
  testing_support::OwnSlot<ArcadiaArcanePackSystem::Services> ownPacks;

 private:
  void Heard(Bus::SystemEvent event) {
    // Data of another type gives null here and fails the test. A missing chest name is recorded as
    // "?", so it shows up in a comparison instead of passing as an empty string.
    const auto* data = event.Data.As<SystemEventsDataModels::OnArcaneChestOpenedData>();
    ASSERT_NE(data, nullptr);
    opened.push_back({data->PrefabName().value_or("?"), data->droppedLootIds});
  }
};

TEST_F(ArcanePackTest, ThePoolsHoldTheDefaultsAndTheRelicsOfEveryRelicFogThatIsNotHidden) {
  QuorHandler::Init();
  struct Case {
    const char* name;
    std::vector<ArcadiaControlledRngSystem::RelicFogGoal> fogs;
    Pool common, rare, legendary;
  };
  const Pool moon{"Moon_Dragon_Relic_1"}, winter{"Winter_Dragon_Relic_1"}, prism{"Prism_Dragon_Relic_1"};
  // The pools are compared as lists, so order counts too: the default relic comes first, then the
  // relics of the fogs in the order the fogs are listed.
  const Case cases[] = {
      {"no relic fog revealed", {}, moon, winter, prism},
      {"hidden areas keep their relics out", {{FogGroupID::Relic_Fog_M, true}, {FogGroupID::Relic_Fog_O, true}}, moon, winter, prism},
      {"two revealed common fogs (locked, opened or without an area)",
       {{FogGroupID::Relic_Fog_M, false}, {FogGroupID::Relic_Fog_N, false}},
       {"Moon_Dragon_Relic_1", "Ember_Dragon_Relic_1", "Moss_Dragon_Relic_1"}, winter, prism},
      {"a rare relic joins the rare pool, once however often its fog is listed",
       {{FogGroupID::Relic_Fog_O, false}, {FogGroupID::Relic_Fog_O, false}}, moon, {"Winter_Dragon_Relic_1", "Storm_Dragon_Relic_1"}, prism},
      {"a rarity outside the three goes common", {{FogGroupID::Relic_Fog_P, false}}, {"Moon_Dragon_Relic_1", "Gilded_Dragon_Relic_1"}, winter, prism},
      {"a fog no relic names adds nothing", {{FogGroupID::Relic_Fog_Z, false}}, moon, winter, prism},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fogs = c.fogs;
    // The same system builds its pools again for each case, so a relic left over from the case
    // before would fail the comparison: the rare-fog case expects the common pool to be back to
    // the default alone.
    Rng().CreatePools();
    EXPECT_EQ(Rng().CommonPool(), c.common);
    EXPECT_EQ(Rng().RarePool(), c.rare);
    EXPECT_EQ(Rng().LegendaryPool(), c.legendary);
  }
  // Only chain heads are in the map: the second relic of fog M's chain is never drawn.
  const auto& map = ArcadiaRelicAvailabilityData::CreateRelicMapData();
  ASSERT_NE(map.Find("Relic_Fog_M"), nullptr);
  EXPECT_EQ(map.Find("Relic_Fog_M")->first, "Ember_Dragon_Relic_1");
}

TEST_F(ArcanePackTest, EachRelicOfAPoolHasTheSameChanceRoundedHalfToEven) {
  // Exact halves go to the even neighbour: 100 / 8 = 12.5 gives 12, 100 / 40 = 2.5 gives 2 and 100
  // / 200 = 0.5 gives 0. Others round to the nearest, as 100 / 6 = 16.67 gives 17. An empty pool
  // gives 0 rather than a division by zero.
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 100}, {3, 33}, {6, 17}, {8, 12}, {40, 2}, {200, 0}, {7, 14}};
  for (const auto& [size, percent] : cases)
    EXPECT_EQ(ArcadiaOddsDisclosurePopup::PerRelicChance(size), percent) << size << " relics";
}

TEST_F(ArcanePackTest, TheCountsComeFromTheExperimentAtStartUpOrTheBuiltInTable) {
  struct Case {
    const char* name;
    std::optional<std::vector<Counts>> experiment;
    std::vector<std::optional<Counts>> levels;  // pack levels 1 to 5
  };
  // With an experiment, its list replaces the table completely: levels past its end have no counts
  // and do not fall back to the built-in ones.
  const Case cases[] = {
      {"no experiment contents: the built-in table", std::nullopt,
       {Counts{7, 0, 0}, Counts{8, 1, 0}, Counts{9, 4, 0}, Counts{10, 6, 1}, Counts{11, 8, 4}}},
      {"the experiment's two levels", std::vector<Counts>{{1, 2, 3}, {4, 5, 6}},
       {Counts{1, 2, 3}, Counts{4, 5, 6}, std::nullopt, std::nullopt, std::nullopt}},
      {"an empty list opens nothing", std::vector<Counts>{}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    experiment = c.experiment;
    QuorHandler::Init();
    // A later change of the experiment does not reach the running system.
    experiment = std::vector<Counts>{{9, 9, 9}};
    for (int level = 1; level <= 5; ++level)
      EXPECT_EQ(Packs().GetArcanePackLootCountPerPool(level), c.levels[static_cast<std::size_t>(level - 1)]) << level;
    // The level is read from the end of the name, so "Arcane_Chest_2" gets the second entry. A
    // name without a number has no counts in any of the cases.
    EXPECT_EQ(Packs().GetArcanePackRewardSizes("Arcane_Chest_2"), c.levels[1]);
    EXPECT_EQ(Packs().GetArcanePackRewardSizes("Arcane_Chest"), std::nullopt);
    // The next round needs a fresh start to read its own experiment. TearDown calls Destroy()
    // again after the last round, so Destroy() has to accept being called with nothing running.
    QuorHandler::Destroy();
  }
  // The experiment record as it comes: element i is pack level i + 1, missing counts are 0.
  const auto read = ArcaneChestContentExperimentData::FromJson(nlohmann::json::parse(
      R"({"arcane_chest_contents":[{"common_relic_count":3},{"common_relic_count":1,"rare_relic_count":2,"legendary_relic_count":5}]})"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->GetChestContentsAsList(), (std::vector<Counts>{{3, 0, 0}, {1, 2, 5}}));
  // A record without the list is still valid, but it yields no list at all, which is different
  // from an empty one.
  EXPECT_EQ(ArcaneChestContentExperimentData::FromJson(nlohmann::json::object())->GetChestContentsAsList(), std::nullopt);
  std::string error;
  // A count of the wrong type rejects the whole record and fills in the error text instead of
  // being read as 0.
  EXPECT_FALSE(ArcaneChestContentExperimentData::FromJson(
                   nlohmann::json::parse(R"({"arcane_chest_contents":[{"common_relic_count":"many"}]})"), &error)
                   .has_value());
  EXPECT_FALSE(error.empty());
}

TEST_F(ArcanePackTest, ALevelFiveChestWithNoRelicFogRevealedGivesElevenEightAndFourOfTheDefaults) {
  QuorHandler::Init();
  // The bundle is filled directly here, without opening a chest, so the pools have to be built by
  // hand first.
  Rng().CreatePools();
  LootBundle bundle;
  Packs().AddLootsToBundle(bundle, *Packs().GetArcanePackLootCountPerPool(5));
  const std::vector<std::string> names = bundle.GetLootListPrefabNames();
  // 11 + 8 + 4 = 23. The assertion also guards the index 11 used below. Each pool holds a single
  // relic, so the tally is exact in spite of the random draws.
  ASSERT_EQ(names.size(), 23u);
  EXPECT_EQ(Tally(names), (std::map<std::string, int>{
                              {"Moon_Dragon_Relic_1", 11}, {"Winter_Dragon_Relic_1", 8}, {"Prism_Dragon_Relic_1", 4}}));
  // Commons first, then rares, then legendaries.
  EXPECT_EQ(names.front(), "Moon_Dragon_Relic_1");
  // The eleven commons take indexes 0 to 10, so index 11 is the first rare.
  EXPECT_EQ(names[11], "Winter_Dragon_Relic_1");
  EXPECT_EQ(names.back(), "Prism_Dragon_Relic_1");

  // With three commons each is drawn on its own: many draws reach every one of them.
  fogs = {{FogGroupID::Relic_Fog_M, false}, {FogGroupID::Relic_Fog_N, false}};
  Rng().CreatePools();
  LootBundle many;
  // About 100 of each relic are expected from 300 draws, so the bound of 50 leaves a wide margin.
  // One draw repeated for the whole count would give a single name 300 times.
  Packs().AddLootsToBundle(many, {300, 0, 0});
  const auto tally = Tally(many.GetLootListPrefabNames());
  EXPECT_EQ(tally.size(), 3u);
  for (const auto& [name, count] : tally) EXPECT_GT(count, 50) << name;
}

TEST_F(ArcanePackTest, TheOrbSourceFollowsTheChestsItemSource) {
  LoadLevel("Level_Start_1");
  Define("Arcane_Chest_3");
  struct Case {
    ItemSource source;
    LootOrbSourceID orb;
  };
  // A custom source counts as the shop only under the basket's own name; another custom name such
  // as "season" gives Unknown, like an untracked chest.
  const Case cases[] = {
      {{ItemSource::SourceType::RoyalPass, std::nullopt}, LootOrbSourceID::RoyalPass},
      {{ItemSource::SourceType::LiveEvent, std::string("event")}, LootOrbSourceID::EventReward},
      {ItemSource::FromShop(), LootOrbSourceID::Shop},
      {ItemSource::Custom(ItemSource::CustomSourceShopV2Basket), LootOrbSourceID::Shop},
      {ItemSource::Custom("season"), LootOrbSourceID::Unknown},
      {ItemSource::Untracked, LootOrbSourceID::Unknown},
  };
  DrawnObject* chest = Place("Arcane_Chest_3", 3, 3);
  ASSERT_NE(chest, nullptr);
  for (const Case& c : cases) {
    // One chest serves all cases, so each result has to come from the source it carries at that
    // moment.
    chest->OverwriteSource(c.source);
    EXPECT_EQ(ArcadiaArcanePackSystem::GetArcaneChestLootOrbSource(chest), c.orb) << static_cast<int>(c.source.Type);
  }
  // A null chest is allowed and gives Unknown.
  EXPECT_EQ(ArcadiaArcanePackSystem::GetArcaneChestLootOrbSource(nullptr), LootOrbSourceID::Unknown);
}

TEST_F(ArcanePackTest, AChestOnABoardThatRunsOutAfterThreeRelicsDropsThreeAndPutsTheRestInOneOrb) {
  LoadLevel("Level_Start_1");
  Define("Arcane_Chest_2");
  Define("Filler");
  QuorHandler::Init();
  // The chest is placed before the filling starts, so its cell counts as occupied and no filler is
  // put there.
  DrawnObject* chest = Place("Arcane_Chest_2", 3, 3);
  ASSERT_NE(chest, nullptr);
  chest->OverwriteSource(ItemSource::Custom(ItemSource::CustomSourceShopV2Basket));
  // Every free cell but five is filled: the board keeps two cells spare, so three relics fit.
  int left = 5;
  for (int x = 0; x < board->WidthInCells(); ++x)
    for (int y = 0; y < board->HeightInCells(); ++y) {
      const MetaCell cells(*board, x, y, 1, 1);
      // Cells that do not exist, are taken, or are dead or fogged could not receive a relic, so
      // they must not use up one of the five places left open.
      if (!cells.HasCell() || cells.Occupied() || cells.HasAndDeadOrFoggedCells()) continue;
      if (left > 0) {
        --left;
        continue;
      }
      Place("Filler", x, y);
    }
  // Fails early if the level had fewer than five usable cells, since the numbers below would then
  // mean nothing.
  ASSERT_EQ(left, 0);
  // The level may hold orbs of its own, so the test compares with this count rather than expecting
  // exactly one.
  const int orbsBefore = static_cast<int>(engine.FindObjectsOfType<LootOrb>().size());

  ASSERT_TRUE(Packs().OpenArcanePack(*chest));
  Frames(30);
  Deliver();

  // A level 2 chest gives 8 commons and 1 rare with the built-in table, so there are no
  // legendaries to count.
  const int relicsOnBoard = Alive("Moon_Dragon_Relic_1") + Alive("Winter_Dragon_Relic_1");
  EXPECT_EQ(relicsOnBoard, 3) << "three relics glide to free cells";
  std::vector<LootOrb*> orbs = engine.FindObjectsOfType<LootOrb>();
  ASSERT_EQ(static_cast<int>(orbs.size()), orbsBefore + 1) << "the rest arrive in one orb";
  LootOrb* orb = orbs.back();
  // Nine relics in all, less the 5 - 2 = 3 that found a cell, leave six for the orb.
  EXPECT_EQ(orb->Count(), 9 - 3);
  EXPECT_EQ(orb->OrbSource(), LootOrbSourceID::Shop) << "a chest from the shop's basket opens into a shop orb";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].chest, "Arcane_Chest_2");
  // All nine names are expected here, not just the three on the board or the six in the orb.
  EXPECT_EQ(Tally(opened[0].names), (std::map<std::string, int>{{"Moon_Dragon_Relic_1", 8}, {"Winter_Dragon_Relic_1", 1}}))
      << "the event names every relic, dropped or in the orb";
  EXPECT_EQ(Alive("Arcane_Chest_2"), 0) << "the chest is gone";
}

TEST_F(ArcanePackTest, AChestWhoseTapLootComesAsOneOrbPutsEveryRelicIntoIt) {
  LoadLevel("Level_Start_1");
  auto definition = Define("Arcane_Chest_4");
  definition->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
  // The board is not filled in this test, so it is this flag, and not a lack of room, that sends
  // the relics to the orb.
  definition->TapBehavior->UseLootOrb = true;
  QuorHandler::Init();
  DrawnObject* chest = Place("Arcane_Chest_4", 3, 3);
  ASSERT_NE(chest, nullptr);
  chest->OverwriteSource({ItemSource::SourceType::RoyalPass, std::nullopt});
  const int orbsBefore = static_cast<int>(engine.FindObjectsOfType<LootOrb>().size());
  ASSERT_TRUE(Packs().OpenArcanePack(*chest));
  Frames(30);
  Deliver();
  // Level 4 is the first built-in level with a legendary, so all three default relics are checked.
  EXPECT_EQ(Alive("Moon_Dragon_Relic_1") + Alive("Winter_Dragon_Relic_1") + Alive("Prism_Dragon_Relic_1"), 0)
      << "nothing drops on its own";
  std::vector<LootOrb*> orbs = engine.FindObjectsOfType<LootOrb>();
  ASSERT_EQ(static_cast<int>(orbs.size()), orbsBefore + 1);
  // The level 4 counts of 10 commons, 6 rares and 1 legendary: 17 relics, as many as the event
  // names below.
  EXPECT_EQ(orbs.back()->Count(), 10 + 6 + 1);
  EXPECT_EQ(orbs.back()->OrbSource(), LootOrbSourceID::RoyalPass) << "a season reward's chest opens into a pass orb";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].names.size(), 17u);
  EXPECT_EQ(Alive("Arcane_Chest_4"), 0);
}

TEST_F(ArcanePackTest, AChestWhoseNameOrLevelTheContentsCannotOpenStaysAsItWas) {
  LoadLevel("Level_Start_1");
  // Only level 1 has contents, so "Arcane_Chest_4" fails on its level, while "Arcane_Chest_X"
  // fails because its name ends in no number.
  experiment = std::vector<Counts>{{2, 0, 0}};
  QuorHandler::Init();
  for (const char* name : {"Arcane_Chest_X", "Arcane_Chest_4"}) {
    SCOPED_TRACE(name);
    Define(name);
    DrawnObject* chest = Place(name, 3, 3);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(Packs().OpenArcanePack(*chest));
    Frames(5);
    Deliver();
    EXPECT_EQ(Alive(name), 1);
    // The bundle is looked at only if the chest has custom loot; having none or an empty one are
    // both accepted.
    EXPECT_FALSE(chest->HasCustomLoot() && chest->CustomLootBundle().Count() > 0) << "nothing was drawn into it";
    EXPECT_TRUE(opened.empty());
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().back().find(std::string("the arcane chest ") + name + " cannot be opened"), std::string::npos)
        << log.Errors().back();
    // Frees cell 3,3 for the next chest, and clearing the log makes sure that the next round finds
    // its own error and not this one.
    chest->DestroyDrawnObject_Immediate(DeathReasonID::None);
    log.Clear();
  }
}

TEST_F(ArcanePackTest, ARelicFogRevealedBetweenTwoOpeningsChangesTheSecondChest) {
  LoadLevel("Level_Start_1");
  Define("Arcane_Chest_1");
  QuorHandler::Init();
  // The fog is listed but hidden, so the first chest can draw only the default common relic.
  fogs = {{FogGroupID::Relic_Fog_N, true}};
  std::vector<std::map<std::string, int>> seen;
  for (int opening = 0; opening < 2; ++opening) {
    DrawnObject* chest = Place("Arcane_Chest_1", 3, 3);
    ASSERT_NE(chest, nullptr);
    // The test never calls CreatePools() itself, so the second result can change only if opening a
    // chest builds the pools anew.
    ASSERT_TRUE(Packs().OpenArcanePack(*chest));
    Frames(30);
    Deliver();
    // The list keeps growing over both rounds, so its size also shows that each opening was
    // announced exactly once.
    ASSERT_EQ(opened.size(), static_cast<std::size_t>(opening + 1));
    seen.push_back(Tally(opened.back().names));
    // The fog's area is revealed before the second chest.
    fogs = {{FogGroupID::Relic_Fog_N, false}};
  }
  EXPECT_EQ(seen[0], (std::map<std::string, int>{{"Moon_Dragon_Relic_1", 7}}));
  // Indexing adds a 0 for a relic that was never drawn, so the sum holds for any split of the
  // seven commons of a level 1 chest.
  EXPECT_EQ(seen[1]["Moon_Dragon_Relic_1"] + seen[1]["Moss_Dragon_Relic_1"], 7);
  EXPECT_GT(seen[1]["Moss_Dragon_Relic_1"], 0) << "with seed 77 the new relic is drawn";
}

}  // namespace
}  // namespace ashvale::arcadia_test
