#pragma once

#include <memory>

#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/ShopV2Types.h"

namespace ashvale {

// The realm's shop: the tabbed shop shown with the layout "ArcadiaShop" (its treasure tab lists the
// arcane chests, its gem tab the gem packs). Features send the player here instead of to the normal
// shops while in the realm.
class ArcadiaShopModalDefinition {
 public:
  static constexpr const char* k_template = "ArcadiaShop";
  static std::shared_ptr<Component_UGUI_ModalShopV2::ModalDefinition> GetDefinitionForArcadiaShop(ShopV2_Tab_Behavior tab,
                                                                                                  bool cannotAfford);
};

}  // namespace ashvale
