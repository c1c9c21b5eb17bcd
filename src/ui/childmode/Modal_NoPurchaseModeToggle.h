#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "ui/childmode/NoPurchaseModeServices.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UIInput;
class UILabel;
}  // namespace platform

namespace ashvale {

// The code dialog that switches purchases off or on: it shows a four-digit code spelled out in
// number words, and the right digits typed into its input (spaces ignored) switch the mode; a wrong
// code draws a new one. The code is never stored.
class Modal_NoPurchaseModeToggle final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalChildModeToggle";

  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const NoPurchaseModeServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The texts for whether purchases are allowed, and a new code.
  void SetInfo();
  // The submit button.
  void TryEnterValidCode();
  void ClosePressed();

  const std::string& Code() const { return m_code; }
  // The number words of a code, one space apart.
  static std::string CodeInWords(const std::string& code);

  platform::Handle<platform::UILabel> m_labelHeader;
  platform::Handle<platform::UILabel> m_labelBody;
  platform::Handle<platform::UILabel> m_labelCode;
  platform::Handle<platform::UIInput> m_inputCode;

 private:
  void NewCode();
  void SwitchMode(bool on);
  bool CanMakePurchase() const;

  // The localised number words of 0 to 9, read once.
  static const std::array<std::string, 10>& Digits();

  std::shared_ptr<const NoPurchaseModeServices> m_services;
  std::string m_code = "-1";
};

}  // namespace ashvale
