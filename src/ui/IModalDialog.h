#pragma once

#include <memory>

namespace ashvale {

class ModalDialogDefinition;

// The interface of every dialog component.
class IModalDialog {
 public:
  virtual ~IModalDialog() = default;
  // Called by the popup queue when the dialog is opened.
  virtual void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) = 0;
  virtual void Close() = 0;
  // The back button: closes the dialog when its definition allows it; true when it closed.
  virtual bool OnBackButton() = 0;
  virtual bool IsClosing() const = 0;
};

}  // namespace ashvale
