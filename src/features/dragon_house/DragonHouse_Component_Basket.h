#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// The basket of the dragon house on screen: of its baskets (in growing size) the one whose icon
// count matches the items, else the largest, shows the last items bought and not yet placed, with
// the number of items when they are more than its icons.
class DragonHouse_Component_Basket final : public platform::Component {
 public:
  struct BasketRef {
    platform::Handle<platform::GameObject> Container;
    std::vector<platform::Handle<platform::Image>> ItemIcons;
  };

  DragonHouse_Component_Basket() : platform::Component(platform::Ticks::None) {}

  std::vector<BasketRef> Baskets;
  // Each template once instead of once per item.
  bool CollapseItems = false;
  platform::Handle<platform::TextLabel> AmountText;

  void RenderBasket();
  // The basket shown by the last render; -1 for none.
  int ShownBasket() const { return m_shown; }

 private:
  int m_shown = -1;
};

}  // namespace ashvale
