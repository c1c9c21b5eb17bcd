/*
 * Builds the set of callbacks through which the auto-play looks at the running game, then hands it
 * over in one move. The callbacks do their lookups when called, so they reflect the dragons, fog
 * areas and wind-carried objects of that moment.
 */
#include "game/GameAutoPlayHooks.h"

#include <vector>

#include "board/BaseFogArea.h"
#include "board/Component_WindCarried.h"
#include "board/DrawnObject.h"
#include "board/FogGoal.h"
#include "game/AutoMergeUtility.h"
#include "game/GameContext.h"
#include "game/GamePlace.h"
#include "game/creatures/Being.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterWorkTargets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void GameAutoPlayHooks::Install(GameRoot& root) {
  AutoMergeUtility::Hooks hooks;
  // BoardInPlay() is called once, during the install, unlike the lambdas below.
  hooks.board = root.Context().BoardInPlay();
  // Captures a link instead of the root reference, because the lambda outlives this call.
  hooks.inAChallengeArea = [link = root.Link()] { return GamePlace(link.Get()).InAChallengeArea(); };
  hooks.harvestAvailableToUserDirectedDragon = [](DrawnObject& object) {
    return MonsterWorkTargets::Harvest_IsAvailable(object, AutonomyLevelID::UserDirected);
  };
  hooks.dragonAvailableToHarvest = [] {
    // The cheap empty test comes first and spares the search for a free dragon.
    return !Monster::ActiveMonsters().empty() && Monster::FindAvailableDragon() != nullptr;
  };
  hooks.completedFogAreaObjects = [] {
    std::vector<DrawnObject*> found;
    platform::Engine* engine = platform::Engine::Current();
    // Without a running engine the answer is an empty list.
    if (!engine) return found;
    // Fog areas and wind-carried objects are listed kinds of the engine: no search of the objects.
    engine->ForEachObjectOfType<BaseFogArea>([&found](BaseFogArea& area) {
      if (area.IsAnyPremiumType()) return;
      const FogGoal* goal = area.Goal();
      if (!goal || !goal->FogGoalComplete()) return;
      // An area can have a completed goal and no object; it is then left out, so the list holds no
      // null pointers.
      if (DrawnObject* object = area.AreaObject()) found.push_back(object);
    });
    return found;
  };
  hooks.windCarriedObjects = [] {
    std::vector<DrawnObject*> found;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return found;
    engine->ForEachObjectOfType<Component_WindCarried>([&found](Component_WindCarried& carried) {
      if (DrawnObject* object = carried.gameObject().GetComponent<DrawnObject>()) found.push_back(object);
    });
    return found;
  };
  AutoMergeUtility::InstallHooks(std::move(hooks));
}

}  // namespace ashvale
