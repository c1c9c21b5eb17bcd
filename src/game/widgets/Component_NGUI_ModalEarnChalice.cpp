#include "game/widgets/Component_NGUI_ModalEarnChalice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ToolkitDialogLayout.h"

namespace ashvale {
namespace {

constexpr int kPanelDepth = 70;

}  // namespace

void Component_NGUI_ModalEarnChalice::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>()->SetDepth(kPanelDepth);
    auto* dialog = root.AddComponent<Component_NGUI_ModalEarnChalice>();
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, 1);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(toolkit_dialog::kWidth, toolkit_dialog::kHeight / 2);
    platform::UIToolkit::AddWidgetCollider(window->gameObject());
    // Watch the video, or not now.
    const auto button = [&window](const char* name, float x, platform::SerialEvent<>::Listener onClick) {
      platform::GameObject* child = platform::UIToolkit::AddChild(window->gameObject());
      child->SetName(name);
      child->transform().SetLocalPosition({x, -40.0f, 0.0f});
      auto* sprite = child->AddComponent<platform::UISprite>();
      sprite->SetSpriteName("Button_Green");
      sprite->SetDepth(2);
      sprite->SetDimensions(toolkit_dialog::kButtonWidth, toolkit_dialog::kButtonHeight);
      platform::UIToolkit::AddWidgetCollider(*child);
      child->AddComponent<platform::UIButton>()->onClick().AddListener(std::move(onClick));
    };
    button("ConfirmButton", toolkit_dialog::kButtonApart,
           platform::SerialEvent<>::Listener::Bind<&Component_NGUI_ModalEarnChalice::Confirm>(dialog));
    button("CancelButton", -toolkit_dialog::kButtonApart,
           platform::SerialEvent<>::Listener::Bind<&Component_NGUI_ModalEarnChalice::Cancel>(dialog));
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
