#pragma once

#include "game/GameRoot.h"

namespace ashvale {

class Level;
class LevelData;

// Where the player is, read from a game root's current level and the game's state. Every answer is
// false without a root or without a current level (InWorld and IsSimulationPaused read the state).
// A part handed the root asks it through one of these instead of the game's statics.
class GamePlace {
 public:
  explicit GamePlace(const GameRoot* root) : m_root(root) {}
  explicit GamePlace(const GameRoot& root) : m_root(&root) {}

  const Level* CurrentLevel() const { return m_root ? m_root->CurrentLevel() : nullptr; }
  // The current level's data; none outside a level.
  const LevelData* CurrentLevelData() const;
  // The current level's id; empty outside a level.
  std::string CurrentLevelId() const;

  // On the world map (no level needed).
  static bool InWorld() { return GameRoot::GameState() == GameStateID::WorldMap; }
  bool InAHomeArea() const;
  bool InAwayLevel() const;
  bool InLevelOrHome() const { return InAHomeArea() || InAwayLevel(); }
  // The current level is the home camp ("Level_Home").
  bool InHomeCampArea() const;
  bool InAnEventArea() const;
  bool InAnEventArea_Type1_ResourceCollection() const;
  bool InAnEventArea_Type2_ScorePuzzle() const;
  bool InADragonHouseArea() const;
  bool InAChallengeArea() const;
  // In the realm's level ("Level_Arcadia"), played as an away level.
  bool InArcadiaLevel() const;
  bool IsInCamp() const { return InAHomeArea(); }
  // In an away level whose win rewards are not yet written to file.
  bool ShouldSaveInLevel() const;
  // The current level holds back its simulation, or, outside levels, the player paused.
  bool IsSimulationPaused() const;
  // The game state is InLevel and the root has a current level.
  bool PlayingALevel() const;

 private:
  const GameRoot* m_root;
};

}  // namespace ashvale
