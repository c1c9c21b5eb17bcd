/*
 * Connects the offer service, the offer manager and the offer button to the game by handing them
 * functions. Install first binds the manager and the request helper to the board, then fills a
 * Hooks object and installs it, and last sets the button's menu and the dialog test. The hooks
 * capture nothing and look up the HUD, the world map and the dialogs when called, so they follow
 * whichever of these exists at that moment.
 */
#include "game/crm/CRMOfferServiceHooks.h"

#include <memory>
#include <string>
#include <utility>

#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/crm/CRMOfferManager.h"
#include "game/crm/Component_NGUI_CRMOfferMenu.h"
#include "game/crm/Modal_CRMOffer.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Null while there is no game. The pointer is fetched anew for each call and not kept, as it
// refers to data reached through the current game.
const WorldMapHooks* WorldMap() {
  Game* game = Game::Instance();
  return game ? &GameContext::FeaturesOf(game).worldMap : nullptr;
}

}  // namespace

void CRMOfferServiceHooks::Install(GameContext& context) {
  CRMOfferManager::Instance().UseBoard(context.BoardInPlay());
  QVCRMOfferHelper::UseBoard(context.BoardInPlay());
  MockCRMOfferManagementService::Hooks hooks;
  hooks.isValidOffer = [](const AVCRMOffer& offer) { return CRMOfferManager::Instance().IsValidOffer(offer); };
  hooks.canShowPopup = [](const std::string& type) { return CRMOfferManager::Instance().CanShowPopup(type); };
  hooks.localizedPrice = [](const std::string& bundleId) {
    const PremiumCurrencyPackDefinition::Pack pack = PremiumCurrencyPackDefinition::GetCRMOffer(bundleId);
    // A bundle without a pack has an empty price text, so callers must expect one.
    return pack ? pack->LocalizedCost : std::string();
  };
  // Whichever HUD is up shows the offer on its button: the world map's, or the level HUD in the
  // camp, whose layout is the one of the level HUD's that carries the button (the other levels'
  // boards take their touches where it would stand).
  hooks.showButton = [](const AVCRMOffer& offer) {
    if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance(); hud && Game::InHomeCampArea())
      hud->ShowCRMOfferButton(offer);
    if (const WorldMapHooks* map = WorldMap(); map && map->showCrmOfferButton) map->showCrmOfferButton(offer);
  };
  // Unlike showing, hiding does not ask whether this is the camp, so a button shown there can
  // still be removed after the place has changed.
  hooks.hideButton = [] {
    if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->HideCRMOfferButton();
    if (const WorldMapHooks* map = WorldMap(); map && map->hideCrmOfferButton) map->hideCrmOfferButton();
  };
  hooks.showPopup = [](std::shared_ptr<ModalCRMOfferBundleDefinition> dialog) {
    PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
  };
  hooks.hidePopup = [] {
    // Hide goes to whatever dialog is current, so without this test a call with no bundle offer
    // showing would close an unrelated one.
    if (!PopupManager::IsShowing(ModalCRMOfferBundleDefinition::kTemplate)) return;
    if (IModalDialog* dialog = PopupManager::CurrentDialog()) dialog->Hide();
  };
  MockCRMOfferManagementService::InstallGameHooks(std::move(hooks));
  Component_NGUI_CRMOfferButton::SetTriggerMenu([](bool fromShop) { Component_NGUI_CRMOfferMenu::TriggerMenu(fromShop); });
  CRMOfferManager::SetOfferDialogShowing([] { return Modal_CRMOffer::IsShowingOffer(); });
}

}  // namespace ashvale
