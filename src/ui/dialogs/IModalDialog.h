#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "ui/dialogs/OpenDialogSet.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelType.h"

namespace ashvale {

class ModalDialogDefinition;

// Thrown by a dialog that cannot come up (its fade has nothing to fade, it rejects its
// definition); the popup queue catches it and drops the definition.
class ModalDialogFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The dialog component of every object the popup queue brings up.
class IModalDialog {
 public:
  virtual ~IModalDialog() = default;
  // Takes the definition and prepares the object.
  virtual void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) = 0;
  // Makes the dialog visible.
  virtual void Show() = 0;
  // Whether the dialog still counts as open.
  virtual bool IsShowing() const = 0;
  // Starts closing.
  virtual void Hide() = 0;
  // Removes the object at once, without a closing transition.
  virtual void Destroy() = 0;
  // The panel root the queue parents the object under.
  virtual UIPanelType PanelType() const = 0;

  // The game's hooks the queue made the dialog with (before its definition); a dialog made outside
  // a queue with none answers as UIGameHooks::None().
  void SetGameHooks(std::shared_ptr<const UIGameHooks> hooks) { m_gameHooks = std::move(hooks); }
  const UIGameHooks& GameHooks() const { return UIGameHooks::Of(m_gameHooks); }
  const std::shared_ptr<const UIGameHooks>& SharedGameHooks() const { return m_gameHooks; }
  // The open-dialog set of the queue that made the dialog, which its counter joins; none for a
  // dialog made outside a queue.
  void SetOpenDialogs(std::shared_ptr<OpenDialogSet> openDialogs) { m_openDialogs = std::move(openDialogs); }
  const std::shared_ptr<OpenDialogSet>& OpenDialogs() const { return m_openDialogs; }

 private:
  std::shared_ptr<const UIGameHooks> m_gameHooks;
  std::shared_ptr<OpenDialogSet> m_openDialogs;
};

}  // namespace ashvale
