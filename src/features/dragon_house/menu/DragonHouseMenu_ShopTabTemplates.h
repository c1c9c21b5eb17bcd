#pragma once

#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class DragonHouseMenu_BaseTabContentView;

// The element templates of the house menu's gacha, daily-deals, shop and gem tabs, and their odds
// row.
void RegisterDragonHouseShopTabTemplates(platform::Engine& engine);

// The content view of one of those tabs on the tab's content object, with its own parts (the odds
// tooltip, the countdown, the redirect notice); none for the other tabs.
DragonHouseMenu_BaseTabContentView* AddDragonHouseShopTabContent(platform::GameObject& content,
                                                                  DragonHouseMenu_Manager::TabType tab);

}  // namespace ashvale
