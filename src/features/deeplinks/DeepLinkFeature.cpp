/*
 * Fills the game's hooks with calls to the static deep-link methods, which look up the current
 * context at each call instead of capturing the one passed in.
 */
#include "features/deeplinks/DeepLinkFeature.h"

#include "features/deeplinks/AppsFlyerAVIntegration.h"
#include "features/deeplinks/AppsFlyerDeeplinkEvent.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameServices.h"

namespace ashvale {

// Needs no context: the set-up function is handed to GameServices, which supplies the services as
// arguments.
void DeepLinkFeature::Install() {
  GameServices::SetAttributionIntegration(&AppsFlyerAVIntegration::Init);
}

void DeepLinkFeature::Install(GameContext& context) {
  DeepLinkHooks& hooks = context.Features().deepLink;
  hooks.isReceived = [] { return AppsFlyerDeeplinkEvent::IsReceived(); };
  hooks.load = [](const std::string& currentLevelId) { return AppsFlyerDeeplinkEvent::Load(currentLevelId); };
  hooks.levelLoaded = [] { AppsFlyerDeeplinkEvent::OnLevelLoaded(); };
  hooks.enteredCamp = [] { AppsFlyerDeeplinkEvent::OnEnterCamp(); };
}

}  // namespace ashvale
