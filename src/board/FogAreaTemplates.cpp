#include "board/FogAreaTemplates.h"

#include <memory>
#include <string>

#include "board/Component_FogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void FogAreaTemplates::RegisterFor(platform::Engine& engine) {
  for (const std::string_view name :
       {FogMap::k_fogAreaTemplate, FogMap::k_dragonHouseFogAreaTemplate, FogMap::k_cloudDungeonFogAreaTemplate}) {
    const std::string key(name);
    if (engine.HasTemplate(key)) continue;
    std::shared_ptr<const MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[key];
    engine.RegisterTemplate(key, [definition](platform::GameObject& go) {
      DrawnObject* drawn = go.AddComponent<DrawnObject>();
      if (definition) drawn->SetDefinition(definition);
      go.AddComponent<Component_FogArea>();
    });
  }
}

}  // namespace ashvale
