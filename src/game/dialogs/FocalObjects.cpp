/*
 * Recognises a creature by the dynamic type of its definition and disables the idle tween in a
 * creature's picture.
 */
#include "game/dialogs/FocalObjects.h"

#include "board/Component_BaseAnimTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/BeingDefinition.h"

namespace ashvale {

bool FocalObjects::IsCreature(const MatchObjectDefinition& definition) {
  return dynamic_cast<const BeingDefinition*>(&definition) != nullptr;
}

void FocalObjects::StillCreatureIdle(platform::GameObject& picture, const MatchObjectDefinition& definition) {
  if (!IsCreature(definition)) return;
  // Inactive children are searched too; a picture without the tween stays as it is.
  auto* idle = picture.GetComponentInChildren<Component_GameObjBaseAnimTween>(platform::IncludeInactive::Yes);
  if (idle) idle->SetEnabled(false);
}

}  // namespace ashvale
