// Taps on chests and other tappable objects: the tap columns of the sheets, loot rolled and dropped
// onto free cells, the refund of a tap that meets a full board (the opening resumes without a new
// roll), loot packed into orbs of 1 to 5 items with the bonus in the last one, used-up and infinite
// taps, automatic taps and recharges.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "MatchDataTestSheets.h"
#include "TapTestSupport.h"
#include "board/data/Data_Object_Definitions.h"
#include "core/ExcelRowData.h"

namespace ashvale::board_test {
namespace {

using match_test::Cells;

// ---------------------------------------------------------------------------------------------
// Sheet columns

class TapSheetTest : public match_test::MatchDataTest {
 protected:
  // The builder is what turns the tap columns of a loaded row into a TapBehavior, so it must be
  // installed before the first load. The price multiplier is a static hook: the old one is kept
  // and replaced by one that reads the fixture's field at each call.
  void SetUp() override {
    OnTapBehaviorDefinition::InstallSheetBuilder();
    savedMultiplier = OnTapBehaviorDefinition::s_chestPriceMultiplier;
    OnTapBehaviorDefinition::s_chestPriceMultiplier = [this] { return multiplier; };
  }
  // The installed hook captures this, so it has to be replaced before the fixture is destroyed.
  // The custom tap calls are static as well and would otherwise carry over into the next test.
  void TearDown() override {
    OnTapBehaviorDefinition::s_chestPriceMultiplier = savedMultiplier;
    OnTapBehaviorDefinition::ClearCustomTapCalls();
  }
  float multiplier = 1.0f;
  std::function<float()> savedMultiplier;
};

TEST_F(TapSheetTest, TheObjectSheetsTapColumnsFillTheBehaviour) {
  // Registered before the load, because the name in the sheet is turned into a function pointer
  // while the row is read. An existing operation is used so that the pointer can be compared
  // below.
  ASSERT_TRUE(OnTapBehaviorDefinition::RegisterCustomTapCall("CustomCall_EventCurrencyTapped",
                                                             &Component_OnTapBehavior::DropLoot_UseLootOrbs));
  // The four rows cover a behaviour with most columns filled, one that exists through its custom
  // script, one with an unknown script name, and a row whose empty create cell gives no behaviour
  // at all. Columns that a row leaves out count as empty.
  ASSERT_TRUE(LoadObjects({
                              {{"Prefab", "Chest"},
                               {"On_Tap__Create", "Loot_Chest"},
                               {"On_Tap__Creation_Count", "2,4"},
                               {"On_Tap__Use_Loot_Orb", "TRUE"},
                               {"OT__Bonus_Loot", "Loot_Bonus"},
                               {"OT__Bonus_Loot_Count", "1,2"},
                               {"OT__BL2", "Loot_Sparks"},
                               {"OT__BL2_Count", "3"},
                               {"On_Tap__Die", "TRUE"},
                               {"On_Tap__Shrink", "TRUE"},
                               {"On_Tap__Particles", "ParticleRoot_Open"},
                               {"On_Tap__Audio", "SFX_Open_EggChest"},
                               {"On_Tap__Num_Taps", "3"}},
                              {{"Prefab", "Generator"},
                               {"On_Tap__Custom_Script", "CustomCall_EventCurrencyTapped"},
                               {"Auto_Tap_After_Num_Seconds", "30"},
                               {"On_Tap__Recharge_Every_N_Seconds", "600"},
                               {"OT__BL2", "Loot_Sparks"},
                               {"OT__BL2_Chance", "0.25"}},
                              {{"Prefab", "Oddity"}, {"On_Tap__Custom_Script", "NoSuchOperation"}},
                              {{"Prefab", "Plain"}, {"On_Tap__Create", ""}},
                          })
                  .Ok());
  const OnTapBehaviorDefinition* chest = Def("Chest").TapBehavior.get();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->CreateOnTap(), "Loot_Chest");
  // A range cell holds "min,max", so "2,4" becomes 2 to 4. A single number stands for both ends,
  // as the "3" of the second bonus becomes 3 to 3 further down.
  EXPECT_EQ(chest->CreationCount_Range, RangeI(2, 4));
  EXPECT_TRUE(chest->UseLootOrb);
  EXPECT_EQ(chest->BonusLoot(), "Loot_Bonus");
  EXPECT_EQ(chest->BonusLootCount_Range, RangeI(1, 2));
  EXPECT_EQ(chest->BonusLoot_2(), "Loot_Sparks");
  EXPECT_EQ(chest->BonusLoot_2_CountRange, RangeI(3, 3));
  EXPECT_FLOAT_EQ(chest->BonusLoot_2_Chance, 1.0f);  // empty chance: always
  EXPECT_TRUE(chest->DieOnTap);
  EXPECT_TRUE(chest->ShrinkOnTap);
  EXPECT_EQ(chest->OnTapParticles(), "ParticleRoot_Open");
  EXPECT_EQ(chest->AudioClip(), "SFX_Open_EggChest");
  // The row has no auto-tap or recharge seconds, and both switches stay off. The Generator row
  // fills those cells, which is what turns them on there.
  EXPECT_FALSE(chest->Has_AutoTap);
  EXPECT_FALSE(chest->RechargesTaps);
  EXPECT_EQ(chest->Event_CustomTapFunction, nullptr);

