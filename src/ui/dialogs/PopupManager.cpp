#include "ui/dialogs/PopupManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "core/SystemEventType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {

namespace {

IModalDialog* AsDialog(const platform::Handle<platform::Component>& handle) {
  platform::Component* component = handle.Get();
  if (!component || component->IsDestroyPending()) return nullptr;
  return dynamic_cast<IModalDialog*>(component);
}

platform::Component* AsComponent(IModalDialog* dialog) {
  return dynamic_cast<platform::Component*>(dialog);
}

void RaiseAllPopupsClosed() {
  UIGameHooks::Current().RaiseSystemEvent(SystemEventType::AllPopupsClosed);
}

}  // namespace

PopupManager::~PopupManager() {
  if (s_instance == this) s_instance = nullptr;
}

void PopupManager::EnsureInstance() {
  if (s_instance) return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  platform::GameObject* object = engine->CreateGameObject(kObjectName);
  engine->DontDestroyOnLoad(object);
  s_instance = object->AddComponent<PopupManager>();
}

void PopupManager::Show(std::shared_ptr<ModalDialogDefinition> modalDef, PopupAdditionMode mode) {
  if (!modalDef) {
    platform::EngineLog::LogError("PopupManager: no dialog definition to show");
    return;
  }
  EnsureInstance();
  // Entries of definitions that left the queue go; the mode of this one is (re)written.
  std::erase_if(s_addedBy, [](const auto& entry) {
    return entry.first != s_currentDefinition.get() &&
           std::none_of(s_modalDialogs.begin(), s_modalDialogs.end(),
                        [&entry](const auto& queued) { return queued.get() == entry.first; });
  });
  const auto known = std::find_if(s_addedBy.begin(), s_addedBy.end(),
                                  [&modalDef](const auto& entry) { return entry.first == modalDef.get(); });
  if (known != s_addedBy.end())
    known->second = mode;
  else
    s_addedBy.emplace_back(modalDef.get(), mode);
  IModalDialog* current = s_hasCurrentDialog ? CurrentDialog() : nullptr;
  switch (mode) {
    case PopupAdditionMode::ENQUEUE:
      s_modalDialogs.push_back(std::move(modalDef));
      return;
    case PopupAdditionMode::STACK:
      if (s_hasCurrentDialog) {
        if (current && current->IsShowing()) {
          // Its definition stays queued behind the new one: it comes back once that has closed.
          current->Hide();
        } else {
          // Already closing: it does not come back.
          EraseFirst(s_currentDefinition);
        }
      }
      s_modalDialogs.insert(s_modalDialogs.begin(), std::move(modalDef));
      return;
    case PopupAdditionMode::REPLACE:
      EraseFirst(s_currentDefinition);
      s_modalDialogs.insert(s_modalDialogs.begin(), std::move(modalDef));
      if (current) current->Hide();
      return;
  }
}

void PopupManager::Show(std::string prefabName, PopupAdditionMode mode) {
  Show(ModalDialogDefinition::Create(std::move(prefabName)), mode);
}

IModalDialog* PopupManager::CurrentDialog() {
  return AsDialog(s_currentDialog);
}

bool PopupManager::AnyDialogShowing() {
  const IModalDialog* dialog = CurrentDialog();
  return dialog && dialog->IsShowing();
}

PopupAdditionMode PopupManager::AddedBy(const ModalDialogDefinition& definition) {
  const auto found = std::find_if(s_addedBy.begin(), s_addedBy.end(),
                                  [&definition](const auto& entry) { return entry.first == &definition; });
  return found != s_addedBy.end() ? found->second : PopupAdditionMode::ENQUEUE;
}

void PopupManager::RaiseClosed() {
  if (s_currentDefinition) DialogClosed.Invoke(*s_currentDefinition);
}

void PopupManager::EraseFirst(const std::shared_ptr<ModalDialogDefinition>& definition) {
  if (!definition) return;
  const auto found = std::find(s_modalDialogs.begin(), s_modalDialogs.end(), definition);
  if (found != s_modalDialogs.end()) s_modalDialogs.erase(found);
}

