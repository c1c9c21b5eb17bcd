#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

// The creatures' work capacity at the moment of an event, as the home levels' events carry it:
// the sum of their initial capacity and of what is left of it.
struct AnalyticsStamina {
  std::int32_t total = 0;
  std::int32_t left = 0;
};

// Where an object on the board came from, as a chest event reports it: the member name of the
// source kind ("Shop", "Loot", ...), the id within the kind (none where it takes none) and whether
// a merge made it.
struct AnalyticsItemSource {
  std::string type;
  std::optional<std::string> id;
  bool merged = false;
};

// Counts by template, in the order the game keeps them (harvest orders).
using AnalyticsCounts = std::vector<std::pair<std::string, std::int32_t>>;

// The texts the level events report for the game's numbers.
namespace LevelAnalyticsNames {
// "camp" for a home level, else "newg" for a level without a save file, else "midg".
std::string StartType(bool isHomeLevel, bool newGame);
// The end status by its number (SUCCESS 1 ... TREASURE_TOWER 10): "success", "lose", "leave",
// "camp", "restart", "event_over", "dragonhome", "success" for the dragon-missions map, "arcadia",
// "treasure_tower"; "success" for any other number.
std::string EndStatus(std::int32_t status);
// A loot orb's source by its number: the analytics name where it has one ("player", "level",
// "dragonmissions", ...), else the member name of the source ("FlyByShops", "Unknown", ...).
std::string BubbleSource(std::int32_t source);
}  // namespace LevelAnalyticsNames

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
  // The end status by number (SUCCESS 1, LOSE 2, LEAVE 3, CAMP 4 ...).
  std::int32_t i_levelEndState = 1;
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
  // Reported only for a home level.
  AnalyticsStamina stamina;
};

}  // namespace ashvale
