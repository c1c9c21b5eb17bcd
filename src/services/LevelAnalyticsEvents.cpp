#include <sstream>
#include <string>

#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

std::string Text(bool value) { return value ? "True" : "False"; }
std::string Text(std::int32_t value) { return std::to_string(value); }
std::string Text(std::int64_t value) { return std::to_string(value); }
std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void QVAnalyticsHelper::SendStartLevelEvent(const StartLevelEventData& d) {
  AnalyticsEvent event{"start", {}};
  event.data = {{"i_isHomeLevel", Text(d.i_isHomeLevel)},
                {"i_newGame", Text(d.i_newGame)},
                {"i_level", d.i_level},
                {"i_levelWon", Text(d.i_levelWon)},
                {"i_levelPlayed", Text(d.i_levelPlayed)},
                {"i_totalLevelsPlayed", Text(d.i_totalLevelsPlayed)},
                {"i_currentCoin", Text(d.i_currentCoin)},
                {"i_currentGem", Text(d.i_currentGem)},
                {"i_currentStone", Text(d.i_currentStone)},
                {"i_isSecret", Text(d.i_isSecret)},
                {"i_isChallenge", Text(d.i_isChallenge)},
                {"i_isDragonHouseLevel", Text(d.i_isDragonHouseLevel)}};
  Send(std::move(event));
}

void QVAnalyticsHelper::SendEndLevelEvent(const EndLevelEventData& d) {
  AnalyticsEvent event{"endgame", {}};
  event.data = {{"i_levelEndState", d.i_levelEndState},
                {"i_level", d.i_level},
                {"i_levelPlayed", Text(d.i_levelPlayed)},
                {"i_totalLevelsPlayed", Text(d.i_totalLevelsPlayed)},
                {"i_duration", Text(d.i_duration)},
                {"i_score", Text(d.i_score)},
                {"i_mergeCount", Text(d.i_mergeCount)},
                {"i_movesCount", Text(d.i_movesCount)},
                {"i_orderCount", Text(d.i_orderCount)},
                {"i_comboCount", Text(d.i_comboCount)},
                {"i_quest1Completed", Text(d.i_quest1Completed)},
                {"i_quest2Completed", Text(d.i_quest2Completed)},
                {"i_quest3Completed", Text(d.i_quest3Completed)},
                {"i_coinsEarned", Text(d.i_coinsEarned)},
                {"i_gemsEarned", Text(d.i_gemsEarned)},
                {"i_stonesEarned", Text(d.i_stonesEarned)},
                {"i_noOfTilesHealedByMerge", Text(d.i_noOfTilesHealedByMerge)},
                {"i_noOfTilesHealedByHearts", Text(d.i_noOfTilesHealedByHearts)},
                {"i_noOfTilesHealedByBoosters", Text(d.i_noOfTilesHealedByBoosters)},
                {"i_noOfTilesHealedAutomaticallyAtEnd", Text(d.i_noOfTilesHealedAutomaticallyAtEnd)},
                {"i_allHealed", Text(d.i_allHealed)},
                {"i_isSecret", Text(d.i_isSecret)},
                {"i_isHomeLevel", Text(d.i_isHomeLevel)},
                {"i_isChallengeLevel", Text(d.i_isChallengeLevel)},
                {"i_isChallengeOptional", Text(d.i_isChallengeOptional)},
                {"i_totalDeadTiles", Text(d.i_totalDeadTiles)},
                {"i_totalSuperDeadLandLeft", Text(d.i_totalSuperDeadLandLeft)},
                {"i_totalHealAmountNeededForDeadTilesAtEnd", Text(d.i_totalHealAmountNeededForDeadTilesAtEnd)},
                {"i_totalHarvest", Text(d.i_totalHarvest)},
                {"i_totalLifeflowerHarvest", Text(d.i_totalLifeflowerHarvest)},
                {"i_eggDragonMerge", Text(d.i_eggDragonMerge)},
                {"i_totalLifeflowerMerge", Text(d.i_totalLifeflowerMerge)},
                {"i_totalActivations", Text(d.i_totalActivations)},
                {"i_noOfTilesHealed", Text(d.i_noOfTilesHealed)},
                {"i_noActiveDmMissions", Text(d.i_noActiveDmMissions)},
                {"i_dmIdleDuration", Text(d.i_dmIdleDuration)}};
  Send(std::move(event));
}

}  // namespace ashvale
