#include "board/MergePreferencesUtils.h"

#include "board/MatchGameContext.h"

namespace ashvale {

bool MergePreferencesUtils::CanLevelAffectedByMergeReferences() {
  const MatchGameContext& game = MatchGameContext::Current();
  return game.InAHomeArea() || game.InArcadiaLevel();
}

bool MergePreferencesUtils::IsChainReactionNotAllowed() {
  return !MatchGameContext::Current().CampAllowChainReactions() && CanLevelAffectedByMergeReferences();
}

bool MergePreferencesUtils::IsMergeRequiresOverlapToInitiate() {
  return MatchGameContext::Current().CampMergeRequiresOverlapToInitiate() && CanLevelAffectedByMergeReferences();
}

bool MergePreferencesUtils::PreferDragonMerge5InLevels() {
  return MatchGameContext::Current().PreferDragonMerge5() && CanLevelAffectedByMergeReferences();
}

}  // namespace ashvale
