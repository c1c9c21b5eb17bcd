#include "board/MergePreferencesUtils.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/data/MatchGameContext.h"

namespace ashvale {

bool MergePreferencesUtils::CanLevelAffectedByMergeReferences() {
  const MatchGameContext& game = Board::SceneContext().Game();
  return game.InAHomeArea() || game.InArcadiaLevel();
}

bool MergePreferencesUtils::IsChainReactionNotAllowed() {
  return !Board::SceneContext().Game().CampAllowChainReactions() && CanLevelAffectedByMergeReferences();
}

bool MergePreferencesUtils::IsMergeRequiresOverlapToInitiate() {
  return Board::SceneContext().Game().CampMergeRequiresOverlapToInitiate() && CanLevelAffectedByMergeReferences();
}

bool MergePreferencesUtils::PreferDragonMerge5InLevels() {
  return Board::SceneContext().Game().PreferDragonMerge5() && CanLevelAffectedByMergeReferences();
}

}  // namespace ashvale
