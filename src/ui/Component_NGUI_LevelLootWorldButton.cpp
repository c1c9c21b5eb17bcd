/*
 * Builds and runs the world-map HUD button for level loot. The component registers itself as the
 * one instance, and the static ShowIfHidden works through that instance to refresh the count and
 * show the button. While enabled it listens for count changes, and a tap reports the click and
 * opens the loot dialog.
 */
#include "ui/Component_NGUI_LevelLootWorldButton.h"

#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

Component_NGUI_LevelLootWorldButton* Component_NGUI_LevelLootWorldButton::Build(platform::GameObject& hudRoot) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(hudRoot, 10);
  platform::GameObject& object = sprite->gameObject();
  object.SetName("LevelLootWorldButton");
  sprite->SetSpriteName("HUD_LevelLoot");
  // Both sides share the relative position 1.0, so the offsets alone give the size: -20 minus -140
  // is 120 wide, and -180 minus -300 is 120 high.
  sprite->SetAnchor(platform::UIWidget::Edge::Left, nullptr, 1.0f, -140.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, nullptr, 1.0f, -20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 1.0f, -300.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 1.0f, -180.0f);
  platform::UIToolkit::AddWidgetCollider(object);
  auto* label = platform::UIToolkit::AddWidget<platform::UILabel>(object, 11);
  label->gameObject().SetName("Label_Count");
  auto* button = object.AddComponent<Component_NGUI_LevelLootWorldButton>();
  button->m_labelCount = label;
  // The click is bound to the component, so the component has to be added before the UIButton is
  // wired.
  object.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_LevelLootWorldButton::Event_Pressed>(button));
  return button;
}

void Component_NGUI_LevelLootWorldButton::Awake() {
  // Registered before the count test, so Instance finds the button even when it is hidden at once.
  s_instance = this;
  if (Count().count < 1) gameObject().SetActive(false);
}

void Component_NGUI_LevelLootWorldButton::OnEnable() {
  ShowIfHidden();
  // An id of 0 means not listening, which keeps a second enable from adding another listener. The
  // lambda captures nothing and finds the button through Instance.
  if (m_listenerId == 0) m_listenerId = AddCountChangedListener([](int) { ShowIfHidden(); });
}

void Component_NGUI_LevelLootWorldButton::OnDisable() {
  if (m_listenerId != 0) RemoveCountChangedListener(m_listenerId);
  // Back to 0, so that the next OnEnable subscribes again.
  m_listenerId = 0;
}

void Component_NGUI_LevelLootWorldButton::OnDestroy() {
  // A button that registered later keeps its place when an older one is destroyed.
  if (s_instance.Get() == this) s_instance = nullptr;
}

// Despite its name, it also runs on a visible button, where it renews the text and plays the punch
// again. Without an instance it does nothing.
void Component_NGUI_LevelLootWorldButton::ShowIfHidden() {
  Component_NGUI_LevelLootWorldButton* button = Instance();
  if (!button) return;
  if (platform::UILabel* label = button->m_labelCount.Get()) label->SetText(CountText(Count().count));
  button->gameObject().SetActive(true);
  // The punch effect is optional and runs after the object is active.
  if (punch) punch(button->gameObject());
}

void Component_NGUI_LevelLootWorldButton::Event_Pressed() {
  // The click is reported before the dialog is asked for.
  UiAnalytics::SendUIEvent("HUD", "LootWorldButton");
  PopupManager::Show(k_levelLootDialog, PopupAdditionMode::STACK);
}

}  // namespace ashvale
