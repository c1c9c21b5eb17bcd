#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

// An effect toggler of a board object as the scene utilities use it: told whether its drawn object
// is visible, it updates the effect it toggles. The board's toggler component derives from it.
class VfxTogglerBase : public platform::Component {
 public:
  virtual void SetVisible(bool value) = 0;

 protected:
  explicit VfxTogglerBase(platform::Ticks ticks = platform::Ticks::None) : Component(ticks) {}
};

}  // namespace ashvale
