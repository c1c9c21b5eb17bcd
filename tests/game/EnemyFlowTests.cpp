// Zomblins in a content level played through the game root's frames: the level's director places a
// nexus, the nexus makes its enemy, the enemy turns to evil (a shot at a hay bale or a spell on a
// cell), and a dragon sent by a tap defeats it with one fire burst; the director's record goes with
// the level save and comes back. A lost level plays the defeat sequence: the last onslaught when
// living cells remain, the headline at 6 s, the fade at 11 s, the loss counted and reported once
// and the world map at 16 s, on either path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "LevelFlowTestSupport.h"
#include "board/EnemySpawnNexus.h"
#include "board/data/CustomCallTable.h"
#include "core/DebugSwitches.h"
#include "board/Tween.h"
#include "game/EnemyDirector.h"
#include "platform/tween/TweenRecorder.h"
#include "game/LevelDefeatSequence.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemyDefinition.h"
#include "game/creatures/EnemyScenarioDefinition.h"
#include "game/creatures/Monster.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/tween/CameraFadeOverlay.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

constexpr const char* kLevel = "Level_Zomblin_1";

class EnemyFlowTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    // The object sheet binds the nexus calls when it loads, and the dragon and level sheets look up
    // projectiles and scenarios: those come first, as in the game's load.
    Enemy::RegisterNexusCalls();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    PrefabDB::ClearCache();
    ASSERT_TRUE(ProjectileDefinition::LoadProjectileDefinitions().Ok());
    ASSERT_TRUE(EnemyScenarioDefinition::LoadEnemyScenarioDefs().Ok());
    LevelFlowFixture::SetUp();
    ASSERT_TRUE(EnemyDefinition::LoadAllEnemyDefinitions().Ok());
    AnalyticsRecorder::Clear();
    Monster::Cheat_AllAutonomyOn = true;
  }
  void TearDown() override {
    Monster::Cheat_AllAutonomyOn = true;
    DEBUG::EnemiesOff = false;
    LevelFlowFixture::TearDown();
    ProjectileDefinition::Clear();
    EnemyScenarioDefinition::Clear();
    Enemy::Enemy_SceneChangeCleanup();
  }

  Level& Current() const { return *game->CurrentLevel(); }
  EnemyDirector& Director() const { return Current().Director(); }

  static Monster* TheDragon() {
    for (const auto& handle : Monster::Monsters())
      if (Monster* monster = handle.Get()) return monster;
    return nullptr;
  }
  static Enemy* FirstEnemy() {
    for (const auto& handle : Enemy::Enemies())
      if (Enemy* enemy = handle.Get()) return enemy;
    return nullptr;
  }
  std::vector<EnemySpawnNexus*> Nexuses() {
    std::vector<EnemySpawnNexus*> found;
    for (const auto& [definition, list] : Current().GetBoard()->Registries().drawnObjectLists)
      for (const auto& handle : list)
        if (DrawnObject* object = handle.Get())
          if (auto* nexus = object->gameObject().GetComponent<EnemySpawnNexus>()) found.push_back(nexus);
    return found;
  }
  // Steps a tenth of a second a frame until the condition holds; false after the limit.
  template <class Condition>
  bool StepUntil(Condition condition, float limitSeconds) {
    for (int i = 0; i < static_cast<int>(limitSeconds * 10.0f); ++i) {
      if (condition()) return true;
      engine.Advance(0.1);
    }
    return condition();
  }
  int EventsNamed(const std::string& name, const std::string& key = {}, const std::string& value = {}) const {
    int count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (event.name != name) continue;
      if (!key.empty() && (!event.data.contains(key) || event.data.at(key) != value)) continue;
      ++count;
    }
    return count;
  }
};

