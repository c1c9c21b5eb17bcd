#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// What the screenshot component needs from the game flow and the in-level HUD; the HUD layer
// installs these. Unset, the game is neither in a level nor at home.
struct ScreenshotHudHooks {
  std::function<bool()> inLevelOrHome;
  std::function<platform::GameObject*()> discoveryButton;
  std::function<platform::GameObject*()> scoreLabel;
};

// A developer aid: pauses the game, hides the HUD's discovery button and score label, lets the
// screenshot package take its shots, then restores everything and removes itself.
class ScreenshotSetCapture final : public platform::Component {
 public:
  ScreenshotSetCapture() : Component(platform::Ticks::Update) {}

  static void SetHudHooks(ScreenshotHudHooks hooks) { s_hooks = std::move(hooks); }

  int Step() const { return step; }

 protected:
  void Start() override;
  void Update() override;

 private:
  static bool InLevelOrHome() { return s_hooks.inLevelOrHome && s_hooks.inLevelOrHome(); }

  int step = 0;
  bool m_unhideDiscovery = false;
  bool m_unhideScore = false;
  static inline ScreenshotHudHooks s_hooks;
};

}  // namespace ashvale
