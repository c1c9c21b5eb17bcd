/*
 * Hands out the root's hook sets, or one shared empty set without a root.
 */
#include "game/GameFeatureHooks.h"

#include "game/GameContext.h"
#include "game/GameRoot.h"

namespace ashvale {

const GameFeatureHooks& GameFeatureHooks::Of(GameRoot* root) {
  static const GameFeatureHooks none;
  return root ? root->Context().Features() : none;
}

}  // namespace ashvale
