/*
 * Registers with the engine one builder function per enemy kind, enemy nexus and projectile
 * prefab. The builders only run when the engine builds a template, so the definitions must be
 * loaded before RegisterFor is called, while scene objects are made later. Names that already have
 * a template are skipped in both passes, which makes a repeated call harmless and lets the first
 * registration of a name win.
 */
#include "game/creatures/EnemySceneTemplates.h"

#include <memory>
#include <string>

#include "board/Component_RotatesWithMovement.h"
#include "board/DrawnObject.h"
#include "board/EnemySpawnNexus.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/Component_Projectile.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void EnemySceneTemplates::AddLauncherChild(platform::GameObject& go) {
  platform::GameObject* launcher = go.engine().CreateGameObject(k_launcherChildName);
  launcher->transform().SetParent(&go.transform(), platform::Transform::Keep::LocalPosition);
  launcher->AddComponent<Component_ProjectileLauncher>();
}

void EnemySceneTemplates::RegisterFor(platform::Engine& engine) {
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || engine.HasTemplate(name)) continue;
    // This builder captures nothing, so all enemy kinds share the same construction. The eyes and
    // the launcher are attached before Enemy is added, so both children exist by then.
    if (definition->Type == MatchObjectDefinitionTypeID::Enemy) {
      engine.RegisterTemplate(name, [](platform::GameObject& go) {
        go.AddComponent<platform::SpriteRenderer>();
        platform::GameObject* eyes = go.engine().CreateGameObject(Enemy::k_eyesEvilName);
        eyes->transform().SetParent(&go.transform(), platform::Transform::Keep::LocalPosition);
        AddLauncherChild(go);
        go.AddComponent<Component_RotatesWithMovement>();
        go.AddComponent<Enemy>();
      });
    } else if (name.starts_with("Nexus_Zomblin")) {
      // The builder outlives this loop, so it holds its own shared pointer, which keeps the
      // definition alive even if the dictionary drops it.
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(name, [bound](platform::GameObject& go) {
        go.AddComponent<platform::SpriteRenderer>();
        go.AddComponent<DrawnObject>()->SetDefinition(bound);
        go.AddComponent<EnemySpawnNexus>();
      });
    }
  }
  for (const auto& [id, projectile] : ProjectileDefinition::Definitions()) {
    // Several projectiles may name the same prefab; the first one registers it and the rest are
    // skipped here.
    if (!projectile || projectile->PrefabName.empty() || engine.HasTemplate(projectile->PrefabName)) continue;
    std::shared_ptr<const MatchObjectDefinition> bound = MatchObjectDefinition::Definitions[projectile->PrefabName];
    engine.RegisterTemplate(projectile->PrefabName, [bound](platform::GameObject& go) {
      go.AddComponent<platform::SpriteRenderer>();
      auto* drawn = go.AddComponent<DrawnObject>();
      // A projectile prefab without a board object definition still gets its components, just with
      // no definition set.
      if (bound) drawn->SetDefinition(bound);
      go.AddComponent<Component_Projectile>();
    });
  }
}

}  // namespace ashvale