TEST_F(EnemyFlowTest, ANexusBringsAnEnemyThatAttacksUntilADragonBurstDefeatsIt) {
  // The guard dragon waits for the player's order in this case.
  Monster::Cheat_AllAutonomyOn = false;
  Enter(kLevel);
  ASSERT_TRUE(StepUntil([&] { return Director().SetupComplete(); }, 2.0f));
  EXPECT_EQ(Director().Scenario()->ID, "Zomblins_Meadow");
  EXPECT_EQ(Director().InitialSpawnPointItemLevelTotal(), 1) << "the map's one zomblin cave";
  // Good time 60 s, spawns over [0, 0.25] of it, 3 enemies one at a time: an interval of 5 s.
  EXPECT_FLOAT_EQ(Director().NormalSpawnIntervalSeconds(), 5.0f);
  Monster* dragon = TheDragon();
  ASSERT_NE(dragon, nullptr);
  ASSERT_NE(dragon->ProjectileLauncher(), nullptr) << "the guard dragon shoots fire bursts";

  // The first attempt comes after two intervals; with the cave standing it always succeeds.
  ASSERT_TRUE(StepUntil([this] { return !Nexuses().empty(); }, 12.0f));
  EXPECT_EQ(Director().TotalSpawnedNormal(), 1);
  EnemySpawnNexus* nexus = Nexuses().front();
  EXPECT_EQ(nexus->EnemyPrefabName(), "Zomblin_1_Root");
  ASSERT_TRUE(StepUntil([] { return FirstEnemy() != nullptr; }, 4.5f)) << "the nexus spawns within 2 to 4 s";
  EXPECT_TRUE(nexus->Spawned());
  Enemy* enemy = FirstEnemy();
  EXPECT_EQ(enemy->EnemyState, EnemyStateID::Spawning);
  EXPECT_FLOAT_EQ(enemy->HP, 20.0f);

  // It appears (4 to 10 s), then sooner or later turns evil: a shot at a bale or a spell on a cell.
  const platform::Handle<Enemy> tracked(enemy);
  ASSERT_TRUE(StepUntil(
      [&] {
        const Enemy* e = tracked.Get();
        if (e == nullptr) return false;
        const bool shooting = e->EnemyState == EnemyStateID::BreakSomething && e->ProjectileLauncher() &&
                              e->ProjectileLauncher()->ShotsFired() > 0;
        const bool channelling = e->EnemyState == EnemyStateID::KillTile &&
                                 e->BeingSubState_InteractingWithCellState == BeingSubState_InteractWithCellID::Interacting;
        return shooting || channelling;
      },
      90.0f));
  EXPECT_TRUE(enemy->EyesEvilShown());

  // A tap sends the dragon; its first burst of three 7-point shots takes the 20 HP.
  enemy->Tapped();
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::Attack);
  EXPECT_EQ(dragon->ActionTarget(), enemy);
  Component_ProjectileLauncher& fire = *dragon->ProjectileLauncher();
  ASSERT_TRUE(StepUntil([&] { return tracked.Get() == nullptr || tracked.Get()->Killed; }, 10.0f));
  EXPECT_EQ(fire.ShotsFired(), 3) << "one burst";
  ASSERT_TRUE(StepUntil([&] { return tracked.Get() == nullptr; }, 2.0f)) << "the defeated enemy shrinks away";
  for (const auto& handle : Enemy::Enemies()) EXPECT_NE(handle.Get(), enemy) << "and leaves the enemies";
  ASSERT_TRUE(StepUntil([&] { return dragon->MonsterState != MonsterStateID::Attack; }, 2.0f));
  EXPECT_FALSE(fire.HasTargets());
  EXPECT_EQ(fire.ChamberedShot(), nullptr) << "the launcher turned off with its last target";
}

