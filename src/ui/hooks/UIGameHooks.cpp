/*
 * Supplies one shared, empty hook set, built on first use.
 */
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {

const UIGameHooks& UIGameHooks::None() {
  static const UIGameHooks none;
  return none;
}

}  // namespace ashvale
