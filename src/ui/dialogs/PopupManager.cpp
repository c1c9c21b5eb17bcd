/*
 * Keeps a list of dialog definitions and steps through it one dialog at a time. The static calls
 * edit the list and may hide the dialog on screen, but Update is what notices that a dialog
 * stopped showing, disposes of it and has ShowNext bring up the front entry. A shown definition
 * stays in the list while its dialog is up; whether it is still at the front when the dialog
 * closes decides if it is used up or comes back later. hasCurrentDialog is kept apart from the
 * handle, so a dialog whose object vanished still gets its closing handled.
 */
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
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {

namespace {

// Null for an empty handle, a component pending destruction or one that is no dialog, so callers
// need a single check.
IModalDialog* AsDialog(const platform::Handle<platform::Component>& handle) {
  platform::Component* component = handle.Get();
  if (!component || component->IsDestroyPending()) return nullptr;
  return dynamic_cast<IModalDialog*>(component);
}

platform::Component* AsComponent(IModalDialog* dialog) {
  return dynamic_cast<platform::Component*>(dialog);
}

PopupQueue& Q() { return PopupQueue::Current(); }

void RaiseAllPopupsClosed() {
  Q().GameHooks().RaiseSystemEvent(SystemEventType::AllPopupsClosed);
}

}  // namespace

PopupManager::~PopupManager() {
  // Clearing the pointer lets EnsureInstance make a new component after this one is gone.
  if (s_instance == this) s_instance = nullptr;
}

void PopupManager::EnsureInstance() {
  if (s_instance) return;
  platform::Engine* engine = platform::Engine::Current();
  // With no engine running no component is made, yet Show still queues its definition.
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
  std::erase_if(Q().addedBy, [](const auto& entry) {
    // The keys are raw pointers that keep nothing alive and are only compared, so entries must go
    // before an address can be reused by another definition.
    return entry.first != Q().currentDefinition.get() &&
           std::none_of(Q().definitions.begin(), Q().definitions.end(),
                        [&entry](const auto& queued) { return queued.get() == entry.first; });
  });
  const auto known = std::find_if(Q().addedBy.begin(), Q().addedBy.end(),
                                  [&modalDef](const auto& entry) { return entry.first == modalDef.get(); });
  if (known != Q().addedBy.end())
    known->second = mode;
  else
    Q().addedBy.emplace_back(modalDef.get(), mode);
  // Can be null while hasCurrentDialog is set: the object may be gone before Update has handled
  // the closing.
  IModalDialog* current = Q().hasCurrentDialog ? CurrentDialog() : nullptr;
  switch (mode) {
    case PopupAdditionMode::ENQUEUE:
      Q().definitions.push_back(std::move(modalDef));
      return;
    case PopupAdditionMode::STACK:
      // With A showing and the queue [A, C], stacking B hides A and gives [B, A, C]; A shows again
      // after B. If A was already closing, it is erased and the queue becomes [B, C].
      if (Q().hasCurrentDialog) {
        if (current && current->IsShowing()) {
          // Its definition stays queued behind the new one: it comes back once that has closed.
          current->Hide();
        } else {
          // Already closing: it does not come back.
          EraseFirst(Q().currentDefinition);
        }
      }
      Q().definitions.insert(Q().definitions.begin(), std::move(modalDef));
      return;
    case PopupAdditionMode::REPLACE:
      // With A on screen and the queue [A, C], replacing with B gives [B, C]. The list is finished
      // before Hide, so callbacks run by the hiding already find B at the front.
      EraseFirst(Q().currentDefinition);
      Q().definitions.insert(Q().definitions.begin(), std::move(modalDef));
      if (current) current->Hide();
      return;
  }
}

void PopupManager::Show(std::string prefabName, PopupAdditionMode mode) {
  Show(ModalDialogDefinition::Create(std::move(prefabName)), mode);
}

const std::shared_ptr<ModalDialogDefinition>& PopupManager::CurrentDefinition() {
  return Q().currentDefinition;
}

std::size_t PopupManager::QueuedCount() { return Q().definitions.size(); }

const std::vector<std::shared_ptr<ModalDialogDefinition>>& PopupManager::Queue() { return Q().definitions; }

const std::shared_ptr<const UIGameHooks>& PopupManager::GameHooks() { return Q().gameHooks; }

const std::shared_ptr<OpenDialogSet>& PopupManager::OpenDialogs() { return Q().openDialogs; }

IModalDialog* PopupManager::CurrentDialog() {
  return AsDialog(Q().currentDialog);
}

bool PopupManager::AnyDialogShowing() {
  const IModalDialog* dialog = CurrentDialog();
  return dialog && dialog->IsShowing();
}

PopupAdditionMode PopupManager::AddedBy(const ModalDialogDefinition& definition) {
  const auto found = std::find_if(Q().addedBy.begin(), Q().addedBy.end(),
                                  [&definition](const auto& entry) { return entry.first == &definition; });
  // A definition without an entry counts as enqueued.
  return found != Q().addedBy.end() ? found->second : PopupAdditionMode::ENQUEUE;
}

void PopupManager::RaiseClosed() {
  if (Q().currentDefinition) Q().DialogClosed.Invoke(*Q().currentDefinition);
}

// Matches by pointer, not by content, and removes one entry: a definition queued twice stays in
// once. Null or unqueued definitions change nothing.
void PopupManager::EraseFirst(const std::shared_ptr<ModalDialogDefinition>& definition) {
  if (!definition) return;
  const auto found = std::find(Q().definitions.begin(), Q().definitions.end(), definition);
  if (found != Q().definitions.end()) Q().definitions.erase(found);
}

bool PopupManager::IsInQueue(std::type_index type) {
  return std::any_of(Q().definitions.begin(), Q().definitions.end(),
                     [type](const auto& queued) { return std::type_index(typeid(*queued)) == type; });
}

bool PopupManager::IsInQueue(std::string_view prefabName) {
  return std::any_of(Q().definitions.begin(), Q().definitions.end(),
                     [prefabName](const auto& queued) { return queued->PrefabName == prefabName; });
}

bool PopupManager::IsShowing(std::string_view prefabName) {
  return Q().currentDefinition && Q().currentDefinition->PrefabName == prefabName;
}

template <class Match>
void PopupManager::RemoveMatching(Match match) {
  // Walking from the back keeps the lower indexes valid after an erase. The bounds check covers
  // callbacks that shrink the queue: if hiding at index 2 empties it, indexes 1 and 0 are skipped.
  for (std::size_t i = Q().definitions.size(); i-- > 0;) {
    if (i >= Q().definitions.size() || !match(*Q().definitions[i])) continue;
    // This copy keeps the definition alive and identifiable after its entry is gone.
    const std::shared_ptr<ModalDialogDefinition> matched = Q().definitions[i];
    if (matched == Q().currentDefinition && Q().hasCurrentDialog) {
      // Only hidden here; the next Update disposes of the dialog and raises DialogClosed.
      if (IModalDialog* dialog = CurrentDialog()) dialog->Hide();
      // Hiding may have run callbacks that edited the queue: the match is found again.
      EraseFirst(matched);
    } else {
      Q().definitions.erase(Q().definitions.begin() + static_cast<std::ptrdiff_t>(i));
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
  Q().definitions.clear();
  UIPanelManager::ShowDarkenator(false);
  UIPanelManager::ShowFreezeFrame(false);
  UIPanelManager::ReleaseScreensFromDialog();
  if (Q().hasCurrentDialog) {
    if (IModalDialog* dialog = CurrentDialog()) dialog->Destroy();
    // Handle and flag are dropped before listeners are told, so they find no dialog on screen.
    // currentDefinition stays, as RaiseClosed reads it.
    Q().currentDialog = nullptr;
    Q().hasCurrentDialog = false;
    RaiseClosed();
  }
  Q().addedBy.clear();
  Q().openDialogs->clear();
  // The kept dialogs are destroyed with the rest rather than left hidden in the scene.
  for (auto& [name, kept] : Q().cache)
    if (IModalDialog* dialog = AsDialog(kept)) dialog->Destroy();
  Q().cache.clear();
  // Raised even when nothing was open or queued.
  RaiseAllPopupsClosed();
}

// Unlike CloseAll, this only lets go of the handles: the dialog objects behind them are not
// destroyed.
void PopupManager::Reset() {
  Q().definitions.clear();
  Q().definitions.reserve(4);
  Q().hasCurrentDialog = false;
  Q().currentDialog = nullptr;
  Q().currentDefinition.reset();
  Q().cache.clear();
  Q().addedBy.clear();
  Q().openDialogs->clear();
}

// Does not return null: the failures checked here leave as ModalDialogFailure, which ShowNext
// catches.
IModalDialog* PopupManager::GetPopupObject(const std::string& prefabName) {
  if (const auto kept = Q().cache.find(prefabName); kept != Q().cache.end()) {
    if (IModalDialog* dialog = AsDialog(kept->second)) {
      dialog->Show();
      return dialog;
    }
    // The kept object has been destroyed meanwhile, so its entry goes and a new one is built.
    Q().cache.erase(kept);
  }
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(prefabName);
  if (!prefab) throw ModalDialogFailure("no template");
  // The template is built first and then placed: its dialog component names the root.
  platform::GameObject* object = prefab->Instantiate(nullptr);
  if (!object) throw ModalDialogFailure("the template was not built");
  // Destroys the half-built object before throwing, so it is not left in the scene.
  auto fail = [object](std::string reason) {
    object->engine().Destroy(object);
    throw ModalDialogFailure(std::move(reason));
  };
  IModalDialog* dialog = object->GetComponent<IModalDialog>();
  if (!dialog) fail("the template has no dialog component");
  // Both must be handed over before InitFromDefinition, which passes them on to the counter and
  // the closers.
  dialog->SetGameHooks(Q().gameHooks);
  dialog->SetOpenDialogs(Q().openDialogs);
  const UIPanelType panelType = dialog->PanelType();
  platform::Transform* root = UIPanelManager::GetRootTransform(panelType);
  if (object->GetComponent<platform::Canvas>()) {
    platform::EngineLog::LogError("Popup '" + prefabName +
                                  "' has a Canvas. This should be removed. Use UIPanelManager instead.");
    // Without a root an older-toolkit dialog fails below, while the UGUI kinds merely stay
    // unparented.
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

// The queue must not be empty, which Update checks before calling. The shared copy of the head
// survives callbacks that edit the queue.
void PopupManager::ShowNext() {
  const std::shared_ptr<ModalDialogDefinition> head = Q().definitions.front();
  Q().currentDialog = nullptr;
  Q().hasCurrentDialog = false;
  platform::Handle<platform::Component> made;
  try {
    IModalDialog* dialog = GetPopupObject(head->PrefabName);
    // Recorded before the definition is applied, so the handler below can find and destroy the
    // object if InitFromDefinition or Show throws.
    made = AsComponent(dialog);
    dialog->InitFromDefinition(head);
    dialog->Show();
    Q().currentDialog = made;
    Q().hasCurrentDialog = made.Get() != nullptr;
    if (Q().hasCurrentDialog) Q().currentDefinition = head;
  } catch (const std::exception& failure) {
    platform::EngineLog::LogError("PopupManager: the dialog '" + head->PrefabName +
                                  "' could not be shown and its definition was dropped: " + failure.what());
    // A made object that failed is not left in the scene (nor in the cache).
    if (platform::Component* component = made.Get()) {
      std::erase_if(Q().cache, [component](const auto& entry) { return entry.second.Get() == component; });
      component->engine().Destroy(&component->gameObject());
    }
  }
  if (!Q().hasCurrentDialog) {
    // Dropping the failed head lets the next step try the following definition instead of failing
    // on this one every frame.
    EraseFirst(head);
    return;
  }
  Q().DialogShown.Invoke(*head, AddedBy(*head));
  // The dialog is looked up again because a DialogShown listener may have destroyed it.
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
  // Until the panel manager exists the queue just waits, and nothing in it is lost.
  if (!UIPanelManager::Exists()) return;
  if (Q().hasCurrentDialog) {
    IModalDialog* dialog = CurrentDialog();
    if (dialog && dialog->IsShowing()) return;
    if (Q().currentDefinition && Q().currentDefinition->Persist) {
      // The handle may already be dead here; GetPopupObject sorts that out when the template is
      // next asked for.
      Q().cache[Q().currentDefinition->PrefabName] = Q().currentDialog;
    } else if (dialog) {
      dialog->Destroy();
    }
    UIPanelManager::ShowDarkenator(false);
    UIPanelManager::ShowFreezeFrame(false);
    UIPanelManager::ReleaseScreensFromDialog();
    Q().currentDialog = nullptr;
    Q().hasCurrentDialog = false;
    RaiseClosed();
    // Runs after RaiseClosed, which needs currentDefinition. When A closes in [A, C], A is removed
    // and C follows. When B was stacked, giving [B, A], the front is not A, so A stays queued for
    // its return.
    if (!Q().definitions.empty() && Q().definitions.front() == Q().currentDefinition) {
      Q().definitions.erase(Q().definitions.begin());
      Q().currentDefinition.reset();
    }
    // Raised only in a step that handled a closing, so an idle empty queue does not repeat it each
    // frame.
    if (Q().definitions.empty()) RaiseAllPopupsClosed();
  }
  if (Q().definitions.empty()) return;
  ShowNext();
}

}  // namespace ashvale