TEST_F(EnemyFlowTest, TheDirectorAndASpawnedNexusGoWithTheLevelSave) {
  Enter(kLevel);
  ASSERT_TRUE(StepUntil([this] { return !Nexuses().empty() && Nexuses().front()->Spawned(); }, 20.0f));
  const SaveData_Level save = Current().GetSaveDataObject();
  ASSERT_TRUE(save.m_enemyDirector_exists);
  ASSERT_TRUE(save.m_enemyDirector.has_value());
  EXPECT_EQ(save.m_enemyDirector->m_totalSpawned_Normal, 1);
  EXPECT_EQ(save.m_enemyDirector->m_spawnState, EnemyDirectorSpawnStateID::InSpawnZone);
  EXPECT_EQ(save.m_enemyDirector->m_initialSpawnPointItemLevelTotal, 1);
  ASSERT_TRUE(save.m_enemyDirector->m_onslaughtTimer.has_value()) << "the scenario has onslaughts";
  bool nexusSaved = false;
  for (const SaveData_DrawnObject& object : save.m_drawnObjectsData) {
    if (object.m_prefabName.value_or("") != "Nexus_Zomblin1_Root") continue;
    nexusSaved = object.m_exists_enemyNexus && object.m_enemyNexus.has_value() &&
                 SaveData_EnemyNexus(*object.m_enemyNexus).m_spawned;
  }
  EXPECT_TRUE(nexusSaved) << "the nexus is saved with its spawned flag";

  // A director restored from that record keeps it through its set-up, and a save in between
  // writes the record back rather than reporting it missing.
  EnemyDirector restored;
  restored.InitFromSaveData(*save.m_enemyDirector);
  EXPECT_TRUE(restored.LoadedFromSave());
  for (int i = 0; i < EnemyDirector::k_setupFrame; ++i) restored.Update(Current());
  ASSERT_TRUE(restored.SetupComplete());
  const SaveData_EnemyDirector again = restored.GetSaveDataObject();
  EXPECT_EQ(again.m_totalSpawned_Normal, 1);
  EXPECT_EQ(again.m_spawnState, EnemyDirectorSpawnStateID::InSpawnZone);
  EXPECT_EQ(again.m_initialSpawnPointItemLevelTotal, 1);
}

TEST_F(EnemyFlowTest, ADirectorAskedForItsRecordBeforeItsSetUpReportsIt) {
  EnemyDirector fresh;
  const SaveData_EnemyDirector record = fresh.GetSaveDataObject();
  EXPECT_EQ(record.m_totalSpawned_Normal, 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors().front().find("EnemyDirector is not setup but is queried to be saved"), std::string::npos);
  log.Clear();
}

TEST_F(EnemyFlowTest, ALevelWithoutAScenarioHasNoDirectorAndItsSaveNoRecord) {
  Enter("Level_Grasslands_3");
  for (int i = 0; i < 10; ++i) Frames(1);
  EXPECT_TRUE(Director().Removed());
  EXPECT_FALSE(Current().GetSaveDataObject().m_enemyDirector_exists);
}

TEST_F(EnemyFlowTest, AnUnknownNexusTemplateSpawnsNothing) {
  Enter(kLevel);
  DEBUG::EnemiesOff = true;  // no director spawns in between
  for (const char* prefab : {"Zomblin_99_Root", "Haybale_1"}) {
    SCOPED_TRACE(prefab);
    Board* board = Current().GetBoard();
    DrawnObject* object = DrawnObject::Create(*board, "Nexus_Zomblin1_Root", ItemSource::Untracked);
    ASSERT_NE(object, nullptr);
    object->SetRootPosition(board->CenterX(), board->CenterY());
    Frames(1);
    auto* nexus = object->gameObject().GetComponent<EnemySpawnNexus>();
    ASSERT_NE(nexus, nullptr);
    EXPECT_EQ(nexus->EnemyPrefabName(), "Zomblin_1_Root") << "the object's creation call names its enemy";
    nexus->InitZomblinType_NoPositionChange(prefab);
    const int before = Enemy::GetNumLivingEnemies();
    ASSERT_TRUE(StepUntil([&] { return nexus->Spawned(); }, 4.5f));
    Frames(1);
    EXPECT_EQ(Enemy::GetNumLivingEnemies(), before);
    EXPECT_EQ(nexus->SpawnedEnemy(), nullptr);
  }
}

// A scenario of the test's own, given to the level before its director sets up.
std::shared_ptr<EnemyScenarioDefinition> Waves(int baseMin, int baseMax, float multiplier, float duration) {
  auto scenario = std::make_shared<EnemyScenarioDefinition>();
  scenario->ID = "Test_Waves";
  scenario->TotalEnemiesAllowed = 0;
  scenario->EnemyLevelsRange = RangeI(1, 1);
  scenario->SpawnAtOnceRange = RangeI(1, 1);
  scenario->HasOnslaughts = true;
  scenario->Onslaught_BetweenWaveTimeRange = RangeF(0.1f, 0.1f);
  scenario->Onslaught_WaveDurationTimeRange = RangeF(duration, duration);
  scenario->Onslaught_NumEnemiesRange = RangeI(baseMin, baseMax);
  scenario->Onslaught_WaveEnemyAdditiveMutliplier = multiplier;
  return scenario;
}

