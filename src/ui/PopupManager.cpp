/*
 * Keeps a list of open dialogs and a queue of waiting definitions, and moves dialogs from one to
 * the other. Show finds or creates the single manager and ShowHere applies the mode; Open builds
 * or reuses the scene object and hands it the definition. Closing a dialog does not touch the
 * list: Live stops reporting it, DropClosed removes its entry, and Update then opens the next one
 * waiting.
 */
#include "ui/PopupManager.h"

#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {

PopupManager::PopupManager() : platform::Component(platform::Ticks::Update) {
  s_instance = this;
}

PopupManager::~PopupManager() {
  // Only the registered manager clears the pointer, so destroying another one leaves the current
  // one reachable.
  if (s_instance == this) s_instance = nullptr;
}

PopupManager* PopupManager::Instance() {
  if (s_instance) return s_instance;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  platform::GameObject* object = engine->CreateGameObject(kObjectName);
  engine->DontDestroyOnLoad(object);
  // The constructor sets s_instance, so the next call returns this component instead of making a
  // second object.
  return object->AddComponent<PopupManager>();
}

void PopupManager::Show(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
  if (!definition) {
    platform::EngineLog::LogError("PopupManager: no dialog definition to show");
    return;
  }
  PopupManager* manager = Instance();
  if (!manager) {
    platform::EngineLog::LogError("PopupManager: no engine to show the dialog '" + definition->PrefabName + "'");
    return;
  }
  manager->ShowHere(std::move(definition), mode);
}

bool PopupManager::HandleBackButton() {
  if (!s_instance) return false;
  const auto open = s_instance->OpenDialogs();
  // The list runs bottom first, so its last entry is the top dialog. Only that one is asked; if it
  // refuses, those beneath it are not tried.
  return !open.empty() && open.back()->OnBackButton();
}

IModalDialog* PopupManager::OpenDialog::Live() const {
  platform::Component* c = component.Get();
  if (!c) return nullptr;
  auto* dialog = dynamic_cast<IModalDialog*>(c);
  // A closing dialog counts as gone even while its component still exists, so it can neither take
  // the back button nor hold up the queue.
  return dialog && !dialog->IsClosing() ? dialog : nullptr;
}

std::vector<IModalDialog*> PopupManager::OpenDialogs() const {
  std::vector<IModalDialog*> out;
  for (const auto& entry : m_open)
    if (IModalDialog* dialog = entry.Live()) out.push_back(dialog);
  return out;
}

void PopupManager::CloseAll() {
  if (!s_instance) return;
  // The queue is emptied first so that no waiting dialog is left for Update to open once the open
  // ones are closed.
  s_instance->m_queue.clear();
  for (IModalDialog* dialog : s_instance->OpenDialogs()) dialog->Close();
}

void PopupManager::RemoveFromQueue(std::string_view templateName) {
  if (!s_instance) return;
  std::erase_if(s_instance->m_queue, [templateName](const std::shared_ptr<ModalDialogDefinition>& queued) {
    return queued && queued->PrefabName == templateName;
  });
  for (const OpenDialog& entry : s_instance->m_open) {
    IModalDialog* dialog = entry.Live();
    if (dialog && entry.definition && entry.definition->PrefabName == templateName) dialog->Close();
  }
}

void PopupManager::ShowHere(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
  // Dialogs closed since the last Update are dropped first, or they would make a new one wait for
  // nothing.
  DropClosed();
  switch (mode) {
    case PopupAdditionMode::ENQUEUE:
      // The queue must be empty too, or a newcomer would overtake. If A has just closed while B
      // waits, C goes behind B and Update opens B first.
      if (m_open.empty() && m_queue.empty()) {
        Open(definition);
      } else {
        m_queue.push_back(std::move(definition));
      }
      return;
    case PopupAdditionMode::STACK:
      Open(definition);
      return;
    case PopupAdditionMode::REPLACE:
      for (IModalDialog* dialog : OpenDialogs()) dialog->Close();
      m_open.clear();
      Open(definition);
      return;
  }
  platform::EngineLog::LogError("PopupManager: unknown addition mode " + std::to_string(static_cast<int>(mode)));
}

void PopupManager::Open(const std::shared_ptr<ModalDialogDefinition>& definition) {
  platform::GameObject* object = nullptr;
  if (definition->Persist) {
    const auto kept = m_kept.find(definition->PrefabName);
    object = kept != m_kept.end() ? kept->second.Get() : nullptr;
    // An object about to be destroyed cannot be reused, so a new one is made below and replaces it
    // in m_kept.
    if (object != nullptr && object->IsDestroyPending()) object = nullptr;
    if (object != nullptr) {
      // Already showing: it is shown once.
      for (const OpenDialog& entry : m_open)
        if (entry.Live() != nullptr && entry.component.Get() != nullptr && &entry.component.Get()->gameObject() == object)
          return;
      // Only the object is switched on here; InitFromDefinition below clears the dialog's hidden
      // state and counts it as open again.
      object->SetActive(true);
    }
  }
  if (object == nullptr) {
    object = engine().InstantiateTemplate(definition->PrefabName);
    if (!object) return;  // the engine has written the error line
    if (definition->Persist) m_kept[definition->PrefabName] = platform::Handle<platform::GameObject>(object);
  }
  IModalDialog* dialog = object->GetComponent<IModalDialog>();
  if (!dialog) {
    platform::EngineLog::LogError("PopupManager: the template '" + definition->PrefabName +
                                  "' has no dialog component");
    engine().Destroy(object);
    return;
  }
  // The handle needs a Component while the lookup gave the interface, hence the cast across. The
  // entry also holds the definition, whose name RemoveFromQueue compares.
  m_open.push_back({platform::Handle<platform::Component>(dynamic_cast<platform::Component*>(dialog)), definition});
  dialog->InitFromDefinition(definition);
  // A dialog coming up hides every tooltip.
  TooltipManager::HideAllTooltips();
}

void PopupManager::DropClosed() {
  std::erase_if(m_open, [](const OpenDialog& entry) { return entry.Live() == nullptr; });
}

void PopupManager::Update() {
  DropClosed();
  // Any open dialog, stacked ones included, holds the queue back.
  if (!m_open.empty() || m_queue.empty()) return;
  // The definition leaves the queue before it is opened. If opening fails, it is not retried, and
  // the next Update goes on to the one after it.
  auto next = std::move(m_queue.front());
  m_queue.pop_front();
  Open(next);
}

}  // namespace ashvale
