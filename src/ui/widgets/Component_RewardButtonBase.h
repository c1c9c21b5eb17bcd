/*
 * Holds handles to a button, its labels and its icon objects, with no logic beyond a constructor
 * that asks for no ticks. Whoever builds the button assigns the handles, and the screens read
 * them.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace platform {
// A forward declaration is enough for a handle's type; code that uses these objects includes
// GameObject.h itself.
class GameObject;
}

namespace ashvale {

// The parts of an older-toolkit reward button, for the screens that fill them; no behaviour.
class Component_RewardButtonBase final : public platform::Component {
 public:
  Component_RewardButtonBase() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UIButton> Button;
  platform::Handle<platform::GameObject> TreasureIcon;
  platform::Handle<platform::GameObject> DrawnCurrencyIcon;
  platform::Handle<platform::UILabel> BestItemRarityLabel;
  platform::Handle<platform::UILabel> ItemListLabel;
  platform::Handle<platform::UILabel> Cost;
  platform::Handle<platform::GameObject> CheckMark;
  platform::Handle<platform::GameObject> Check;
  platform::Handle<platform::GameObject> CheckShadow;
};

}  // namespace ashvale
