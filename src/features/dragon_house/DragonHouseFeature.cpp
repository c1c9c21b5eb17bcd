/*
 * Connects the dragon house's menu, deals, HUD and gem shop to the manager and the wallet through
 * callbacks, so that those two can reach the features without calling them by name. Install hands
 * over the callbacks, and RegisterTemplates passes the engine to each part that registers
 * templates.
 */
#include "features/dragon_house/DragonHouseFeature.h"

#include <string>
#include <utility>

#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseBeacon.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/DragonHouseHud.h"
#include "features/dragon_house/Modal_DragonHouseEntry.h"
#include "features/dragon_house/menu/CampConnectionRewards.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabs.h"
#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

void DragonHouseFeature::Install() {
  using Tab = DragonHouseMenu_Manager::TabType;
  DragonHouseManager::FeatureHooks hooks;
  hooks.initMenu = [] { DragonHouseMenu_Manager::Init(); };
  // The tab crosses the hook as a plain integer, so callers must pass a value of the menu's
  // TabType.
  hooks.openMenu = [](std::int32_t tab) {
    DragonHouseMenu_Manager::OpenMenu(static_cast<Tab>(tab), false, std::string());
  };
  hooks.closeMenu = [] { DragonHouseMenu_Manager::CloseMenu(); };
  hooks.registerDailyDeals = [](bool loaded) { DragonHouseDailyDeals::RegisterTimedShopDefinitions(loaded); };
  hooks.checkDailyDeals = [] { DragonHouseDailyDeals::CheckRefreshItems(); };
  hooks.showInventoryHud = [](bool show) {
    DragonHouseInventoryHUD* hud = DragonHouseInventoryHUD::Instance();
    // With no HUD present the request is dropped and not remembered for one created later.
    if (!hud) return;
    if (show)
      hud->Show();
    else
      hud->Hide();
  };
  DragonHouseManager::InstallFeatureHooks(std::move(hooks));
  InstallCampConnectionHooks();
  // Inside the house a refused gem price opens the house menu's gem tab with its notice.
  WalletServices wallet = Currencies::Services();
  wallet.openDragonHouseGemShop = [] { OpenDragonHouseGemShop(); };
  // The set was copied from the current services and one entry changed, so the other wallet
  // callbacks are carried over.
  Currencies::InstallServices(std::move(wallet));
}

void DragonHouseFeature::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  RegisterDragonHouseBeaconTemplates(engine);
  RegisterDragonHouseEntryTemplate(engine);
  // The menu templates alone take the board, so it can be moved into them.
  RegisterDragonHouseMenuTemplates(engine, std::move(board));
  RegisterDragonHouseHudTemplates(engine);
  RegisterCampConnectionTemplates(engine);
}

}  // namespace ashvale
