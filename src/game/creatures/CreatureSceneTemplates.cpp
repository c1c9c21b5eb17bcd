#include "game/creatures/CreatureSceneTemplates.h"

#include <string>

#include "board/Component_RotatesWithMovement.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void CreatureSceneTemplates::RegisterFor(platform::Engine& engine) {
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "Dragon_Generic_" + std::to_string(n) + "_Root";
    if (engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [](platform::GameObject& go) {
      // The flip component first: the dragon looks it up when it wakes.
      go.AddComponent<Component_RotatesWithMovement>();
      go.AddComponent<Monster>();
    });
  }
}

}  // namespace ashvale
