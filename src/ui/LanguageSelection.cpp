/*
 * Fills the dialog's drop-down list with the toolkit's known languages and sends a pick straight
 * to the toolkit, with no save step. Awake finds the list that the template put on the same
 * object; the later steps leave out their list work when it is missing.
 */
#include "ui/LanguageSelection.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIPopupList.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

void LanguageSelection::RegisterTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<platform::UIPopupList>();
    root.AddComponent<LanguageSelection>();
  });
}

void LanguageSelection::Awake() { m_list = gameObject().GetComponent<platform::UIPopupList>(); }

void LanguageSelection::Start() {
  if (platform::UIPopupList* list = m_list.Get())
    list->onChange().AddListener(platform::SerialEvent<>::Listener::Bind<&LanguageSelection::OnListChanged>(this));
}

void LanguageSelection::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  platform::UIPopupList* list = m_list.Get();
  const auto& known = platform::ToolkitLocalization::KnownLanguages();
  if (!list || known.empty()) return;
  // Cleared first, so that setting the dialog up again does not list the languages twice.
  list->Clear();
  for (const auto& language : known) list->AddItem(language);
  list->SetValue(platform::ToolkitLocalization::Language());
}

void LanguageSelection::OnListChanged() {
  // The event carries no value, so the pick is read from the list.
  if (const platform::UIPopupList* list = m_list.Get()) platform::ToolkitLocalization::SetLanguage(list->value());
}

}  // namespace ashvale
