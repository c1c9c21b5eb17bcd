#pragma once

#include <cstdint>
#include <memory>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/CurrencyID.h"
#include "core/Timer.h"
#include "game/LevelWinScreen.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Cell;
class DrawnObject;
class Level;
class SaveData_BringHome;
class SaveData_DrawnObject;
struct BringHomeSelection;

enum class StarTallyStateID : std::int32_t { NONE = 0, Star1 = 1, Star2 = 2, Star3 = 3 };
enum class PointsTallyStateID : std::int32_t {
  NONE = 0,
  SpeedBonusTickUp = 1,
  SpeedBonusQualityStamp = 2,
  PlayerScoreTickUp = 3,
  PlayerScoreQualityStamp = 4,
  NewHighScoreRecord = 5,
  WaitForContinueTap = 6,
};
enum class WinStampTierID : std::int32_t { NONE = 0, Good = 1, Great = 2, Epic = 3 };

// The timed sequence a won level plays in its Complete state: the remaining dead land heals cell by
// cell, decayed objects come back to life, life grows on empty cells, the camp's dragons fly home,
// the banner shows, the stars are slammed one by one, the score counts up and is stamped, a new high
// score is celebrated; after the player's tap (and the bring-home step) the results are locked into
// the level's progress, its statistics are saved and the world map is loaded. Each step waits for
// the level's one countdown, acts once and sets the next pause. Owned by its level; main thread only.
class LevelWinSequence {
 public:
  static constexpr float k_win_pauseBetweenHeals = 0.2f;
  static constexpr float k_win_pauseBeforeLevelCompleteBanner = 2.5f;
  static constexpr float k_win_displayLevelBannerFor = 1.5f;
  static constexpr float k_win_delayBeforeEachStar = 0.6f;
  static constexpr float k_win_delayBeforeScore = 0.2f;
  static constexpr float k_win_delayBeforeQualityStamp = 0.15f;
  static constexpr float k_win_delayBeforeHighScore = 0.2f;
  static constexpr float k_uiTickUpSeconds = 0.5f;
  static constexpr int k_soundSkipFrameCount = 20;
  static constexpr int k_winSpawn_minEmptyTilesToLeave = 5;
  // Spawns in a row that find no free cell before the spawning of life ends: the empty cells counted
  // include cells no object can be made in (under fog), and nothing frees a cell while the win
  // plays, so the step would otherwise wait there for good.
  static constexpr int k_winSpawn_maxMissesInARow = 5;

  // The switch to Complete: from the dead land (or decayed objects) with a 2.0 s pause, else from
  // the dragons' return with a 1.0 s pause.
  void Begin(Level& level);
  // One frame of the Complete state.
  void Update(Level& level, float dt);
  // Ends the bring-home step: the next frame locks the win in and leaves.
  void BringHomeMenuDone(Level& level);
  // The chosen rewards join the bring-home file this win saves (with a progress reward earned here,
  // in the same record), and their charges are paid when that file is saved, with the player file in
  // the same transaction; the number of objects the file then holds.
  int AddBringHomeSelection(BringHomeSelection chosen);
  // The victory chest this win put into a free slot of the chest room; empty when none.
  const std::string& VictoryChestCollected() const { return m_victoryChestName; }

  StarTallyStateID StarTallyState() const { return m_starTallyState; }
  PointsTallyStateID PointsTallyState() const { return m_pointsTallyState; }
  WinStampTierID ScoreStamp() const { return m_scoreStamp; }
  const LevelWinScreen& Screen() const { return m_screen; }

 private:
  void SetValidDecayedObjects(Level& level);
  void SetToSpawnLifeOnEmptyTilesState(Level& level);
  void Update_PauseBeforeHealDeadLand(Level& level);
  void Update_HealDeadLand(Level& level);
  void Update_BringDeadThingsToLife(Level& level);
  void Update_CreateLifeOnEmptyTiles(Level& level);
  void Update_UnSummon(Level& level);
  void Update_LevelWinBanner(Level& level);
  void Update_PauseAfterLevelCompleteText(Level& level);
  void Update_StarTally(Level& level);
  void Update_Points(Level& level, float dt);
  void LockInScoreStamp(Level& level);
  void CheckForHighScore(Level& level);
  void Update_ReturnToWorldMap(Level& level);
  void StarSlam(Level& level, int starNum, bool earned, const char* soundIfFullStar);
  void ShowScoreUIChunk(Level& level);
  void AttachQualityStampTo(WinStampTierID stamp);
  static void LockInAccomplishedGoals(Level& level);
  void LockInLevelStats(Level& level);
  void LockInAnyProgressRewards(Level& level);
  // Pays what the bring-home selection holds; whether anything was paid.
  bool PayHeldCharges(const Level& level);
  // A won level with timed chests puts the chest of the camp's tier into a free slot of the room.
  void OfferVictoryChest(Level& level);

  StarTallyStateID m_starTallyState = StarTallyStateID::NONE;
  PointsTallyStateID m_pointsTallyState = PointsTallyStateID::NONE;
  WinStampTierID m_scoreStamp = WinStampTierID::NONE;
  Timer m_uiTickUpTime{k_uiTickUpSeconds};
  int soundSkipper = k_soundSkipFrameCount;
  std::vector<platform::Handle<Cell>> m_deadCells;
  std::vector<platform::Handle<DrawnObject>> m_decayedObjects;
  // The camp's dragons to send home; the owned-dragon registry fills it once it exists.
  std::vector<platform::Handle<DrawnObject>> m_monstersToUnSummon;
  std::string m_winSpawnTable;
  int m_winSpawnLifeOnEmptyTilesUntilThisManyRemain = std::numeric_limits<int>::max();
  int m_winSpawnMisses = 0;
  LevelWinScreen m_screen;
  // The camp's bring-home file with the progress reward this win earned; saved with the statistics.
  std::shared_ptr<SaveData_BringHome> m_progressReward;
  // A victory chest was won; the player file goes with the win's save.
  bool m_victoryChestAdded = false;
  std::string m_victoryChestName;
  // What the bring-home selection costs, paid as the win is saved.
  std::vector<std::pair<CurrencyID, std::int64_t>> m_heldCharges;
};

}  // namespace ashvale
