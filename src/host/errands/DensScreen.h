#pragma once

// What the dens' screen shows, for the errands that open it: its tab on the camp's HUD, its panel
// and its close button, and whether it is open.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"

namespace ashvale::host::errand {

constexpr const char* kDensTab = "DensUI(Clone)/RootContent/HUDTab/MainTab";
constexpr const char* kDensPanel = "DensUI(Clone)/RootContent/RootPanel";
constexpr const char* kDensClose = "DensUI(Clone)/RootContent/RootPanel/CloseButton";
// A step that waits for the dens' screen looks at it every half second, this many times.
constexpr int kDensLooks = 24;

inline bool DensOpen() {
  platform::Engine* engine = platform::Engine::Current();
  const platform::GameObject* panel = engine ? platform::UIDump::FindObject(*engine, kDensPanel) : nullptr;
  return panel && panel->activeInHierarchy();
}

}  // namespace ashvale::host::errand
