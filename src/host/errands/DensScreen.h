#pragma once

// What the dens' screen shows, for the errands that open it: its tab on the camp's HUD, its panel
// and its close button, and whether it is open.

#include <optional>
#include <string>

#include "host/errands/CampErrand.h"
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

// The dens' tab tapped again at a step's fourth look while the dens have not opened: the first tap
// was not taken (a dialog came up over the camp meanwhile). None otherwise.
inline std::optional<std::string> TapTheDensTabAgain(int looks) {
  if (looks != 4 || DensOpen() || !Shown(kDensTab)) return std::nullopt;
  return Tap(kDensTab, 0.0) + Wait(1.0);
}

}  // namespace ashvale::host::errand
