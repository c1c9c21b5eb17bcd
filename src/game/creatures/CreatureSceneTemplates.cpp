#include "game/creatures/CreatureSceneTemplates.h"

#include <memory>
#include <string>

#include "board/Component_RotatesWithMovement.h"
#include "board/Component_VFX.h"
#include "board/SmallBehaviours.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/DragonHouse_TapsLeft_Visualizer.h"
#include "game/creatures/DustBunny.h"
#include "game/creatures/EnemySceneTemplates.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

namespace {

// A dragon walks off the grid and stands on no cell that could answer for it: a touch finds it by
// this box around where it is drawn (about a cell wide, in world units at scale 1; it grows with the
// dragon's scale).
constexpr platform::Vector2 k_dragonHitBoxSize{1.2f, 1.2f};

}  // namespace

void CreatureSceneTemplates::RegisterFor(platform::Engine& engine) {
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "Dragon_Generic_" + std::to_string(n) + "_Root";
    if (engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [](platform::GameObject& go) {
      // The silhouette shown until the dragon's own visual is there, then the flip component (the
      // dragon looks both up when it wakes).
      platform::GameObject* silhouette = go.engine().CreateGameObject("Silhouette");
      silhouette->AddComponent<platform::SpriteRenderer>();
      silhouette->transform().SetParent(&go.transform(), platform::Transform::Keep::LocalPosition);
      EnemySceneTemplates::AddLauncherChild(go);
      go.AddComponent<Component_RotatesWithMovement>();
      go.AddComponent<platform::BoxCollider2D>()->SetSize(k_dragonHitBoxSize);
      go.AddComponent<Monster>();
    });
  }
  // Dragon homes: a board object with the home component on it.
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || !definition->HasCategory(CategoryID::MonsterHouse) || engine.HasTemplate(name)) continue;
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(name, [bound](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(bound);
      Component_MonsterHome::AddLocators(*go.AddComponent<Component_MonsterHome>());
    });
  }
  // Dust bunnies: a board object with the released bunny's component.
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || !definition->HasCategory(CategoryID::House_DustBunnies) || engine.HasTemplate(name)) continue;
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(name, [bound](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(bound);
      go.AddComponent<DustBunny>();
    });
  }
  // The dust trail of a collected bunny: a pooled effect flying to its target.
  if (!engine.HasTemplate(DustBunny::k_trailEffect))
    engine.RegisterTemplate(std::string(DustBunny::k_trailEffect),
                            [](platform::GameObject& go) { go.AddComponent<Component_VFX>(); });
  EnemySceneTemplates::RegisterFor(engine);
  DragonHouse_TapsLeft_Visualizer::RegisterTemplate(engine);
  // Each kind of dragon's visual: the template named by its definition, loaded under the dragon.
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || !definition->IsAMonsterDef() || engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [](platform::GameObject& go) {
      go.AddComponent<platform::SpriteRenderer>();
      // The eyelids drawn over the eyes now and then.
      platform::GameObject* blink = go.engine().CreateGameObject(std::string(k_blinkOverlayName));
      blink->transform().SetParent(&go.transform(), platform::Transform::Keep::LocalPosition);
      blink->AddComponent<platform::SpriteRenderer>();
      blink->AddComponent<Component_Blinker>();
    });
  }
}

}  // namespace ashvale
