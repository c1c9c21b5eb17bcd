/*
 * Builds the dialog that tells whether purchases are switched off and leads on to the code dialog.
 * The template function assembles the window and binds its buttons, and the flag is read later,
 * when the dialog is initialised from its definition. The toggle button changes no setting itself:
 * it only puts the code dialog in this one's place.
 */
#include "ui/childmode/Modal_NoPurchaseModeEntry.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/ui/UILabel.h"
#include "ui/childmode/Modal_NoPurchaseModeToggle.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

void Modal_NoPurchaseModeEntry::RegisterTemplate(platform::Engine& engine,
                                                 std::shared_ptr<const NoPurchaseModeServices> services) {
  // The template function owns a share of the services and each dialog built from it takes
  // another, so they outlive the registering call.
  engine.RegisterTemplate(kPrefabName, [services = std::move(services)](platform::GameObject& root) {
    using namespace no_purchase_layout;
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<Modal_NoPurchaseModeEntry>();
    dialog->m_services = services;
    dialog->m_labelCurrentSetting =
        Label(window, "Label_CurrentSetting", 0.0f, toolkit_dialog::kPictureY, toolkit_dialog::kLabelWidth);
    dialog->m_labelToggleButton = Button(window, "ToggleButton", 0.0f, toolkit_dialog::kBodyY, 220,
                                         Listener::Bind<&Modal_NoPurchaseModeEntry::TogglePressed>(dialog));
    Button(window, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY, toolkit_dialog::kCloseBoxSize,
           Listener::Bind<&Modal_NoPurchaseModeEntry::ClosePressed>(dialog))
        ->SetText("X");
  });
}

std::string Modal_NoPurchaseModeEntry::CurrentSettingText(bool noPurchaseModeOn) {
  const std::string state =
      "- " + ScriptLocalization::Get(noPurchaseModeOn ? "Script/Settings_Closed" : "Script/Settings_Active") + " -";
  std::string text = ScriptLocalization::Get("Script/NoPurchaseMode_CurrentSetting");
  // The search resumes behind the inserted text, so a state that itself held the placeholder could
  // not loop forever. In "Now: {0}" the match is at 5; after inserting the ten characters of "-
  // closed -" the search goes on at 15.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + state.size()))
    text.replace(at, 3, state);
  return text;
}

void Modal_NoPurchaseModeEntry::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const bool on = m_services && m_services->noPurchaseModeOn && m_services->noPurchaseModeOn();
  if (platform::UILabel* label = m_labelCurrentSetting.Get()) label->SetText(CurrentSettingText(on));
  // The button names the action, not the state: with the mode on, it offers to activate purchases.
  if (platform::UILabel* label = m_labelToggleButton.Get())
    label->SetText(
        ScriptLocalization::Get(on ? "Script/Settings_ActivatePurchases" : "Script/Settings_ClosePurchases"));
}

void Modal_NoPurchaseModeEntry::TogglePressed() {
  // A press that arrives while the dialog is not showing is dropped, so it cannot open the code
  // dialog.
  if (!IsShowing()) return;
  std::shared_ptr<ModalDialogDefinition> toggle =
      ModalDialogDefinition::Create(Modal_NoPurchaseModeToggle::kPrefabName);
  toggle->SetExternalTapClose(false);
  PopupManager::Show(std::move(toggle), PopupAdditionMode::REPLACE);
}

void Modal_NoPurchaseModeEntry::ClosePressed() {
  Hide();
}

}  // namespace ashvale
