/*
 * Keeps a count badge in step with the call-to-action system. The owner calls SubscribeEvents to
 * follow later changes and Init to set the first state, since subscribing alone does not refresh
 * the badge. Init reads the count and passes the outcome through SetVisibility, which also tells
 * the owner.
 */
#include "features/arcadia/Component_ArcadiaCallToActionTooltip.h"

#include <string>
#include <utility>

#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
void Component_ArcadiaCallToActionTooltip::SubscribeEvents(VisibilityChanged onVisibilityChanged) {
  // Makes a repeated call replace the earlier subscription instead of adding a second one. It also
  // clears the callback, so the new one has to be stored after it.
  UnsubsribeEvents();
  m_subscribedBus = ArcadiaCallToActionSystem::GetServices().eventBus();
  if (m_subscribedBus)
    m_subscribedBus->Subscribe(SystemEventType::OnArcadiaCallToActionNotificationCountChanged,
                               Bus::SystemEventListener::Bind<&Component_ArcadiaCallToActionTooltip::OnCountChanged>(this));
  m_onVisibilityChanged = std::move(onVisibilityChanged);
}

void Component_ArcadiaCallToActionTooltip::UnsubsribeEvents() {
  // The subscription lasts until this call or the component's destruction, not until disabling:
  // the badge switches off its own object and must still hear the count rise from zero.
  if (m_subscribedBus && ArcadiaCallToActionSystem::GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaCallToActionNotificationCountChanged,
                                 Bus::SystemEventListener::Bind<&Component_ArcadiaCallToActionTooltip::OnCountChanged>(this));
  m_subscribedBus = nullptr;
  m_onVisibilityChanged = nullptr;
}

void Component_ArcadiaCallToActionTooltip::Init() {
  const ArcadiaCallToActionSystem* system = QuorHandler::GetSystem<ArcadiaCallToActionSystem>();
  if (!system || system->NotificationCount() <= 0) {
    SetVisibility(false);
    return;
  }
  SetVisibility(true);
  if (platform::TextLabel* text = _notificationCountText.Get()) text->SetText(std::to_string(system->NotificationCount()));
  // The log names the parent, which tells apart badges held by different owners; a badge without a
  // parent gives its own name.
  const platform::Transform* owner = gameObject().transform().parent();
  platform::EngineLog::Log("Arcadia: the badge of " + (owner ? owner->gameObject().Name() : Name()) + " shows " +
                           std::to_string(system->NotificationCount()) + " waiting rewards");
}

void Component_ArcadiaCallToActionTooltip::SetVisibility(bool visible) {
  gameObject().SetActive(visible);
  // Called after the switch, so IsVisible already gives the new state. It is called on each pass,
  // even without a change: a count going from 2 to 3 reports true again.
  if (m_onVisibilityChanged) m_onVisibilityChanged(visible);
}

bool Component_ArcadiaCallToActionTooltip::IsVisible() const { return gameObject().activeSelf(); }

}  // namespace ashvale
