/*
 * Keeps a row of sprites in step with the charges an object has left. Start gathers the sprites
 * and decides whether the display may stay; Update then polls the owner and realigns the sprites
 * once the charges fall below their number. Every refusal or ending goes through KillSelf, whose
 * flag stops further updates.
 */
#include "board/SpawnVisualizer.h"

#include "board/Component_Spawner.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void SpawnVisualizer::Start() {
  platform::Transform* parent = transform().parent();
  DrawnObject* owner = parent ? parent->gameObject().GetComponent<DrawnObject>() : nullptr;
  if (!owner) {
    KillSelf("SpawnVisualizer was not a direct child of a DrawnObject. It needs to be. Suiciding now.");
    return;
  }
  m_drawnObject = owner;
  // Inactive children count too, so the number of sprites does not depend on what is switched on
  // at start.
  for (platform::SpriteRenderer* sprite :
       gameObject().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
    m_visualizers.emplace_back(sprite);
  if (m_visualizers.empty()) {
    KillSelf("SpawnVisualizer could not find any sprite renderers childed to it.");
    return;
  }
  m_visualsEnabled = static_cast<int>(m_visualizers.size());
  if (!GlobalsSceneUtils::IsInLevelOrHome()) {
    KillSelf({});
    return;
  }
  const MatchObjectDefinition* definition = owner->Definition();
  const SpawnBehaviorDefinition* spawn = definition ? definition->SpawnDefinition.get() : nullptr;
  // A spawner with a finite definition is the one case that keeps the display; the paths below all
  // remove it.
  if (owner->Spawner() && spawn) {
    if (spawn->HasInfiniteSpawns())
      KillSelf("SpawnVisualizer was on an object that has infinite spawns, definition=" + owner->PrefabName());
    return;
  }
  // An icon is an expected case and goes without a log message, unlike the one after it.
  if (owner->State() == MatchStateID::Icon) {
    KillSelf({});
    return;
  }
  KillSelf("SpawnVisualizer was on an object that had no spawn component, definition=" + owner->PrefabName());
}

void SpawnVisualizer::Update() {
  if (m_killed) return;
  const DrawnObject* owner = m_drawnObject.Get();
  if (!owner || owner->IsDestroyPending() || !owner->Spawner()) {
    KillSelf({});
    return;
  }
  const int left = owner->SpawnChargesLeft();
  // With at least one charge per sprite there is nothing to switch off: 5 sprites and 8 charges
  // stay as they are.
  if (left >= m_visualsEnabled) return;
  if (left <= 0) {
    KillSelf({});
    return;
  }
  AlignToSpawnCount();
}

void SpawnVisualizer::AlignToSpawnCount() {
  const DrawnObject* owner = m_drawnObject.Get();
  const int left = owner ? owner->SpawnChargesLeft() : 0;
  // With 5 sprites and 3 charges, indexes 0 to 2 are on and 3 and 4 off.
  for (std::size_t i = 0; i < m_visualizers.size(); ++i)
    if (platform::SpriteRenderer* sprite = m_visualizers[i].Get()) sprite->SetEnabled(static_cast<int>(i) < left);
}

void SpawnVisualizer::KillSelf(const std::string& message) {
  m_killMessage = message;
  m_killed = true;
  // For diagnostics: the log only, never the player.
  if (!message.empty()) platform::EngineLog::Log(message);
  SetEnabled(false);
  engine().Destroy(&gameObject());
}

}  // namespace ashvale
