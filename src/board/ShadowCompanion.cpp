/*
 * Switches a shadow by activating or deactivating the whole scene object it sits on.
 */
#include "board/ShadowCompanion.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

void ShadowCompanion::TurnOffShadow() {
  gameObject().SetActive(false);
}

void ShadowCompanion::TurnOnShadow() {
  gameObject().SetActive(true);
}

}  // namespace ashvale