  const OnTapBehaviorDefinition* generator = Def("Generator").TapBehavior.get();
  ASSERT_NE(generator, nullptr);
  // Without a loot table the custom script alone is enough for a row to get a behaviour.
  EXPECT_FALSE(generator->CreateOnTap());
  EXPECT_EQ(generator->Event_CustomTapFunction, &Component_OnTapBehavior::DropLoot_UseLootOrbs);
  EXPECT_TRUE(generator->IsEventCurrencyTapBehaviour());
  EXPECT_TRUE(generator->Has_AutoTap);
  EXPECT_FLOAT_EQ(generator->AutoTap_Seconds, 30.0f);
  EXPECT_TRUE(generator->RechargesTaps);
  EXPECT_FLOAT_EQ(generator->OnTapRechargeEveryNSeconds, 600.0f);
  EXPECT_FLOAT_EQ(generator->BonusLoot_2_Chance, 0.25f);
  // The Generator row gives no number of taps, and the object counts as one with infinite taps.
  EXPECT_TRUE(Def("Generator").InfiniteTaps);

  // A custom name that matches no operation gives none, and no error.
  ASSERT_NE(Def("Oddity").TapBehavior, nullptr);
  // The unknown name still creates a behaviour, just with a null function, so callers must check
  // the pointer before they use it.
  EXPECT_EQ(Def("Oddity").TapBehavior->Event_CustomTapFunction, nullptr);
  EXPECT_FALSE(Def("Oddity").TapBehavior->IsEventCurrencyTapBehaviour());
  EXPECT_EQ(Def("Plain").TapBehavior, nullptr);
}

TEST_F(TapSheetTest, TheChestPriceMultiplierAppliesToEggChestsAndNestVaultsOnly) {
  struct Case {
    const char* categories;
    const char* cost;
    float multiplier;
    int expected;
  };
  // 40 x 1.5 gives 60 for the two affected categories, while a treasure chest keeps its 40. A
  // multiplier of 0 leaves the price at 40 instead of making the chest free. 7 x 1.25 is 8.75 and
  // becomes 8, so the fraction is dropped and not rounded.
  const Case cases[] = {
      {"EggChests", "40", 1.5f, 60}, {"NestVaults", "40", 1.5f, 60}, {"TreasureChests", "40", 1.5f, 40},
      {"EggChests", "40", 0.0f, 40}, {"EggChests", "0", 1.5f, 0},    {"EggChests", "7", 1.25f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.categories) + " " + c.cost + " x" + std::to_string(c.multiplier));
    ResetAll();
    // Installed again after ResetAll, so that this load fills the tap columns too.
    OnTapBehaviorDefinition::InstallSheetBuilder();
    // Set before the load: the multiplied price is stored in the definition when the row is read,
    // and a later change of the multiplier does not reach this check.
    multiplier = c.multiplier;
    ASSERT_TRUE(LoadObjects({{{"Prefab", "Chest"},
                              {"Categories", c.categories},
                              {"On_Tap__Create", "Loot_Chest"},
                              {"On_Tap__Creation_Count", "1"},
                              {"On_Tap__Gem_Cost", c.cost}}})
                    .Ok());
    ASSERT_NE(Def("Chest").TapBehavior, nullptr);
    EXPECT_EQ(Def("Chest").TapBehavior->OnTapGemCost, c.expected);
  }
}

