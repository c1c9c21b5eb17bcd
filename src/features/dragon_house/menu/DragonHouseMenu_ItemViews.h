#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "game/shopv2/BaseShopScrollViewElement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;

// The base of every element of the house menu's lists: locked items unlock by the house's mood
// points, a refused price is told to the dialog, and a spend is located by the open tab and the
// element's place ("DH_Gacha:[0,2]").
class DragonHouseMenu_BaseItemView : public BaseShopScrollViewElement {
 public:
  std::string GetEconSpendLocation() const override;

 protected:
  std::int32_t CurrentStars() const override;
  void OnCannotAfford(const MatchObjectDefinition& definition) override;
};

// An element as the framework gives it to a tab: the item's icon and labels, no price and no
// purchase (the tabs' own elements add theirs).
class DragonHouseMenu_ItemView final : public DragonHouseMenu_BaseItemView {
 protected:
  std::int32_t GetCostAmount() const override { return 0; }
  CurrencyID GetCostCurrency() const override { return kNoCurrency; }
  void RefreshItemState() override;
  std::string GetAnalyticsStoreType() const override { return "dh"; }
};

// What an element's info button sends with DragonHouseItemInfoPressed: the item, its price and
// what buying it from the pop-up does (none: the pop-up buys nothing).
class DragonHouseMenu_ItemInfoParams {
 public:
  std::shared_ptr<const ashvale::MatchObjectDefinition> MatchObjectDefinition;
  CurrencyID CostCurrency = kNoCurrency;
  std::int32_t CostAmount = 0;
  std::function<void()> BuyButtonCallback;
};

// The item info pop-up any element of the menu can open: the item's picture, title and name lines,
// rarity, description and price; its buy button runs the element's purchase once.
class DragonHouseMenu_ItemInfoView final : public platform::Component {
 public:
  using ItemInfoParams = DragonHouseMenu_ItemInfoParams;

  DragonHouseMenu_ItemInfoView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> Container;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
  platform::Handle<platform::TextLabel> Title;
  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::TextLabel> Rarity;
  platform::Handle<platform::TextLabel> Description;
  std::vector<platform::Handle<platform::TextLabel>> CostText;
  platform::Handle<StateSwitch> CostSwitch;

  void Setup(const ItemInfoParams& params, const std::optional<std::string>& descriptionOverride);
  void ToggleContainer(bool active);
  void BT_Buy();
  bool HasBuyCallback() const { return static_cast<bool>(_buyCallback); }

 private:
  std::function<void()> _buyCallback;
};

}  // namespace ashvale
