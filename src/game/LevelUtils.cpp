/*
 * Builds the level start and end reports from the level's data, its goals and the process-wide
 * LevelStats, and hands them to the analytics helper. Both end paths, for a level in play and for
 * an event level read back from its save, share CompletedQuests and EndEvent and then fill in
 * status, duration and score themselves. Pending merge and use batches are sent before either end
 * event. The end event reads the statistics as they stand at the call, so it has to be built
 * before they are reset.
 */
#include "game/LevelUtils.h"

#include "app/AshvaleAppConfig.h"
#include "board/Board.h"
#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "board/BoardRegistries.h"
#include "game/GameBoardAnalytics.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveFile.h"
#include "game/QVChallengeLevelController.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

struct Quests {
  bool first = false;
  bool second = false;
  bool third = false;
};

// Maps goal chains A, B and C to the first, second and third quest. A null list gives three false
// values, and null or incomplete goals are skipped. With A and C complete and B open, the result
// is true, false, true.
Quests CompletedQuests(const LevelData::GoalList* goals) {
  Quests quests;
  if (!goals) return quests;
  for (const auto& goal : *goals) {
    if (!goal || !goal->Complete()) continue;
    switch (goal->ChainID) {
      case GoalChainID::A: quests.first = true; break;
      case GoalChainID::B: quests.second = true; break;
      case GoalChainID::C: quests.third = true; break;
      case GoalChainID::NONE: break;
    }
  }
  return quests;
}

// The counters of the current statistics and the level's facts; status, duration and score are
// the caller's.
EndLevelEventData EndEvent(const LevelData& data, bool homeArea, const Quests& quests) {
  const LevelStats& s = LevelUtils::Stats();
  EndLevelEventData e;
  e.i_level = data.LevelID;
  e.i_levelPlayed = data.TimesPlayed();
  e.i_totalLevelsPlayed = -1;
  e.i_mergeCount = s.mergeCount;
  e.i_movesCount = s.movesCount;
  e.i_orderCount = s.orderCount;
  e.i_comboCount = s.comboCount;
  e.i_quest1Completed = quests.first;
  e.i_quest2Completed = quests.second;
  e.i_quest3Completed = quests.third;
  e.i_coinsEarned = s.coinsEarned;
  e.i_gemsEarned = s.gemsEarned;
  e.i_stonesEarned = s.stonesEarned;
  e.i_noOfTilesHealedByMerge = s.noOfTilesHealedByMerge;
  e.i_noOfTilesHealedByHearts = s.noOfTilesHealedByHearts;
  e.i_noOfTilesHealedByBoosters = s.noOfTilesHealedByBoosts;
  e.i_noOfTilesHealedAutomaticallyAtEnd = s.noOfTilesHealedByAutomaticallyAtEnd;
  e.i_allHealed = s.allTilesHealed;
  e.i_isSecret = data.IsSecret;
  e.i_isHomeLevel = homeArea;
  e.i_isChallengeLevel = data.IsChallenge;
  // The config is asked only for challenge levels; other levels report false whatever it says.
  e.i_isChallengeOptional = data.IsChallenge && AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL();
  e.i_totalDeadTiles = s.totalDeadLandLeft;
  e.i_totalSuperDeadLandLeft = s.totalSuperDeadLandLeft;
  e.i_totalHealAmountNeededForDeadTilesAtEnd = s.totalHealAmountNeededForDeadTilesAtEnd;
  e.i_totalHarvest = s.totalHarvest;
  e.i_totalLifeflowerHarvest = s.totalLifeflowerHarvest;
  e.i_eggDragonMerge = s.eggDragonMerge;
  e.i_totalLifeflowerMerge = s.totalLifeflowerMerge;
  e.i_totalActivations = s.totalActivations;
  e.i_noOfTilesHealed = s.noOfTilesHealed;
  // Calling an empty std::function throws, so the hook is tested first and 0 is reported when none
  // is installed.
  e.i_noActiveDmMissions = LevelUtils::ActiveDragonMissionCount ? LevelUtils::ActiveDragonMissionCount() : 0;
  // Stamina is filled in only for home areas; elsewhere the event keeps its default.
  if (homeArea) e.stamina = GameBoardAnalytics::CurrentStamina();
  return e;
}

void SendCurrentBatches() {
  QVAnalyticsHelper::TrySendCurrentMergeEventCollection();
  QVAnalyticsHelper::TrySendCurrentUseEventCollection();
}

}  // namespace

const char* ToString(EnumLevelEndStatus status) {
  switch (status) {
    case EnumLevelEndStatus::SUCCESS: return "SUCCESS";
    case EnumLevelEndStatus::LOSE: return "LOSE";
    case EnumLevelEndStatus::LEAVE: return "LEAVE";
    case EnumLevelEndStatus::CAMP: return "CAMP";
    case EnumLevelEndStatus::RESTART: return "RESTART";
    case EnumLevelEndStatus::EVENT_OVER: return "EVENT_OVER";
    case EnumLevelEndStatus::DRAGON_HOME: return "DRAGON_HOME";
    case EnumLevelEndStatus::DRAGON_MISSIONS: return "DRAGON_MISSIONS";
    case EnumLevelEndStatus::ARCADIA: return "ARCADIA";
    case EnumLevelEndStatus::TREASURE_TOWER: return "TREASURE_TOWER";
  }
  // Reached only by a value that matches no enumerator, such as an integer cast to the enum.
  return "?";
}

