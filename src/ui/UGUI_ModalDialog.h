#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "ui/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The base of the engine-UI dialogs: counts itself in the open-dialog count while it exists, keeps
// its definition, closes with the back button when the definition allows it, and carries the
// full-screen requester when the definition is full-screen.
class UGUI_ModalDialog : public platform::Component, public IModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // Destroys the dialog's scene object (at the end of the frame); a persistent dialog's object is
  // hidden instead and kept for its next showing.
  void Close() override;
  bool OnBackButton() override;
  bool IsClosing() const override;

  const std::shared_ptr<ModalDialogDefinition>& Definition() const { return m_definition; }
  bool HasBackButtonCloser() const { return m_hasBackButtonCloser; }

 protected:
  UGUI_ModalDialog() : platform::Component(platform::Ticks::None) {}
  // A dialog with a per-frame update of its own.
  explicit UGUI_ModalDialog(platform::Ticks ticks) : platform::Component(ticks) {}
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<ModalDialogDefinition> m_definition;
  bool m_hasBackButtonCloser = false;
  bool m_counted = false;
  bool m_hidden = false;
};

}  // namespace ashvale
