#pragma once

#include <functional>
#include <memory>

#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The older dialog that offers chalices for a rewarded video: confirm hides it and runs the
// definition's confirm call (the world map's call starts the video); cancel hides it and reports the
// cancelled offer to the rewarded funnel.
class Component_NGUI_ModalEarnChalice final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalEarnChaliceWithVideo";

  Component_NGUI_ModalEarnChalice() = default;

  static void RegisterTemplate(platform::Engine& engine);

  // Keeps the definition's confirm call.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Confirm();
  void Cancel();

 private:
  std::function<void()> _confirmCallback;
};

}  // namespace ashvale