TEST(TapSheetColumns, DragonAndEnemyRowsTakeTheirOwnColumnsAndKeepTheRestAtDefaults) {
  struct Case {
    const char* sheet;
    const OnTapBehaviorDefinition::SheetColumns* columns;
    // Index of the loot table cell; the count range stands two cells to the right, at 36 for
    // dragons and 42 for enemies.
    int create;
    int custom;
    // Number of cells in the row. All but the three that are written stay empty, so they show the
    // defaults.
    int width;
  };
  const Case cases[] = {
      {"dragon", &OnTapBehaviorDefinition::SheetColumns::DragonSheet(), 34, 41, 44},
      {"enemy", &OnTapBehaviorDefinition::SheetColumns::EnemySheet(), 40, 47, 50},
  };
  ASSERT_TRUE(OnTapBehaviorDefinition::RegisterCustomTapCall("CustomCall_DragonHouseItem",
                                                             &Component_OnTapBehavior::CheckForDoneWithAllTaps));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    std::vector<ExcelCellData> cells(static_cast<std::size_t>(c.width));
    cells[static_cast<std::size_t>(c.create)] = ExcelCellData("Loot_Dragon");
    cells[static_cast<std::size_t>(c.create + 2)] = ExcelCellData("2");
    cells[static_cast<std::size_t>(c.custom)] = ExcelCellData("CustomCall_DragonHouseItem");
    const ExcelRowData row(cells);
    MatchObjectDefinition owner;
    // An egg chest is a category that the price multiplier applies to, so the gem cost of 0 below
    // shows that these rows bring no price of their own.
    owner.Categories = std::vector<CategoryID>{CategoryID::EggChests};
    const OnTapBehaviorDefinition behavior(row, owner, *c.columns);
    EXPECT_EQ(behavior.CreateOnTap(), "Loot_Dragon");
    EXPECT_EQ(behavior.CreationCount_Range, RangeI(2, 2));
    EXPECT_EQ(behavior.Event_CustomTapFunction, &Component_OnTapBehavior::CheckForDoneWithAllTaps);
    EXPECT_EQ(behavior.OnTapGemCost, 0);
    EXPECT_FALSE(behavior.BonusLoot());
    EXPECT_FALSE(behavior.BonusLoot_2());
    EXPECT_FALSE(behavior.Has_AutoTap);
    EXPECT_FALSE(behavior.ShrinkOnTap);
  }
  // This test has no fixture to tidy up after it, so it empties the static registry itself.
  OnTapBehaviorDefinition::ClearCustomTapCalls();
}

// ---------------------------------------------------------------------------------------------
// Drops onto cells

class TapDropTest : public TapFixture {};

