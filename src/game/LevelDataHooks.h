#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/SystemEventType.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {

class EnemyScenarioDefinition;
class ISocialModuleFriendService;
class LevelData;

// What the level table asks of the subsystems around it. Each member has a default that holds
// until its subsystem installs its own:
// - loadLevelStats, loadHomeStats (save engine): the level's "_stats" file and "_homeStats" through
//   the save engine (none without a save, so the level starts at zero progress);
// - currentLevel (level flow): no level or camp is being played (the game root installs the data of
//   its current level);
// - findEnemyScenario (enemy director): the scenario of that id from the enemy scenario sheet;
// - updateShopPips (shop and build menus): the wallet's shop pips (the menus recount, the shop shows them);
// - playLevelCompleteSound (audio): SFX_LevelComplete_<n> through the audio manager;
// - raiseSystemEvent: nothing is raised (the game root installs its deferred system events);
// - friendService: the registered friends service, none while there is none.
struct LevelDataHooks {
  // The progress record saved for the level id (which has been checked); none when there is none.
  std::function<std::optional<SaveData_LevelStats>(const std::string& levelId)> loadLevelStats;
  // The camp statistics record; none when there is none.
  std::function<std::optional<SaveData_HomeStats>()> loadHomeStats;
  // The data of the level or camp being played; none outside a level.
  std::function<const LevelData*()> currentLevel;
  std::function<std::shared_ptr<const EnemyScenarioDefinition>(const std::string& scenarioId)> findEnemyScenario;
  std::function<void()> updateShopPips;
  // Plays the level-complete sound effect of that number (1 to 5).
  std::function<void(int clipNumber)> playLevelCompleteSound;
  std::function<void(SystemEventType)> raiseSystemEvent;
  std::function<ISocialModuleFriendService*()> friendService;

  // The hooks with every member set to its default.
  static LevelDataHooks Defaults();
  // The hooks with every member left empty set to its default (the level table installs them so:
  // LevelDataManager::InstallHooks).
  static LevelDataHooks WithDefaults(LevelDataHooks hooks);
};

}  // namespace ashvale
