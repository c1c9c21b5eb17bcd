/*
 * Runs the recipe table's cleanup synchronously, so the promise it returns is already resolved.
 */
#include "game/MatchRecipeCleanupLoadModule.h"

#include "board/data/MatchRecipe.h"

namespace ashvale {

platform::Promise MatchRecipeCleanupLoadModule::ProtectedRun() {
  MatchRecipe::CleanUp();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