TEST_F(TapDropTest, AChestTapDropsItsRolledLootOntoFreeCells) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  DefineItem("Nest");
  auto chest = DefineChest("Chest", 3, RangeI(2, 2));
  // Rolls queues the results that the table will hand out in turn. One more than needed is queued,
  // so that the rest shows how many rolls were made.
  Rolls("Loot_Chest", {"Egg", "Nest", "Egg"});
  DrawnObject* object = PutAt(chest, 2, 2);
  ASSERT_EQ(object->TapsLeft(), 3);

  object->Tapped();
  Frames(1);

  EXPECT_EQ(object->TapsLeft(), 2);
  EXPECT_EQ(object->LootLeftToDrop, 0);
  EXPECT_TRUE(object->HasBeenTapped);
  ASSERT_EQ(Live("Egg").size(), 1u);
  ASSERT_EQ(Live("Nest").size(), 1u);
  // After one frame an item may still be on its way or already in place, so either a target cell
  // or an occupied cell will do.
  for (DrawnObject* dropped : {Live("Egg")[0], Live("Nest")[0]}) {
    ASSERT_TRUE(dropped->TargetMetaCell() || dropped->GetMetaCell());
    EXPECT_EQ(dropped->Source(), ItemSource::FromLoot("Chest"));
  }
  // The third roll is still in the table: one opening rolled exactly twice.
  EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), 1u);
  // This entry stands for a completed opening. The full-board test below finds none until the last
  // owed item is out.
  EXPECT_EQ(game->Count("Action 4 Chest x1"), 1);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TapDropTest, AFullBoardRefundsTheTapAndTheOpeningResumesWithoutANewRoll) {
  // 3 x 2: the chest and two rocks leave 3 empty cells, room for exactly one more 1 x 1 item.
  BuildFullBoard(3, 2);
  DefineItem("Egg");
  auto rock = DefineItem("Rock");
  auto chest = DefineChest("Chest", 3, RangeI(3, 3));
  // Six results for an opening of three, so the number left tells rolls that were made from rolls
  // that were not.
  Rolls("Loot_Chest", {"Egg", "Egg", "Egg", "Egg", "Egg", "Egg"});
  DrawnObject* object = PutAt(chest, 0, 0);
  DrawnObject* rock1 = PutAt(rock, 1, 0);
  DrawnObject* rock2 = PutAt(rock, 2, 0);

  // The first Egg takes one of the three free cells. Two remain, below the three that a drop
  // needs, so the second is refused.
  object->Tapped();
  Frames(1);

  EXPECT_EQ(Live("Egg").size(), 1u);
  EXPECT_EQ(object->TapsLeft(), 3) << "the tap that met the full board is given back";
  // Three items were due and one was placed, so two are still owed. This count is what lets the
  // next tap carry on with the same opening.
  EXPECT_EQ(object->LootLeftToDrop, 2);
  EXPECT_EQ(taps->Count("RedText Script/Info_NotEnoughSpace"), 1);
  EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), 4u);  // one used, one rolled for the refused drop
  EXPECT_EQ(game->Count("Action 4 Chest x1"), 0) << "the opening is not complete";
  EXPECT_TRUE(log.Errors().empty()) << "a full board is no error";

  rock1->DestroyDrawnObject(DeathReasonID::Sold);
  rock2->DestroyDrawnObject(DeathReasonID::Sold);
  // Selling does not remove the rocks on the spot; the frame lets them go before the next tap
  // looks for room.
  Frames(1);
  // Four cells are free now. The first owed Egg leaves three, still enough for the second, so the
  // opening finishes exactly.
  object->Tapped();
  Frames(1);

  EXPECT_EQ(Live("Egg").size(), 3u);
  // The opening as a whole costs one tap, charged when it completes: 3 before and 2 now.
  EXPECT_EQ(object->TapsLeft(), 2);
  EXPECT_EQ(object->LootLeftToDrop, 0);
  EXPECT_EQ(game->Count("Action 4 Chest x1"), 1);
}

TEST_F(TapDropTest, ALootRollThatIsNoObjectGivesTheTapBackAndIsReported) {
  BuildFullBoard(4, 4);
  auto chest = DefineChest("Chest", 2, RangeI(1, 1));
  // No item of this name is defined, so the roll succeeds but there is nothing to create.
  Rolls("Loot_Chest", {"NoSuchThing"});
  DrawnObject* object = PutAt(chest, 1, 1);
  object->Tapped();
  EXPECT_EQ(object->TapsLeft(), 2);
  // The item is still owed, just as after a refusal for lack of room.
  EXPECT_EQ(object->LootLeftToDrop, 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Failed to drop loot"), std::string::npos);
  // The player's message about missing space belongs to a full board. A bad table entry goes to
  // the error log instead, and the two must not be mixed up.
  EXPECT_EQ(taps->Count("RedText Script/Info_NotEnoughSpace"), 0);
  // Removes the expected error from the log before the fixture is torn down.
  log.Clear();
}

TEST_F(TapDropTest, TheLastTapRemovesTheTapComponentAndKillsOnlyWhenTheBehaviourSaysSo) {
  BuildFullBoard(4, 4);
  DefineItem("Egg");
  Rolls("Loot_Chest", {"Egg", "Egg", "Egg"});
  for (const bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "dies on tap" : "stays");
    auto chest = DefineChest(dies ? "Dier" : "Stayer", 1, RangeI(1, 1));
    chest->TapBehavior->DieOnTap = dies;
    // Separate columns, because the first chest stays on the board when the second is placed.
    DrawnObject* object = PutAt(chest, dies ? 3 : 0, 0);
    // Both chests draw from the same queue, so the count is taken anew for each one.
    const std::size_t rollsBefore = game->lootDrops["Loot_Chest"].size();
    object->Tapped();
    EXPECT_EQ(object->TapsLeft(), 0);
    // Dying starts within the tap itself, before a frame runs, while the lookup of the component
    // waits for a frame.
    EXPECT_EQ(object->IsDying(), dies);
    Frames(1);
    EXPECT_EQ(object->gameObject().GetComponent<Component_OnTapBehavior>(), nullptr);
    // Without taps a further tap does nothing.
    object->Tapped();
    // One roll for the first tap and none for the second: the queue goes from 3 to 2 for the chest
    // that stays, then from 2 to 1 for the one that dies.
    EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), rollsBefore - 1);
  }
}

