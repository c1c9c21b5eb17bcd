/*
 * Drives a timed reward call on the HUD. A changed notification count, the end of a full-screen
 * dialog and the component's own enabling all lead to Init, which decides afresh whether to show
 * the button and for how long. Init starts the countdown, Update runs it down, and Hide ends the
 * showing. The remaining seconds outlive a Hide, which lets an interrupted showing resume; running
 * out or opening the entry dialog brings them to zero. The template at the end builds the button
 * and ties its click to the component.
 */
#include "features/arcadia/Component_ArcadiaCTAHUDTooltip.h"

#include <memory>
#include <string>

#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaBeaconDataProvider.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/ArcadiaEntryModalDefinition.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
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

using Handler = FullscreenController::Handler;

const ArcadiaCallToActionSystem* System() { return QuorHandler::GetSystem<ArcadiaCallToActionSystem>(); }

}  // namespace

bool Component_ArcadiaCTAHUDTooltip::HasNewNotification() const {
  const ArcadiaCallToActionSystem* system = System();
  // The comparison is strict: a notification with the same time as the last showing counts as
  // already announced. Without a system or its state the answer is no.
  return system && system->HasState() && system->LastHUDTooltipShownTimeUtc() < system->LastNotificationTimeUtc();
}

bool Component_ArcadiaCTAHUDTooltip::IsShowing() const {
  const platform::GameObject* root = _root.Get();
  return root && root->activeSelf();
}

void Component_ArcadiaCTAHUDTooltip::OnEnable() {
  // The bus is remembered because the services may hand out another one by the time the component
  // is disabled.
  m_subscribedBus = ArcadiaCallToActionSystem::GetServices().eventBus();
  if (m_subscribedBus) {
    m_subscribedBus->Subscribe(SystemEventType::OnArcadiaCallToActionNotificationCountChanged,
                               Bus::SystemEventListener::Bind<&Component_ArcadiaCTAHUDTooltip::OnCountChanged>(this));
    m_subscribedBus->Subscribe(SystemEventType::OnArcadiaEntryPopupOpened,
                               Bus::SystemEventListener::Bind<&Component_ArcadiaCTAHUDTooltip::OnEntryPopupOpened>(this));
  }
  m_listening = true;
  FullscreenController::ListenForFullscreen(Handler::Bind<&Component_ArcadiaCTAHUDTooltip::OnFullScreenEnabled>(this),
                                            Handler::Bind<&Component_ArcadiaCTAHUDTooltip::OnFullScreenDisabled>(this));
  // Runs last, so that a count that arrived while the component was disabled is picked up now and
  // later ones come through the listeners.
  Init();
}

void Component_ArcadiaCTAHUDTooltip::OnDisable() {
  // The seconds left are kept, so enabling the component again can continue the showing.
  StopTimer();
  // The stored pointer is compared, not followed, until the services confirm it is still the
  // current bus. If they now give another one, there is nothing to unsubscribe from there.
  if (m_subscribedBus && ArcadiaCallToActionSystem::GetServices().eventBus() == m_subscribedBus) {
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaCallToActionNotificationCountChanged,
                                 Bus::SystemEventListener::Bind<&Component_ArcadiaCTAHUDTooltip::OnCountChanged>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaEntryPopupOpened,
                                 Bus::SystemEventListener::Bind<&Component_ArcadiaCTAHUDTooltip::OnEntryPopupOpened>(this));
  }
  m_subscribedBus = nullptr;
  if (!m_listening) return;
  m_listening = false;
  FullscreenController::StopListeningForFullscreen(
      Handler::Bind<&Component_ArcadiaCTAHUDTooltip::OnFullScreenEnabled>(this),
      Handler::Bind<&Component_ArcadiaCTAHUDTooltip::OnFullScreenDisabled>(this));
}

// Can be called at any time and repeatedly. A reward newer than the last showing gets the full
// time, even in the middle of a countdown; otherwise the remainder goes on, and with no remainder
// the button is hidden.
void Component_ArcadiaCTAHUDTooltip::Init() {
  ArcadiaCallToActionSystem* system = QuorHandler::GetSystem<ArcadiaCallToActionSystem>();
  if (!ArcadiaUtils::IsArcadiaEnabledAndUnlocked() || _isFullScreen || !system || !system->HasState() ||
      system->NotificationCount() <= 0) {
    Hide();
    return;
  }
  StopTimer();
  // Must be asked before OnHudTooltipShown, which settles the notification this test looks for.
  if (HasNewNotification()) {
    StartTimer(SHOWING_TIME);
    // Announced once: a later start shows it no more.
    system->OnHudTooltipShown();
  } else if (_showingTimeLeft > 0.0f) {
    // A showing a full-screen dialog interrupted goes on where it stopped.
    StartTimer(_showingTimeLeft);
  } else {
    Hide();
    return;
  }
  if (platform::GameObject* root = _root.Get()) root->SetActive(true);
  if (platform::TextLabel* text = _notificationCountText.Get()) text->SetText(std::to_string(system->NotificationCount()));
  platform::EngineLog::Log("Arcadia: the HUD calls to the realm (" + std::to_string(system->NotificationCount()) +
                           " rewards, " + std::to_string(static_cast<int>(_showingTimeLeft)) + " s)");
}

