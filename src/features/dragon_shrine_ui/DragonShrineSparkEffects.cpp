/*
 * Registers the templates of the spark's two effects, each skipped when its name is already taken,
 * so repeated registration does nothing. The setup functions run on the object made from a
 * template, not at registration.
 */
#include "features/dragon_shrine_ui/DragonShrineSparkEffects.h"

#include <string>

#include "board/Component_ParticleEffects.h"
#include "board/Component_VFX.h"
#include "features/daily/DragonShrineFeature.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"

namespace ashvale {

void DragonShrineSparkEffects::RegisterTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(DragonShrineFeature::kSparkBurstTemplate))
    engine.RegisterTemplate(DragonShrineFeature::kSparkBurstTemplate, [](platform::GameObject& go) {
      go.AddComponent<platform::ParticleSystem>();
      auto* kill = go.AddComponent<Component_ParticleAutoKill>();
      // The timeout is switched on together with its length: kBurstSeconds gives the burst 1
      // second to live.
      kill->m_useTimeout = true;
      kill->m_timeToLive = kBurstSeconds;
    });
  // Flies straight at the button and ends on arrival, so the button punches as it lands.
  if (!engine.HasTemplate(DragonShrineFeature::kSparkTrailTemplate))
    engine.RegisterTemplate(DragonShrineFeature::kSparkTrailTemplate,
                            [](platform::GameObject& go) { go.AddComponent<Component_VFX>(); });
}

}  // namespace ashvale