TEST_F(TapDropTest, InfiniteTapsNeverCountDownAndKeepTheComponent) {
  BuildFullBoard(5, 5);
  DefineItem("Berry");
  // A tap count of 0 stands for infinite taps here, not for a chest that is used up.
  auto bush = DefineChest("Bush", 0, RangeI(1, 1), "Loot_Bush");
  Rolls("Loot_Bush", {"Berry", "Berry", "Berry"});
  DrawnObject* object = PutAt(bush, 2, 2);
  for (int tap = 0; tap < 3; ++tap) {
    object->Tapped();
    Frames(1);
  }
  EXPECT_EQ(Live("Berry").size(), 3u);
  // A chest with a limit loses this component with its last tap. Here it has to stay, or the
  // fourth tap would do nothing.
  EXPECT_NE(object->gameObject().GetComponent<Component_OnTapBehavior>(), nullptr);
  EXPECT_EQ(game->Count("Action 4 Bush x1"), 3);
}

TEST_F(TapDropTest, InAScorePuzzleLevelOnlyTheGeneratorDrops) {
  BuildFullBoard(4, 4);
  DefineItem("Piece");
  auto chest = DefineChest("Chest", 2, RangeI(1, 1));
  // The generator is told apart by its name: the two definitions are otherwise alike and share one
  // loot table.
  auto generator = DefineChest("ScorePuzzle_Generator", 2, RangeI(1, 1));
  Rolls("Loot_Chest", {"Piece", "Piece"});
  // Switched on before the objects are placed and tapped, so both taps meet the score-puzzle
  // rules.
  game->scorePuzzle = true;
  DrawnObject* plain = PutAt(chest, 0, 0);
  DrawnObject* source = PutAt(generator, 3, 3);
  plain->Tapped();
  EXPECT_EQ(plain->TapsLeft(), 1) << "the tap is spent";
  // Both queued results are still there, which leaves the one Piece found later to the generator.
  EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), 2u) << "and nothing is rolled";
  source->Tapped();
  Frames(1);
  EXPECT_EQ(Live("Piece").size(), 1u);
}

// A tap's use report skips common items (a definition without rarity counts as common) unless the
// setting reports them or the item is a nest.
TEST_F(TapDropTest, TheUseReportSkipsCommonItemsAndCountsNoRarityAsCommon) {
  // Overrides the use report to count its calls; the other services keep the behaviour of the
  // recording base class.
  struct UseCounter : RecordingTapServices {
    int uses = 0;
    void SendUseEvents(DrawnObject&) override { ++uses; }
  };
  struct Case {
    const char* name;
    std::optional<RarityID> rarity;
    bool nest;
    int uses;
  };
  const Case cases[] = {
      {"no rarity", std::nullopt, false, 0},
      {"common", RarityID::Common, false, 0},
      {"rare", RarityID::Rare, false, 1},
      {"no rarity nest", std::nullopt, true, 1},
  };
  BuildFullBoard(4, 4);
  DefineItem("Piece");
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto counter = std::make_shared<UseCounter>();
    // A new counter for each case, so that its count starts at 0 and needs no subtraction.
    InstallTaps(counter);
    // x serves as both the name suffix and the column. Each case thus gets its own definition, and
    // no rarity or category from an earlier case remains in it.
    const std::string prefab = std::string("Chest_") + std::to_string(x);
    std::vector<CategoryID> categories;
    // The nest category is the one difference between the first and the last case, so it alone
    // accounts for the report.
    if (c.nest) categories.push_back(CategoryID::Nests);
    auto chest = DefineChest(prefab, 3, RangeI(1, 1), "Loot_Chest", false, categories);
    // An empty optional leaves the definition's rarity unset, which is the state that the first
    // and last case are about.
    if (c.rarity) chest->Rarity = Rarity::Rarities()[*c.rarity];
    Rolls("Loot_Chest", {"Piece"});
    // x moves on after the placement, so the four chests stand side by side in the bottom row of a
    // board four cells wide.
    DrawnObject* object = PutAt(chest, x++, 0);
    object->Tapped();
    Frames(1);
    EXPECT_EQ(counter->uses, c.uses);
  }
}

