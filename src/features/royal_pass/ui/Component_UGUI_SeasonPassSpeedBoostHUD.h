#pragma once

#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// The season button's tag of the gold pass's speed boost, "{0}%", shown while the pass is owned in a
// running season; a tap shows the speed boost's scale. The last one made is the shared one.
class Component_UGUI_SeasonPassSpeedBoostHUD final : public platform::Component {
 public:
  Component_UGUI_SeasonPassSpeedBoostHUD() : platform::Component(platform::Ticks::None) {}

  RoyalPassUI UI;
  // The tag itself, shown and hidden.
  platform::Handle<platform::GameObject> ContainerBuff;
  platform::Handle<platform::TextLabel> LabelBuff;

  // Hidden while the current level shows its completion.
  static void Refresh();
  void SetGoldPassStatus();
  void OnClick();

  static Component_UGUI_SeasonPassSpeedBoostHUD* Shared();

 protected:
  void Awake() override;
  void Start() override { SetGoldPassStatus(); }
};

}  // namespace ashvale
