/*
 * Works out where the player is from the root's current level and its data, read afresh on each
 * call. StatusOf and CurrentLevelData turn an absent root, level or data into null, which the area
 * tests read as false.
 */
#include "game/GamePlace.h"

#include "core/Globals.h"
#include "game/LevelData.h"
#include "game/LevelStatus.h"

namespace ashvale {

namespace {

const LevelStatus* StatusOf(const GameRoot* root) { return root ? root->CurrentLevelStatus() : nullptr; }

}  // namespace

const LevelData* GamePlace::CurrentLevelData() const {
  const LevelStatus* level = StatusOf(m_root);
  return level ? level->Data() : nullptr;
}

std::string GamePlace::CurrentLevelId() const {
  const LevelStatus* level = StatusOf(m_root);
  return level ? level->ID() : std::string();
}

bool GamePlace::InAHomeArea() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsAHomeArea;
}

bool GamePlace::InAwayLevel() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsALevel();
}

bool GamePlace::InHomeCampArea() const {
  const LevelStatus* level = StatusOf(m_root);
  return level && level->ID() == LevelStatus::k_homeLevelId;
}

bool GamePlace::InAnEventArea() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsEventLevel();
}

bool GamePlace::InAnEventArea_Type1_ResourceCollection() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsEventLevel_Type1_ResourceCollection();
}

bool GamePlace::InAnEventArea_Type2_ScorePuzzle() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsEventLevel_Type2_ScorePuzzle();
}

bool GamePlace::InADragonHouseArea() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsDragonHouseLevel();
}

bool GamePlace::InAChallengeArea() const {
  const LevelData* data = CurrentLevelData();
  return data && data->IsChallenge;
}

bool GamePlace::InArcadiaLevel() const {
  return InAwayLevel() && CurrentLevelId() == Globals::k_arcadiaLevelID;
}

bool GamePlace::ShouldSaveInLevel() const {
  // The order matters: InAwayLevel is true only with a current level, so StatusOf cannot be null
  // on the right of the &&.
  return InAwayLevel() && !StatusOf(m_root)->RewardsSaved();
}

bool GamePlace::IsSimulationPaused() const {
  // In a level the level decides; outside levels the player does.
  if (PlayingALevel()) return !StatusOf(m_root)->ShouldSimulateLevel();
  // Also reached when the state says InLevel but the root has no current level.
  return GameRoot::PausedByPlayer;
}

bool GamePlace::PlayingALevel() const {
  // The state is static while the level belongs to this root, so one can be set without the other.
  // IsSimulationPaused relies on the null test here before it dereferences the status.
  return GameRoot::GameState() == GameStateID::InLevel && StatusOf(m_root) != nullptr;
}

}  // namespace ashvale