TEST_F(TapDropTest, BonusLootFollowsACompleteOpeningOnly) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  DefineItem("Spark");
  auto chest = DefineChest("Chest", 2, RangeI(1, 1));
  chest->TapBehavior->_bonusLootRef = "Loot_Bonus";
  chest->TapBehavior->BonusLootCount_Range = RangeI(2, 2);
  // The list is handed out as it stands, in addition to what the bonus table rolls.
  chest->TapBehavior->BonusLootList = TapLootList{{"Spark", 1}};
  Rolls("Loot_Chest", {"Egg"});
  Rolls("Loot_Bonus", {"Spark", "Spark", "Spark"});
  DrawnObject* object = PutAt(chest, 2, 2);
  object->Tapped();
  Frames(1);
  EXPECT_EQ(Live("Egg").size(), 1u);
  // The bonus range of 2 to 2 takes two of the three queued Sparks, and the list adds one.
  EXPECT_EQ(Live("Spark").size(), 3u);  // two rolls and the list
  EXPECT_EQ(game->lootDrops["Loot_Bonus"].size(), 1u);
}

TEST_F(TapDropTest, AShrinkingObjectRestsSmallerWithEachTapAndTheSoundOverrideWins) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  auto chest = DefineChest("Chest", 4, RangeI(1, 1));
  chest->TapBehavior->ShrinkOnTap = true;
  chest->TapBehavior->_audioClipRef = "SFX_Open_EggChest";
  Rolls("Loot_Chest", {"Egg", "Egg", "Egg"});
  DrawnObject* object = PutAt(chest, 2, 2);
  // Read before the first tap, because each tap lowers the resting scale that is compared with it.
  const float original = object->OriginalScale().x;
  object->Tapped();
  object->Tapped();
  // Two of four taps are left. The results fit a scale of one half plus half the share of taps
  // left: 2 of 4 gives 0.75, and 1 of 4 gives 0.625 after the next tap.
  EXPECT_FLOAT_EQ(object->RestingScale().x, original * 0.75f);
  EXPECT_EQ(taps->Count("Sound SFX_Open_EggChest"), 2);
  // Set on the object and not on the definition, so other chests of this kind would keep their
  // sound.
  object->OnTapAudioOverride = "SFX_TapGenerator";
  object->Tapped();
  EXPECT_EQ(taps->Count("Sound SFX_TapGenerator"), 1);
  // Still 2: the override replaces the usual sound and does not play on top of it.
  EXPECT_EQ(taps->Count("Sound SFX_Open_EggChest"), 2);
  EXPECT_FLOAT_EQ(object->RestingScale().x, original * 0.625f);
}

// ---------------------------------------------------------------------------------------------
// Orbs

class TapOrbTest : public TapFixture {};

TEST_F(TapOrbTest, OrbsArePackedWithOneToFiveItemsAndTheBonusRidesInTheLastOne) {
  BuildFullBoard(6, 6);
  DefineItem("Egg");
  auto chest = DefineChest("Chest", 3, RangeI(7, 7), "Loot_Chest", true);
  chest->TapBehavior->_bonusLootRef = "Loot_Bonus";
  chest->TapBehavior->BonusLootCount_Range = RangeI(1, 1);
  // The split into orbs is random, so a dozen fixed seeds try different splits while a failure can
  // still be repeated.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Globals::SeedRandom(seed);
    // The queues are filled for each seed: seven Eggs for the opening and one Gem for the bonus.
    Rolls("Loot_Chest", std::vector<std::string>(7, "Egg"));
    Rolls("Loot_Bonus", {"Gem"});
    DrawnObject* object = PutAt(chest, 0, 0);
    object->Tapped();

    const std::vector<LootOrb*> orbs = Orbs();
    // Seven Eggs cannot fit into one orb of at most five, so two orbs are the least possible.
    ASSERT_GE(orbs.size(), 2u);
    int eggs = 0;
    for (std::size_t i = 0; i < orbs.size(); ++i) {
      int orbEggs = 0;
      // Only Eggs are counted, which keeps the bonus Gem out of the limit of five. The last orb
      // may therefore hold six items.
      for (const auto& item : orbs[i]->Items()) orbEggs += item.PrefabName == "Egg" ? 1 : 0;
      EXPECT_GE(orbEggs, 1);
      EXPECT_LE(orbEggs, 5);
      eggs += orbEggs;
      const bool last = i + 1 == orbs.size();
      // The total is the Eggs, plus one Gem in the last orb. A Gem in an earlier orb would break
      // the equality there.
      EXPECT_EQ(orbs[i]->Count(), static_cast<std::size_t>(orbEggs + (last ? 1 : 0)));
      EXPECT_EQ(orbs[i]->OrbSource(), LootOrb::LootOrbSource::OnTapInteraction);
      EXPECT_EQ(orbs[i]->Source(), ItemSource::FromLoot("Chest"));
    }
    EXPECT_EQ(eggs, 7);
    EXPECT_EQ(orbs.back()->Items().back().PrefabName, "Gem");
    EXPECT_EQ(object->LootLeftToDrop, 0);
    EXPECT_EQ(object->TapsLeft(), 2);

    // A clean board for the next seed.
    for (LootOrb* orb : orbs) {
      // An orb may have no drawn object behind it, so the pointer is checked first.
      if (DrawnObject* orbObject = orb->Object()) orbObject->DestroyDrawnObject(DeathReasonID::Sold);
    }
    object->DestroyDrawnObject(DeathReasonID::Sold);
    Frames(1);
  }
}

