#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/QuorEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {

class IModalDialog;
class ModalDialogDefinition;

// The popup queue: shows the game's modal dialogs one at a time. Features hand it definitions; once
// per frame it checks whether the dialog on screen has closed, disposes of it (a persisted one is
// kept hidden for reuse), and brings up the head of the queue under its panel root, darkening the
// screen as the definition asks, placing the dragon-missions screens under it (UIPanelManager::
// PlaceScreensUnderDialog), hiding every tooltip and playing the opening sound. A dialog that
// closes in a frame is followed in that frame by the next one; when the queue runs empty the game
// hears AllPopupsClosed. Listeners hear each dialog that comes on screen (with the mode its definition
// was added by) and each one the queue disposes of or closes with CloseAll. The queue, the dialog on
// screen and the cache are the PopupQueue of the game context in use (they outlive scene changes);
// the per-frame step is the component's, made on the first Show, and steps the queue in use. Main
// thread only.
class PopupManager final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "PopupManager";

  PopupManager() : platform::Component(platform::Ticks::Update) {}
  ~PopupManager() override;

  // Adds the definition by the mode; nothing shows before the next per-frame step.
  static void Show(std::shared_ptr<ModalDialogDefinition> modalDef, PopupAdditionMode mode);
  static void Show(std::string prefabName, PopupAdditionMode mode);

  // The dialog on screen (none once it is gone) and the definition last shown.
  static IModalDialog* CurrentDialog();
  static const std::shared_ptr<ModalDialogDefinition>& CurrentDefinition();
  // A dialog is on screen and still counts as open.
  static bool AnyDialogShowing();

  // A queued definition of exactly that runtime type / of that template.
  static bool IsInQueue(std::type_index type);
  template <class T>
  static bool IsInQueue() {
    return IsInQueue(std::type_index(typeid(T)));
  }
  static bool IsInQueue(std::string_view prefabName);
  // The definition last shown is of that template (the dialog is not asked whether it still shows).
  static bool IsShowing(std::string_view prefabName);
  // Removes every matching queued definition, hiding the dialog on screen when it is one of them.
  static void RemoveFromQueue(std::type_index type);
  template <class T>
  static void RemoveFromQueue() {
    RemoveFromQueue(std::type_index(typeid(T)));
  }
  static void RemoveFromQueue(std::string_view prefabName);
  // Closes everything at once: the queue, the dialog on screen and the kept dialogs are gone.
  static void CloseAll();

  // The dialog object of a template: the kept one (shown again) or a new one under its panel root;
  // none when the template is missing, has no dialog component or names no dialog root.
  static IModalDialog* GetPopupObject(const std::string& prefabName);

  static std::size_t QueuedCount();
  static const std::vector<std::shared_ptr<ModalDialogDefinition>>& Queue();

  // For the parts the queue did not make (windows the game opens itself, the purchase presets): the
  // game's hooks of the queue in use (none before the game's root made them) and its open-dialog
  // set. The dialogs the queue makes are handed both instead.
  static const std::shared_ptr<const UIGameHooks>& GameHooks();
  static const std::shared_ptr<OpenDialogSet>& OpenDialogs();
  // Back to the start of a run (a new engine in the same process): the queue in use forgets
  // everything, tells no one (its listeners stay).
  static void Reset();
  // Makes the component that steps the queue, on an object that survives scene loads, unless there
  // is one. Made at start-up it steps after the components made before it in the frame in which a
  // definition is added; otherwise the first Show makes it and it steps from the next frame on.
  static void EnsureInstance();

 protected:
  void Update() override;

 private:
  static void ShowNext();
  static void EraseFirst(const std::shared_ptr<ModalDialogDefinition>& definition);
  static void RaiseClosed();
  static PopupAdditionMode AddedBy(const ModalDialogDefinition& definition);
  template <class Match>
  static void RemoveMatching(Match match);

  // The component stepping the queues (one per engine).
  static inline PopupManager* s_instance = nullptr;
};

}  // namespace ashvale
