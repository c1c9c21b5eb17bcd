#pragma once

namespace ashvale {

// The player's three merge preferences, which take effect only in home areas and the Arcadia level.
class MergePreferencesUtils {
 public:
  // The current level is a home area or the Arcadia level.
  static bool CanLevelAffectedByMergeReferences();
  // Chain reactions are switched off and the level is affected.
  static bool IsChainReactionNotAllowed();
  // A merge needs the dropped object to overlap its partners, and the level is affected.
  static bool IsMergeRequiresOverlapToInitiate();
  // Dragons and eggs merge in fives, and the level is affected.
  static bool PreferDragonMerge5InLevels();
};

}  // namespace ashvale
