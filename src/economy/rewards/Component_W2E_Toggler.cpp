/*
 * Keeps a widget's look in step with whether a video offer is available, and can report when the
 * offer becomes visible. Init stores its inputs, subscribes to two events and renders; afterwards
 * both event handlers lead back to Render, which asks the manager again. The last answer stays in
 * _available, so that Render can tell a new offer from one already shown.
 */
#include "economy/rewards/Component_W2E_Toggler.h"

#include <utility>

#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

}  // namespace

Component_W2E_Toggler::~Component_W2E_Toggler() {
  Unsubscribe();
}

void Component_W2E_Toggler::Init(std::function<std::int32_t()> getGemCostFunc, bool sendVisibleStat) {
  _getGemCostFunc = std::move(getGemCostFunc);
  _sendVisibleStat = sendVisibleStat;
  // Clearing the last answer makes a repeated Init count an available offer as new, so Render can
  // report it again.
  _available = false;
  Subscribe();
  Render();
}

void Component_W2E_Toggler::Subscribe() {
  // Dropping the earlier subscription first keeps a second Init from registering the same
  // listeners twice.
  Unsubscribe();
  const W2EManager* manager = _w2eManager();
  SystemEventManager<SystemEventType>* bus = manager ? manager->Services().EventBus() : nullptr;
  if (!bus) return;
  bus->Subscribe(SystemEventType::OnW2EStateChanged, Listener::Bind<&Component_W2E_Toggler::OnStateChanged>(this));
  bus->Subscribe(SystemEventType::OnW2EFeatureStateChanged,
                 Listener::Bind<&Component_W2E_Toggler::OnFeatureStateChanged>(this));
  m_subscribedBus = bus;
}

void Component_W2E_Toggler::Unsubscribe() {
  if (!m_subscribedBus) return;
  // The bus belongs to the game root, which may be gone before this widget (the scene's teardown):
  // only a bus that is still the current one is told.
  const W2EManager* manager = _w2eManager();
  // The stored pointer is only compared here and not followed, since the bus behind it may no
  // longer exist.
  if (manager == nullptr || m_subscribedBus != manager->Services().EventBus()) {
    m_subscribedBus = nullptr;
    return;
  }
  m_subscribedBus->Unsubscribe(SystemEventType::OnW2EStateChanged,
                               Listener::Bind<&Component_W2E_Toggler::OnStateChanged>(this));
  m_subscribedBus->Unsubscribe(SystemEventType::OnW2EFeatureStateChanged,
                               Listener::Bind<&Component_W2E_Toggler::OnFeatureStateChanged>(this));
  m_subscribedBus = nullptr;
}

void Component_W2E_Toggler::OnStateChanged(SystemEventManager<SystemEventType>::SystemEvent) {
  Render();
}

void Component_W2E_Toggler::OnFeatureStateChanged(SystemEventManager<SystemEventType>::SystemEvent event) {
  const W2EFeature* feature = event.Data.As<W2EFeature>();
  // The event names the place that changed; changes for other places are ignored.
  if (feature && *feature == Feature) Render();
}

void Component_W2E_Toggler::Render() {
  const std::int32_t price = _getGemCostFunc ? _getGemCostFunc() : 0;
  const bool was = _available;
  W2EManager* manager = _w2eManager();
  _available = manager && manager->IsW2EAvailable(Feature, price);
  // Only the step from unavailable to available is reported: answers of no, yes, yes, no, yes give
  // two reports.
  if (!was && _available && _sendVisibleStat && manager) manager->OnFeatureVisible(Feature);
  if (auto* stateSwitch = StateSwitch.Get()) stateSwitch->SetState(_available ? kAvailable : kUnavailable);
}

}  // namespace ashvale
