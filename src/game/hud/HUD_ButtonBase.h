#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/HUD_ContainerItem.h"

namespace ashvale {

// A HUD side button that re-evaluates its state once a second (on engine time). Its button starts
// hidden; UpdateState decides.
class HUD_ButtonBase : public HUD_ContainerItem {
 public:
  static constexpr float k_updateIntervalSeconds = 1.0f;

  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::TextLabel> Label;
  platform::Handle<platform::GameObject> Rays;
  platform::Handle<platform::UISprite> TimerBackground;
  platform::Handle<platform::GameObject> EventIcon;

  virtual void UpdateState() = 0;
  // Rays on and the green timer background, or rays off and the tooltip background.
  void SetEventActiveEffect(bool value);

 protected:
  HUD_ButtonBase() : HUD_ContainerItem(platform::Ticks::Update) {}
  void Start() override;
  void Update() override;

 private:
  float _updateTime = 0.0f;
};

}  // namespace ashvale
