/*
 * Runs a two-phase countdown from Update: in one frame either the spawn timer or the wave timer
 * advances, never both. InitForNewLevel must come first, as it sets m_runs, the flag that lets the
 * other steps dereference the optional ranges. Each spawn lowers the wave's count, and the spawn
 * that uses it up switches to the wave delay. Pause and camp sleep are asked through the shared
 * hooks.
 */
#include "game/WindLoot.h"

#include "board/Component_WindCarried.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "economy/LootTable.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

WindLoot::Environment& WindLoot::Hooks() {
  static Environment hooks;
  return hooks;
}

void WindLoot::InitForNewLevel() {
  m_runs = SpeedRange && SpawnDelayRangeSeconds && CountPerWaveRange && WaveDelayRangeSeconds;
  if (!m_runs) {
    platform::EngineLog::LogError("Wind loot '" + LootTable +
                                  "' lacks one of its speed, spawn delay, count or wave delay ranges; it does not blow");
    return;
  }
  m_inWaveDelay = false;
  ResetSpawnCountForNewWave();
  m_spawnTimer = Timer(*SpawnDelayRangeSeconds);
  m_waveTimer = Timer(*WaveDelayRangeSeconds);
}

void WindLoot::ResetSpawnCountForNewWave() {
  m_spawnsLeftThisWave = CountPerWaveRange->Random();
}

void WindLoot::Update(float deltaTime) {
  if (!m_runs) return;
  const Environment& hooks = Hooks();
  if (hooks.isSimulationPaused && hooks.isSimulationPaused()) return;
  if (m_inWaveDelay) {
    m_waveTimer.Update(deltaTime);
    if (m_waveTimer.Done()) {
      // The spawn timer is left as it is: the new wave's first item comes on the next frame.
      m_inWaveDelay = false;
      ResetSpawnCountForNewWave();
    }
    return;
  }
  m_spawnTimer.Update(deltaTime);
  if (m_spawnTimer.Done()) SpawnAWindLootItem();
}

// With 3 drawn, the first two spawns rearm the spawn timer and the third starts the wave delay. A
// draw of 0 still gives one item, since the count is tested after it is lowered.
void WindLoot::DecrementSpawnCount() {
  --m_spawnsLeftThisWave;
  if (m_spawnsLeftThisWave > 0) {
    m_spawnTimer.Set(*SpawnDelayRangeSeconds);
    return;
  }
  m_inWaveDelay = true;
  m_waveTimer.Set(*WaveDelayRangeSeconds);
  CheckForCampSnoozeTime();
}

void WindLoot::CheckForCampSnoozeTime() {
  const Environment& hooks = Hooks();
  if (hooks.inCampWithAllDragonsAsleep && hooks.inCampWithAllDragonsAsleep())
    m_waveTimer.Set(s_campAllAsleepWaveTimerRange.Random());
}

// Can only shorten a running delay: a drawn 30 s replaces 200 s left, but 10 s left stays as it
// is.
void WindLoot::AllCampMonstersAsleep() {
  const float snooze = s_campAllAsleepWaveTimerRange.Random();
  if (m_inWaveDelay && snooze < m_waveTimer.TimeLeft()) m_waveTimer.TimeTravelTo(snooze);
}

DrawnObject* WindLoot::SpawnAWindLootItem() {
  if (!m_runs) return nullptr;
  // Counted before the roll, so a failed spawn still uses up one of the wave's items and rearms a
  // timer instead of retrying on the next frame.
  DecrementSpawnCount();
  const auto table = ashvale::LootTable::GetLoot_CreateIfNecessary(LootTable);
  const std::optional<std::string> prefab = table ? table->DropPrefab() : std::nullopt;
  DrawnObject* item = nullptr;
  if (prefab) {
    const Environment& hooks = Hooks();
    item = hooks.createItem ? hooks.createItem(*prefab)
                            : DrawnObject::Create(hooks.board.Site(), *prefab,
                                                  ItemSource::Custom(ItemSource::CustomSourceWindLoot));
  }
  if (!item) {
    platform::EngineLog::LogError("[LiveEvents] Failed to spawn wind loot!  loot=" + LootTable);
    return nullptr;
  }
  item->gameObject().AddComponent<Component_WindCarried>()->m_speed = SpeedRange->Random();
  return item;
}

}  // namespace ashvale
