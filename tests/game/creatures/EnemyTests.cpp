// Enemies on a content board, with kinds of the test's own: the benign and evil choices by area,
// board and kind, the least-life pick, which states an interruption may end, the dragons a tap
// sends, and a nexus record missing on load.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/EnemySpawnNexus.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemyDefinition.h"
#include "game/creatures/EnemySceneTemplates.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/ProjectileDefinition.h"

namespace ashvale::game_test {
namespace {

// Runs enemies through their decisions on a loaded level and checks the state, target, list or
// saved record that results. A test usually registers a kind under its own name, spawns enemies
// from it, sets the field or area that matters and calls one enemy method directly; frames are run
// just where an outcome needs time. The enemy list, the active monsters and the definition
// dictionary are reached through static members, so the fixture clears enemies both before and
// after a test. The last tests turn to loading definitions from a sheet and to loot dropped on
// defeat.
class EnemySession : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    LoadLevel("Level_Start_1");
    SetArea(false, false);
    // Comes after the level load, so that the tests counting living enemies start from the ones
    // they spawn themselves.
    Enemy::Enemy_SceneChangeCleanup();
  }
  // Both cleanups run before the base class tears the session down, because the monster one still
  // asks the board's context for its registries.
  void TearDown() override {
    Enemy::Enemy_SceneChangeCleanup();
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    InputSessionFixture::TearDown();
  }

  // Swaps the area answers by installing a changed copy of the board's context. The match data is
  // held by pointer inside the context, so it is copied too; changing it in place would alter the
  // data the old context shares. Everything but the two callbacks carries over, and these capture
  // their flags by value because they outlive this call.
  void SetArea(bool home, bool event) {
    auto context = std::make_shared<BoardContext>(board->Context());
    auto data = std::make_shared<MatchDataContext>(context->Data());
    data->game.inAHomeArea = [home] { return home; };
    data->game.inAnEventArea = [event] { return event; };
    context->data = std::move(data);
    board->SetContext(std::move(context));
  }

  // An enemy kind of the test's own with the evil actions given by weight (0: the kind lacks it).
  std::shared_ptr<EnemyDefinition> Kind(const std::string& name, float evil, float breakWeight, float killWeight,
                                        float stealWeight) {
    auto kind = std::make_shared<EnemyDefinition>();
    kind->PrefabName = name;
    kind->Selectable = true;
    kind->StartingHP = 10;
    kind->IdleTimeRange = RangeF(1.0f, 2.0f);
    kind->Chance_EvilAction = evil;
    // The flag and the weight are set from the same number, so a kind cannot have an action with
    // no weight or a weight for an action it lacks.
    kind->Breaks = breakWeight > 0.0f;
    kind->Weight_Break = breakWeight;
    kind->Break_UpToLevel = 10;
    kind->KillsTiles = killWeight > 0.0f;
    kind->Weight_KillTile = killWeight;
    kind->KillTile_UpToLevel = 1;
    kind->KillTile_Seconds = 2.0f;
    kind->Steals = stealWeight > 0.0f;
    kind->Weight_Steal = stealWeight;
    kind->SetWalkSpeed(1.0f);
    kind->SetFastSpeed(2.0f);
    // The definition goes into the dictionary before the templates are registered, so that Spawn
    // can then create the new kind by name.
    MatchObjectDefinition::AddDefinitionToDictionary(kind);
    ownDefinitions.push_back(name);
    EnemySceneTemplates::RegisterFor(engine);
    return kind;
  }
  // Creates an enemy by kind name, positions it and then initialises it, so initialisation already
  // sees the final position. A failure is recorded and null is returned; callers must assert on
  // the result before using it.
  Enemy* Spawn(const std::string& kind, const platform::Vector2& at) {
    DrawnObject* object = DrawnObject::Create(*board, kind, ItemSource::Untracked);
    Enemy* enemy = object != nullptr ? object->AsEnemy() : nullptr;
    // EXPECT is used because the ASSERT macros return without a value and would not compile in a
    // function that returns a pointer.
    EXPECT_NE(enemy, nullptr) << kind;
    if (enemy == nullptr) return nullptr;
    enemy->SetRootPosition(at);
    enemy->MainInitialization();
    return enemy;
  }
  platform::Vector2 Centre() const { return {board->CenterX(), board->CenterY()}; }
  // The states the enemy's choices led to, over that many choices from Idle.
  static std::set<EnemyStateID> Choices(Enemy& enemy, int count) {
    // No frame runs between the choice and the reading, so the set holds the state picked by
    // ChooseAnAction itself. Returning to Idle makes every round start alike, and repeats
    // collapse: forty rounds that all break something give a set of one.
    std::set<EnemyStateID> seen;
    for (int i = 0; i < count; ++i) {
      enemy.ChooseAnAction();
      seen.insert(enemy.EnemyState);
      enemy.SetToIdle();
    }
    return seen;
  }
};

