/*
 * Builds the hype dialog in code and fills it when it opens. The template's builder creates the
 * widgets and stores the three labels in the dialog's handles; InitFromDefinition later writes the
 * texts for the current language through the setters, raises the stored opening count and reports
 * the dialog as visible. The confirm button leads to Hide, which closes the dialog and reports
 * that too.
 */
#include "ui/Modal_Hype.h"

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/HypeConstants.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

// The panel takes this depth, the button sprite one more and the labels two more: 50, 51 and 52. A
// label thus sorts above the button it lies on.
constexpr int kDepth = 50;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  // The position is relative to the parent, so the confirm label at y 0 sits at the button's
  // origin and moves with it.
  child->transform().SetLocalPosition({0.0f, y, 0.0f});
  auto* label = child->AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(560, 80);
  return label;
}

}  // namespace

void Modal_Hype::RegisterTemplates(platform::Engine& engine) {
  // A repeated call keeps the template that is already registered.
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    // The dialog component comes before its widgets because the lines below fill its handles and
    // bind the click to it.
    auto* dialog = root.AddComponent<Modal_Hype>();
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, 0);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(640, 760);
    dialog->titleLabel = Label(root, "Title", 280.0f);
    dialog->descLabel = Label(root, "Description", 40.0f);
    platform::GameObject* button = platform::UIToolkit::AddChild(root);
    button->SetName("ConfirmButton");
    button->transform().SetLocalPosition({0.0f, -260.0f, 0.0f});
    auto* sprite = button->AddComponent<platform::UISprite>();
    sprite->SetDepth(kDepth + 1);
    sprite->SetDimensions(240, 90);
    platform::UIToolkit::AddWidgetCollider(*button);
    button->AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Modal_Hype::Event_ConfirmPressed>(dialog));
    dialog->confirmLabel = Label(*button, "Label", 0.0f);
  });
}

void Modal_Hype::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Without the persistency service the dialog still shows its texts and sends its event; only the
  // counting is skipped.
  const bool hasPreferences = ServiceLocator::Instance().HasService<IPersistencyService>();
  const int shown = hasPreferences ? QVServices::GetDB().GetInt(HypeConstants::HYPE_POPUP_SHOWN, 0) : 0;
  const std::string code = LanguageManager::CurrentLangaugeCode();
  SetTitle(HypeConstants::GetTitle(code));
  SetDesc(HypeConstants::GetDesc(code));
  SetConfirm(HypeConstants::GetConfirm(code));
  // With nothing stored the count reads as 0 and 1 is written; the next opening writes 2.
  if (hasPreferences) QVServices::GetDB().SetInt(HypeConstants::HYPE_POPUP_SHOWN, shown + 1, PreferenceFlush::Now);
  QVAnalyticsHelper::SendHypeEvent("hype", "visible");
}

void Modal_Hype::Hide() {
  NGUI_ModalDialog::Hide();
  QVAnalyticsHelper::SendHypeEvent("hype", "close");
}

void Modal_Hype::SetTitle(const std::string& text) {
  // A label that is gone is skipped, and its text is dropped without a log line.
  if (platform::UILabel* label = titleLabel.Get()) label->SetText(text);
}

void Modal_Hype::SetDesc(const std::string& text) {
  if (platform::UILabel* label = descLabel.Get()) label->SetText(text);
}

void Modal_Hype::SetConfirm(const std::string& text) {
  if (platform::UILabel* label = confirmLabel.Get()) label->SetText(text);
}

}  // namespace ashvale
