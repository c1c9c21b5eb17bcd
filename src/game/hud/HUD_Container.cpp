/*
 * Loads one HUD template under this object and keeps the instance for reuse. Start picks the
 * moment from the load method: at once, on the level-loaded event, or not at all until Show is
 * called. All of these routes end in LoadContainerItem, which checks the template name, aspect
 * ratio and UI state before it creates or re-activates the instance. The subscription made in
 * Start is paired with the removal in OnDestroy through m_listening.
 */
#include "game/hud/HUD_Container.h"

#include <algorithm>

#include "game/GameRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIWidget.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/shell/UILayoutManager.h"

namespace ashvale {

using Listener = HUD_Container::Events::SystemEventListener;

bool HUD_Container::IsAspectRatioSupported(AspectRatio aspect) const {
  return _supportedAspectRatios.empty() || std::find(_supportedAspectRatios.begin(), _supportedAspectRatios.end(),
                                                     aspect) != _supportedAspectRatios.end();
}

bool HUD_Container::IsStateSupported(UIPanelManager::State state) const {
  return _supportedStates.empty() ||
         std::find(_supportedStates.begin(), _supportedStates.end(), state) != _supportedStates.end();
}

void HUD_Container::Start() {
  if (_loadMethod == LoadMethod::OnSceneLoad) {
    LoadContainerItem();
    return;
  }
  if (_loadMethod != LoadMethod::OnLevelLoad) return;
  // Already in a level: no need to wait for the next one.
  if (GameRoot::GameState() == GameStateID::InLevel) {
    // This path does not subscribe, so later level loads do not reach the container.
    LoadContainerItem();
    return;
  }
  if (HUD_ContainerItem::Events* events = HUD_ContainerItem::EventQueue ? HUD_ContainerItem::EventQueue() : nullptr) {
    events->Subscribe(SystemEventType::LevelLoaded, Listener::Bind<&HUD_Container::HandleLevelLoaded>(this));
    // Set only after a real subscription; without an event queue it stays false and OnDestroy has
    // nothing to undo.
    m_listening = true;
  }
}

void HUD_Container::OnDestroy() {
  if (!m_listening) return;
  m_listening = false;
  if (HUD_ContainerItem::Events* events = HUD_ContainerItem::EventQueue ? HUD_ContainerItem::EventQueue() : nullptr)
    events->Unsubscribe(SystemEventType::LevelLoaded, Listener::Bind<&HUD_Container::HandleLevelLoaded>(this));
}

void HUD_Container::HandleLevelLoaded(Events::SystemEvent /*event*/) {
  // Runs on every level load while subscribed, so an instance put away by Hide becomes active
  // again if the checks pass.
  LoadContainerItem();
}

void HUD_Container::LoadContainerItem() {
  if (_hudTemplate.empty()) return;
  if (!IsAspectRatioSupported(UIPanelManager::DeviceAspectRatio())) {
    gameObject().SetActive(false);
    return;
  }
  if (!IsStateSupported(UIPanelManager::ActiveState())) return;
  if (!_hudItem.Get()) {
    platform::GameObject* item = engine().InstantiateTemplate(_hudTemplate, &transform());
    if (!item) {
      platform::EngineLog::LogError("HUD_Container " + gameObject().Name() + ": no template " + _hudTemplate);
      return;
    }
    item->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    _hudItem = item;
    // Done only for a new instance; a reused one skips this block and keeps its anchors.
    if (_applyNguiAnchor) AnchorToLayout(*item);
  }
  _hudItem.Get()->SetActive(true);
}

void HUD_Container::AnchorToLayout(platform::GameObject& item) {
  platform::UIWidget* widget = item.GetComponentInChildren<platform::UIWidget>(platform::IncludeInactive::Yes);
  UILayoutRoot* layout = gameObject().GetComponentInParent<UILayoutRoot>(platform::IncludeInactive::Yes);
  if (!widget || !layout) {
    platform::EngineLog::LogError("HUD_Container " + gameObject().Name() +
                                  ": the anchor needs a widget in the template and a layout root above the container");
    return;
  }
  platform::GameObject* root = &layout->gameObject();
  // The third argument is a fraction of the root's size and the last an offset. Fractions 0 and 1
  // with no offset put the widget's edges on the root's: over a root 1000 wide it spans 0 to 1000.
  widget->SetAnchor(platform::UIWidget::Edge::Left, root, 0.0f, 0.0f);
  widget->SetAnchor(platform::UIWidget::Edge::Right, root, 1.0f, 0.0f);
  widget->SetAnchor(platform::UIWidget::Edge::Bottom, root, 0.0f, 0.0f);
  widget->SetAnchor(platform::UIWidget::Edge::Top, root, 1.0f, 0.0f);
}

void HUD_Container::Hide() {
  if (platform::GameObject* item = _hudItem.Get()) item->SetActive(false);
}

void HUD_Container::UnloadContainerItem() {
  if (platform::GameObject* item = _hudItem.Get()) engine().Destroy(item);
  // Emptied at once, so that a following Show creates a new instance instead of activating the one
  // being destroyed.
  _hudItem.Reset();
}

}  // namespace ashvale
