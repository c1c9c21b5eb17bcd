/*
 * Switches the realm's HUD pieces by level and by shop state. The base class handles the shop root
 * for both toolkits: it reads the state when enabled and then waits for the unlock event. The
 * engine UI manager adds the contents root, which it checks when enabled and on each entry into
 * the realm. Both use the one bus pointer that the base stores and clears, which fixes the order
 * of the calls between them. The template at the end builds the panel and connects its buttons.
 */
#include "features/arcadia/Component_Arcadia_HUD_Manager.h"

#include <utility>

#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaArcaneProgressBar.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaTutorialManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/UiProgressBarController.h"
#include "game/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

// The queue of the game context in use, else the process one.
std::function<ArcadiaHUDManagerBase::Bus*()>& InstalledBus() {
  return ContextSlot<ArcadiaHUDManagerBase::Services>::Current().eventBus;
}

using Listener = ArcadiaHUDManagerBase::Bus::SystemEventListener;

}  // namespace

ArcadiaHUDManagerBase::Bus* ArcadiaHUDManagerBase::EventBus() {
  // An installed function decides alone: if it returns null, the managers go without events and
  // the game's queue is not tried.
  if (InstalledBus()) return InstalledBus()();
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

void ArcadiaHUDManagerBase::OnEnable() {
  m_subscribedBus = EventBus();
  if (m_subscribedBus)
    m_subscribedBus->Subscribe(SystemEventType::OnArcadiaShopUnlocked,
                               Listener::Bind<&ArcadiaHUDManagerBase::OnArcadiaShopUnlocked>(this));
  // Needed because an unlock that happened while the manager was disabled sends no further event.
  UpdateShopRoot();
}

void ArcadiaHUDManagerBase::OnDisable() {
  // Unsubscribes only while the stored bus is still the current one; a pointer to a replaced bus
  // is dropped without being followed.
  if (m_subscribedBus && EventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaShopUnlocked,
                                 Listener::Bind<&ArcadiaHUDManagerBase::OnArcadiaShopUnlocked>(this));
  m_subscribedBus = nullptr;
}

void ArcadiaHUDManagerBase::UpdateShopRoot() {
  const ArcadiaShopUnlockSystem* unlock = QuorHandler::GetSystem<ArcadiaShopUnlockSystem>();
  // A missing unlock system counts as a locked shop, so the root stays off.
  UIUtils::SafeSetActive(ShopRoot(), unlock != nullptr && unlock->IsShopUnlocked());
}

void ArcadiaHUDManagerBase::OnArcadiaShopUnlocked(Bus::SystemEvent) {
  // Takes the event itself as proof and does not ask the unlock system, so the result does not
  // depend on whether that system has already updated its state.
  UIUtils::SafeSetActive(ShopRoot(), true);
}

void Component_Arcadia_HUD_Manager_UGUI::OnEnable() {
  // Has to come first: the base sets m_subscribedBus, which the subscription below uses.
  ArcadiaHUDManagerBase::OnEnable();
  if (m_subscribedBus)
    m_subscribedBus->Subscribe(SystemEventType::OnEnterArcadia,
                               Listener::Bind<&Component_Arcadia_HUD_Manager_UGUI::OnEnterArcadia>(this));
  UpdateContents();
}

void Component_Arcadia_HUD_Manager_UGUI::OnDisable() {
  // Has to come before the base's OnDisable, which clears m_subscribedBus and would leave this
  // listener subscribed.
  if (m_subscribedBus && EventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnEnterArcadia,
                                 Listener::Bind<&Component_Arcadia_HUD_Manager_UGUI::OnEnterArcadia>(this));
  ArcadiaHUDManagerBase::OnDisable();
}

void Component_Arcadia_HUD_Manager_UGUI::OnEnterArcadia(Bus::SystemEvent) {
  UpdateContents();
  UpdateShopRoot();
}

void Component_Arcadia_HUD_Manager_UGUI::UpdateContents() {
  // One HUD serves every level: the realm's pieces show in the realm only.
  UIUtils::SafeSetActive(_hudContents.Get(), ArcadiaUtils::IsInArcadiaLevel());
}

void Component_Arcadia_HUD_Manager_UGUI::OnBackToCampButtonClick() {
  // Ignores the tap altogether, so neither the tutorial nor the level is touched under an open
  // dialog.
  if (FullscreenController::IsFullscreenEnabled()) return;
  // The tutorial is told before the load is requested, while the realm is still the current level.
  if (ArcadiaTutorialManager* tutorial = QuorHandler::GetSystem<ArcadiaTutorialManager>()) tutorial->OnCampButtonClicked();
  platform::EngineLog::Log("Arcadia: back to the camp from the realm's HUD");
  if (Game* game = Game::Instance()) game->Request_LoadHome();
}

void RegisterArcadiaHUDTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(Component_Arcadia_HUD_Manager_UGUI::k_template)) return;
  // The engine is captured by reference and used each time the template is built, so it must
  // outlive the registration.
  engine.RegisterTemplate(Component_Arcadia_HUD_Manager_UGUI::k_template, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    platform::GameObject* contents = engine.CreateGameObject("Contents", &root.transform());
    // Off until the manager finds itself in the realm. For this reason the search for the bar's
    // graphics below has to include inactive objects.
    contents->SetActive(false);
    // Anchored to the safe area's left edge and its top (vertical 1) or bottom (0), in the toolkit's
    // units (the screen is 720 high).
    const auto button = [&](const char* name, const char* sprite, float left, float right, float vertical, float bottom,
                            float top) {
      auto* widget = platform::UIToolkit::AddWidget<platform::UISprite>(*contents, 20);
      widget->gameObject().SetName(name);
      widget->SetSpriteName(sprite);
      widget->SetCornerAnchors(&safeArea, 0.0f, left, right, vertical, bottom, top);
      platform::UIToolkit::AddWidgetCollider(widget->gameObject());
      return widget->gameObject().AddComponent<platform::UIButton>();
    };
    // The bar right of the HUD's left column, below the mood points; a tap on it opens the level dialog.
    platform::UIButton* barButton = button("ArcanePowerBar", "HUD_ArcanePowerBar", 160.0f, 390.0f, 1.0f, -220.0f, -175.0f);
    UiProgressBarController& controller = AddArcaneLevelBar(barButton->gameObject(), 0.0f, 0.0f);
    controller._popupButton = barButton;
    // The bar's pictures and texts are drawn over the toolkit button; the button alone takes taps.
    for (platform::Graphic* graphic :
         controller.gameObject().GetComponentsInChildren<platform::Graphic>(platform::IncludeInactive::Yes))
      graphic->SetRaycastTarget(false);
    auto* bar = barButton->gameObject().AddComponent<ArcadiaArcaneProgressBar>();
    bar->_arcadiaProgressBar = &controller;
    bar->iconSprite = &barButton->gameObject();
    // A square of 90 units, 10 away from the left and bottom edges of the safe area.
    platform::UIButton* back = button("BackToCampButton", "HUD_BackToCamp", 10.0f, 100.0f, 0.0f, 10.0f, 100.0f);
    // A child of the contents, so an unlocked shop's root is seen only while the contents are on
    // as well.
    platform::GameObject* season = engine.CreateGameObject("SeasonHUDRoot", &contents->transform());
    season->SetActive(false);
    safeArea.transform().SetAsLastSibling();
    // Sits on the panel's root, not on the contents it switches, so hiding them does not disable
    // the manager and end its subscriptions.
    auto* manager = root.AddComponent<Component_Arcadia_HUD_Manager_UGUI>();
    manager->_hudContents = contents;
    manager->_seasonHUDRoot = season;
    back->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_Arcadia_HUD_Manager_UGUI::OnBackToCampButtonClick>(manager));
  });
}

}  // namespace ashvale