TEST_F(EnemySession, TheChoiceOfEvilDependsOnTheAreaTheBoardAndTheKind) {
  // Breaking needs a target, so breakable objects are put on the board before any enemy chooses;
  // otherwise the break-only case could not be expected to end in BreakSomething.
  auto breakable = Define("Bale");
  breakable->EnemyBreakable = true;
  int bales = 0;
  // Both loops stop once three bales stand. Place is the last condition, so it is tried just on
  // free, living cells, and a failed placement is not counted.
  for (int x = 0; x < board->WidthInCells() && bales < 3; ++x)
    for (int y = 0; y < board->HeightInCells() && bales < 3; ++y) {
      const MetaCell cell(*board, x, y, 1, 1);
      if (cell.HasCell() && !cell.Occupied() && !board->GetCell(x, y)->Dead() && Place("Bale", x, y)) ++bales;
    }
  ASSERT_EQ(bales, 3);
  struct Case {
    const char* name;
    bool home, event;
    float evil, breakWeight, killWeight, stealWeight;
    std::set<EnemyStateID> expected;
  };
  // Evil is 1 in every row but the "never evil" one, so a benign result there comes from the area
  // or the kind and not from a lucky draw. The last two rows differ only in the event flag, and no
  // dragon has been created at that point.
  const Case cases[] = {
      {"home area: always benign", true, false, 1.0f, 1.0f, 1.0f, 0.0f, {EnemyStateID::Wander, EnemyStateID::Idle}},
      {"steal-only: benign after the failed draw", false, false, 1.0f, 0.0f, 0.0f, 1.0f,
       {EnemyStateID::Wander, EnemyStateID::Idle}},
      {"never evil", false, false, 0.0f, 1.0f, 1.0f, 0.0f, {EnemyStateID::Wander, EnemyStateID::Idle}},
      {"break only", false, false, 1.0f, 1.0f, 0.0f, 0.0f, {EnemyStateID::BreakSomething}},
      {"kill only, outside events", false, false, 1.0f, 0.0f, 1.0f, 0.0f, {EnemyStateID::KillTile}},
      {"kill only, event without dragons", false, true, 1.0f, 0.0f, 1.0f, 0.0f,
       {EnemyStateID::Wander, EnemyStateID::Idle}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetArea(c.home, c.event);
    // The counter is raised here and read again for the spawn, giving Zomblin_T1 to Zomblin_T6. A
    // fresh name per case keeps one row's weights from reaching the next through the dictionary.
    Kind("Zomblin_T" + std::to_string(++n), c.evil, c.breakWeight, c.killWeight, c.stealWeight);
    Enemy* enemy = Spawn("Zomblin_T" + std::to_string(n), Centre());
    ASSERT_NE(enemy, nullptr);
    std::set<EnemyStateID> seen = Choices(*enemy, 40);
    // Benign choices vary between Wander and Idle, and forty draws need not show both, so those
    // cases just forbid other states. With a single expected state the set must match exactly.
    for (EnemyStateID state : seen) EXPECT_TRUE(c.expected.count(state)) << static_cast<int>(state);
    if (c.expected.size() == 1) EXPECT_EQ(seen, c.expected);
    enemy->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
}

TEST_F(EnemySession, InAnEventAreaCellsAreKilledOnlyWithManyLivingCellsAndADragonOnTheBoard) {
  SetArea(false, true);
  Kind("Zomblin_K", 1.0f, 0.0f, 1.0f, 0.0f);
  Enemy* enemy = Spawn("Zomblin_K", Centre());
  ASSERT_NE(enemy, nullptr);
  // Guards the premise: with too few living cells the kill would be withheld for that reason, and
  // the checks below would say nothing about the dragon.
  ASSERT_GT(board->LivingCells().size(), 30u) << "the content board has enough living cells";
  EXPECT_EQ(Choices(*enemy, 10).count(EnemyStateID::KillTile), 0u) << "no dragon on the board";
  DrawnObject* object = DrawnObject::Create(*board, "Dragon_Verdant_2", ItemSource::Untracked);
  ASSERT_NE(object, nullptr);
  Monster* dragon = object->AsMonster();
  dragon->SetRootPosition(Centre());
  dragon->MainInitialization();
  ASSERT_FALSE(Monster::ActiveMonsters().empty());
  // With an evil chance of 1 and killing as the kind's sole evil action, all ten choices must now
  // agree. The dragon is the one thing changed since the check above.
  EXPECT_EQ(Choices(*enemy, 10), std::set<EnemyStateID>{EnemyStateID::KillTile});
}

TEST_F(EnemySession, TheEnemyWithLeastLifeIsTheFirstOfTheLowestAndOnlyALivingOne) {
  Kind("Zomblin_L", 0.0f, 0.0f, 0.0f, 0.0f);
  Enemy* first = Spawn("Zomblin_L", Centre());
  Enemy* second = Spawn("Zomblin_L", Centre());
  Enemy* third = Spawn("Zomblin_L", Centre());
  ASSERT_TRUE(first && second && third);
  // With lives of 5, 3 and 3 the second and third tie, and the second wins because it was spawned
  // earlier. Marking it killed passes the pick to the third, and carrying the third leaves the
  // first, despite its higher life.
  first->HP = 5.0f;
  second->HP = 3.0f;
  third->HP = 3.0f;
  EXPECT_EQ(Enemy::GetEnemyWithLeastLife(), second) << "on a tie the earlier one";
  second->Killed = true;
  EXPECT_EQ(Enemy::GetEnemyWithLeastLife(), third);
  third->SetMatchState(MatchStateID::BeingCarried);
  EXPECT_EQ(Enemy::GetEnemyWithLeastLife(), first) << "a carried enemy cannot be killed";
  // The count follows membership of the list and not fitness to be attacked: the killed and the
  // carried enemy are still in it, so it stays at 3. Destroying one lowers it at once, without a
  // frame being run.
  EXPECT_EQ(Enemy::GetNumLivingEnemies(), 3);
  first->DestroyDrawnObject(DeathReasonID::None);
  EXPECT_EQ(Enemy::GetNumLivingEnemies(), 2) << "a destroyed enemy leaves the list";
}

TEST_F(EnemySession, OnlyIdleWanderingAndDroppingEnemiesCanBeInterrupted) {
  Kind("Zomblin_I", 0.0f, 0.0f, 0.0f, 0.0f);
  Enemy* enemy = Spawn("Zomblin_I", Centre());
  ASSERT_NE(enemy, nullptr);
  struct Case {
    EnemyStateID state;
    bool interrupted;
  };
  for (const Case c : {Case{EnemyStateID::Idle, true}, Case{EnemyStateID::Wander, true},
                       Case{EnemyStateID::Spawning, false}, Case{EnemyStateID::KillTile, false},
                       Case{EnemyStateID::BreakSomething, false}, Case{EnemyStateID::StealSomething, false}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The state is written directly instead of being reached through play, so the answer depends
    // on the state alone and not on how the enemy got there.
    enemy->EnemyState = c.state;
    EXPECT_EQ(enemy->SetToIdleIfInterruptible(true, false), c.interrupted);
    // A refused interruption must leave the state untouched, so a kill or a break in progress
    // carries on. An accepted one ends in Idle, also when the enemy was idle already.
    EXPECT_EQ(enemy->EnemyState, c.interrupted ? EnemyStateID::Idle : c.state);
  }
}

TEST_F(EnemySession, ATapSendsADragonOnlyAtAnEnemyThatCanBeAttacked) {
  Kind("Zomblin_A", 0.0f, 0.0f, 0.0f, 0.0f);
  Enemy* enemy = Spawn("Zomblin_A", Centre());
  DrawnObject* object = DrawnObject::Create(*board, "Dragon_Verdant_2", ItemSource::Untracked);
  ASSERT_TRUE(enemy && object);
  Monster* dragon = object->AsMonster();
  dragon->SetRootPosition(Centre() + platform::Vector2{-3.0f, 0.0f});
  dragon->MainInitialization();
  // The refused tap comes first. Once a dragon is attacking, a later tap that sends none could not
  // be told apart from one that does.
  enemy->SetMatchState(MatchStateID::BeingCarried);
  enemy->Tapped();
  EXPECT_NE(dragon->MonsterState, MonsterStateID::Attack) << "a carried enemy sends none";
  enemy->SetMatchState(MatchStateID::Idle);
  enemy->Tapped();
  // The tap sets the dragon's state and target within the call; no frame runs between the tap and
  // these checks.
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::Attack);
  EXPECT_EQ(dragon->EnemyTarget(), enemy);
}

TEST_F(EnemySession, ANexusObjectLoadedWithoutItsRecordIsDestroyedAndOneWithItKeepsItsState) {
  auto nexusKind = Define("Nexus_Test");
  nexusKind->RequiresCellPlacement = false;
  nexusKind->ImmuneToDeathComponent = true;
  engine.RegisterTemplate("Nexus_Test_Template", [nexusKind](platform::GameObject& go) {
    go.AddComponent<DrawnObject>()->SetDefinition(nexusKind);
    go.AddComponent<EnemySpawnNexus>();
  });
  for (const bool withRecord : {false, true}) {
    SCOPED_TRACE(withRecord ? "with its record" : "without");
    platform::GameObject* go = engine.InstantiateTemplate("Nexus_Test_Template");
    ASSERT_NE(go, nullptr);
    DrawnObject* object = go->GetComponent<DrawnObject>();
    // The handle reads as null once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested.
    const platform::Handle<DrawnObject> handle(object);
    SaveData_DrawnObject record;
    record.m_prefabName = "Nexus_Test";
    if (withRecord) {
      SaveData_EnemyNexus nexus;
      nexus.m_enemyPrefabName = "Zomblin_1_Root";
      nexus.m_spawned = true;
      // The flag marks the nested record as present, so the two are set together. Without them the
      // loaded object has a nexus component but nothing to say whether its enemy was already
      // spawned.
      record.m_exists_enemyNexus = true;
      record.m_enemyNexus = nexus.Export();
    }
    object->InitFromSaveData(record);
    // Gives the destruction a frame to take effect before the handle is read.
    engine.RunFrames(1, kFrame);
    if (!withRecord) {
      EXPECT_EQ(handle.Get(), nullptr) << "it would spawn its enemy a second time";
      continue;
    }
    ASSERT_NE(handle.Get(), nullptr);
    const auto* nexus = go->GetComponent<EnemySpawnNexus>();
    EXPECT_EQ(nexus->EnemyPrefabName(), "Zomblin_1_Root");
    EXPECT_TRUE(nexus->Spawned());
    // 300 frames of 0.05 make 15 seconds, time in which a nexus that had lost its spawned flag
    // could act.
    engine.RunFrames(300, 0.05);
    EXPECT_EQ(Enemy::GetNumLivingEnemies(), 0) << "a spawned nexus spawns no second enemy";
    // Saving again must keep the spawned flag, or the enemy would come back on the load after this
    // one.
    const SaveData_DrawnObject saved = handle.Get()->GetSaveDataObject();
    ASSERT_TRUE(saved.m_exists_enemyNexus);
    EXPECT_TRUE(SaveData_EnemyNexus(*saved.m_enemyNexus).m_spawned);
  }
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

TEST_F(EnemySession, TheContentEnemySheetReadsEachKindsEvilActionsAndItsProjectile) {
  // Projectiles load before the enemies, whose rows name one; the check on
  // ProjectileDef_BasicAttack below expects a resolved definition and not just a name.
  ASSERT_TRUE(ProjectileDefinition::LoadProjectileDefinitions().Ok());
  const MatchDataLoadResult result = EnemyDefinition::LoadAllEnemyDefinitions();
  ASSERT_TRUE(result.Ok()) << result.message;
  // Tied to the content sheet: adding or removing an enemy row means changing this number.
  EXPECT_EQ(result.rowsLoaded, 2);
  struct Case {
    const char* prefab;
    int itemLevel;
    int hp;
    bool breaks, killsTiles, steals;
  };
  for (const Case& c : {Case{"Zomblin_1_Root", 1, 20, true, true, false}, Case{"Zomblin_2_Root", 2, 35, false, true, false}}) {
    SCOPED_TRACE(c.prefab);
    // The cast gives null for a definition of another type, so the assertion also shows that the
    // loader built an enemy definition under this name.
    const auto* kind = dynamic_cast<const EnemyDefinition*>(MatchObjectDefinition::Definitions[c.prefab].get());
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Type, MatchObjectDefinitionTypeID::Enemy);
    EXPECT_FALSE(kind->RequiresCellPlacement);
    EXPECT_TRUE(kind->ImmuneToDeathComponent);
    EXPECT_FALSE(kind->HasChain);
    EXPECT_EQ(kind->ItemLevel, c.itemLevel);
    EXPECT_EQ(kind->StartingHP, c.hp);
    EXPECT_EQ(kind->Breaks, c.breaks);
    EXPECT_EQ(kind->KillsTiles, c.killsTiles);
    EXPECT_EQ(kind->Steals, c.steals);
    EXPECT_FLOAT_EQ(kind->WalkSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(kind->FastSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(kind->CarrySpeed(), 0.0f) << "the sheet sets no carry speed";
    EXPECT_FLOAT_EQ(kind->IdleTimeRange.Min, 1.0f);
    EXPECT_FLOAT_EQ(kind->IdleTimeRange.Max, 2.0f);
    EXPECT_FLOAT_EQ(kind->KillTile_Seconds, 3.0f);
    ASSERT_NE(kind->ProjectileDef_BasicAttack, nullptr);
    EXPECT_EQ(kind->ProjectileDef_BasicAttack->ID, "Zomblin_DarkBolt");
    EXPECT_TRUE(kind->HasCategory(CategoryID::Zomblins));
  }
  const auto* first = dynamic_cast<const EnemyDefinition*>(MatchObjectDefinition::Definitions["Zomblin_1_Root"].get());
  EXPECT_EQ(first->Break_UpToLevel, 3);
  EXPECT_FLOAT_EQ(first->SecondsToAttackForRange.Min, 4.0f);
  EXPECT_FLOAT_EQ(first->SecondsToAttackForRange.Max, 6.0f);
  EXPECT_EQ(first->ChannelSpellPrefabEffectName, "ParticleRoot_DarkChannel");
  // The projectile definitions are held statically and would otherwise still be there for the
  // tests that follow.
  ProjectileDefinition::Clear();
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// Column 51 naming a spawn table gives the enemy a spawn behaviour read from columns 51 to 56; a row
// without it has none.
TEST_F(EnemySession, AnEnemyRowNamingASpawnTableGetsItsSpawnBehaviour) {
  ASSERT_TRUE(ProjectileDefinition::LoadProjectileDefinitions().Ok());
  // Builds a sparse row: the map gives text by zero-based column and the other cells stay default.
  // With 62 cells the highest usable column is 61, and a larger key would write past the end.
  const auto row = [](std::map<int, std::string> cells) {
    std::vector<ExcelCellData> data(62);
    for (const auto& [column, text] : cells) data[static_cast<std::size_t>(column)] = ExcelCellData(text);
    return ExcelRowData(std::move(data));
  };
  ExcelTextDataObject sheet;
  sheet.Name = "_Data_Enemy_Definitions";
  sheet.Rows.push_back(
      row({{3, "Zomblin_Spawning"}, {51, "Loot_Zomblin_Drops"}, {52, "1,2"}, {53, "4"}, {55, "2,3"}, {56, "2"}}));
  sheet.Rows.push_back(row({{3, "Zomblin_Plain"}}));
  // Passing a sheet makes the loader read these two rows. The "1,2" in column 52 is a range whose
  // upper end, 2, is checked below, and the "4" in column 53 becomes the cycle charges.
  ASSERT_TRUE(EnemyDefinition::LoadAllEnemyDefinitions(&sheet).Ok());
  const auto* spawning = dynamic_cast<const EnemyDefinition*>(MatchObjectDefinition::Definitions["Zomblin_Spawning"].get());
  ASSERT_NE(spawning, nullptr);
  ASSERT_NE(spawning->SpawnDefinition, nullptr);
  EXPECT_EQ(spawning->SpawnDefinition->_spawnNearby_LootTableRef, "Loot_Zomblin_Drops");
  EXPECT_EQ(spawning->SpawnDefinition->SpawnCountPerPulse.Max, 2);
  EXPECT_EQ(spawning->SpawnDefinition->SpawnCycleCharges, 4);
  EXPECT_EQ(spawning->SpawnDefinition->SpawnRadius, 2);
  const auto* plain = dynamic_cast<const EnemyDefinition*>(MatchObjectDefinition::Definitions["Zomblin_Plain"].get());
  ASSERT_NE(plain, nullptr);
  // A kind without a spawn table has a null SpawnDefinition and not an empty one, so code reading
  // it must test for null.
  EXPECT_EQ(plain->SpawnDefinition, nullptr);
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// An object defeated by damage drops its defeat loot into a free cell beside it (the loot glides out
// of it); with no room on the board nothing drops (no loot orb).
TEST_F(EnemySession, DefeatLootLandsInAFreeCellBesideTheDefeatedObject) {
  const auto crate = Define("Test_Crate");
  crate->StartingHP = 5;
  // A table of one template: the name of the object it drops.
  crate->_onDefeated_Loot1Ref = "Stone_2";
  int cx = -1;
  int cy = -1;
  // Looks for a free cell whose eight neighbours are free too, so the loot has somewhere to land.
  // The margin of 2 keeps the 3 x 3 block within the board, and setting cx ends both loops.
  for (int y = 2; y < board->HeightInCells() - 2 && cx < 0; ++y)
    for (int x = 2; x < board->WidthInCells() - 2 && cx < 0; ++x) {
      bool free = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const MetaCell cell(*board, x + dx, y + dy, 1, 1);
          free = free && cell.HasCell() && !cell.Occupied();
        }
      if (free) {
        cx = x;
        cy = y;
      }
    }
  ASSERT_GE(cx, 0) << "no free 3 x 3 spot";
  DrawnObject* target = Place("Test_Crate", cx, cy);
  ASSERT_NE(target, nullptr);
  Frames(1);
  const auto stones = [this] {
    std::vector<DrawnObject*> found;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->PrefabName() == "Stone_2")
        found.push_back(object);
    return found;
  };
  // The level may already hold objects of this name, so the drop is measured as a difference.
  const std::size_t before = stones().size();
  // Read before the damage, since the crate may no longer exist when the number is needed.
  const std::uint64_t targetGuid = target->GUID();
  // Damage of 10 exceeds the crate's 5 life, so one hit defeats it. The 120 frames of 0.05 after
  // it, 6 seconds, let the loot finish its glide.
  EXPECT_TRUE(target->DoDamage(10.0f));
  engine.RunFrames(120, 0.05);
  std::vector<DrawnObject*> after = stones();
  ASSERT_EQ(after.size(), before + 1);
  DrawnObject* dropped = nullptr;
  // Later objects get higher GUIDs, so the stone numbered above the crate is the one that dropped,
  // while stones from before the crate have lower ones.
  for (DrawnObject* stone : after)
    if (stone->GUID() > targetGuid) dropped = stone;
  ASSERT_NE(dropped, nullptr);
  ASSERT_TRUE(dropped->GetMetaCell().has_value());
  // A difference of at most 1 on both axes means the crate's own cell or one of the eight around
  // it.
  EXPECT_LE(std::abs(dropped->GetMetaCell()->XCellIndexLowerLeft() - cx), 1);
  EXPECT_LE(std::abs(dropped->GetMetaCell()->YCellIndexLowerLeft() - cy), 1);

  // On a board with no free cell beside the next crate, its loot drops nowhere else: no loot orb.
  DrawnObject* second = Place("Test_Crate", cx, cy + 1 < board->HeightInCells() - 1 && !MetaCell(*board, cx, cy + 1, 1, 1).Occupied() ? cy + 1 : cy - 1);
  ASSERT_NE(second, nullptr);
  // Fillers take every cell still free, so the one place that can open up is the second crate's
  // own cell when it is destroyed.
  Define("Test_Filler", false);
  for (int y = 0; y < board->HeightInCells(); ++y)
    for (int x = 0; x < board->WidthInCells(); ++x)
      if (const MetaCell cell(*board, x, y, 1, 1); cell.HasCell() && !cell.Occupied()) Place("Test_Filler", x, y);
  Frames(1);
  // Orbs are recognised by their component, whatever object carries it, so an orb of any name
  // would show up in the count.
  const auto orbs = [this] {
    std::size_t count = 0;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->gameObject().GetComponent<LootOrb>()) ++count;
    return count;
  };
  // Both counts are taken after the board is full and before the hit, so the first crate's loot is
  // already included.
  const std::size_t orbsBefore = orbs();
  const std::size_t stonesBefore = stones().size();
  EXPECT_TRUE(second->DoDamage(10.0f));
  engine.RunFrames(120, 0.05);
  EXPECT_EQ(orbs(), orbsBefore);
  EXPECT_LE(stones().size(), stonesBefore + 1) << "at most into the crate's own cell";
}

}  // namespace
}  // namespace ashvale::game_test