TEST_F(TapOrbTest, CarriedLootGoesWholeIntoOneOrbWhateverItsSize) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  auto vault = DefineChest("Vault", 2, RangeI(1, 1), "Loot_Chest", true);
  Rolls("Loot_Chest", {"Egg"});
  DrawnObject* object = PutAt(vault, 0, 0);
  // The vault itself carries a LootOrb, whose contents take the place of a roll.
  LootOrb* carried = object->gameObject().AddComponent<LootOrb>();
  // Four items against a creation count of 1: carried loot is not cut down to the behaviour's
  // range.
  for (const char* name : {"Egg", "Nest", "Egg", "Gem"}) carried->AddTreasure(name, ItemSource::FromShop());

  object->Tapped();

  std::vector<LootOrb*> filled;
  // Leaves out the vault's own carrier and empty orbs, so what remains is the orb made by the tap.
  for (LootOrb* orb : Orbs())
    if (orb != carried && orb->Count() > 0) filled.push_back(orb);
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_EQ(filled[0]->Count(), 4u);
  EXPECT_EQ(carried->Count(), 0u);
  // The single queued Egg is untouched, so the tap did not fall back on the table while there was
  // loot to hand over.
  EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), 1u) << "the table is not rolled";
}

TEST_F(TapOrbTest, ATappedOrbDropsWhatItCarriesAndKeepsWhatFindsNoRoom) {
  // 3 x 2: orb and two rocks leave room for one item.
  BuildFullBoard(3, 2);
  DefineItem("Egg");
  DefineItem("Nest");
  auto rock = DefineItem("Rock");
  // Create is given no prefab name. The test defines this one in advance, and the check on
  // Definition below confirms that it is the one chosen.
  auto orbDefinition = DefineChest("Loot_Orb_1_Root", 1, RangeI(1, 1), "Loot_Orb", false, {CategoryID::LootOrbs});
  orbDefinition->TapBehavior->DieOnTap = true;
  LootOrb* orb =
      LootOrb::Create(*board, std::vector<std::string>{"Egg", "Nest"}, ItemSource::FromShop(), LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  DrawnObject* orbObject = orb->Object();
  ASSERT_EQ(orbObject->Definition(), orbDefinition.get());
  // The orb comes from Create and not from PutAt, so the test places it by hand. It gets its
  // position and its cell before the initialization, which then finds a placed object.
  orbObject->SetRootPosition(At(0, 0).Center());
  orbObject->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));
  orbObject->MainInitialization();
  // Kept in a variable because it is sold later to make room; the second rock stays to the end.
  DrawnObject* rock1 = PutAt(rock, 1, 0);
  PutAt(rock, 2, 0);

  orbObject->Tapped();
  Frames(1);
  ASSERT_EQ(Live("Egg").size(), 1u);
  EXPECT_EQ(Live("Egg")[0]->Source(), ItemSource::FromShop()) << "carried loot keeps the orb's own source";
  // The Egg uses one of three free cells, and the two left are too few for the Nest. It stays
  // inside the orb, so the refused item is not lost.
  EXPECT_EQ(orb->Count(), 1u);
  EXPECT_EQ(orbObject->TapsLeft(), 1) << "the tap is given back";
  // The behaviour says to die on a tap, but a tap that was given back does not count. Dying here
  // would take the Nest with it.
  EXPECT_FALSE(orbObject->IsDying());

  rock1->DestroyDrawnObject(DeathReasonID::Sold);
  Frames(1);
  // One rock less makes three cells free again, just enough for the Nest.
  orbObject->Tapped();
  Frames(1);
  EXPECT_EQ(Live("Nest").size(), 1u);
  EXPECT_EQ(orb->Count(), 0u);
  // A frame has passed since the tap, so the orb may still be dying or may already be switched
  // off. Both count as gone.
  EXPECT_TRUE(orbObject->IsDying() || !orbObject->isActiveAndEnabled());
  EXPECT_TRUE(game->lootDrops["Loot_Orb"].empty()) << "the orb's table was never needed";
}

