/*
 * Runs a won level step by step, from healing dead land to the return to the world map. Begin
 * picks the first step; then each Update ticks the shared level.m_stateDelay and calls the handler
 * for level.m_completedState. The early handlers take one entry from a queue per delay and move
 * the state on once the queue is empty, while the star and points tallies have sub-states of their
 * own. Bring-home objects, held charges and a won chest wait in members until
 * Update_ReturnToWorldMap saves them with the level statistics, so selections must be added before
 * that step.
 */
#include "game/LevelWinSequence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/LootTableDrop.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/LootTable.h"
#include "game/GameRoot.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelUtils.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/VictoryChestManager.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_LevelStats.h"
#include "ui/InLevel_UIEventHandler.h"

namespace ashvale {
namespace {

// The loot tables life grows from on empty cells at the end of a won level.
constexpr const char* k_deathToLifeTables[] = {"Loot_DeathToLife_Flowers1_1x1", "Loot_DeathToLife_Trees1_1x1",
                                               "Loot_DeathToLife_Stones1_1x1", "Loot_DeathToLife_Misc1_1x1"};

// Gives null for NONE, which AttachQualityStampTo takes as nothing to attach and no sound to play.
const char* StampTemplate(WinStampTierID stamp) {
  switch (stamp) {
    case WinStampTierID::Epic: return "NGUI Container - Quality Stamp - Epic";
    case WinStampTierID::Great: return "NGUI Container - Quality Stamp - Great";
    case WinStampTierID::Good: return "NGUI Container - Quality Stamp - Good";
    case WinStampTierID::NONE: break;
  }
  return nullptr;
}

}  // namespace

// Chooses between the full sequence and a short one. With no dead cells and no decayed objects
// there is nothing to restore, so healing, transforming and spawning are all skipped and the
// monsters' unsummoning comes next.
void LevelWinSequence::Begin(Level& level) {
  SetValidDecayedObjects(level);
  if ((!level.m_board || !level.m_board->HasDeadCells()) && m_decayedObjects.empty()) {
    level.SetToUnsummonDelayState();
    m_monstersToUnSummon = Level::SetUnSummonMonsterList();
    return;
  }
  // The list served only for the test above. Update_HealDeadLand collects it again after the last
  // heal, because objects can change while the land is being healed.
  m_decayedObjects.clear();
  level.m_completedState = LevelCompleteStateID::PauseBeforeHealDeadLand;
  level.m_stateDelay = Timer(Level::k_win_pauseBeforeHealDeadLand);
}

// Queues the decay objects that are in a killable state. Handles are stored instead of pointers
// because the queue is worked off over many updates, and an object may be gone before its turn.
void LevelWinSequence::SetValidDecayedObjects(Level& level) {
  if (!level.m_board) return;
  const DrawnObject::ObjectList all = level.m_board->Registries().GetAllDrawnObjects();
  if (all.empty()) return;
  m_decayedObjects.clear();
  for (const auto& handle : all) {
    const DrawnObject* object = handle.Get();
    if (object && object->IsInAKillableState() && object->Definition() && object->Definition()->IsDecayObject())
      m_decayedObjects.push_back(handle);
  }
}

void LevelWinSequence::Update(Level& level, float dt) {
  // The delay is ticked before the dispatch, so a handler's Going() test already counts this
  // update's time.
  level.m_stateDelay.Update(dt);
  switch (level.m_completedState) {
    case LevelCompleteStateID::PauseBeforeHealDeadLand: Update_PauseBeforeHealDeadLand(level); break;
    case LevelCompleteStateID::HealDeadLand: Update_HealDeadLand(level); break;
    case LevelCompleteStateID::BringDeadThingsToLife: Update_BringDeadThingsToLife(level); break;
    case LevelCompleteStateID::CreateLifeOnEmptyTiles: Update_CreateLifeOnEmptyTiles(level); break;
    case LevelCompleteStateID::UnSummon: Update_UnSummon(level); break;
    case LevelCompleteStateID::LevelWinBanner: Update_LevelWinBanner(level); break;
    case LevelCompleteStateID::PauseBeforeLevelStatsScreen: Update_PauseAfterLevelCompleteText(level); break;
    case LevelCompleteStateID::StarTally: Update_StarTally(level); break;
    case LevelCompleteStateID::PointsTally: Update_Points(level, dt); break;
    case LevelCompleteStateID::ReturnToWorldMap: Update_ReturnToWorldMap(level); break;
    // The bring-home menu has no work per update: the state stays here until BringHomeMenuDone
    // moves it on.
    case LevelCompleteStateID::BringHomeMenu:
    case LevelCompleteStateID::TimeTally:
    case LevelCompleteStateID::NONE:
      break;
  }
}

// After the opening pause, queues the dead cells in random order and records what land was left
// for the automatic healing. Without dead cells the queue stays empty, and Update_HealDeadLand
// passes straight through.
void LevelWinSequence::Update_PauseBeforeHealDeadLand(Level& level) {
  if (level.m_stateDelay.Going()) return;
  Board* board = level.m_board;
  if (board && board->HasDeadCells()) {
    // The cells are copied out of the board's own collection, since healing one later can change
    // that collection while the queue is still in use.
    std::vector<Cell*> cells(board->DeadCells().begin(), board->DeadCells().end());
    cells = Globals::RandomizedListCopy(cells);
    m_deadCells.assign(cells.begin(), cells.end());
    LevelStats& stats = LevelUtils::Stats();
    stats.noOfTilesHealedByAutomaticallyAtEnd = static_cast<std::int32_t>(cells.size());
    stats.totalDeadLandLeft = static_cast<std::int32_t>(cells.size());
    stats.totalSuperDeadLandLeft = 0;
    double healNeeded = 0.0;
    // Immune cells are counted apart and add nothing to the heal amount, which sums maximum, not
    // current, hit points. Five dead cells, one immune and four with 10 each, give totals of 5
    // dead, 1 super dead and 40 to heal.
    for (const Cell* cell : cells) {
      const Component_FilledWithDeath* death = cell->DeathComponent();
      if (!death) continue;
      if (death->IsImmune()) {
        ++stats.totalSuperDeadLandLeft;
      } else {
        healNeeded += death->MaxHP();
      }
    }
    // Summed as a double and capped before the cast, because converting a value beyond the 32-bit
    // range would be undefined.
    stats.totalHealAmountNeededForDeadTilesAtEnd = static_cast<std::int32_t>(std::min<double>(healNeeded, INT32_MAX));
  }
  level.m_stateDelay.Set(k_win_pauseBetweenHeals);
  level.m_completedState = LevelCompleteStateID::HealDeadLand;
}

// Heals one queued cell per delay. The empty test comes before the delay test, so the step ends on
// the update after the last heal without another wait.
void LevelWinSequence::Update_HealDeadLand(Level& level) {
  if (m_deadCells.empty()) {
    level.m_stateDelay.Reset();
    level.m_completedState = LevelCompleteStateID::BringDeadThingsToLife;
    SetValidDecayedObjects(level);
    return;
  }
  if (level.m_stateDelay.Going()) return;
  level.m_stateDelay.Reset();
  const platform::Handle<Cell> next = m_deadCells.front();
  m_deadCells.erase(m_deadCells.begin());
  // The cell or its death component may be gone by now; the entry is then dropped, having used up
  // its turn.
  if (Cell* cell = next.Get()) {
    if (Component_FilledWithDeath* death = cell->DeathComponent()) death->InstantHeal(Level::s_winDeadTileRestorePointsMult);
  }
}

// Replaces one decayed object per delay with a drop from its definition's level-win loot table. An
// object without a table, or whose table drops nothing, stays on the board as it is.
void LevelWinSequence::Update_BringDeadThingsToLife(Level& level) {
  if (m_decayedObjects.empty()) {
    SetToSpawnLifeOnEmptyTilesState(level);
    return;
  }
  if (level.m_stateDelay.Going()) return;
  level.m_stateDelay.Reset();
  const platform::Handle<DrawnObject> next = m_decayedObjects.front();
  m_decayedObjects.erase(m_decayedObjects.begin());
  DrawnObject* object = next.Get();
  // The state is checked again because time has passed since the object was queued: it may have
  // been destroyed, changed state or been selected by the player.
  if (!object || !object->IsInAKillableState() || object->Selected() || !object->Definition()) return;
  const std::shared_ptr<LootTable> table = object->Definition()->TransformOnLevelWinLootTable();
  const std::optional<std::string> name = table ? table->DropPrefab() : std::nullopt;
  if (!name) return;
  const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[*name];
  if (!definition) {
    platform::EngineLog::LogWarning("Level " + level.ID() + ": the level-win transform of " + object->PrefabName() +
                                    " names the unknown template " + *name);
    return;
  }
  (void)object->DestroyAndReplaceWith(definition, DrawnObject::WasConstructed::No, ItemSource::Untracked,
                                      DrawnObject::PlayAppearEffects::Yes);
}

// Fixes, once for the whole step, how many empty cells are to remain and which loot table fills
// the others. With a minimum of 5 and 20 empty cells, a draw of 12 means spawning goes on until 12
// are left.
void LevelWinSequence::SetToSpawnLifeOnEmptyTilesState(Level& level) {
  level.m_stateDelay.Reset();
  level.m_completedState = LevelCompleteStateID::CreateLifeOnEmptyTiles;
  m_winSpawnMisses = 0;
  const int empty = level.m_board ? level.m_board->EmptyCells().Count() : 0;
  if (empty > k_winSpawn_minEmptyTilesToLeave) {
    m_winSpawnLifeOnEmptyTilesUntilThisManyRemain = Globals::RandomInt(k_winSpawn_minEmptyTilesToLeave, empty);
    m_winSpawnTable = k_deathToLifeTables[Globals::RandomInt(0, 3)];
  } else {
    // No spawning: a limit of the largest int makes any empty count pass as low enough, and the
    // cleared table name ends the step as well.
    m_winSpawnLifeOnEmptyTilesUntilThisManyRemain = std::numeric_limits<int>::max();
    m_winSpawnTable.clear();
  }
}

void LevelWinSequence::Update_CreateLifeOnEmptyTiles(Level& level) {
  const Board* board = level.m_board;
  // Any one of these ends the step: no table, no board, few enough empty cells, or too many failed
  // placements in a row. The last matters when empty cells remain but objects cannot be created in
  // them, as the empty count alone would then never fall.
  if (m_winSpawnTable.empty() || !board || board->EmptyCells().Count() <= m_winSpawnLifeOnEmptyTilesUntilThisManyRemain ||
      m_winSpawnMisses >= k_winSpawn_maxMissesInARow) {
    level.SetToUnsummonDelayState();
    m_monstersToUnSummon = Level::SetUnSummonMonsterList();
    return;
  }
  if (level.m_stateDelay.Going()) return;
  level.m_stateDelay.Reset();
  const std::optional<std::string> name = LootTableDrop::RollLootTable(m_winSpawnTable);
  if (!name) return;
  DrawnObject* created = DrawnObject::CreateInFreeCell(level.m_board ? BoardSite(*level.m_board) : BoardSite(), *name, ItemSource::Untracked, "ParticleRoot_SpawnLife",
                                                       DrawnObject::ShakeCamera::No, DrawnObject::AllowLootOrb::No,
                                                       std::nullopt, -0.5f);
  if (!created) {
    ++m_winSpawnMisses;
    return;
  }
  // Only consecutive failures count towards the limit, so a success starts the count again.
  m_winSpawnMisses = 0;
  created->PlayMatchCreatedSound();
}

// Sends back one monster per delay. Once the list is empty, the pause before the banner is set at
// once.
void LevelWinSequence::Update_UnSummon(Level& level) {
  if (m_monstersToUnSummon.empty()) {
    level.m_stateDelay.Set(k_win_pauseBeforeLevelCompleteBanner);
    level.m_completedState = LevelCompleteStateID::LevelWinBanner;
    return;
  }
  if (level.m_stateDelay.Going()) return;
  level.m_stateDelay.Reset();
  const platform::Handle<DrawnObject> next = m_monstersToUnSummon.front();
  m_monstersToUnSummon.erase(m_monstersToUnSummon.begin());
  // The list holds drawn-object handles, so each entry is checked both for still existing and for
  // being a monster.
  Monster* monster = next.Get() != nullptr ? next.Get()->AsMonster() : nullptr;
  if (monster == nullptr) return;
  if (OwnedMonsterManager* owned = level.LoadedOwnedMonsters()) owned->UnSummon(*monster);
}

void LevelWinSequence::Update_LevelWinBanner(Level& level) {
  if (level.m_stateDelay.Going()) return;
  // The screen is built only now, so its elements read as absent in all earlier steps. Later calls
  // find it built and change nothing.
  m_screen.Build();
  LevelWinScreen::Show(m_screen.Banner(), true);
  if (level.m_data) level.m_data->PlayLevelCompleteSound();
  m_screen.Effect("ParticleRoot_LevelCompleteHeadline", m_screen.Banner());
  if (GameRoot* game = level.Root()) {
    // TimesWon still excludes this win, because LockInLevelStats raises it only on the way out; a
    // value of 0 therefore marks a first completion.
    if (level.m_data && level.m_data->TimesWon < 1) game->m_levelIDJustCompletedForFirstTime = level.ID();
    game->m_levelJustWon = level.ID();
  }
  platform::EngineLog::Log("Level " + level.ID() + ": the level-complete banner is shown");
  level.m_stateDelay.Set(k_win_displayLevelBannerFor);
  level.m_completedState = LevelCompleteStateID::PauseBeforeLevelStatsScreen;
}

// Prepares the star tally: hides all six star images so each can appear in its turn, and shows
// their container only when the level has active star goals.
void LevelWinSequence::Update_PauseAfterLevelCompleteText(Level& level) {
  if (level.m_stateDelay.Going()) return;
  level.m_completedState = LevelCompleteStateID::StarTally;
  m_starTallyState = StarTallyStateID::Star1;
  level.m_stateDelay = Timer(k_win_delayBeforeEachStar);
  for (int number = 1; number <= 3; ++number) {
    LevelWinScreen::Show(m_screen.Star(number, false), false);
    LevelWinScreen::Show(m_screen.Star(number, true), false);
  }
  LevelWinScreen::Show(m_screen.StarContainer(), level.m_data && !level.m_data->ActiveStarGoals.empty());
  if (GameRoot* game = level.Root()) game->SystemEventManager().RaiseEvent(SystemEventType::LevelComplete);
}

// Handles one star per delay. Stars are filled by count, not by which goal was met: with 2
// possible stars and 1 goal complete, star 1 appears full, star 2 empty and star 3 not at all.
void LevelWinSequence::Update_StarTally(Level& level) {
  if (level.m_stateDelay.Going()) return;
  const int maxStars = level.m_data ? level.m_data->MaxStars() : 0;
  const int complete = level.m_data ? level.m_data->GetNumStarGoalsComplete() : 0;
  switch (m_starTallyState) {
    case StarTallyStateID::Star1:
      if (maxStars >= 1) StarSlam(level, 1, complete >= 1, "SFX_StarAppearsOnWinScreen_Star1");
      m_starTallyState = StarTallyStateID::Star2;
      // The delay restarts even if this star was not shown, so a level with fewer stars takes as
      // long over the tally as one with three.
      level.m_stateDelay.Reset();
      break;
    case StarTallyStateID::Star2:
      if (maxStars >= 2) StarSlam(level, 2, complete >= 2, "SFX_StarAppearsOnWinScreen_Star2");
      m_starTallyState = StarTallyStateID::Star3;
      level.m_stateDelay.Reset();
      break;
    case StarTallyStateID::Star3:
      if (maxStars >= 3) StarSlam(level, 3, complete >= 3, "SFX_StarAppearsOnWinScreen_Star3");
      level.m_completedState = LevelCompleteStateID::PointsTally;
      m_pointsTallyState = PointsTallyStateID::PlayerScoreTickUp;
      level.m_stateDelay = Timer(k_win_delayBeforeScore);
      // The count-up timer is restarted here but first ticks in Update_Points, after the delay
      // before the score has run out.
      m_uiTickUpTime.Reset();
      ShowScoreUIChunk(level);
      break;
    case StarTallyStateID::NONE:
      break;
  }
}

// An empty star gets just its image and one sound; a full one adds the shake, the effect and the
// impact sound.
void LevelWinSequence::StarSlam(Level& level, int starNum, bool earned, const char* soundIfFullStar) {
  if (!earned) {
    LevelWinScreen::Show(m_screen.Star(starNum, false), true);
    m_screen.Sound("SFX_EmptyStarAppearsOnWinScreen");
    return;
  }
  platform::GameObject* star = m_screen.Star(starNum, true);
  LevelWinScreen::Show(star, true);
  m_screen.ShakeCamera(2.0f);
  m_screen.Effect("ParticleRoot_StarSlam", star);
  m_screen.Sound(soundIfFullStar);
  m_screen.Sound("SFX_StarAppearsOnWinScreen_SupplementImpact");
  // The caller passes earned only when at least starNum goals are complete, so reaching the
  // maximum here means that every star was won.
  if (level.m_data && starNum == level.m_data->MaxStars()) m_screen.Sound("SFX_GotAllStarsOnWinScreen");
}

// The labels are set before the container is shown, so the chunk appears with its starting texts.
// The high score shown is the old one, even if this win beats it.
void LevelWinSequence::ShowScoreUIChunk(Level& level) {
  m_screen.SetLabel(m_screen.HighScoreLabel(), std::to_string(level.m_data ? level.m_data->HighScore : 0));
  m_screen.SetLabel(m_screen.SpeedBonusLabel(), "-");
  m_screen.SetLabel(m_screen.YourScoreLabel(), "0");
  m_screen.SetNewHighScoreStampAlpha(0.0f);
  LevelWinScreen::Show(m_screen.ScoreContainer(), true);
}

// Goes from the count-up through the optional quality stamp and the optional high-score stamp to
// the wait for a tap. Taps are read only in that last state, so an earlier one does not cut the
// tally short.
void LevelWinSequence::Update_Points(Level& level, float dt) {
  switch (m_pointsTallyState) {
    case PointsTallyStateID::PlayerScoreTickUp: {
      if (level.m_stateDelay.Going()) return;
      if (m_uiTickUpTime.Going()) {
        m_uiTickUpTime.Update(dt, TimerClamp::Yes);
        // The cast drops the fraction: halfway through, at a PercentElapsed of 0.5, 1001 points
        // show as 500.
        const double shown = static_cast<double>(level.Points) * m_uiTickUpTime.PercentElapsed();
        m_screen.SetLabel(m_screen.YourScoreLabel(), std::to_string(static_cast<std::int64_t>(shown)));
        // Spaces out the tick sound. With a skip count of 4, the counter reaches 5, the sound
        // plays and the counter drops to 1, so the next sound comes four updates later.
        if (++soundSkipper > k_soundSkipFrameCount) {
          soundSkipper -= k_soundSkipFrameCount;
          m_screen.Sound("SFX_WinScreenTickUps");
        }
        return;
      }
      LockInScoreStamp(level);
      return;
    }
    case PointsTallyStateID::PlayerScoreQualityStamp:
      if (level.m_stateDelay.Going()) return;
      AttachQualityStampTo(m_scoreStamp);
      CheckForHighScore(level);
      return;
    case PointsTallyStateID::NewHighScoreRecord:
      if (level.m_stateDelay.Going()) return;
      m_screen.SetNewHighScoreStampAlpha(1.0f);
      m_screen.Sound("SFX_WinNewHighScore");
      m_pointsTallyState = PointsTallyStateID::WaitForContinueTap;
      return;
    case PointsTallyStateID::WaitForContinueTap:
      if (!InputManager::MainActionDown()) return;
      m_pointsTallyState = PointsTallyStateID::NONE;
      LevelWinScreen::Show(m_screen.TimeContainer(), false);
      LevelWinScreen::Show(m_screen.ScoreContainer(), false);
      LevelWinScreen::Show(m_screen.StarContainer(), false);
      // Has to be set before the calls below: BringHomeMenuDone may run within this same update,
      // and a later assignment would overwrite its ReturnToWorldMap and leave the level waiting.
      level.m_completedState = LevelCompleteStateID::BringHomeMenu;
      platform::EngineLog::Log("Level " + level.ID() + ": the win screen was tapped");
      // The in-level interface's part: the banner goes, then the challenge victory or the
      // bring-home menu, which end the step (a level without its HUD ends it here).
      LevelWinScreen::Show(m_screen.Banner(), false);
      OfferVictoryChest(level);
      if (InLevel_UIEventHandler::Exists()) {
        InLevel_UIEventHandler::SetUpBringHomeMenuState();
      } else {
        BringHomeMenuDone(level);
      }
      return;
    case PointsTallyStateID::NONE:
    case PointsTallyStateID::SpeedBonusTickUp:
    case PointsTallyStateID::SpeedBonusQualityStamp:
      return;
  }
}

// Ends the count-up: rates the score, ends the level as a success and picks the next sub-state.
// Both ways out leave PlayerScoreTickUp, so EndLevel is called once per tally.
void LevelWinSequence::LockInScoreStamp(Level& level) {
  if (const LevelData* data = level.m_data) {
    // Tested from the highest target down, so the best tier reached wins: with targets of 1000,
    // 2000 and 3000, a score of 2500 gets Great.
    if (level.Points >= data->ScoreTarget_Epic) {
      m_scoreStamp = WinStampTierID::Epic;
    } else if (level.Points >= data->ScoreTarget_Great) {
      m_scoreStamp = WinStampTierID::Great;
    } else if (level.Points >= data->ScoreTarget_Good) {
      m_scoreStamp = WinStampTierID::Good;
    }
  }
  LevelUtils::EndLevel(&level, EnumLevelEndStatus::SUCCESS);
  if (m_scoreStamp == WinStampTierID::NONE) {
    CheckForHighScore(level);
    return;
  }
  level.m_stateDelay = Timer(k_win_delayBeforeQualityStamp);
  m_pointsTallyState = PointsTallyStateID::PlayerScoreQualityStamp;
}

void LevelWinSequence::CheckForHighScore(Level& level) {
  // An equal score is no record. The comparison needs the previous HighScore, which
  // LockInLevelStats replaces only when the level is left.
  if (level.m_data && level.Points > level.m_data->HighScore) {
    level.m_stateDelay = Timer(k_win_delayBeforeHighScore);
    m_pointsTallyState = PointsTallyStateID::NewHighScoreRecord;
    return;
  }
  m_pointsTallyState = PointsTallyStateID::WaitForContinueTap;
}

void LevelWinSequence::AttachQualityStampTo(WinStampTierID stamp) {
  const char* name = StampTemplate(stamp);
  if (!name) return;
  m_screen.AddQualityStamp(name);
  m_screen.Sound("SFX_Bundle_WinQualityStamps");
}

void LevelWinSequence::BringHomeMenuDone(Level& level) {
  level.m_completedState = LevelCompleteStateID::ReturnToWorldMap;
}

// Adds the chosen objects to the bring-home record this win will save and keeps their charges for
// later; nothing is written or paid here. The result counts every object in the record, earlier
// ones included: 4 already stored and 2 chosen give 6.
int LevelWinSequence::AddBringHomeSelection(BringHomeSelection chosen) {
  // The file is read only if this win holds no record yet. Loading it again would drop objects
  // added earlier but not yet saved.
  if (!m_progressReward) m_progressReward = QVSaveLoad::Load<SaveData_BringHome>(std::string(QVSaveLoad::kBringHomeFile));
  if (!m_progressReward) m_progressReward = std::make_shared<SaveData_BringHome>();
  if (!m_progressReward->m_drawnObjectsData) m_progressReward->m_drawnObjectsData.emplace();
  for (SaveData_DrawnObject& object : chosen.objects) m_progressReward->m_drawnObjectsData->push_back(std::move(object));
  for (const auto& charge : chosen.charges) m_heldCharges.push_back(charge);
  return static_cast<int>(m_progressReward->m_drawnObjectsData->size());
}

// Pays the held charges one by one; a charge that fails is logged and does not stop the others.
// Returns true if at least one was paid, which tells the caller that the wallet changed and the
// player file must be saved.
bool LevelWinSequence::PayHeldCharges(const Level& level) {
  bool paid = false;
  for (const auto& [currency, amount] : m_heldCharges) {
    if (amount <= 0) continue;
    const Currencies::ChargeResult charged =
        Currencies::Charge(currency, static_cast<Currencies::Amount>(amount), EnumEconSpendType::LEVEL_REWARD, nullptr);
    if (!charged.charged) {
      platform::EngineLog::LogError("Level " + level.ID() + ": the bring-home selection's charge of " +
                                    std::to_string(amount) + " could not be paid");
      continue;
    }
    paid = true;
  }
  // Emptied whatever the outcome, so no charge is tried a second time.
  m_heldCharges.clear();
  return paid;
}

void LevelWinSequence::Update_ReturnToWorldMap(Level& level) {
  GameRoot* game = level.Root();
  // Once the world map is asked for, the level waits for the scene change.
  if (GameRoot::IsChangingScenes) return;
  if (LevelData* data = level.m_data) {
    // Both calls change the level data and the second may also fill m_progressReward, so they have
    // to come before the save records are made below.
    LockInAccomplishedGoals(level);
    LockInLevelStats(level);
    data->TimesExitedWithoutEnd = 0;
    // The statistics and any progress reward (in the camp's bring-home file) in one transaction.
    SaveSet set;
    set.Add(QVSaveLoad::GetLevelStatsFileName(level.ID()), std::make_shared<SaveData_LevelStats>(data->GetSaveDataObject()));
    if (m_progressReward) set.Add(std::string(QVSaveLoad::kBringHomeFile), m_progressReward);
    // The save set keeps its own shared reference, so the record outlives this reset.
    m_progressReward.reset();
    // The bring-home selection's charges are paid now, so the wallet is saved with what they bought.
    const bool paid = PayHeldCharges(level);
    // A victory chest won here is kept in the player file, saved with the win.
    if (m_victoryChestAdded || paid) {
      const SaveSet essentials = QVSaveLoad::GetEssentialSaveObjects();
      // Only the player-data entry is taken; the other essential records are not part of this
      // save.
      for (const SaveSet::Entry& entry : essentials.Entries())
        if (entry.first == QVSaveLoad::kPlayerDataFile && entry.second) set.Add(entry.first, entry.second);
      m_victoryChestAdded = false;
    }
    platform::EngineLog::Log("Level " + level.ID() + ": the level statistics are saved (won " +
                             std::to_string(data->TimesWon) + " times)");
    // The save runs on its own while the level goes on to request the world map; its result is not
    // waited for here.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  }
  if (game) {
    game->DeleteCurrentLevel = true;
    // The hook is called before the world map is requested, while the level and its ID are still
    // at hand.
    if (const LevelHooks& hooks = level.Hooks(); hooks.levelJustWonOrLost) hooks.levelJustWonOrLost(level.ID());
    game->Request_LoadWorldMap();
  }
}

void LevelWinSequence::LockInAccomplishedGoals(Level& level) {
  LevelData& data = *level.m_data;
  if (data.GoalsCompleteTotal() > data.MaxStarsAchieved)
    data.MaxStarsAchieved = LevelData::CountCompleteGoalsInList(&data.ActiveStarGoals);
}

void LevelWinSequence::LockInLevelStats(Level& level) {
  LevelData& data = *level.m_data;
  // Settles the progress reward as part of the win. The counters here and in that method stop at
  // INT32_MAX, since a signed overflow would be undefined.
  LockInAnyProgressRewards(level);
  if (data.TimesWon < INT32_MAX) ++data.TimesWon;
  if (level.Points > data.HighScore) data.HighScore = level.Points;
  const auto played = static_cast<float>(level.m_playerSeconds);
  // A best time of 0 or less means none is recorded yet. A first win of 95 seconds is stored as
  // 95, and a later one of 120 leaves it alone.
  if (played < data.BestTime || data.BestTime <= 0.0f) data.BestTime = played;
}

}  // namespace ashvale

namespace ashvale {

// Counts this win towards the current progress reward and, if it is the deciding one, adds the
// reward to the bring-home record that Update_ReturnToWorldMap saves.
void LevelWinSequence::LockInAnyProgressRewards(Level& level) {
  LevelData& data = *level.m_data;
  if (!data.HasProgressRewards()) return;
  // The counter does not yet include this win, so a difference of 1 means the reward is due. If 3
  // wins are needed and 2 are counted, 3 - 2 = 1 earns it; with 1 counted, the difference is 2 and
  // the counter just goes up to 2.
  if (data.GetTotalWinsNeededForThisProgressReward() - data.TimesWonSinceLastReward != 1) {
    if (data.TimesWonSinceLastReward < INT32_MAX) ++data.TimesWonSinceLastReward;
    return;
  }
  // This win earns the current reward: it joins the camp's bring-home objects.
  const std::string reward = data.GetProgressRewardPrefabName();
  const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[reward];
  const std::optional<SaveData_DrawnObject> record =
      definition ? DrawnObject::Create_SaveData(level.Played().Site(), definition, ItemSource::FromLevel(level.ID()))
                 : std::nullopt;
  if (!record) {
    // Not counted as collected, so the next win earns it again instead of the reward being lost.
    platform::EngineLog::LogError("Level " + level.ID() + ": the progress reward " + reward +
                                  " cannot be made; it is not counted as collected");
    return;
  }
  // Into the record this win already holds (the bring-home selection), else the saved one.
  std::shared_ptr<SaveData_BringHome> bringHome = m_progressReward;
  if (!bringHome) bringHome = QVSaveLoad::Load<SaveData_BringHome>(std::string(QVSaveLoad::kBringHomeFile));
  if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
  if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
  bringHome->m_drawnObjectsData->push_back(*record);
  // The counters below are changed only once the reward is in the record, and both are saved in
  // the same set.
  m_progressReward = std::move(bringHome);
  data.RewardPrefabNameEarned = reward;
  data.TimesWonSinceLastReward = 0;
  if (data.NumProgressRewardsCollected < INT32_MAX) ++data.NumProgressRewardsCollected;
}

}  // namespace ashvale

namespace ashvale {

// Adds a timed chest to the player's inventory if the feature is active, the level offers chests
// and a slot is free. It runs on the continue tap, before the bring-home menu is set up.
void LevelWinSequence::OfferVictoryChest(Level& level) {
  // The end-of-level menu shows the HUD's chest button without letting it open the room.
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(true);
  const LevelData* data = level.m_data;
  if (!VictoryChestManager::FeatureIsActive() || !data || !data->IsALevel() || !data->HasTimedChests()) return;
  // Without a free slot the chest would be offered for its price, which the bring-home menu does.
  if (!VictoryChestManager::IsThereFreeSpace()) return;
  // One chance roll picks the big or the basic set; the current tier then picks one of its three
  // names.
  const std::array<std::string, 3>& chests =
      Globals::Chance(Globals::k_rareEggChance) ? *data->TimedChests_BigSize : *data->TimedChests_BasicSize;
  const std::string& chest = chests[static_cast<std::size_t>(VictoryChestManager::GetCurrentTierIndex())];
  // Checked before the chest is added, so a name without a definition does not reach the inventory
  // from here.
  if (!VictoryChestManager::Services().Definition(chest)) {
    platform::EngineLog::LogError("Level " + level.ID() + ": the victory chest " + chest + " has no object definition");
    return;
  }
  VictoryChestManager::AddNewChestToInventory(chest);
  // Tells Update_ReturnToWorldMap to include the player file in its save, even if no charge was
  // paid.
  m_victoryChestAdded = true;
  m_victoryChestName = chest;
  platform::EngineLog::Log("Level " + level.ID() + ": won the victory chest " + chest);
}

}  // namespace ashvale
