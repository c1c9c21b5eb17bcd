/*
 * Guards the switching of purchases with a code that is shown in words and has to be typed in
 * digits. Initialising the dialog empties the field and calls SetInfo, which picks the texts and
 * draws a code. A submit compares the field with that code and either goes on to SwitchMode or
 * draws another one. The direction of the switch is not stored: it follows from whether purchases
 * are possible at that moment. Every effect on the game's state goes through the injected
 * services.
 */
#include "ui/childmode/Modal_NoPurchaseModeToggle.h"

#include <algorithm>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

void Modal_NoPurchaseModeToggle::RegisterTemplate(platform::Engine& engine,
                                                  std::shared_ptr<const NoPurchaseModeServices> services) {
  engine.RegisterTemplate(kPrefabName, [services = std::move(services)](platform::GameObject& root) {
    using namespace no_purchase_layout;
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<Modal_NoPurchaseModeToggle>();
    dialog->m_services = services;
    dialog->m_labelHeader = Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth);
    dialog->m_labelBody = Label(window, "Label_Body", 0.0f, 95.0f, toolkit_dialog::kLabelWidth);
    dialog->m_labelCode = Label(window, "Label_Code", 0.0f, 35.0f, toolkit_dialog::kLabelWidth);
    // The code field: what the player types shows on its label.
    platform::GameObject& field = Child(window, "CodeInput", 0.0f, -40.0f);
    auto* frame = field.AddComponent<platform::UISprite>();
    frame->SetSpriteName("Input_Frame");
    frame->SetDepth(2);
    frame->SetDimensions(200, toolkit_dialog::kButtonHeight);
    platform::UIToolkit::AddWidgetCollider(field);
    auto* input = field.AddComponent<platform::UIInput>();
    input->label = Label(field, "Label", 0.0f, 0.0f, 190);
    dialog->m_inputCode = input;
    Button(window, "SubmitButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
           Listener::Bind<&Modal_NoPurchaseModeToggle::TryEnterValidCode>(dialog))
        ->SetText(ScriptLocalization::Get("Script/UI_Confirm_OK"));
    Button(window, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY, toolkit_dialog::kCloseBoxSize,
           Listener::Bind<&Modal_NoPurchaseModeToggle::ClosePressed>(dialog))
        ->SetText("X");
  });
}

const std::array<std::string, 10>& Modal_NoPurchaseModeToggle::Digits() {
  static std::array<std::string, 10> digits;
  // An empty first word marks the table as not yet filled, so the lookups wait for the first code
  // that has to be spelled. The table is static and shared by all dialogs of this type.
  if (digits[0].empty()) {
    for (std::size_t digit = 0; digit < digits.size(); ++digit)
      digits[digit] = ScriptLocalization::Get("Script/Number_" + std::to_string(digit));
  }
  return digits;
}

std::string Modal_NoPurchaseModeToggle::CodeInWords(const std::string& code) {
  std::string words;
  for (const char digit : code) {
    // Anything but a digit is skipped, which also keeps the index below within 0 to 9. "4071"
    // gives the words for 4, 0, 7 and 1, while the initial "-1" would give just the word for 1.
    if (digit < '0' || digit > '9') continue;
    if (!words.empty()) words += ' ';
    words += Digits()[static_cast<std::size_t>(digit - '0')];
  }
  return words;
}

void Modal_NoPurchaseModeToggle::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (platform::UIInput* input = m_inputCode.Get()) input->SetValue("");
  SetInfo();
}

// Without the service the answer is no, so the dialog then shows the texts for lifting the mode
// and a right code switches it off.
bool Modal_NoPurchaseModeToggle::CanMakePurchase() const {
  return m_services && m_services->canMakePurchase && m_services->canMakePurchase();
}

void Modal_NoPurchaseModeToggle::SetInfo() {
  // "Enable" in the text keys refers to the no-purchase mode, not to purchases, so those texts
  // belong to the case where purchases are still allowed.
  const bool allowed = CanMakePurchase();
  if (platform::UILabel* body = m_labelBody.Get())
    body->SetText(ScriptLocalization::Get(allowed ? "Script/Dialog_NoPurchaseMode_Directions_Enable"
                                                  : "Script/Dialog_NoPurchaseMode_Directions_Disable"));
  if (platform::UILabel* header = m_labelHeader.Get())
    header->SetText(
        ScriptLocalization::Get(allowed ? "Script/NoPurchaseMode_Enable" : "Script/NoPurchaseMode_Disable"));
  NewCode();
}

void Modal_NoPurchaseModeToggle::NewCode() {
  m_code.clear();
  for (int i = 0; i < 4; ++i) {
    const std::int32_t drawn = m_services && m_services->randomInt ? m_services->randomInt(0, 9) : 0;
    // The clamp keeps each draw to one character, so the code has four digits whatever the service
    // returns: 12 becomes 9 and -3 becomes 0.
    m_code += static_cast<char>('0' + std::clamp(drawn, 0, 9));
  }
  // The label gets only the words; the digits stay in m_code for the comparison.
  if (platform::UILabel* label = m_labelCode.Get()) label->SetText(CodeInWords(m_code));
}

void Modal_NoPurchaseModeToggle::TryEnterValidCode() {
  if (!IsShowing()) return;
  platform::UIInput* input = m_inputCode.Get();
  std::string typed = input ? input->value() : std::string();
  // Spaces are dropped, so "4 0 7 1" matches "4071"; other characters stay and make the comparison
  // fail. An empty field, or a missing one, cannot match because the code is not empty.
  typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
  if (typed == m_code) {
    // If purchases are possible now, the mode goes on, otherwise it goes off. The question is
    // asked at the submit, not remembered from when the texts were set.
    SwitchMode(CanMakePurchase());
    return;
  }
  // A failed try uses up the code, so the next one has to be read afresh. SetInfo is not used for
  // this, because it would put the directions back where the error message goes.
  NewCode();
  if (input) input->SetValue("");
  if (platform::UILabel* body = m_labelBody.Get())
    body->SetText(ScriptLocalization::Get("Script/NoPurchaseMode_IncorrectCode"));
}

void Modal_NoPurchaseModeToggle::SwitchMode(bool on) {
  // The flag is written before the purchase lock is refreshed and the save is made, so both come
  // after the new setting.
  if (m_services && m_services->setNoPurchaseModeOn) m_services->setNoPurchaseModeOn(on);
  QVAnalyticsHelper::SendNoPurchaseModeEvent(on);
  if (m_services && m_services->refreshPurchaseLock) m_services->refreshPurchaseLock();
  // The result popup replaces this dialog, so there is no separate call to hide it.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(on ? "Script/Dialog_EnableNoPurchaseMode_Title"
                                                    : "Script/Dialog_DisableNoPurchaseMode_Title"),
                         ScriptLocalization::Get(on ? "Script/Dialog_EnableNoPurchaseMode_Body"
                                                    : "Script/Dialog_DisableNoPurchaseMode_Body")),
                     PopupAdditionMode::REPLACE);
  // The sounds follow purchases rather than the mode: turning the mode on turns purchases off and
  // plays the "off" clip.
  AudioManager::Play(on ? SoundClipId::SFX_OptionToggleOff : SoundClipId::SFX_OptionToggleOn);
  if (m_services && m_services->saveEssentials) m_services->saveEssentials();
}

void Modal_NoPurchaseModeToggle::ClosePressed() {
  Hide();
}

}  // namespace ashvale