// The instance is created on the first call, and its constructor registers the action listener, so
// nothing is counted before something has called this.
LevelStats& LevelUtils::Stats() {
  static LevelStats stats;
  return stats;
}

void LevelUtils::StartLevel(const Level* level) {
  if (!level || !level->Data()) return;
  const LevelData& data = *level->Data();
  StartLevelEventData e;
  e.i_isHomeLevel = data.IsAHomeArea;
  // A level counts as new while it has no save file, so the report must go out before the level is
  // first saved.
  e.i_newGame = !level->HasSaveFile();
  e.i_level = level->ID();
  e.i_levelWon = data.TimesWon;
  e.i_levelPlayed = data.TimesPlayed();
  e.i_totalLevelsPlayed = -1;
  e.i_currentCoin = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
  e.i_currentGem = Currencies::GetCurrencyAmount(CurrencyID::Premium);
  e.i_currentStone = Currencies::GetCurrencyAmount(CurrencyID::Stone);
  e.i_isSecret = data.IsSecret;
  e.i_isChallenge = data.IsChallenge;
  e.i_isDragonHouseLevel = data.IsDragonHouseLevel();
  QVAnalyticsHelper::SendStartLevelEvent(e);
}

// The caller's status is only a starting point, and the checks below may replace it. Their order
// matters because later ones win: home area, timed-out challenge, dragon house, then the realm. A
// LEAVE from a home area goes out as CAMP (4), and from the realm as ARCADIA (9).
void LevelUtils::EndLevel(const Level* level, EnumLevelEndStatus status) {
  if (!level || !level->Data()) return;
  const LevelData& data = *level->Data();
  const Quests quests = CompletedQuests(GoalManager::StarGoals());
  const bool homeArea = data.IsAHomeArea;
  // Set before the challenge check, so a RESTART in a home area is already CAMP there and cannot
  // turn into LOSE.
  if (homeArea) status = EnumLevelEndStatus::CAMP;
  // A challenge reset because its time ran out was lost.
  if (status == EnumLevelEndStatus::RESTART && data.IsChallenge) {
    const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    // Without a controller, or with time remaining, the status stays RESTART (5); with the time up
    // it becomes LOSE (2).
    if (challenge != nullptr && challenge->IsTimeUp()) status = EnumLevelEndStatus::LOSE;
  }
  // What the visit merged and used goes out before its end.
  SendCurrentBatches();
  const bool dragonHouse = data.IsDragonHouseLevel();
  if (dragonHouse) {
    // Leaving the house reports what its board holds, its rooms and the inventory.
    if (const Board* board = level->GetBoard())
      GameBoardAnalytics::SendDragonHouseItemList(*board, board->Registries().OffGridObjects());
    DragonHouseManager::Services().SendRoomStateEvent();
    DragonHouseManager::Services().SendInventoryEvent("leave", "", "");
    status = EnumLevelEndStatus::DRAGON_HOME;
  }
  // Recognised by the level's id, not by a flag in its data.
  const bool realm = level->ID() == Board::k_arcadiaLevelId;
  if (realm) status = EnumLevelEndStatus::ARCADIA;

  EndLevelEventData e = EndEvent(data, homeArea, quests);
  // The enumerator's number is what gets reported, so renumbering the enum would change the
  // meaning of the reports.
  e.i_levelEndState = static_cast<std::int32_t>(status);
  // The realm's arcane power is not in this build: -1 stands for a system that is not running.
  e.i_score = realm ? -1 : level->Points;
  // The conditional binds more loosely than ||, so any one of the three flags selects the
  // session's duration; other levels report the player's time.
  e.i_duration = homeArea || dragonHouse || realm ? level->SessionDuration() : level->PlayerTime();
  QVAnalyticsHelper::SendEndLevelEvent(e);
}

// Works from the level's table row and save file, with no Level object needed. A null row or a
// level that is not an event level is ignored without an error.
void LevelUtils::SendEndLevelEventForLiveEventOver(const LevelData* levelData) {
  if (!levelData || !levelData->IsEventLevel()) return;
  // Attached to both error records below so that each names the level concerned.
  const ErrorKeys keys{{"no_level_save_levelname", levelData->LevelID}};
  const LevelSaveFile::ReadResult read = LevelSaveFile::Read(levelData->LevelID);
  if (!read.record) {
    ErrorReporting::RecordException("NoLevelSaveData", "Level save data for live event level is null.", keys);
    return;
  }
  // Checked before the batches are sent, and needed because the play time is dereferenced for the
  // duration below.
  if (!read.record->m_playTimeData) {
    ErrorReporting::RecordException("NoPlayDuration", "Player duration is missing from the live event level data",
                                    keys);
    return;
  }
  SendCurrentBatches();
  // The goals come from the level's own row here, whereas EndLevel takes them from GoalManager.
  EndLevelEventData e = EndEvent(*levelData, levelData->IsAHomeArea, CompletedQuests(&levelData->ActiveStarGoals));
  e.i_levelEndState = static_cast<std::int32_t>(EnumLevelEndStatus::EVENT_OVER);
  // A temporary Timer rebuilt from the saved data turns it into the played time.
  e.i_duration = Timer(*read.record->m_playTimeData).Time();
  e.i_score = read.record->m_currentPoints;
  QVAnalyticsHelper::SendEndLevelEvent(e);
}

}  // namespace ashvale
