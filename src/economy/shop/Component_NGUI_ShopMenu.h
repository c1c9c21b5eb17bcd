#pragma once

#include <memory>
#include <vector>

#include "economy/shop/ShopV2Types.h"

namespace ashvale {

class ShopMenu_ItemDefinition;
class StringSet;
struct ShopV2Services;

// The item shops' selection of catalogue items: which rows a shop shows where the player is.
class Component_NGUI_ShopMenu {
 public:
  static constexpr const char* k_shopTutorialTag = "shop_tutorial";
  static constexpr const char* k_boutiqueTagMissing = "Boutique shop tag not found in item definitions: ";

  using Definitions = std::vector<std::shared_ptr<const ShopMenu_ItemDefinition>>;

  // The candidates of a shop, each once, in the order first added: for the boutique, the rows of its
  // shop tags; otherwise the rows of the running seasonal offers' tags that have a running offer (in
  // the camp), of "shop_tutorial" while the challenge shop tutorial runs, of the level's shop tags, of
  // the camp shop tags (in the home camp), of the given tags and every row whose save id is in the
  // whitelist; of these only the rows shown in that button. The catalogue's lists are never changed.
  static Definitions GetCandidateShopItemDefinitions(const ShopV2Services& game, ShopButtonID button,
                                                     const StringSet* tags, const StringSet* whitelist);
};

}  // namespace ashvale