TEST_F(EnemyFlowTest, OnslaughtWavesGrowByTheirMultiplierAndSpreadTheirAttempts) {
  Enter(kLevel);
  Current().Data()->EnemyScenario = Waves(4, 4, 0.5f, 5.0f);
  ASSERT_TRUE(StepUntil([&] { return Director().SetupComplete(); }, 2.0f));
  EXPECT_EQ(Director().SpawnState(), EnemyDirectorSpawnStateID::FinishedNormalSpawns)
      << "a scenario that allows no normal spawns makes none";
  std::vector<int> planned;
  for (int wave = 1; wave <= 3; ++wave) {
    ASSERT_TRUE(StepUntil([&] { return Director().OnslaughtWave() == wave; }, 30.0f)) << wave;
    planned.push_back(Director().NumToSpawnThisOnslaught());
    // Four attempts over 5 s: one fixed interval from [1.25 - 1.5, 1.25 + 1.5), raised to 0.
    const float interval = Director().OnslaughtRapidSpawnTimer()->OriginalTime();
    const float each = 5.0f / static_cast<float>(planned.back());
    EXPECT_GE(interval, std::max(each - 1.5f, 0.0f));
    EXPECT_LT(interval, each + 1.5f);
    Director().ForceNextOnslaught();
  }
  EXPECT_EQ(planned, (std::vector<int>{4, 6, 8}));
}

TEST_F(EnemyFlowTest, TheDirectorRestsOnceTheLevelIsWon) {
  Enter(kLevel);
  ASSERT_TRUE(StepUntil([&] { return Director().SetupComplete(); }, 2.0f));
  Current().SetState(LevelStateID::Complete);
  ASSERT_EQ(Current().State(), LevelStateID::Complete);
  for (int i = 0; i < 40; ++i) {
    Director().Cheat_SpawnNextEnemy();
    Director().ForceNextOnslaught();
    engine.Advance(0.25);
  }
  EXPECT_EQ(Director().NexusesPlaced(), 0);
  EXPECT_EQ(Director().TotalSpawnedNormal(), 0);
}

TEST(LevelDefeatSequenceCount, TheLastOnslaughtIsSizedByTheFreeOuterRing) {
  struct Case {
    int ring;
    int enemies;
    int forced;
  };
  for (const Case c : {Case{30, 2, 12}, Case{28, 2, 12}, Case{27, 2, 12}, Case{12, 2, 5}, Case{5, 1, 2}, Case{5, 3, 2},
                       Case{3, 0, 2}, Case{2, 6, 2}, Case{29, 0, 12}}) {
    SCOPED_TRACE(std::to_string(c.ring) + " ring cells, " + std::to_string(c.enemies) + " enemies");
    EXPECT_EQ(LevelDefeatSequence::OnslaughtCount(c.ring, c.enemies), c.forced);
  }
}

struct DefeatPath {
  const char* name;
  bool killAllCells;
  int forced;
};

class LevelDefeatFlowTest : public EnemyFlowTest, public ::testing::WithParamInterface<DefeatPath> {};

