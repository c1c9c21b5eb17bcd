#include "game/widgets/Component_NGUI_ModalEarnChalice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

void Component_NGUI_ModalEarnChalice::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<Component_NGUI_ModalEarnChalice>();
  });
}

void Component_NGUI_ModalEarnChalice::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  _confirmCallback = definition ? definition->ConfirmCallback : nullptr;
}

void Component_NGUI_ModalEarnChalice::Confirm() {
  if (!IsShowing()) return;
  Hide();
  if (_confirmCallback) _confirmCallback();
}

void Component_NGUI_ModalEarnChalice::Cancel() {
  if (!IsShowing()) return;
  Hide();
  QVAnalyticsHelper::SendRewardedFunnelEvent("chalice", "cancel", -1, true, false, false);
}

}  // namespace ashvale
