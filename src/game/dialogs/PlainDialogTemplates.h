#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The templates of the plain dialogs, the purchase and starter-pack confirmations and the offline
// blocker: each a dialog object with its labels, buttons bound to the dialog's handlers, spinning
// rays and icons. Names already registered are left as they are.
class PlainDialogTemplates {
 public:
  static void Register(platform::Engine& engine);

  // Object names in the templates, as the UI dump shows them.
  static constexpr const char* kConfirmButton = "ConfirmButton";
  static constexpr const char* kCloseBox = "CloseBox";
  static constexpr const char* kRedButton = "RedButton";
  static constexpr const char* kFocalObject = "FocalObject";
  static constexpr const char* kCurrencyIcon = "CurrencyIcon";
};

}  // namespace ashvale
