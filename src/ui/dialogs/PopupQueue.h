#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "core/QuorEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/OpenDialogSet.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {

class ModalDialogDefinition;

// What the popup queue holds between frames: the definitions waiting (the head is the one on
// screen), the dialog on screen with its definition, the kept dialogs by template, the mode each
// definition was last added by, the dialogs counted as on screen, and who listens to dialogs coming
// and going. A member of the game context; PopupManager, the engine component that steps a queue
// each frame, works on the one in use (ContextSlot), else on the process one. Main thread only.
class PopupQueue {
 public:
  // The queue the popup calls reach: the game context's in use, else the process one.
  static PopupQueue& Current() { return ContextSlot<PopupQueue>::Current(); }
  PopupQueue() { definitions.reserve(4); }
  PopupQueue(const PopupQueue&) = delete;
  PopupQueue& operator=(const PopupQueue&) = delete;

  // A dialog came on screen: its definition and the mode that definition was last added by.
  QuorEvent<const ModalDialogDefinition&, PopupAdditionMode> DialogShown;
  // The dialog on screen is gone: disposed of once it no longer counts as open, or by CloseAll.
  QuorEvent<const ModalDialogDefinition&> DialogClosed;

  std::vector<std::shared_ptr<ModalDialogDefinition>> definitions;
  bool hasCurrentDialog = false;
  platform::Handle<platform::Component> currentDialog;
  std::shared_ptr<ModalDialogDefinition> currentDefinition;
  std::map<std::string, platform::Handle<platform::Component>, std::less<>> cache;
  std::vector<std::pair<const ModalDialogDefinition*, PopupAdditionMode>> addedBy;
  // The dialogs counted as on screen, handed with the hooks to every dialog the queue makes (its
  // counter joins it); cleared, never replaced, so the counters that hold it keep the same set.
  std::shared_ptr<OpenDialogSet> openDialogs = std::make_shared<OpenDialogSet>();
  // The game's hooks of the context the queue belongs to, handed to every dialog it makes; none
  // before the game's root has made them.
  std::shared_ptr<const UIGameHooks> gameHooks;
  const UIGameHooks& GameHooks() const { return UIGameHooks::Of(gameHooks); }
};

}  // namespace ashvale