TEST_F(TapOrbTest, ACarrierThatWouldDieWithItsLootStays) {
  BuildFullBoard(3, 3);
  auto box = DefineItem("Box");
  // Built by hand and given no loot table, so the carried Egg is the only loot involved.
  auto behavior = std::make_shared<OnTapBehaviorDefinition>();
  behavior->DieOnTap = true;
  box->TapBehavior = behavior;
  box->NumTaps = RangeI(1, 1);
  DrawnObject* object = PutAt(box, 1, 1);
  object->gameObject().AddComponent<LootOrb>()->AddTreasure("Egg", ItemSource::FromShop());
  object->Tapped();
  // The last tap is used up and DieOnTap is set, which would kill an ordinary object, as the
  // earlier test of the last tap shows. The loot it carries is what keeps this one on the board.
  EXPECT_EQ(object->TapsLeft(), 0);
  EXPECT_FALSE(object->IsDying());
}

// ---------------------------------------------------------------------------------------------
// Timers

class TapTimerTest : public TapFixture {};

TEST_F(TapTimerTest, AnAutomaticTapFiresWhileIdleAndStopsWithTheLastTap) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  auto chest = DefineChest("Chest", 2, RangeI(1, 1));
  chest->TapBehavior->Has_AutoTap = true;
  chest->TapBehavior->AutoTap_Seconds = 1.0f;
  // Three results for two taps, so one must be left over if the timer stops in time.
  Rolls("Loot_Chest", {"Egg", "Egg", "Egg"});
  DrawnObject* object = PutAt(chest, 2, 2);
  // Frames runs here with its default step, at which the one-second period ends somewhere between
  // frame 50 and frame 70.
  Frames(50);
  EXPECT_EQ(object->TapsLeft(), 2) << "before the period ends";
  Frames(20);
  EXPECT_EQ(object->TapsLeft(), 1);
  Frames(70);
  EXPECT_EQ(object->TapsLeft(), 0);
  // More than enough time for another automatic tap. The single result left in the queue shows
  // that none came.
  Frames(120);
  EXPECT_EQ(Live("Egg").size(), 2u);
  EXPECT_EQ(game->lootDrops["Loot_Chest"].size(), 1u);
  EXPECT_FALSE(object->HasActiveTimers()) << "the automatic tap is dropped once no taps are left";
}

TEST_F(TapTimerTest, ARechargeGivesATapBackEachPeriodUpToTheStartingTaps) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  auto chest = DefineChest("Chest", 2, RangeI(1, 1));
  chest->TapBehavior->RechargesTaps = true;
  // Two seconds end between frame 110 and frame 130 at the default step, so the checks stand on
  // either side of the first recharge.
  chest->TapBehavior->OnTapRechargeEveryNSeconds = 2.0f;
  Rolls("Loot_Chest", {"Egg", "Egg"});
  DrawnObject* object = PutAt(chest, 2, 2);
  // Both taps are used before a frame runs, so the recharge starts from an empty chest.
  object->Tapped();
  object->Tapped();
  ASSERT_EQ(object->TapsLeft(), 0);
  Frames(110);
  EXPECT_EQ(object->TapsLeft(), 0);
  Frames(20);
  EXPECT_EQ(object->TapsLeft(), 1);
  // Frame 250 in all: the second period has ended and the chest is back at its two starting taps.
  Frames(120);
  EXPECT_EQ(object->TapsLeft(), 2);
  // Nearly two more periods, in which an uncapped recharge would have added a third tap.
  Frames(240);
  EXPECT_EQ(object->TapsLeft(), 2) << "never above the starting taps";
  // A tap after the recharge works with a fresh component.
  Rolls("Loot_Chest", {"Egg"});
  object->Tapped();
  Frames(1);
  // Two Eggs from the first taps and one from this tap, so a recharged tap opens the chest like an
  // original one.
  EXPECT_EQ(Live("Egg").size(), 3u);
}

}  // namespace
}  // namespace ashvale::board_test
