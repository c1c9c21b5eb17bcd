/*
 * Picks one basket container to show for the items in the saved basket and fills its icons.
 * RenderBasket starts from nothing shown, lists the items and walks the baskets in order, so
 * Baskets must go from small to large.
 */
#include "features/dragon_house/DragonHouse_Component_Basket.h"

#include <algorithm>

#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void DragonHouse_Component_Basket::RenderBasket() {
  UIUtils::SafeSetText(AmountText.Get(), std::string());
  m_shown = -1;
  if (DragonHouseManager::Services().CurrentLevelId().empty()) {
    for (const BasketRef& basket : Baskets) UIUtils::SafeSetActive(basket.Container, false);
    return;
  }
  std::vector<std::string> items;
  for (const auto& [name, count] : DragonHouseManager::SaveData().Basket.Items()) {
    if (CollapseItems) {
      if (count > 0) items.push_back(name);
      continue;
    }
    for (std::int32_t i = 0; i < count; ++i) items.push_back(name);
  }
  const int n = static_cast<int>(items.size());
  for (std::size_t w = 0; w < Baskets.size(); ++w) {
    const BasketRef& basket = Baskets[w];
    const int icons = static_cast<int>(basket.ItemIcons.size());
    const bool last = w + 1 == Baskets.size();
    if (m_shown >= 0 || items.empty()) {
      UIUtils::SafeSetActive(basket.Container, false);
      continue;
    }
    // Written anew for each basket looked at, so the label ends up with the value for the basket
    // that is shown.
    UIUtils::SafeSetText(AmountText.Get(), n > icons ? std::to_string(n) : std::string());
    if (icons != n && !last) {
      UIUtils::SafeSetActive(basket.Container, false);
      continue;
    }
    m_shown = static_cast<int>(w);
    UIUtils::SafeSetActive(basket.Container, true);
    if (icons == 0) continue;
    // The newest items win and each keeps the slot j % icons: with 5 items and 3 icons, items 2, 3
    // and 4 go to slots 2, 0 and 1.
    for (int j = std::max(0, n - icons); j < n; ++j)
      if (platform::Image* icon = basket.ItemIcons[static_cast<std::size_t>(j % icons)].Get())
        icon->SetSprite(items[static_cast<std::size_t>(j)]);
  }
}

}  // namespace ashvale
