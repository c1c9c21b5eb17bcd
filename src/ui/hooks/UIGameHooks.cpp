#include "ui/hooks/UIGameHooks.h"

#include <utility>

namespace ashvale {

namespace {

UIGameHooks& Installed() {
  static UIGameHooks hooks;
  return hooks;
}

}  // namespace

const UIGameHooks& UIGameHooks::Current() { return Installed(); }

void UIGameHooks::Install(UIGameHooks hooks) { Installed() = std::move(hooks); }

void UIGameHooks::Reset() { Installed() = UIGameHooks(); }

}  // namespace ashvale
