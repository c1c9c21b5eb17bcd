/*
 * Resolves what a board asks of the game: a pointer set in the context wins, and an empty one
 * falls back to an instance shared by every context lacking it.
 */
#include "board/BoardContext.h"

#include "board/BoardRegistries.h"
#include "board/FogServices.h"
#include "board/MergeServices.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

const BoardContext& BoardContext::Defaults() {
  // Built on the first call with registries of its own, so all boards without a context share one
  // set of lists.
  static const BoardContext defaults;
  return defaults;
}

MergeServices& BoardContext::Merge() const {
  static MergeServices defaults;
  return merge ? *merge : defaults;
}

PlacementServices& BoardContext::Placement() const {
  static PlacementServices defaults;
  return placement ? *placement : defaults;
}

FogServices& BoardContext::Fog() const {
  static FogServices defaults;
  return fog ? *fog : defaults;
}

// Defined here because make_shared needs the complete type, which the header only declares.
std::shared_ptr<BoardRegistries> BoardContext::NewRegistries() {
  return std::make_shared<BoardRegistries>();
}

BoardRegistries& BoardContext::Registries() const {
  if (registries) return *registries;
  // A context made with its lists taken away: the objects are kept in a stand-by set, and it is said once.
  static BoardRegistries standBy;
  // The initialiser of a static runs once, so later calls skip the log.
  static const bool said = [] {
    platform::EngineLog::LogError("A board context without registries; its objects are listed apart.");
    return true;
  }();
  (void)said;
  return standBy;
}

DefinitionTable& BoardContext::Definitions() const {
  return definitions ? *definitions : MatchObjectDefinition::Definitions;
}

}  // namespace ashvale