bool PopupManager::IsInQueue(std::type_index type) {
  return std::any_of(s_modalDialogs.begin(), s_modalDialogs.end(),
                     [type](const auto& queued) { return std::type_index(typeid(*queued)) == type; });
}

bool PopupManager::IsInQueue(std::string_view prefabName) {
  return std::any_of(s_modalDialogs.begin(), s_modalDialogs.end(),
                     [prefabName](const auto& queued) { return queued->PrefabName == prefabName; });
}

bool PopupManager::IsShowing(std::string_view prefabName) {
  return s_currentDefinition && s_currentDefinition->PrefabName == prefabName;
}

template <class Match>
void PopupManager::RemoveMatching(Match match) {
  for (std::size_t i = s_modalDialogs.size(); i-- > 0;) {
    if (i >= s_modalDialogs.size() || !match(*s_modalDialogs[i])) continue;
    const std::shared_ptr<ModalDialogDefinition> matched = s_modalDialogs[i];
    if (matched == s_currentDefinition && s_hasCurrentDialog) {
      if (IModalDialog* dialog = CurrentDialog()) dialog->Hide();
      // Hiding may have run callbacks that edited the queue: the match is found again.
      EraseFirst(matched);
    } else {
      s_modalDialogs.erase(s_modalDialogs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void PopupManager::RemoveFromQueue(std::type_index type) {
  RemoveMatching([type](const ModalDialogDefinition& queued) { return std::type_index(typeid(queued)) == type; });
}

void PopupManager::RemoveFromQueue(std::string_view prefabName) {
  RemoveMatching([prefabName](const ModalDialogDefinition& queued) { return queued.PrefabName == prefabName; });
}

void PopupManager::CloseAll() {
  s_modalDialogs.clear();
  UIPanelManager::ShowDarkenator(false);
  UIPanelManager::ShowFreezeFrame(false);
  UIPanelManager::ReleaseScreensFromDialog();
  if (s_hasCurrentDialog) {
    if (IModalDialog* dialog = CurrentDialog()) dialog->Destroy();
    s_currentDialog = nullptr;
    s_hasCurrentDialog = false;
    RaiseClosed();
  }
  s_addedBy.clear();
  ModalDialogCounter::Clear();
  // The kept dialogs are destroyed with the rest rather than left hidden in the scene.
  for (auto& [name, kept] : s_cache)
    if (IModalDialog* dialog = AsDialog(kept)) dialog->Destroy();
  s_cache.clear();
  RaiseAllPopupsClosed();
}

void PopupManager::Reset() {
  s_modalDialogs.clear();
  s_modalDialogs.reserve(4);
  s_hasCurrentDialog = false;
  s_currentDialog = nullptr;
  s_currentDefinition.reset();
  s_cache.clear();
  s_addedBy.clear();
  ModalDialogCounter::Clear();
}

IModalDialog* PopupManager::GetPopupObject(const std::string& prefabName) {
  if (const auto kept = s_cache.find(prefabName); kept != s_cache.end()) {
    if (IModalDialog* dialog = AsDialog(kept->second)) {
      dialog->Show();
      return dialog;
    }
    s_cache.erase(kept);
  }
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(prefabName);
  if (!prefab) throw ModalDialogFailure("no template");
  // The template is built first and then placed: its dialog component names the root.
  platform::GameObject* object = prefab->Instantiate(nullptr);
  if (!object) throw ModalDialogFailure("the template was not built");
  auto fail = [object](std::string reason) {
    object->engine().Destroy(object);
    throw ModalDialogFailure(std::move(reason));
  };
  IModalDialog* dialog = object->GetComponent<IModalDialog>();
  if (!dialog) fail("the template has no dialog component");
  const UIPanelType panelType = dialog->PanelType();
  platform::Transform* root = UIPanelManager::GetRootTransform(panelType);
  if (object->GetComponent<platform::Canvas>()) {
    platform::EngineLog::LogError("Popup '" + prefabName +
                                  "' has a Canvas. This should be removed. Use UIPanelManager instead.");
    root = nullptr;
  }
  switch (panelType) {
    case UIPanelType::NGUI_Modal:
      // The older toolkit's add-child: the root's layer, at the root's origin, unscaled.
      if (!root) fail("no parent for an older-toolkit dialog");
      object->transform().SetParent(root, platform::Transform::Keep::LocalPosition);
      object->SetLayer(root->gameObject().layer());
      object->transform().SetLocalPosition({});
      object->transform().SetLocalScale(platform::Vector3::One());
      break;
    case UIPanelType::UGUI_Modal:
    case UIPanelType::UGUI_UpgradedModal:
    case UIPanelType::UGUI_Tometip_DensUI:
      if (root) object->transform().SetParent(root, platform::Transform::Keep::LocalPosition);
      break;
    default:
      fail(std::string("the dialog names the panel root ") + ToString(panelType));
  }
  return dialog;
}

void PopupManager::ShowNext() {
  const std::shared_ptr<ModalDialogDefinition> head = s_modalDialogs.front();
  s_currentDialog = nullptr;
  s_hasCurrentDialog = false;
  platform::Handle<platform::Component> made;
  try {
    IModalDialog* dialog = GetPopupObject(head->PrefabName);
    made = AsComponent(dialog);
    dialog->InitFromDefinition(head);
    dialog->Show();
    s_currentDialog = made;
    s_hasCurrentDialog = made.Get() != nullptr;
    if (s_hasCurrentDialog) s_currentDefinition = head;
  } catch (const std::exception& failure) {
    platform::EngineLog::LogError("PopupManager: the dialog '" + head->PrefabName +
                                  "' could not be shown and its definition was dropped: " + failure.what());
    // A made object that failed is not left in the scene (nor in the cache).
    if (platform::Component* component = made.Get()) {
      std::erase_if(s_cache, [component](const auto& entry) { return entry.second.Get() == component; });
      component->engine().Destroy(&component->gameObject());
    }
  }
  if (!s_hasCurrentDialog) {
    EraseFirst(head);
    return;
  }
  DialogShown.Invoke(*head, AddedBy(*head));
  if (IModalDialog* shown = CurrentDialog()) UIPanelManager::PlaceScreensUnderDialog(shown->PanelType());
  UIPanelManager::ShowDarkenator(head->ObscureScreen);
  UIPanelManager::ShowFreezeFrame(!head->EnableGameRendering);
  TooltipManager::HideAllTooltips();
  if (head->SoundClipOverride != SoundClipId::Undefined) {
    AudioManager::Play(head->SoundClipOverride);
  } else {
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  }
}

void PopupManager::Update() {
  if (!UIPanelManager::Exists()) return;
  if (s_hasCurrentDialog) {
    IModalDialog* dialog = CurrentDialog();
    if (dialog && dialog->IsShowing()) return;
    if (s_currentDefinition && s_currentDefinition->Persist) {
      s_cache[s_currentDefinition->PrefabName] = s_currentDialog;
    } else if (dialog) {
      dialog->Destroy();
    }
    UIPanelManager::ShowDarkenator(false);
    UIPanelManager::ShowFreezeFrame(false);
    UIPanelManager::ReleaseScreensFromDialog();
    s_currentDialog = nullptr;
    s_hasCurrentDialog = false;
    RaiseClosed();
    if (!s_modalDialogs.empty() && s_modalDialogs.front() == s_currentDefinition) {
      s_modalDialogs.erase(s_modalDialogs.begin());
      s_currentDefinition.reset();
    }
    if (s_modalDialogs.empty()) RaiseAllPopupsClosed();
  }
  if (s_modalDialogs.empty()) return;
  ShowNext();
}

}  // namespace ashvale