TEST_P(LevelDefeatFlowTest, TheDefeatTakesSixteenSecondsAndCountsTheLossOnce) {
  const DefeatPath path = GetParam();
  Enter(kLevel);
  ASSERT_TRUE(StepUntil([&] { return Director().SetupComplete(); }, 2.0f));
  LevelData& data = *Current().Data();
  const int lostBefore = data.TimesLost;
  Board* board = Current().GetBoard();
  if (path.killAllCells) {
    std::vector<Cell*> living(board->LivingCells().begin(), board->LivingCells().end());
    for (Cell* cell : living) cell->MakeDead(1);
  } else {
    Current().SetState(LevelStateID::Defeat);
  }
  ASSERT_EQ(Current().State(), LevelStateID::Defeat);
  Frames(1);
  const LevelDefeatSequence& defeat = Current().DefeatSequence();
  EXPECT_EQ(defeat.EnemiesForced(), path.forced);
  EXPECT_EQ(Director().NexusesPlaced(), path.forced);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::ShowDefeatHeadline);

  Seconds(5.75f);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::ShowDefeatHeadline) << "no headline before 6 s";
  Seconds(0.5f);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::CameraFade);
  ASSERT_NE(defeat.Headline(), nullptr);
  EXPECT_TRUE(defeat.Headline()->activeSelf());
  Seconds(4.5f);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::CameraFade);
  Seconds(0.75f);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::ReturnToWorldMap);
  EXPECT_EQ(data.TimesLost, lostBefore);
  EXPECT_EQ(EventsNamed("endgame"), 0);
  EXPECT_GE(Director().TotalSpawnedNormal(), 1) << "the director kept working in the defeat";
  Seconds(5.0f);
  EXPECT_EQ(data.TimesLost, lostBefore + 1);
  EXPECT_EQ(data.TimesExitedWithoutEnd, 0);
  EXPECT_EQ(EventsNamed("endgame", "type", "lose"), 1);
  for (int i = 0; i < 30 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(data.TimesLost, lostBefore + 1) << "the loss is counted once";
  EXPECT_EQ(EventsNamed("endgame"), 1);
}

// The fade step covers the screen over its five seconds with one overlay; a second fade re-uses it.
TEST_F(EnemyFlowTest, TheDefeatFadesTheCameraOutOverFiveSecondsWithOneOverlay) {
  std::vector<std::string> endedLevels;
  testing_support::OwnSlot<LevelHooks> hooks(game->LevelFeatureHooks());  // the test's copy of the game's
  hooks->levelJustWonOrLost = [&endedLevels](const std::string& levelId) { endedLevels.push_back(levelId); };
  Enter(kLevel);
  ASSERT_TRUE(StepUntil([&] { return Director().SetupComplete(); }, 2.0f));
  platform::TweenRecorder::Clear();
  Current().SetState(LevelStateID::Defeat);
  Frames(1);
  Seconds(1.5f);
  // The last onslaught rumbles the camera: 0.12 on both axes for 5 s.
  bool rumbled = false;
  for (const platform::TweenRecorder::Entry& entry : platform::TweenRecorder::Entries())
    rumbled |= entry.event == platform::TweenRecorder::Event::Started && entry.kind == "ShakePosition" &&
               entry.duration == 5.0f && entry.x == 0.12f && entry.y == 0.12f;
  EXPECT_TRUE(rumbled);
  Seconds(9.25f);
  EXPECT_EQ(Tween::CameraFadeObject(), nullptr) << "no fade before 11 s";
  Seconds(0.5f);
  platform::CameraFadeOverlay* overlay = Tween::CameraFadeObject();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->DrawDepth(), Tween::k_cameraFadeDepth);
  EXPECT_LT(overlay->Amount(), 0.1f);
  Seconds(2.5f);
  EXPECT_NEAR(overlay->Amount(), 0.5f, 0.1f);
  Seconds(2.25f);
  EXPECT_EQ(Current().DefeatedState(), LevelDefeatedStateID::ReturnToWorldMap);
  EXPECT_GT(overlay->Amount(), 0.9f);
  Tween::FadeCameraOut(1.0f);
  EXPECT_EQ(Tween::CameraFadeObject(), overlay);
  Tween::TryAddCameraFadeObject();
  EXPECT_EQ(Tween::CameraFadeObject(), overlay);
  // Leaving, the level tells the back button's path that it was lost.
  Seconds(5.0f);
  EXPECT_EQ(endedLevels, std::vector<std::string>{kLevel});
}

INSTANTIATE_TEST_SUITE_P(Paths, LevelDefeatFlowTest,
                         ::testing::Values(DefeatPath{"OnslaughtFirst", false, 12}, DefeatPath{"LastCellDied", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ashvale::game_test
