/*
 * Switches a decoration's child scene objects on or off, and on request runs a routine that shows
 * them, waits, creates a particle effect at their parent's position and then hides the decoration.
 */
#include "board/Component_DeadFogDecoration.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/CustomCallServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_DeadFogDecoration::Show(bool shown) {
  for (platform::Transform* child : transform().children()) child->gameObject().SetActive(shown);
}

platform::RoutineHandle Component_DeadFogDecoration::PlayEffect() {
  return StartRoutine(EffectRoutine());
}

platform::Routine Component_DeadFogDecoration::EffectRoutine() {
  Show(true);
  if (DelaySeconds > 0.0f) co_await platform::WaitForSeconds{DelaySeconds};
  // Outside a level (the game went elsewhere meanwhile) the decoration stays as it is.
  if (!BoardContextOf(*this).CustomCalls().InLevelState()) co_return;
  if (!FxPrefabName.empty()) BoardPrefabs::CreateFromPrefabAt(FxPrefabName, transform().position());
  // Here the object itself goes inactive, not its children, so a later Show(true) alone does not
  // bring it back.
  gameObject().SetActive(false);
}

}  // namespace ashvale
