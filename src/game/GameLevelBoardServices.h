#pragma once

#include "board/BoardServices.h"

namespace ashvale {

// The board's view of the game in a level: the game root, its current level and the level's state,
// points and defeat, and the game's event bus. Installed by the game root's board hooks.
class GameLevelBoardServices : public BoardServices {
 public:
  bool GameExists() const override;
  bool HasCurrentLevel() const override;
  bool CurrentLevelLoadComplete() const override;
  bool IsLevelPlaying() const override;
  bool IsSimulationPaused() const override;
  bool IsChangingScenes() const override;
  bool IsShuttingDown() const override;
  void Defeated() override;
  void UpdatePointsCount(int delta, bool isBonusPoints) override;
  void RegisterGameAction(BoardActionID action, DrawnObject& object, int count) override;
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override;
};

}  // namespace ashvale
