/*
 * On enable, flags the object behind the handle as hidden; an empty handle does nothing.
 */
#include "core/HideInHierarchy.h"

#include "platform/engine/HideFlags.h"

namespace ashvale {

void HideInHierarchy::OnEnable() {
  if (platform::GameObject* target = sprites.Get())
    platform::SetHideFlags(*target, platform::HideFlags::HideInHierarchy);
}

}  // namespace ashvale
