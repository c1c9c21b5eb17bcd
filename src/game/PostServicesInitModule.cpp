/*
 * Registers the camp-entry offer with the offer service, then refreshes the world map's HUD, both
 * before its promise is returned.
 */
#include "game/PostServicesInitModule.h"

#include "app/QVServices.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"

namespace ashvale {

// GameRoot::Of gives null for a root that is not the game's own, so m_game may be null here.
PostServicesInitModule::PostServicesInitModule(const LoadGameDataParameters& p)
    : APromiseScriptLoadModule(p.StepLabel), m_game(GameRoot::Of(p.Game)) {}

platform::Promise PostServicesInitModule::ProtectedRun() {
  QVServices::GetCRMOfferService().RegisterScheduledOffer(kCampEntryOfferScheduleExperiment,
                                                          kCampEntryOfferSetExperiment);
  GameContext::FeaturesOf(m_game).worldMap.UpdateHud();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
