/*
 * Builds the force-update dialog, decides from the type's flags whether it is shown, and opens the
 * store link on request. TryAddToPopupQueue turns the flags into a definition and hands it to
 * PopupManager, which makes the object from the template registered here and passes the definition
 * to InitFromDefinition. The template must therefore be registered before the first show.
 */
#include "ui/Modal_ForceUpdate.h"

#include "app/AVConsts.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void Modal_ForceUpdate::RegisterTemplate(platform::Engine& engine) {
  // The builder keeps a reference to the engine and runs at each instantiation, so the engine must
  // outlive the registration.
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    Widgets widgets;
    widgets.ExitButtonContainer = engine.CreateGameObject("ExitButtonContainer", &root.transform());
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    };
    widgets.Title = label("Title");
    widgets.Description = label("Description");
    widgets.ButtonLabel = label("ButtonLabel");
    root.AddComponent<Modal_ForceUpdate>(std::move(widgets));
  });
}

void Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType type) {
  if (!ForceUpdateTypeUtility::HasFlagFast(type, ForceUpdateType::Show)) {
    if (ForceUpdateTypeUtility::HasFlagFast(type, ForceUpdateType::Blocking))
      platform::EngineLog::LogWarning(
          "Force update: the blocking version is above the running version but the update version is not; no "
          "dialog shown");
    return;
  }
  const auto blocking = ForceUpdateTypeUtility::HasFlagFast(type, ForceUpdateType::Blocking)
                            ? ForceUpdateBlocking::Blocking
                            : ForceUpdateBlocking::Dismissable;
  // REPLACE closes the open dialogs but leaves the queued ones waiting, so they follow once this
  // dialog has closed.
  PopupManager::Show(Modal_ForceUpdateDefinition::Create(kTemplateName, blocking), PopupAdditionMode::REPLACE);
}

void Modal_ForceUpdate::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto own = std::dynamic_pointer_cast<Modal_ForceUpdateDefinition>(definition);
  // Returning before the base call leaves the previous definition and the back button setting as
  // they were.
  if (!own) return;
  _definition = own;
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The definition has already turned CloseWithBackButton off for a blocking dialog; hiding the
  // exit container takes away the close control as well.
  if (platform::GameObject* exit = m_widgets.ExitButtonContainer.Get()) exit->SetActive(!own->IsBlocking);
}

void Modal_ForceUpdate::Start() {
  if (auto* title = m_widgets.Title.Get()) title->SetText(ScriptLocalization::Dialogs::New_Version_Available_Title());
  if (auto* description = m_widgets.Description.Get())
    description->SetText(ScriptLocalization::Dialogs::New_Version_Available_Desc());
  if (auto* button = m_widgets.ButtonLabel.Get())
    button->SetText(ScriptLocalization::Dialogs::New_Version_Available_Upgrade_Now());
}

void Modal_ForceUpdate::GotoStore() {
  platform::EngineLog::Log("Opening app store page.");
  const std::string& link = AVConsts::GOOGLE_PLAY_LINK();
  // Without a link nothing is opened, and the dialog stays up either way.
  if (link.empty()) {
    platform::EngineLog::LogError("Force update: no store page link in the build settings");
    return;
  }
  platform::Application::OpenURL(link);
}

}  // namespace ashvale
