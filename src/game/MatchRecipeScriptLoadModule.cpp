/*
 * Loads the merge recipes from the sheet source and throws when the result is not Ok, so a
 * resolved promise means they loaded.
 */
#include "game/MatchRecipeScriptLoadModule.h"

#include <stdexcept>

#include "board/data/MatchDataContext.h"
#include "board/data/MatchRecipe.h"

namespace ashvale {

platform::Promise MatchRecipeScriptLoadModule::ProtectedRun() {
  // An unset source is not called; LoadRecipes gets null in its place.
  const MatchDataLoadResult result = MatchRecipe::LoadRecipes(m_data ? m_data() : nullptr);
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
