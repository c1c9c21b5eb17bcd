/*
 * Keeps one static list of arrows that Awake fills and the static calls search by kind, so callers
 * hold no reference to an arrow. Enabling and the shown test stop at the first entry of the kind,
 * while disabling goes through all of them. Clearing the list at scene exit destroys no arrow; it
 * only ends the lookups.
 */
#include "ui/widgets/BouncingArrow.h"

#include "core/EnumUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void BouncingArrow::Awake() {
  // An arrow of kind NONE removes itself unregistered, so no entry has that kind.
  if (ArrowType == HelpArrowTypeID::NONE) {
    engine().Destroy(this);
    return;
  }
  s_arrows.push_back({ArrowType, ArrowObj, this});
}

void BouncingArrow::Enable(HelpArrowTypeID type) {
  if (type == HelpArrowTypeID::NONE) return;
  for (const Entry& entry : s_arrows) {
    if (entry.type != type) continue;
    if (platform::GameObject* object = entry.arrowObj.Get()) object->SetActive(true);
    return;
  }
}

void BouncingArrow::Disable(HelpArrowTypeID type) {
  if (type == HelpArrowTypeID::NONE) return;
  for (const Entry& entry : s_arrows)
    if (entry.type == type)
      if (platform::GameObject* object = entry.arrowObj.Get()) object->SetActive(false);
}

bool BouncingArrow::IsShown(HelpArrowTypeID type) {
  for (const Entry& entry : s_arrows)
    if (entry.type == type) {
      const platform::GameObject* object = entry.arrowObj.Get();
      return object && object->activeSelf();
    }
  return false;
}

HelpArrowTypeID BouncingArrow::TypeFromName(std::string_view name) {
  return EnumUtils::Parse<HelpArrowTypeID>(name).value_or(HelpArrowTypeID::NONE);
}

void BouncingArrow::SceneExitCleanup() {
  s_arrows.clear();
}

}  // namespace ashvale
