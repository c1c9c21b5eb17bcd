/*
 * Builds the realm's variant of the tabbed shop by making a general level shop definition and then
 * overriding its tab, its cannot-afford redirect and its layout's name.
 */
#include "features/arcadia/ArcadiaShopModalDefinition.h"

#include <optional>

namespace ashvale {

std::shared_ptr<Component_UGUI_ModalShopV2::ModalDefinition> ArcadiaShopModalDefinition::GetDefinitionForArcadiaShop(
    ShopV2_Tab_Behavior tab, bool cannotAfford) {
  auto definition = std::make_shared<Component_UGUI_ModalShopV2::ModalDefinition>(
      ShopV2_Context::Level, ShopV2_Tab_Behavior::NUM_BEHAVIORS, false, std::nullopt, nullptr);
  definition->OverrideTab = tab;
  definition->ShowCannotAffordRedirect = cannotAfford;
  definition->PrefabName = k_template;
  return definition;
}

}  // namespace ashvale
