/*
 * Hides itself on waking if the level stars fall short, draws its icon on start, and on a tap
 * picks one of three destinations: the no-purchase notice, the tabbed shop or the shop dialog.
 */
#include "features/worldmap/Worldv2_PremiumShortcut.h"

#include <cstdint>

#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/LevelDataManager.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void Worldv2_PremiumShortcut::Awake() {
  // Without a level table the count is 0 and the spot hides; 29 stars still hide it, 30 leave it
  // showing.
  const std::int32_t levelStars = m_levels ? m_levels->TotalLevelStarsEarned : 0;
  if (levelStars < k_LEVEL_STARS_TO_UNLOCK) gameObject().SetActive(false);
}

void Worldv2_PremiumShortcut::Start() {
  // An icon that already has a drawn object keeps it.
  if (Component_NGUI_DrawnObjectIcon* icon = m_mainIcon.Get(); icon && !icon->HasDrawnObject())
    icon->DrawObject(k_iconTemplate, false);
}

void Worldv2_PremiumShortcut::Event_Tapped() {
  UiAnalytics::SendUIEvent("World", "PremiumShortcut");
  const WalletServices& services = Currencies::Services();
  if (!services.CanMakePurchase()) {
    Component_NGUI_PremiumPurchaseButton::ShowNoPurchaseModeDialog();
    return;
  }
  // Both the switch and the opener must be there; otherwise the tap falls through to the dialog.
  if (WalletServices::Ask(services.shopV2Enabled) && services.openShopV2Gems) {
    services.openShopV2Gems();
    return;
  }
  PopupManager::Show(ModalDialogDefinition::Create(Currencies::k_premiumShopDialog), PopupAdditionMode::STACK);
}

}  // namespace ashvale
