#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/PopupAdditionMode.h"

namespace ashvale {

class IModalDialog;
class ModalDialogDefinition;

// The dialog queue: opens dialogs from their definitions (building the scene object from the
// definition's template) one at a time, or on top of each other when stacked, and polls every frame
// for the next queued dialog once the open ones have closed. The one queue lives on a scene object
// that survives scene loads, created on first use. Main thread only.
class PopupManager final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "PopupManager";

  PopupManager();
  ~PopupManager() override;

  // Opens or queues the dialog by the mode. Logs an error and drops the dialog when there is no
  // engine or no template of the definition's name.
  static void Show(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode);
  // Closes every open dialog and drops every queued one (a scene is left, the game stops).
  static void CloseAll();
  // Drops the queued dialogs of the template and closes an open one of it.
  static void RemoveFromQueue(std::string_view templateName);
  // The back button: offered to the top open dialog; true when it closed.
  static bool HandleBackButton();
  // The queue, creating it when there is none (none without an engine).
  static PopupManager* Instance();

  std::size_t QueuedCount() const { return m_queue.size(); }
  // The open dialogs, bottom first (closing ones left out).
  std::vector<IModalDialog*> OpenDialogs() const;

 protected:
  void Update() override;

 private:
  void ShowHere(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode);
  void Open(const std::shared_ptr<ModalDialogDefinition>& definition);
  void DropClosed();

  static inline PopupManager* s_instance = nullptr;
  std::deque<std::shared_ptr<ModalDialogDefinition>> m_queue;
  // The dialog component of an open dialog, or none once it (or its object) is gone or closing.
  struct OpenDialog {
    platform::Handle<platform::Component> component;
    std::shared_ptr<ModalDialogDefinition> definition;
    IModalDialog* Live() const;
  };
  std::vector<OpenDialog> m_open;
  // The kept scene objects of persistent dialogs, by template name (gone with their scene).
  std::map<std::string, platform::Handle<platform::GameObject>, std::less<>> m_kept;
};

}  // namespace ashvale