// Drops the fraction of a second already counted. If the count changes after 6.4 s, the 4 s left
// start again as four whole seconds, so that showing lasts 10.4 s.
void Component_ArcadiaCTAHUDTooltip::StartTimer(float seconds) {
  _showingTimeLeft = seconds;
  m_secondElapsed = 0.0f;
  m_timerRunning = true;
}

void Component_ArcadiaCTAHUDTooltip::Update() {
  if (!m_timerRunning) return;
  if (_showingTimeLeft <= 0.0f) {
    _showingTimeLeft = 0.0f;
    Hide();
    return;
  }
  // Unscaled time keeps the countdown independent of the game's time scale.
  m_secondElapsed += engine().clock().unscaledDeltaTime();
  // Time is taken off in whole seconds and the rest is carried over: a frame of 2.5 s turns 10
  // into 8 and leaves 0.5 for the next frame. The second condition ends the loop at zero, however
  // long the frame was.
  while (m_secondElapsed >= 1.0f && _showingTimeLeft > 0.0f) {
    m_secondElapsed -= 1.0f;
    _showingTimeLeft -= 1.0f;
  }
  if (_showingTimeLeft <= 0.0f) {
    _showingTimeLeft = 0.0f;
    Hide();
  }
}

// Switches off the button's object, not the one this component sits on, so the listeners stay in
// place and a later event can show it again.
void Component_ArcadiaCTAHUDTooltip::Hide() {
  StopTimer();
  if (platform::GameObject* root = _root.Get()) root->SetActive(false);
}

void Component_ArcadiaCTAHUDTooltip::OnFullScreenEnabled() {
  _isFullScreen = true;
  // The time left stays for the showing's return.
  Hide();
}

void Component_ArcadiaCTAHUDTooltip::OnFullScreenDisabled() {
  _isFullScreen = false;
  Init();
}

void Component_ArcadiaCTAHUDTooltip::OnEntryPopupOpened(Bus::SystemEvent) {
  Hide();
  // Unlike a full-screen interruption, this gives up the remainder: the call has been answered,
  // and the button returns only for a newer notification.
  _showingTimeLeft = 0.0f;
}

void Component_ArcadiaCTAHUDTooltip::OnButtonClick() {
  // An unknown threshold is passed to the dialog as -1.
  const std::int32_t threshold = ArcadiaBeaconDataProvider::TryGetFeatureUnlockThreshold().value_or(-1);
  const bool unlocked = ArcadiaUtils::IsArcadiaEnabledAndUnlocked();
  const std::int32_t power = ArcadiaUtils::GetServices().campDragonPower();
  PopupManager::Show(std::make_shared<ArcadiaEntryModalDefinition>(unlocked, power, threshold, nullptr),
                     PopupAdditionMode::STACK);
  QVAnalyticsHelper::SendUIEvent_Revised("arcadia_cta_hud");
}

void RegisterArcadiaCTAHUDTooltipTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(Component_ArcadiaCTAHUDTooltip::k_template)) return;
  engine.RegisterTemplate(Component_ArcadiaCTAHUDTooltip::k_template, [](platform::GameObject& root) {
    // A toolkit button of its own panel in the right column of the safe area, with the count.
    root.AddComponent<platform::UIPanel>();
    // The frame has to exist before the sprite, whose anchors refer to it.
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, 20);
    platform::GameObject* shown = &sprite->gameObject();
    shown->SetName("ArcadiaCTAHUDTooltip");
    sprite->SetSpriteName("HUD_ArcadiaCallToAction");
    // The offset pairs make the button 100 units wide (-240 to -140) and 90 high (-830 to -740).
    sprite->SetCornerAnchors(&safeArea, 1.0f, -240.0f, -140.0f, 1.0f, -830.0f, -740.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*shown);
    auto* click = shown->AddComponent<platform::UIButton>();
    platform::GameObject* count = root.engine().CreateGameObject("NotificationCount", &shown->transform());
    auto* tooltip = root.AddComponent<Component_ArcadiaCTAHUDTooltip>();
    tooltip->_root = shown;
    tooltip->_notificationCountText = count->AddComponent<platform::TextLabel>();
    // Starts hidden; Init switches it on when there is something to announce.
    shown->SetActive(false);
    click->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_ArcadiaCTAHUDTooltip::OnButtonClick>(tooltip));
  });
}

}  // namespace ashvale
