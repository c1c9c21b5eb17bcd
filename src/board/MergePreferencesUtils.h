#pragma once

namespace ashvale {

struct BoardContext;

// The player's three merge preferences, which take effect only in home areas and the Arcadia level;
// each asks the game of the board context it is given.
class MergePreferencesUtils {
 public:
  // The current level is a home area or the Arcadia level.
  static bool CanLevelAffectedByMergeReferences(const BoardContext& context);
  // Chain reactions are switched off and the level is affected.
  static bool IsChainReactionNotAllowed(const BoardContext& context);
  // A merge needs the dropped object to overlap its partners, and the level is affected.
  static bool IsMergeRequiresOverlapToInitiate(const BoardContext& context);
  // Dragons and eggs merge in fives, and the level is affected.
  static bool PreferDragonMerge5InLevels(const BoardContext& context);
};

}  // namespace ashvale
