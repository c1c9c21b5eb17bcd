/*
 * Joins each stored preference with the level check, reading both from the context passed in.
 */
#include "board/MergePreferencesUtils.h"

#include "board/BoardContext.h"
#include "board/data/MatchGameContext.h"

namespace ashvale {

bool MergePreferencesUtils::CanLevelAffectedByMergeReferences(const BoardContext& context) {
  const MatchGameContext& game = context.Game();
  return game.InAHomeArea() || game.InArcadiaLevel();
}

bool MergePreferencesUtils::IsChainReactionNotAllowed(const BoardContext& context) {
  // The preference is inverted, so an empty campAllowChainReactions query counts as switched off;
  // outside a home area and Arcadia the answer is still false, whatever the player chose.
  return !context.Game().CampAllowChainReactions() && CanLevelAffectedByMergeReferences(context);
}

bool MergePreferencesUtils::IsMergeRequiresOverlapToInitiate(const BoardContext& context) {
  return context.Game().CampMergeRequiresOverlapToInitiate() && CanLevelAffectedByMergeReferences(context);
}

bool MergePreferencesUtils::PreferDragonMerge5InLevels(const BoardContext& context) {
  return context.Game().PreferDragonMerge5() && CanLevelAffectedByMergeReferences(context);
}

}  // namespace ashvale
