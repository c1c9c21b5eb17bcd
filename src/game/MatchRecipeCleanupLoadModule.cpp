#include "game/MatchRecipeCleanupLoadModule.h"

#include "board/MatchRecipe.h"

namespace ashvale {

platform::Promise MatchRecipeCleanupLoadModule::ProtectedRun() {
  MatchRecipe::CleanUp();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
