/*
 * Shows the realm's shop button on the HUD, with an arrow that points it out until the first tap.
 * While enabled, the component listens for the shop unlock and for fullscreen changes, and works
 * out the visibility from the unlock state and the current level. A tap records itself once,
 * removes the arrow and opens the shop. The template at the end builds the widgets and connects
 * them to the component, which sits on the root while the visible button is a child.
 */
#include "features/arcadia/ArcadiaShopButton.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaShopModalDefinition.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaShopButton::Services& InstalledServices() {
  return ContextSlot<ArcadiaShopButton::Services>::Current();
}

// HasService is asked first, so GetDB is reached just when the service is registered; otherwise
// callers get null and must handle it.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

ArcadiaShopButton::Services Completed(ArcadiaShopButton::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaShopButton::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.tapped)
    services.tapped = [] {
      const IPersistencyService* db = Preferences();
      // Without a preference store the button counts as not tapped, so the arrow is shown.
      return db && db->GetBool(ArcadiaShopButton::DB_FLAG_KEY, false);
    };
  if (!services.storeTapped)
    services.storeTapped = [] {
      // Flushed at once, so the tap is not left waiting for a later write. Without a store nothing
      // is kept, and the arrow comes back at the next Show.
      if (IPersistencyService* db = Preferences()) db->SetBool(ArcadiaShopButton::DB_FLAG_KEY, true, PreferenceFlush::Now);
    };
  if (!services.openShop)
    services.openShop = [] {
      PopupManager::Show(ArcadiaShopModalDefinition::GetDefinitionForArcadiaShop(ShopV2_Tab_Behavior::Treasure, false),
                         PopupAdditionMode::STACK);
    };
  return services;
}

}  // namespace

const ArcadiaShopButton::Services& ArcadiaShopButton::GetServices() {
  Services& services = InstalledServices();
  // Once completed, the set is stored back in the context's slot, so later calls pass this test
  // and return it directly.
  if (!services.eventBus || !services.tapped || !services.storeTapped || !services.openShop)
    services = Completed(std::move(services));
  return services;
}

// Pairs with OnDisable, which removes the same bindings. The visibility is worked out here as
// well, since the shop may have been unlocked while the component was disabled and not listening.
void ArcadiaShopButton::OnEnable() {
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus)
    m_subscribedBus->Subscribe(SystemEventType::OnArcadiaShopUnlocked,
                               Bus::SystemEventListener::Bind<&ArcadiaShopButton::OnShopUnlocked>(this));
  m_listening = true;
  using Handler = FullscreenController::Handler;
  FullscreenController::ListenForFullscreen(Handler::Bind<&ArcadiaShopButton::OnFullscreenEnabled>(this),
                                            Handler::Bind<&ArcadiaShopButton::OnFullscreenDisabled>(this));
  // During fullscreen the button is left as it is, so that enabling it does not put it on top of
  // the fullscreen view.
  if (!FullscreenController::IsFullscreenEnabled()) UpdateVisibility();
}

void ArcadiaShopButton::OnDisable() {
  // A queue that is gone (the game root ended before its HUD) has nothing to undo.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaShopUnlocked,
                                 Bus::SystemEventListener::Bind<&ArcadiaShopButton::OnShopUnlocked>(this));
  m_subscribedBus = nullptr;
  // Keeps the fullscreen handlers from being removed twice, or without having been added by
  // OnEnable.
  if (!m_listening) return;
  m_listening = false;
  using Handler = FullscreenController::Handler;
  FullscreenController::StopListeningForFullscreen(Handler::Bind<&ArcadiaShopButton::OnFullscreenEnabled>(this),
                                                   Handler::Bind<&ArcadiaShopButton::OnFullscreenDisabled>(this));
}

void ArcadiaShopButton::OnShopUnlocked(Bus::SystemEvent) {
  // An unlock that arrives during fullscreen changes nothing on screen at that moment.
  if (!FullscreenController::IsFullscreenEnabled()) UpdateVisibility();
}

void ArcadiaShopButton::UpdateVisibility() {
  // A button of the realm's HUD: outside the realm it stays hidden.
  const ArcadiaShopUnlockSystem* unlock = QuorHandler::GetSystem<ArcadiaShopUnlockSystem>();
  // A missing unlock system counts as a locked shop, so the button is hidden.
  if (unlock && unlock->IsShopUnlocked() && ArcadiaUtils::IsInArcadiaLevel())
    Show();
  else
    HideButton();
}

void ArcadiaShopButton::Show() {
  if (platform::GameObject* root = _root.Get()) root->SetActive(true);
  // Read anew at each Show, so the arrow follows the stored flag and not an earlier state of the
  // widget.
  if (platform::GameObject* arrow = _arrow.Get()) arrow->SetActive(!GetServices().tapped());
}

void ArcadiaShopButton::HideButton() {
  // This hides the child that _root points to, not the component's own object. Deactivating that
  // object would disable the component and end its subscriptions, and a later unlock could not
  // bring the button back.
  if (platform::GameObject* root = _root.Get()) root->SetActive(false);
  if (platform::GameObject* arrow = _arrow.Get()) arrow->SetActive(false);
}

void ArcadiaShopButton::BT_Tap() {
  // The flag is written on the first tap alone, while the shop opens on each one.
  if (!GetServices().tapped()) {
    GetServices().storeTapped();
    if (platform::GameObject* arrow = _arrow.Get()) arrow->SetActive(false);
  }
  GetServices().openShop();
  QVAnalyticsHelper::SendUIEvent_Revised("arcadia_shop_button");
}

void RegisterArcadiaShopButtonTemplate(platform::Engine& engine) {
  // A second registration on the same engine leaves the existing template in place.
  if (engine.HasTemplate(ArcadiaShopButton::k_template)) return;
  engine.RegisterTemplate(ArcadiaShopButton::k_template, [&engine](platform::GameObject& root) {
    // A toolkit button of its own panel in the right column of the safe area.
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, 20);
    platform::GameObject* shown = &sprite->gameObject();
    shown->SetName("ShopButton");
    sprite->SetSpriteName("HUD_ArcadiaShop");
    // Both offsets of a pair are measured from the same relative position, 1.0, so the size stays
    // fixed whatever the safe area measures: -20 - (-130) = 110 in one direction and -630 - (-720)
    // = 90 in the other.
    sprite->SetCornerAnchors(&safeArea, 1.0f, -130.0f, -20.0f, 1.0f, -720.0f, -630.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*shown);
    auto* click = shown->AddComponent<platform::UIButton>();
    // The arrow is a child of the button, so it cannot be seen while the button is hidden, even if
    // it is active itself.
    platform::GameObject* arrow = engine.CreateGameObject("Arrow", &shown->transform());
    arrow->SetActive(false);
    // Starts hidden, so the button does not appear before UpdateVisibility has found the shop
    // unlocked and the realm's level open.
    shown->SetActive(false);
    auto* button = root.AddComponent<ArcadiaShopButton>();
    // Show and HideButton work through these two handles and skip one that is empty.
    button->_root = shown;
    button->_arrow = arrow;
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&ArcadiaShopButton::BT_Tap>(button));
  });
}

}  // namespace ashvale
