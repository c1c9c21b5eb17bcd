/*
 * Limits how often a HUD button's UpdateState runs and switches its event decoration.
 */
#include "game/hud/HUD_ButtonBase.h"

#include "platform/engine/Engine.h"

namespace ashvale {

void HUD_ButtonBase::Start() {
  if (platform::GameObject* button = Button.Get()) button->SetActive(false);
}

void HUD_ButtonBase::Update() {
  const float now = static_cast<float>(engine().clock().time());
  if (now < _updateTime) return;
  // Counted from now, so a long frame causes no catch-up calls: after 12.5 the next is due at
  // 13.5.
  _updateTime = now + k_updateIntervalSeconds;
  UpdateState();
}

void HUD_ButtonBase::SetEventActiveEffect(bool value) {
  if (platform::GameObject* rays = Rays.Get()) rays->SetActive(value);
  if (platform::UISprite* background = TimerBackground.Get())
    background->SetSpriteName(value ? "timer_BG_green" : "LiveEventToolTip");
}

}  // namespace ashvale
