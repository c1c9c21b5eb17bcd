#include "game/MatchRecipeScriptLoadModule.h"

#include <stdexcept>

#include "board/BoardContext.h"
#include "board/data/MatchRecipe.h"
#include "game/GameBoardHooks.h"

namespace ashvale {

platform::Promise MatchRecipeScriptLoadModule::ProtectedRun() {
  const MatchDataLoadResult result = MatchRecipe::LoadRecipes(GameBoardHooks::Context()->data);
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
