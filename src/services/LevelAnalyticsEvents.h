#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// What a level visit reports when the level is loaded ("start").
struct StartLevelEventData {
  bool i_isHomeLevel = false;
  bool i_newGame = false;
  std::string i_level;
  std::int32_t i_levelWon = 0;
  std::int32_t i_levelPlayed = 0;
  std::int32_t i_totalLevelsPlayed = -1;
  std::int64_t i_currentCoin = 0;
  std::int64_t i_currentGem = 0;
  std::int64_t i_currentStone = 0;
  bool i_isSecret = false;
  bool i_isChallenge = false;
  bool i_isDragonHouseLevel = false;
};

// What a level visit reports when it ends ("endgame"), in the order of the report.
struct EndLevelEventData {
  // The end status by name ("SUCCESS", "LOSE", "LEAVE", "CAMP" ...).
  std::string i_levelEndState;
  std::string i_level;
  std::int32_t i_levelPlayed = 0;
  std::int32_t i_totalLevelsPlayed = -1;
  float i_duration = 0.0f;
  std::int32_t i_score = 0;
  std::int32_t i_mergeCount = 0;
  std::int32_t i_movesCount = 0;
  std::int32_t i_orderCount = 0;
  std::int32_t i_comboCount = 0;
  bool i_quest1Completed = false;
  bool i_quest2Completed = false;
  bool i_quest3Completed = false;
  std::int32_t i_coinsEarned = 0;
  std::int32_t i_gemsEarned = 0;
  std::int32_t i_stonesEarned = 0;
  std::int32_t i_noOfTilesHealedByMerge = 0;
  std::int32_t i_noOfTilesHealedByHearts = 0;
  std::int32_t i_noOfTilesHealedByBoosters = 0;
  std::int32_t i_noOfTilesHealedAutomaticallyAtEnd = 0;
  bool i_allHealed = false;
  bool i_isSecret = false;
  bool i_isHomeLevel = false;
  bool i_isChallengeLevel = false;
  bool i_isChallengeOptional = false;
  std::int32_t i_totalDeadTiles = 0;
  std::int32_t i_totalSuperDeadLandLeft = 0;
  std::int32_t i_totalHealAmountNeededForDeadTilesAtEnd = 0;
  std::int32_t i_totalHarvest = 0;
  std::int32_t i_totalLifeflowerHarvest = 0;
  std::int32_t i_eggDragonMerge = 0;
  std::int32_t i_totalLifeflowerMerge = 0;
  std::int32_t i_totalActivations = 0;
  std::int32_t i_noOfTilesHealed = 0;
  std::int32_t i_noActiveDmMissions = 0;
  std::int32_t i_dmIdleDuration = 0;
};

}  // namespace ashvale
