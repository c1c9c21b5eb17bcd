#pragma once

#include "platform/engine/Object.h"

namespace platform {
class Component;
}

namespace ashvale {

class Component_UGUI_CanvasSafeArea;

// The menu dialog as the content of its tabs sees it: the safe area the lists pad for, and the
// dialog's own component, which tells whether the dialog still lives.
class DragonHouseMenu_TabHost {
 public:
  virtual ~DragonHouseMenu_TabHost() = default;

  virtual const platform::Handle<Component_UGUI_CanvasSafeArea>& TabSafeArea() const = 0;
  virtual platform::Component& TabHostComponent() = 0;
};

}  // namespace ashvale
