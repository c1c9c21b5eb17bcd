#include "ui/Component_NGUI_LevelLootWorldButton.h"

#include "platform/engine/GameObject.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void Component_NGUI_LevelLootWorldButton::Awake() {
  s_instance = this;
  if (s_count < 1) gameObject().SetActive(false);
}

void Component_NGUI_LevelLootWorldButton::OnEnable() {
  ShowIfHidden();
  if (m_listenerId == 0) m_listenerId = AddCountChangedListener([](int) { ShowIfHidden(); });
}

void Component_NGUI_LevelLootWorldButton::OnDisable() {
  if (m_listenerId != 0) RemoveCountChangedListener(m_listenerId);
  m_listenerId = 0;
}

void Component_NGUI_LevelLootWorldButton::OnDestroy() {
  if (s_instance.Get() == this) s_instance = nullptr;
}

void Component_NGUI_LevelLootWorldButton::ShowIfHidden() {
  Component_NGUI_LevelLootWorldButton* button = Instance();
  if (!button) return;
  if (platform::TextLabel* label = button->m_labelCount.Get()) label->SetText(CountText(s_count));
  button->gameObject().SetActive(true);
}

void Component_NGUI_LevelLootWorldButton::Event_Pressed() {
  if (sendUIEvent) sendUIEvent("HUD", "LootWorldButton");
  PopupManager::Show(k_levelLootDialog, PopupAdditionMode::STACK);
}

}  // namespace ashvale
