/*
 * Builds the banner's object tree as a template and carries a shown banner from opening to close.
 * InitFromDefinition fills the texts, keeps the close callback and starts a routine that waits out
 * the header animation. OnHeaderAnimOver then hides a banner without a description, while one with
 * bullet points stays until something else closes it. Closing ends in OnDisable, which runs the
 * stored callback.
 */
#include "game/dialogs/Component_VictoryPopup_UGUI.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "core/GlobalsSceneUtils.h"
#include "game/dialogs/DialogCallbacks.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/dialogs/VictoryPopupDialogDefinition.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_VictoryPopup_UGUI::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(VictoryPopupDialogDefinition::kPrefabName)) return;
  engine.RegisterTemplate(VictoryPopupDialogDefinition::kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 480.0f});
    auto* banner = root.AddComponent<Component_VictoryPopup_UGUI>();
    const auto label = [&root](const char* name, platform::GameObject& parent) {
      platform::GameObject* child = root.engine().CreateGameObject(name, &parent.transform());
      child->AddComponent<platform::RectTransform>();
      return child->AddComponent<platform::TextLabel>();
    };
    banner->title = label("Title", root);
    platform::GameObject* panel = root.engine().CreateGameObject("BulletPanel", &root.transform());
    panel->AddComponent<platform::RectTransform>();
    banner->bulletPanel = panel;
    banner->bulletDescription = label("BulletDescription", *panel);
  });
}

void Component_VictoryPopup_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  const auto victory = std::dynamic_pointer_cast<VictoryPopupDialogDefinition>(definition);
  // The cast gives null for another kind of definition and for a null one.
  if (!victory) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  _showBulletPoints = !victory->DescriptionText().empty();
  UIUtils::SafeSetActive(bulletPanel, false);
  if (platform::Animator* clips = animator.Get()) clips->SetTrigger(_showBulletPoints ? "Play_Bulletted" : "Play");
  UIUtils::SafeSetText(title, victory->TitleText());
  UIUtils::SafeSetText(bulletDescription, victory->DescriptionText());
  _onPopupHidden = victory->OnPopupHidden();
  AudioManager::Play(SoundClipId::SFX_MediumCelebration_7);
  GlobalsSceneUtils::PlayFireworks(2);
  // The header animation's end event.
  StopRoutine(m_headerAnim);
  m_headerAnim = StartRoutine(HeaderAnimRoutine());
}

platform::Routine Component_VictoryPopup_UGUI::HeaderAnimRoutine() {
  co_await platform::WaitForSeconds{k_headerAnimSeconds};
  // The banner may have been closed during the wait.
  if (IsShowing()) OnHeaderAnimOver();
}

void Component_VictoryPopup_UGUI::OnHeaderAnimOver() {
  if (!_showBulletPoints) Hide();
}

void Component_VictoryPopup_UGUI::OnDisable() {
  // However the banner closed (its own end, the back button, a tap outside).
  RunOnce(_onPopupHidden);
}

}  // namespace ashvale
