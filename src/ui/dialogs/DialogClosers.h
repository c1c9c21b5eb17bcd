#pragma once

#include <memory>

#include "ui/hooks/UIGameHooks.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// Hands the dialog's game hooks to the closers on its object (the back-key closer and both outside-
// tap closers, whether the dialog base added them or the template carries them) that were given
// none by their maker. Without hooks it hands nothing.
void HandGameHooksToClosers(platform::GameObject& dialogObject, const std::shared_ptr<const UIGameHooks>& hooks);

}  // namespace ashvale
