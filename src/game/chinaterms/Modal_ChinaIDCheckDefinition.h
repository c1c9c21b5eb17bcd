#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The real-name check form: what the China sign-in does with the name and identity number the
// player submits (the verification itself).
class Modal_ChinaIDCheckDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalChineseIDCheck";
  using Callback = std::function<void(const std::string& name, const std::string& identityNumber)>;

  explicit Modal_ChinaIDCheckDefinition(Callback callback)
      : ModalDialogDefinition(kTemplateName), AuthCallback(std::move(callback)) {}
  Modal_ChinaIDCheckDefinition(std::string templateName, Callback callback)
      : ModalDialogDefinition(std::move(templateName)), AuthCallback(std::move(callback)) {}

  Callback AuthCallback;
};

}  // namespace ashvale
