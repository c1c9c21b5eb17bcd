#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ashvale {

// What a dialog shows and how it behaves: the template its scene object is built from and its
// behaviour flags. Features derive their own definitions with the values their dialog needs.
class ModalDialogDefinition {
 public:
  explicit ModalDialogDefinition(std::string templateName) : m_templateName(std::move(templateName)) {}
  virtual ~ModalDialogDefinition() = default;

  // The definition of the dialog of that id (its template has the same name).
  static std::shared_ptr<ModalDialogDefinition> Create(std::string dialogId) {
    return std::make_shared<ModalDialogDefinition>(std::move(dialogId));
  }

  const std::string& TemplateName() const { return m_templateName; }

  // Closing by a tap outside the dialog on or off.
  ModalDialogDefinition& SetExternalTapClose(bool enabled) {
    CloseWithExternalTap = enabled;
    return *this;
  }
  // Keeping the dialog after it closes: its scene object is hidden, not destroyed, and the next
  // showing of the same template reopens it with what it kept.
  ModalDialogDefinition& SetPersist(bool persist) {
    Persist = persist;
    return *this;
  }
  // What runs when the dialog's confirm button is pressed, and when it has closed (either way).
  ModalDialogDefinition& SetCallbacks(std::function<void()> confirm, std::function<void()> close) {
    ConfirmAction = std::move(confirm);
    CloseAction = std::move(close);
    return *this;
  }

  bool Persist = false;
  bool ObscureScreen = true;
  bool CloseWithBackButton = true;
  bool CloseWithExternalTap = true;
  bool IsFullScreen = true;
  bool EnableGameRendering = true;
  std::function<void()> ConfirmAction;
  std::function<void()> CloseAction;

 private:
  std::string m_templateName;
};

}  // namespace ashvale
