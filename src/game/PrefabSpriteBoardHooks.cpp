/*
 * Fills four slots of the shared PrefabSpriteHooks so that template pictures can be made from
 * board objects. The icon slot hands out a bare game object, which the destroy slot later takes
 * apart by looking for its DrawnObject again. The two dragon slots work as a pair: one names the
 * base template, the other picks the object to draw from an instance of it.
 */
#include "game/PrefabSpriteBoardHooks.h"

#include <algorithm>
#include <utility>

#include "assets/IPrefabDB.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

std::string PrefabSpriteBoardHooks::DragonBasePrefabNameFor(std::string_view definitionName) {
  const auto definition = MatchObjectDefinition::Definitions[std::string(definitionName)];
  return Monster::GetDragonBasePrefabNameFor(definition.get());
}

void PrefabSpriteBoardHooks::Install(PlayedBoard board) {
  PrefabSpriteHooks& hooks = PrefabSpriteHooks::Installed();
  // The board moves into the closure, and its Site is asked for at each icon, not once at install.
  hooks.createIcon = [board = std::move(board)](std::string_view name, PrefabSpriteHooks::ReplacedHandler onReplaced,
                        bool& isPlaceholder) -> platform::GameObject* {
    std::optional<DrawnObject::IconOptionsDescription> options;
    // Without a handler the options stay empty, so nothing is told of a later placeholder swap.
    if (onReplaced) {
      DrawnObject::IconOptionsDescription description;
      description.onPlaceholderSwapped = [onReplaced = std::move(onReplaced)](DrawnObject& replacement) {
        onReplaced(replacement.gameObject(), replacement.IsPlaceholder());
      };
      options = std::move(description);
    }
    DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(board.Site(), name, options);
    // On failure isPlaceholder keeps the caller's value.
    if (!icon) return nullptr;
    isPlaceholder = icon->IsPlaceholder();
    return &icon->gameObject();
  };
  hooks.destroyIcon = [](platform::GameObject& object) {
    if (DrawnObject* drawn = object.GetComponent<DrawnObject>()) {
      drawn->DestroyDrawnObject_Immediate(DeathReasonID::None);
    } else {
      object.engine().Destroy(&object);
    }
  };
  hooks.dragonBaseTemplate = [](std::string_view name) { return DragonBasePrefabNameFor(name); };
  // The base template's dragon shows its silhouette part (it has no visual yet); its object is
  // what the picture is taken of.
  hooks.forceSilhouette = [](platform::GameObject& root) -> platform::GameObject* {
    // Inactive children are searched too, so a dragon that is switched off in the template is
    // still found.
    Monster* dragon = root.GetComponentInChildren<Monster>(platform::IncludeInactive::Yes);
    if (!dragon) return nullptr;
    dragon->ForceEnableSilhouette();
    return &dragon->gameObject();
  };
}

}  // namespace ashvale
