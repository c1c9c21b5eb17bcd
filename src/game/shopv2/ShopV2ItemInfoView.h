#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shop/ShopV2TabViews.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class QVDoober;

// The tabbed shop's item information popup: the object's icon, its title and name lines, rarity,
// description and price, and a buy button that runs the element's purchase once.
class ShopV2_ItemInfoView final : public ShopV2_ItemInfoPopup {
 public:
  platform::Handle<platform::GameObject> Container;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
  platform::Handle<platform::TextLabel> Title;
  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::TextLabel> Rarity;
  platform::Handle<platform::TextLabel> Description;
  std::vector<platform::Handle<platform::TextLabel>> CostText;
  platform::Handle<StateSwitch> CostSwitch;

  void Setup(const ShopV2_ItemInfoParams& params, const std::optional<std::string>& overrideDescText) override;
  void ToggleContainer(bool active) override;
  void BT_Buy();
  bool HasBuyCallback() const { return static_cast<bool>(_buyCallback); }

 private:
  std::function<void()> _buyCallback;
};

// The dialog's flying icon over the game's doober on the same object.
class ShopV2_PurchaseDoober final : public ShopV2FlyingIcon {
 public:
  platform::Handle<QVDoober> Doober;

  void ResetFlight() override;
  void RenderObject(const std::string& prefabName) override;
  void SetFlightTarget(platform::GameObject* target) override;
  void FlyFor(float seconds, std::function<void()> landed) override;
};

}  // namespace ashvale
