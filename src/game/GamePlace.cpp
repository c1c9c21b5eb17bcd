#include "game/GamePlace.h"

#include "game/Level.h"
#include "game/LevelData.h"

namespace ashvale {

const Level* GamePlace::CurrentLevel() const {
  return m_root ? m_root->CurrentLevel() : nullptr;
}

const LevelData* GamePlace::CurrentLevelData() const {
  const Level* level = CurrentLevel();
  return level ? level->Data() : nullptr;
}

std::string GamePlace::CurrentLevelId() const {
  const Level* level = CurrentLevel();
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
  const Level* level = CurrentLevel();
  return level && level->ID() == Level::k_homeLevelId;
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

bool GamePlace::ShouldSaveInLevel() const {
  return InAwayLevel() && !CurrentLevel()->RewardsSavedToFile;
}

bool GamePlace::IsSimulationPaused() const {
  // In a level the level decides; outside levels the player does.
  if (PlayingALevel()) return !CurrentLevel()->ShouldSimulateLevel();
  return GameRoot::PausedByPlayer;
}

bool GamePlace::PlayingALevel() const {
  return GameRoot::GameState() == GameStateID::InLevel && CurrentLevel() != nullptr;
}

}  // namespace ashvale
