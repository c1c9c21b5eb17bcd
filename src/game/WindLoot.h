#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/Timer.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class DrawnObject;

// The wind loot of a level as its sheet row gives it: the loot table the items are drawn from and
// the ranges of their speed, of the delay between two items of a wave, of the items per wave and of
// the delay between waves. A range the row leaves empty is none.
//
// While the level plays it blows items across the board in waves: a drawn number of items at drawn
// intervals, then a drawn delay, then the next wave; in a camp whose dragons all sleep the delay is 6
// to 120 s. Each item is rolled from the table and carried by the wind (Component_WindCarried). Wind
// loot that lacks one of its ranges does not run (an error says so once).
class WindLoot {
 public:
  // What the wind loot asks of the game; unset entries: not paused, not a sleeping camp, and items
  // made as new unplaced objects of the board (the game's board in play unless one is given).
  struct Environment {
    std::function<bool()> isSimulationPaused;
    std::function<bool()> inCampWithAllDragonsAsleep;
    std::function<DrawnObject*(const std::string& prefabName)> createItem;
    PlayedBoard board;
  };
  static Environment& Hooks();

  static inline const RangeF s_campAllAsleepWaveTimerRange{6.0f, 120.0f};

  std::string LootTable;
  std::optional<RangeF> SpeedRange;
  std::optional<RangeF> SpawnDelayRangeSeconds;
  std::optional<RangeI> CountPerWaveRange;
  std::optional<RangeF> WaveDelayRangeSeconds;

  // Draws the first wave's count and the first durations of the timers.
  void InitForNewLevel();
  // One frame of frame time.
  void Update(float deltaTime);
  // The last camp dragon fell asleep: a long delay between waves becomes a drawn 6 to 120 s.
  void AllCampMonstersAsleep();
  // Rolls one item and lets the wind carry it; none when nothing was made.
  DrawnObject* SpawnAWindLootItem();

  bool Runs() const { return m_runs; }
  bool InWaveDelay() const { return m_inWaveDelay; }
  int SpawnsLeftThisWave() const { return m_spawnsLeftThisWave; }
  const Timer& SpawnTimer() const { return m_spawnTimer; }
  const Timer& WaveTimer() const { return m_waveTimer; }

 private:
  void ResetSpawnCountForNewWave();
  void DecrementSpawnCount();
  void CheckForCampSnoozeTime();

  bool m_runs = false;
  int m_spawnsLeftThisWave = 0;
  Timer m_spawnTimer;
  Timer m_waveTimer;
  bool m_inWaveDelay = false;
};

}  // namespace ashvale
